// The dispatcher's queues and their listeners, the dispatches under way, and
// the listener base's own list of queues. The script functions are in
// dispatcherBindings.cpp.
#include "util/messaging/dispatcher.h"

#include "console/console.h"
#include "core/stringKeyMap.h"
#include "platform/threads/mutex.h"
#include "platform/threads/mutexGuard.h"
#include "util/messaging/message.h"

#include <deque>
#include <vector>

namespace Dispatcher
{
namespace
{
struct MessageQueue
{
   StringEntry name;
   // Newest first, each listener once.
   Vector<IMessageListener*> listeners;
};

// A dispatch under way: the listeners it has yet to reach, each cleared as
// it leaves the queue, and its queue, cleared when the queue goes. Dispatches
// nest only on the thread that holds the lock, so they form a stack.
struct ActiveDispatch
{
   MessageQueue* queue;
   std::vector<IMessageListener*>& pending;
   ActiveDispatch* outer;
};

struct DispatcherState
{
   DispatcherState() { queues.setCaseSensitive(true); }

   Mutex mutex;
   // Names keep their letter case.
   StringKeyMap<MessageQueue> queues;
   // Queues already out of the map whose listeners are being told.
   Vector<MessageQueue*> leavingQueues;
   ActiveDispatch* innermost = nullptr;
   // The pending lists of the dispatches under way, one for each depth,
   // kept with their storage for the next dispatches.
   std::deque<std::vector<IMessageListener*>> pendingByDepth;
   U32 depth = 0;
};

// Made on first use and never destroyed, so a listener destroyed at any time
// during exit still finds it; shut-down frees its queues (freeQueues).
DispatcherState& dispatcher()
{
   static DispatcherState* const state = new DispatcherState;
   return *state;
}

MessageQueue* findQueue(DispatcherState& state, const char* name)
{
   return name ? state.queues.find(name) : nullptr;
}

void printUnknownQueue(const char* name)
{
   Con::printError("Dispatcher::dispatchMessage - Attempting to dispatch to unknown queue '%s'", name);
}

// The listener has left the queue: the dispatches on it pass it by.
void dropFromDispatches(DispatcherState& state, const MessageQueue* queue, const IMessageListener* listener)
{
   for (ActiveDispatch* dispatch = state.innermost; dispatch; dispatch = dispatch->outer)
   {
      if (dispatch->queue != queue)
         continue;
      for (IMessageListener*& pending : dispatch->pending)
      {
         if (pending == listener)
            pending = nullptr;
      }
   }
}

// The queue is going: the dispatches on it end.
void endDispatches(DispatcherState& state, const MessageQueue* queue)
{
   for (ActiveDispatch* dispatch = state.innermost; dispatch; dispatch = dispatch->outer)
   {
      if (dispatch->queue == queue)
         dispatch->queue = nullptr;
   }
}

bool takeListener(DispatcherState& state, MessageQueue* queue, const IMessageListener* listener)
{
   const S32 index = queue->listeners.findIndex(const_cast<IMessageListener*>(listener));
   if (index < 0)
      return false;
   queue->listeners.eraseAt(U32(index));
   dropFromDispatches(state, queue, listener);
   return true;
}

// A listener being destroyed leaves every queue that still holds it, also
// one its own list doesn't name (it was destroyed while being told it joined).
void sweepListener(DispatcherState& state, const IMessageListener* listener)
{
   state.queues.forEach([&state, listener](MessageQueue* queue, const char*) { takeListener(state, queue, listener); });
   for (MessageQueue* queue : state.leavingQueues)
      takeListener(state, queue, listener);
}

// Calls each listener the queue held when the dispatch began and still
// holds, until one refuses or `ended` says the dispatch is over after a
// call; the answer of the last listener called is the result.
template <class Call, class Ended>
bool deliver(DispatcherState& state, MessageQueue* queue, Call&& call, Ended&& ended)
{
   if (state.depth == state.pendingByDepth.size())
      state.pendingByDepth.emplace_back();
   std::vector<IMessageListener*>& pending = state.pendingByDepth[state.depth++];
   pending.assign(queue->listeners.begin(), queue->listeners.end());
   ActiveDispatch dispatch{queue, pending, state.innermost};
   state.innermost = &dispatch;
   bool result = true;
   for (size_t i = 0; dispatch.queue && i < pending.size(); ++i)
   {
      IMessageListener* listener = pending[i];
      if (!listener)
         continue;
      const bool answer = call(listener);
      if (!answer || ended())
      {
         result = answer;
         break;
      }
   }
   state.innermost = dispatch.outer;
   pending.clear();
   --state.depth;
   return result;
}
} // namespace

// ---------------------------------------------------------------------------
// The listener base

IMessageListener::~IMessageListener()
{
   DispatcherState& state = dispatcher();
   MutexGuard guard(state.mutex);
   while (!mQueues.isEmpty())
   {
      const U32 count = mQueues.count();
      unregisterMessageListener(mQueues.last(), this);
      // A name whose queue doesn't hold the listener is simply dropped.
      if (mQueues.count() == count)
         mQueues.popBack();
   }
   sweepListener(state, this);
}

void IMessageListener::onAddToQueue(StringEntry queue)
{
   mQueues.pushBack(queue);
}

void IMessageListener::onRemoveFromQueue(StringEntry queue)
{
   const S32 index = mQueues.findIndex(queue);
   if (index >= 0)
      mQueues.eraseAt(U32(index));
}

// ---------------------------------------------------------------------------
// Queues and listeners

bool isQueueRegistered(const char* name)
{
   DispatcherState& state = dispatcher();
   MutexGuard guard(state.mutex);
   return guard.isLocked() && findQueue(state, name);
}

void registerMessageQueue(const char* name)
{
   DispatcherState& state = dispatcher();
   MutexGuard guard(state.mutex);
   if (!guard.isLocked() || !name || findQueue(state, name))
      return;
   MessageQueue* queue = new MessageQueue;
   queue->name = StringTable::intern(name, true);
   state.queues.insert(queue, name);
}

void unregisterMessageQueue(const char* name)
{
   DispatcherState& state = dispatcher();
   MutexGuard guard(state.mutex);
   MessageQueue* queue = guard.isLocked() && name ? state.queues.take(name) : nullptr;
   if (!queue)
      return;
   endDispatches(state, queue);
   // Each listener is taken off before it is told, so one destroyed while
   // another is told is never reached.
   state.leavingQueues.pushBack(queue);
   while (!queue->listeners.isEmpty())
   {
      IMessageListener* listener = queue->listeners.first();
      queue->listeners.eraseAt(0);
      listener->onRemoveFromQueue(queue->name);
   }
   state.leavingQueues.eraseAt(U32(state.leavingQueues.findIndex(queue)));
   delete queue;
}

bool registerMessageListener(const char* name, IMessageListener* listener)
{
   DispatcherState& state = dispatcher();
   MutexGuard guard(state.mutex);
   if (!guard.isLocked() || !name || !listener)
      return false;
   registerMessageQueue(name);
   MessageQueue* queue = findQueue(state, name);
   if (!queue)
   {
      Con::printError("Dispatcher::registerMessageListener - Queue '%s' not found?! It should have been added "
                      "automatically!",
                      name);
      return false;
   }
   if (queue->listeners.findIndex(listener) >= 0)
      return false;
   queue->listeners.insertAt(0, listener);
   listener->onAddToQueue(queue->name);
   return true;
}

void unregisterMessageListener(const char* name, IMessageListener* listener)
{
   DispatcherState& state = dispatcher();
   MutexGuard guard(state.mutex);
   MessageQueue* queue = guard.isLocked() ? findQueue(state, name) : nullptr;
   // Off the queue before it is told, so nothing the listener does then can
   // leave the queue holding it.
   if (!queue || !takeListener(state, queue, listener))
      return;
   listener->onRemoveFromQueue(queue->name);
}

// ---------------------------------------------------------------------------
// Dispatching

bool dispatchMessage(const char* name, const char* event, const char* data)
{
   DispatcherState& state = dispatcher();
   MutexGuard guard(state.mutex);
   if (!guard.isLocked())
      return true;
   MessageQueue* queue = findQueue(state, name);
   if (!queue)
   {
      printUnknownQueue(name);
      return true;
   }
   const char* text = data ? data : "";
   return deliver(
      state, queue, [name, event, text](IMessageListener* listener) { return listener->onMessageReceived(name, event, text); },
      [] { return false; });
}

namespace
{
// The dispatch of a held message; `held` clears when the message is deleted
// meanwhile (by a listener, or by its own "onAdd").
bool dispatchHeldMessage(DispatcherState& state, const char* name, Message* message, const SafeObjectPtr& held)
{
   MessageQueue* queue = findQueue(state, name);
   if (queue && !message->isRegistered())
   {
      const S32 id = Message::findUnusedId();
      if (id < 0)
      {
         Con::printError("dispatchMessageObject: Message was not registered and no more object IDs are available "
                         "for messages");
         return false;
      }
      // A message that refuses registration (also one whose "onAdd" asked
      // for its deletion) is left to its caller, which is us: letting go of
      // the reference destroys it unless someone else holds one.
      if (!message->addToSimulationWithId(SimId(id)))
         return false;
      // "onAdd" may have changed the queues.
      queue = findQueue(state, name);
   }
   if (!queue)
   {
      printUnknownQueue(name);
      return true;
   }
   const bool result = deliver(
      state, queue, [name, message](IMessageListener* listener) { return listener->onMessageObjectReceived(name, message); },
      [&held] { return !held; });
   return result;
}
} // namespace

bool dispatchMessageObject(const char* name, Message* message)
{
   if (!message)
      return true;
   SafeObjectPtr held(message);
   message->addReference();
   DispatcherState& state = dispatcher();
   MutexGuard guard(state.mutex);
   const bool result = guard.isLocked() ? dispatchHeldMessage(state, name, message, held) : true;
   // A message deleted meanwhile took the reference with it.
   if (held)
      message->freeReference();
   return result;
}

// ---------------------------------------------------------------------------
// Shut-down

void freeQueues()
{
   DispatcherState& state = dispatcher();
   MutexGuard guard(state.mutex);
   Vector<MessageQueue*> queues;
   state.queues.forEach([&queues](MessageQueue* queue, const char*) { queues.pushBack(queue); });
   for (MessageQueue* queue : queues)
   {
      state.queues.take(queue->name);
      endDispatches(state, queue);
      for (IMessageListener* listener : queue->listeners)
      {
         const S32 index = listener->mQueues.findIndex(queue->name);
         if (index >= 0)
            listener->mQueues.eraseAt(U32(index));
      }
      delete queue;
   }
}
} // namespace Dispatcher
