// Messages: their id range (also for declared ones), their reference count and
// their callbacks (their script methods are in messageBindings.cpp).
#include "util/messaging/message.h"

#include "console/console.h"
#include "console/declarationPlace.h"
#include "console/objects/simManager.h"

// Ties a message's life to its reference count, and a declared message's id to a small range.
// Registration takes the lowest free id, and the script side hears when the message enters and
// leaves the simulation.
DEFINE_SCRIPT_CLASS(Message);

Message::Message() : SimObject(LinkClassField | LinkSuperClassField)
{
}

S32 Message::findUnusedId()
{
   for (SimId id = FirstId; id <= LastId; ++id)
   {
      if (!Sim::findObjectById(id))
         return S32(id);
   }
   return -1;
}

bool Message::registerAsDeclared(const DeclarationPlace& place)
{
   const S32 id = findUnusedId();
   if (id < 0)
   {
      Con::printError("%s: No more object IDs available for messages", place.text());
      return false;
   }
   return addToSimulationWithId(SimId(id));
}

const char* Message::getType() const
{
   StringEntry scriptClass = getClassField();
   return scriptClass && scriptClass[0] ? scriptClass : getClassName();
}

void Message::freeReference()
{
   // The count starts at 0, so a call on a message nobody holds takes it to -1 and deletes it too.
   if (--mReferenceCount > 0)
      return;
   if (isRegistered())
      deleteSelf();
   else
      delete this;
}

bool Message::onAdd()
{
   if (!Parent::onAdd())
      return false;
   Con::callScriptMethod(this, 1, "onAdd");
   return true;
}

void Message::onUnregister()
{
   // The script is called before the base class unregisters the object, the reverse of onAdd.
   Con::callScriptMethod(this, 1, "onRemove");
   Parent::onUnregister();
}
