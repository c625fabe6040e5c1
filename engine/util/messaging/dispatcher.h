// The message dispatcher: named queues of listeners, and the delivery of text
// messages and Message objects to a queue's listeners, the newest first,
// until one refuses. IMessageListener is the base of everything that listens:
// the script listeners and the native pop-up menus.
#pragma once

#include "core/stringTable.h"
#include "core/tVector.h"
#include "platform/types.h"

class Message;

namespace Dispatcher
{
// A listener keeps the names of the queues it is on (interned with letter case
// kept, as the queues are) and leaves them all when it is destroyed, so no
// queue ever holds a listener that is gone.
class IMessageListener
{
public:
   IMessageListener() = default;
   virtual ~IMessageListener();
   IMessageListener(const IMessageListener&) = delete;
   IMessageListener& operator=(const IMessageListener&) = delete;

   // True lets the message go on to the listeners registered before this one.
   virtual bool onMessageReceived(const char* queue, const char* event, const char* data) = 0;
   virtual bool onMessageObjectReceived(const char* queue, Message* message) = 0;
   // The dispatcher's notes that the listener joined or left a queue; the
   // base records them in the listener's own list.
   virtual void onAddToQueue(StringEntry queue);
   virtual void onRemoveFromQueue(StringEntry queue);

   const Vector<StringEntry>& queues() const { return mQueues; }

private:
   friend void freeQueues();

   Vector<StringEntry> mQueues;
};

// Every operation runs under the dispatcher's one lock, which the thread that
// holds it may take again: listeners, called with it held, may call the
// dispatcher. Scripts and script listeners run on the main thread only.
//
// A dispatch reaches the listeners that were on the queue when it began and
// are still on it: one that leaves (or is destroyed) meanwhile is skipped, one
// that joins meanwhile hears the next message, and a queue unregistered
// meanwhile ends the dispatch with the answers given so far.
bool isQueueRegistered(const char* name);
void registerMessageQueue(const char* name);
// Each listener of the queue is told, in order, after the queue has left the
// dispatcher.
void unregisterMessageQueue(const char* name);
// Makes the queue when it doesn't exist; false when the listener is on it
// already.
bool registerMessageListener(const char* queue, IMessageListener* listener);
void unregisterMessageListener(const char* queue, IMessageListener* listener);
// False when a listener refused the message; true otherwise, also for a queue
// that doesn't exist (an error is printed).
bool dispatchMessage(const char* queue, const char* event, const char* data);
// The message is held for the dispatch and let go afterwards, which deletes
// it when nobody else holds it. A message that isn't registered yet takes a
// free id of the message range first (none left: an error, false and no
// dispatch). A listener that deletes the message ends the dispatch, with its
// answer as the result.
bool dispatchMessageObject(const char* queue, Message* message);

// Shut-down, once the objects are gone: frees every queue. Listeners still
// alive forget theirs without being told.
void freeQueues();
} // namespace Dispatcher
