// Forwarding method calls to child components, and the console's way in: the
// forwarding step that Con::execute and the interpreter take before a method
// runs on its object.
#include "component/dynamicConsoleMethodComponent.h"

#include "component/forwardedCall.h"
#include "console/console.h"
#include "console/consoleHooks.h"
#include "platform/threads/mutexGuard.h"

DEFINE_SCRIPT_CLASS(DynamicConsoleMethodComponent);

bool DynamicConsoleMethodComponent::findMethodRoute(StringEntry methodName, S32& route)
{
   if (!methodName)
      return false;
   if (isMethod(methodName))
   {
      route = -1;
      return true;
   }
   MutexGuard guard(mMutex);
   for (SimComponent* child : mChildren)
   {
      if (child->isMethod(methodName))
      {
         route = -2;
         return true;
      }
   }
   return false;
}

const char* DynamicConsoleMethodComponent::callOnComponents(S32 argc, const char** argv, bool callOnSelf)
{
   if (argc < 2)
      return "";
   return callOnComponents(StringTable::find(argv[0], false), argc, argv, callOnSelf);
}

const char* DynamicConsoleMethodComponent::callOnComponents(StringEntry name, S32 argc, const char** argv,
                                                            bool callOnSelf)
{
   // A name never interned is no method of anything, here or in a child.
   if (argc < 2 || !name)
      return "";
   // Read without the lock, as the list is changed on the main thread only.
   U32 childCount = mChildren.count();
   if (childCount == 0)
      return callOnSelf ? Con::execute(this, argc, argv, true) : "";

   ScratchFrame<SimComponent*> snapshot(childCount);
   {
      MutexGuard guard(mMutex);
      childCount = mChildren.count() < childCount ? mChildren.count() : childCount;
      for (U32 i = 0; i < childCount; ++i)
         snapshot[i] = mChildren[i];
   }
   // The children's methods are script: any of them may change this list,
   // delete a child that is still to come, or delete this very component.
   ForwardedCall call(argc, argv);
   SafeObjectPtr self(this);
   for (U32 i = childCount; i-- > 0;)
   {
      SimComponent* child = snapshot[i];
      if (!self)
         return "";
      if (!isChild(child) || !child->isEnabled())
         continue;
      DynamicConsoleMethodComponent* forwarding = dynamic_cast<DynamicConsoleMethodComponent*>(child);
      if (!forwarding)
         continue;
      call.argv()[0] = name;
      Con::execute(forwarding, argc, call.argv(), false);
   }
   if (!callOnSelf || !self)
      return "";
   call.argv()[0] = name;
   return call.keepResult(Con::execute(this, argc, call.argv(), true));
}

namespace
{
// Every callback of the engine comes through here: the class record answers
// more quickly than a dynamic cast.
bool offerToComponents(SimObject* object, StringEntry name, S32 argc, const char** argv)
{
   if (!object->isInstanceOf(DynamicConsoleMethodComponent::ownClassRep()))
      return false;
   static_cast<DynamicConsoleMethodComponent*>(object)->callOnComponents(name, argc, argv, false);
   return true;
}

struct ComponentHooks
{
   ComponentHooks() { Con::hooks.offerToComponents = &offerToComponents; }
} gComponentHooks;
} // namespace
