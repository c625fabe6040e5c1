// Dispatcher::IMessageListener: what receives messages sent to named message
// queues, text messages (an event and its data) or whole message objects.
// A listener keeps the names of the queues it belongs to.
#pragma once

#include "core/stringTable.h"
#include "core/tVector.h"

class Message;

namespace Dispatcher
{
class IMessageListener
{
public:
   IMessageListener() = default;
   virtual ~IMessageListener() = default;
   IMessageListener(const IMessageListener&) = delete;
   IMessageListener& operator=(const IMessageListener&) = delete;

   // True lets the message go on to the queue's next listener.
   virtual bool onMessageReceived(StringEntry queue, const char* event, const char* data) = 0;
   virtual bool onMessageObjectReceived(StringEntry queue, Message* message) = 0;

   // The queue (an interned name) joins or leaves the listener's list; the
   // removal takes the first equal name.
   virtual void onAddToQueue(StringEntry queue);
   virtual void onRemoveFromQueue(StringEntry queue);

   const Vector<StringEntry>& queues() const { return mQueues; }

private:
   Vector<StringEntry> mQueues;
};
} // namespace Dispatcher
