// The script functions of the message dispatcher: queues, listeners and
// dispatching text messages and Message objects.
#include "console/console.h"
#include "console/scriptBinding.h"
#include "util/messaging/dispatcher.h"
#include "util/messaging/message.h"

// Hands script calls on to the Dispatcher functions of the same name, which own the queues and the
// delivery rules; nothing is kept here. Names and event texts go through as they are, while
// listeners and messages are first looked up as objects of the required type. A failed lookup
// prints an error and ends the call before the dispatcher is reached.
SCRIPT_FUNCTION(isQueueRegistered, bool, 2, 2, "(queueName) Whether a message queue of that name exists.")
{
   return Dispatcher::isQueueRegistered(args.text(0));
}

SCRIPT_FUNCTION(registerMessageQueue, void, 2, 2, "(queueName) Makes a message queue of that name, unless there is one.")
{
   Dispatcher::registerMessageQueue(args.text(0));
}

SCRIPT_FUNCTION(unregisterMessageQueue, void, 2, 2,
                "(queueName) Removes the message queue; each of its listeners hears \"onRemoveFromQueue\".")
{
   Dispatcher::unregisterMessageQueue(args.text(0));
}

SCRIPT_FUNCTION(registerMessageListener, bool, 3, 3,
                "(queueName, listener) Puts the listener at the front of the queue, making the queue when it doesn't "
                "exist; false when the listener is on it already.")
{
   Dispatcher::IMessageListener* listener = args.findObject<Dispatcher::IMessageListener>(1);
   // False from here comes with an error; false for a listener already on the queue comes from the
   // dispatcher.
   if (!listener)
   {
      Con::printError("registerMessageListener - Unable to find listener object, not an IMessageListener ?!");
      return false;
   }
   return Dispatcher::registerMessageListener(args.text(0), listener);
}

SCRIPT_FUNCTION(unregisterMessageListener, void, 3, 3, "(queueName, listener) Takes the listener off the queue.")
{
   Dispatcher::IMessageListener* listener = args.findObject<Dispatcher::IMessageListener>(1);
   if (!listener)
   {
      Con::printError("unregisterMessageListener - Unable to find listener object, not an IMessageListener ?!");
      return;
   }
   Dispatcher::unregisterMessageListener(args.text(0), listener);
}

SCRIPT_FUNCTION(dispatchMessage, bool, 3, 4,
                "(queueName, event, [data]) Sends the event with its data to the queue's listeners, the newest first, "
                "until one refuses it; false when one did.")
{
   // True also when no such queue exists, so it doesn't prove that a listener heard the event.
   return Dispatcher::dispatchMessage(args.text(0), args.text(1), args.text(2));
}

SCRIPT_FUNCTION(dispatchMessageObject, bool, 3, 3,
                "(queueName, message) Sends the Message object to the queue's listeners, the newest first, until one "
                "refuses it; false when one did. A message that nothing holds is deleted afterwards.")
{
   Message* message = args.findObject<Message>(1);
   if (!message)
   {
      Con::printError("dispatchMessageObject - Unable to find message object");
      return false;
   }
   // The dispatch takes a reference and drops it: a count of 0 goes to 1 and back to 0, which
   // deletes the message. A script that needs it afterwards calls addReference first (1, 2, back
   // to 1).
   return Dispatcher::dispatchMessageObject(args.text(0), message);
}
