// The script methods of "EventManager": events, subscribers, posting and the
// dumps.
#include "console/console.h"
#include "console/scriptBinding.h"
#include "util/messaging/eventManager.h"

// Gives scripts the EventManager's methods, with arguments counted after the object and the method
// name. An event is registered first, then subscribed to, then posted through the manager's queue,
// so a queue must be set before posts can reach subscribers.
SCRIPT_METHOD(EventManager, registerEvent, bool, 3, 3,
              "(event) Adds the event; false (with a warning) when it is registered already.")
{
   return object->registerEvent(args.text(0));
}

SCRIPT_METHOD(EventManager, unregisterEvent, void, 3, 3, "(event) Removes the event and its subscribers.")
{
   object->unregisterEvent(args.text(0));
}

SCRIPT_METHOD(EventManager, isRegisteredEvent, bool, 3, 3, "(event) Whether the event is registered.")
{
   // Letter case is ignored here but not by subscribe or postEvent: with "Fire" registered, "fire"
   // gives true, yet subscribing to "fire" fails.
   return object->isRegisteredEvent(args.text(0));
}

SCRIPT_METHOD(EventManager, postEvent, bool, 3, 4,
              "(event, [data]) Calls every subscriber of the event with the data, in turn, until one returns false; "
              "false when one did.")
{
   // Another listener on the same queue can also refuse the event and make this false.
   return object->postEvent(args.text(0), args.text(1));
}

SCRIPT_METHOD(EventManager, subscribe, bool, 4, 5,
              "(listener, event, [callback]) The listener's method callback (\"on\" and the event's name when none "
              "is given) is called whenever the event is posted.")
{
   SimObject* listener = args.findObject<SimObject>(0);
   if (!listener)
   {
      Con::printWarning("EventManager::subscribe - Invalid listener.");
      return false;
   }
   return object->subscribe(listener, args.text(1), args.text(2));
}

SCRIPT_METHOD(EventManager, remove, void, 4, 4, "(listener, event) The listener's first subscription to the event ends.")
{
   // An unknown listener is ignored without a warning. An object subscribed twice stays subscribed
   // once.
   if (SimObject* listener = args.findObject<SimObject>(0))
      object->removeSubscriber(listener, args.text(1));
}

SCRIPT_METHOD(EventManager, dumpEvents, void, 2, 2, "() Prints the queue's name and every registered event.")
{
   object->dumpEvents();
}

SCRIPT_METHOD(EventManager, dumpSubscribers, void, 2, 3,
              "([event]) Prints the subscribers of the event, or of every event.")
{
   if (args.has(0))
      object->dumpSubscribers(args.text(0));
   else
      object->dumpAllSubscribers();
}
