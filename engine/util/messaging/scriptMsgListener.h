// ScriptMsgListener: a script object that listens on message queues, each
// thing it hears becoming a call of one of its script methods. MessageForwarder:
// a listener that first passes everything it hears on to another queue.
#pragma once

#include "console/objects/simObject.h"
#include "util/messaging/dispatcher.h"

// Its answers are its script methods' results read as bools, so a method
// that returns nothing, or none at all, stops the message. "onAddToQueue" and
// "onRemoveFromQueue" run before the listener's own list of queues changes.
class ScriptMsgListener : public SimObject, public virtual Dispatcher::IMessageListener
{
   DECLARE_SCRIPT_CLASS(ScriptMsgListener, SimObject);

public:
   ScriptMsgListener();

   // "onAdd" and "onRemove" on the script side, without arguments.
   bool onAdd() override;
   void onUnregister() override;

   bool onMessageReceived(const char* queue, const char* event, const char* data) override;
   bool onMessageObjectReceived(const char* queue, Message* message) override;
   void onAddToQueue(StringEntry queue) override;
   void onRemoveFromQueue(StringEntry queue) override;
};

// A forwarder that hears a message while it is still forwarding one (its
// toQueue leads back to it) doesn't forward it again: the loop is reported
// and the forwarder answers as a plain listener.
class MessageForwarder : public ScriptMsgListener
{
   DECLARE_SCRIPT_CLASS(MessageForwarder, ScriptMsgListener);

public:
   static void declareFields();

   bool onMessageReceived(const char* queue, const char* event, const char* data) override;
   bool onMessageObjectReceived(const char* queue, Message* message) override;

private:
   // Runs the forwarding unless there is no toQueue or a loop is found; false
   // when the forwarder was deleted meanwhile.
   template <class Forward>
   bool forward(Forward&& forwardTo);

   StringEntry mToQueue = nullptr;
   bool mForwarding = false;
};
