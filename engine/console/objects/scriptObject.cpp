// Script objects and script groups: their namespace links and their "onAdd"
// and "onRemove" callbacks.
#include "console/objects/scriptObject.h"

#include "console/console.h"
#include "console/namespace.h"
#include "platform/numberText.h"

DEFINE_SCRIPT_CLASS(ScriptObject);
DEFINE_SCRIPT_CLASS(ScriptGroup);

namespace
{
// The callback on the object with the object's id as its one argument (so
// the script sees the id twice: as %this and as the argument). Every script
// object passes here twice, so the callback's name comes interned, and an
// object whose namespaces define no such method (no components can take the
// call of a script object or group) is done with at once.
void callWithOwnId(SimObject* object, StringEntry callback)
{
   Namespace* methods = object->getNamespace();
   if (methods && !methods->findEntry(callback))
      return;
   char id[16];
   formatIntText(S32(object->getId()), id);
   const char* argv[3] = {callback, "", id};
   Con::executeInterned(object, 3, argv);
}

StringEntry onAddName()
{
   static const StringEntry name = StringTable::intern("onAdd");
   return name;
}

StringEntry onRemoveName()
{
   static const StringEntry name = StringTable::intern("onRemove");
   return name;
}
} // namespace

ScriptObject::ScriptObject() : SimObject(LinkClassField | LinkSuperClassField)
{
}

bool ScriptObject::onAdd()
{
   if (!Parent::onAdd())
      return false;
   callWithOwnId(this, onAddName());
   return true;
}

void ScriptObject::onUnregister()
{
   callWithOwnId(this, onRemoveName());
   Parent::onUnregister();
}

bool ScriptGroup::onAdd()
{
   if (!Parent::onAdd())
      return false;
   callWithOwnId(this, onAddName());
   return true;
}

void ScriptGroup::onUnregister()
{
   callWithOwnId(this, onRemoveName());
   Parent::onUnregister();
}
