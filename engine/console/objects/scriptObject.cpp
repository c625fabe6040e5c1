// Script objects and script groups: their namespace links and their "onAdd"
// and "onRemove" callbacks.
#include "console/objects/scriptObject.h"

#include "console/console.h"
#include "platform/numberText.h"

DEFINE_SCRIPT_CLASS(ScriptObject);
DEFINE_SCRIPT_CLASS(ScriptGroup);

namespace
{
// The callback on the object with the object's id as its one argument (so
// the script sees the id twice: as %this and as the argument).
void callWithOwnId(SimObject* object, const char* callback)
{
   char id[16];
   formatIntText(S32(object->getId()), id);
   Con::callScriptMethod(object, 2, callback, id);
}
} // namespace

ScriptObject::ScriptObject() : SimObject(LinkClassField | LinkSuperClassField)
{
}

bool ScriptObject::onAdd()
{
   if (!Parent::onAdd())
      return false;
   callWithOwnId(this, "onAdd");
   return true;
}

void ScriptObject::onUnregister()
{
   callWithOwnId(this, "onRemove");
   Parent::onUnregister();
}

bool ScriptGroup::onAdd()
{
   if (!Parent::onAdd())
      return false;
   callWithOwnId(this, "onAdd");
   return true;
}

void ScriptGroup::onUnregister()
{
   callWithOwnId(this, "onRemove");
   Parent::onUnregister();
}
