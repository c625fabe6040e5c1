// The script listeners: their callbacks, and the forwarding of
// MessageForwarder with its guard against forwarding loops.
#include "util/messaging/scriptMsgListener.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "platform/platformString.h"
#include "util/messaging/message.h"

DEFINE_SCRIPT_CLASS(ScriptMsgListener);
DEFINE_SCRIPT_CLASS(MessageForwarder);

ScriptMsgListener::ScriptMsgListener() : SimObject(LinkClassField | LinkSuperClassField)
{
}

bool ScriptMsgListener::onAdd()
{
   if (!Parent::onAdd())
      return false;
   Con::callScriptMethod(this, 1, "onAdd");
   return true;
}

void ScriptMsgListener::onUnregister()
{
   Con::callScriptMethod(this, 1, "onRemove");
   Parent::onUnregister();
}

namespace
{
// Only a registered listener has the namespace its script methods live in;
// without one the answer is the empty text, as for a missing method.
template <class... Texts>
const char* callListenerMethod(ScriptMsgListener* listener, const char* method, Texts... texts)
{
   if (!listener->getNamespace())
      return "";
   return Con::callScriptMethod(listener, S32(1 + sizeof...(Texts)), method, texts...);
}
} // namespace

bool ScriptMsgListener::onMessageReceived(const char* queue, const char* event, const char* data)
{
   return parseBool(callListenerMethod(this, "onMessageReceived", queue, event, data));
}

bool ScriptMsgListener::onMessageObjectReceived(const char* queue, Message* message)
{
   char id[16];
   formatString(id, sizeof(id), "%d", S32(message->getId()));
   return parseBool(callListenerMethod(this, "onMessageObjectReceived", queue, id));
}

void ScriptMsgListener::onAddToQueue(StringEntry queue)
{
   // The script may delete the listener; then there is no list to update.
   SafeObjectPtr self(this);
   callListenerMethod(this, "onAddToQueue", queue);
   if (self)
      IMessageListener::onAddToQueue(queue);
}

void ScriptMsgListener::onRemoveFromQueue(StringEntry queue)
{
   SafeObjectPtr self(this);
   callListenerMethod(this, "onRemoveFromQueue", queue);
   if (self)
      IMessageListener::onRemoveFromQueue(queue);
}

// ---------------------------------------------------------------------------
// MessageForwarder

void MessageForwarder::declareFields()
{
   Parent::declareFields();
   registerField("toQueue", TypeCaseString, fieldOffset(&MessageForwarder::mToQueue), "Queue to forward to");
}

template <class Forward>
bool MessageForwarder::forward(Forward&& forwardTo)
{
   if (!mToQueue || !mToQueue[0])
      return true;
   if (mForwarding)
   {
      Con::printWarning("MessageForwarder - forwarding loop through queue '%s' stopped.", mToQueue);
      return true;
   }
   SafeObjectPtr self(this);
   mForwarding = true;
   // The queue's listeners may change the field: forward to the name as it
   // stands now.
   forwardTo(mToQueue);
   if (!self)
      return false;
   mForwarding = false;
   return true;
}

bool MessageForwarder::onMessageReceived(const char* queue, const char* event, const char* data)
{
   // A forwarder deleted by the listeners it forwarded to lets the message go on.
   if (!forward([event, data](const char* toQueue) { Dispatcher::dispatchMessage(toQueue, event, data); }))
      return true;
   return Parent::onMessageReceived(queue, event, data);
}

bool MessageForwarder::onMessageObjectReceived(const char* queue, Message* message)
{
   // The message may be deleted by the listeners it is forwarded to.
   SafeObjectPtr held(message);
   if (!forward([message](const char* toQueue) { Dispatcher::dispatchMessageObject(toQueue, message); }) || !held)
      return true;
   return Parent::onMessageObjectReceived(queue, message);
}
