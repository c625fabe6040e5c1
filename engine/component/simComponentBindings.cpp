// Script methods of components: attaching and detaching children by name,
// reading the child list and enabling.
#include "component/simComponent.h"
#include "console/console.h"
#include "console/scriptBinding.h"
#include "console/objects/simManager.h"

namespace
{
// Each named component attached (or detached); attaching runs script, which
// may even delete the owner.
void changeComponents(SimComponent* owner, const ScriptArgs& args, bool attach, const char* method)
{
   SafeObjectPtr held(owner);
   for (S32 i = 0; i < args.count(); ++i)
   {
      const char* const name = args.text(i);
      // Tested before each name, because the script run by the previous one may have deleted the
      // owner, and the raw owner pointer is used below.
      if (!held)
         return;
      // Each name is looked up only when its turn comes, so a component deleted by an earlier
      // callback is reported as invalid instead of being used.
      SimComponent* component = dynamic_cast<SimComponent*>(Sim::lookupObject(name));
      if (!component)
      {
         Con::printNormal("SimComponent::%s - Invalid Component Object \"%s\"", method, name);
         continue;
      }
      if (attach)
         owner->attachComponent(component);
      else
         owner->detachComponent(component);
   }
}
} // namespace

// The limits count two words ahead of the names: 3 allows one name and 64 allows 62. The result is
// true even when a name was invalid or refused.
SCRIPT_METHOD(SimComponent, addComponents, bool, 3, 64,
              "%obj.addComponents( %compObjName, %compObjName2, ... ) Attaches up to 62 components to the object.")
{
   changeComponents(object, args, true, "addComponents");
   return true;
}

SCRIPT_METHOD(SimComponent, removeComponents, bool, 3, 64,
              "%obj.removeComponents( %compObjName, %compObjName2, ... ) Detaches up to 62 components from the "
              "object.")
{
   changeComponents(object, args, false, "removeComponents");
   return true;
}

SCRIPT_METHOD(SimComponent, getComponentCount, S32, 2, 2, "() The number of child components.")
{
   return S32(object->getComponentCount());
}

SCRIPT_METHOD(SimComponent, getComponent, S32, 3, 3, "(idx) The id of the child component at that index.")
{
   const S32 index = args.getInt(0);
   // With three children, 0 to 2 are valid. The sign is tested before the conversion to U32, which
   // would turn -1 into 4294967295.
   if (index < 0 || U32(index) >= object->getComponentCount())
   {
      Con::printError("SimComponent::getComponent - Invalid index %d", index);
      return 0;
   }
   return S32(object->getComponent(U32(index))->getId());
}

SCRIPT_METHOD(SimComponent, setEnabled, void, 3, 3, "(enabled) Whether forwarded method calls reach the component.")
{
   object->setEnabled(args.getBool(0));
}

SCRIPT_METHOD(SimComponent, isEnabled, bool, 2, 2, "() Whether forwarded method calls reach the component.")
{
   return object->isEnabled();
}
