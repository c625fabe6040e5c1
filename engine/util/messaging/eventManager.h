// EventManager: a named event bus over one dispatcher queue. Scripts register
// event names, subscribe objects to them with a callback method, and post
// events whose data text every subscriber's method receives in turn.
#pragma once

#include "console/objects/simObject.h"
#include "core/stringKeyMap.h"
#include "core/tVector.h"
#include "util/messaging/dispatcher.h"

#include <vector>

struct EventSubscriber
{
   SafeObjectPtr object;
   StringEntry method;
   StringEntry event;
   // Tells subscribers apart while a post walks a list that changes.
   U32 serial;
};

// The manager's listener on its queue; it keeps the subscriber lists, each
// under the spelling its event was registered with. A message names an event
// spelled exactly so; the subscribers are called in list order until one
// answers with a text that reads as false.
//
// A subscriber may change the list being posted to, free it or delete the
// manager: the post then calls every subscriber still on the list that it
// hasn't called yet (also those added meanwhile), and ends when its list or
// its manager is gone.
class EventManagerListener : public Dispatcher::IMessageListener
{
public:
   EventManagerListener();
   // Frees every list left.
   ~EventManagerListener() override;

   bool onMessageReceived(const char* queue, const char* event, const char* data) override;
   // Message objects pass by.
   bool onMessageObjectReceived(const char* queue, Message* message) override { return true; }

   // An empty list under the name.
   void addList(StringEntry event);
   void freeList(const char* event);
   bool hasList(const char* event) const { return mLists.find(event) != nullptr; }
   void addSubscriber(SimObject* object, StringEntry method, StringEntry event);
   // The first subscriber of that object leaves; the list's last one takes its place.
   void removeSubscriber(SimObject* object, const char* event);
   // Prints "%s Subscribers" and one line per live subscriber; false when
   // there is no list under the name.
   bool dumpSubscribers(const char* event) const;

private:
   typedef std::vector<EventSubscriber> SubscriberList;
   struct Post;

   // The next subscriber the post hasn't called, now counted as called.
   const EventSubscriber* nextToCall(Post& post) const;

   StringKeyMap<SubscriberList> mLists;
   // The posts under way, the innermost first.
   Post* mPosts = nullptr;
   U32 mNextSerial = 0;
};

class EventManager : public SimObject
{
   DECLARE_SCRIPT_CLASS(EventManager, SimObject);

public:
   EventManager();
   // Drops the queue, then frees whatever lists are left.
   ~EventManager() override;
   // Only "queue": the SimObject fields are not declared for managers.
   static void declareFields();

   // Drops every event with its subscribers and the old queue (which is
   // unregistered, its other listeners told) when that queue exists; then
   // listens on the new one, unless the name is empty (the name stored stays).
   void setMessageQueue(const char* name);
   StringEntry getMessageQueue() const { return mQueue; }

   // Event names are registered without regard to letter case.
   bool registerEvent(const char* event);
   void unregisterEvent(const char* event);
   bool isRegisteredEvent(const char* event) const { return findEvent(event) != nullptr; }
   // The dispatch of the event to the manager's queue; false when a
   // subscriber stopped it.
   bool postEvent(const char* event, const char* data);
   // The callback is "on" and the event's name when none is given.
   bool subscribe(SimObject* object, const char* event, const char* callback);
   void removeSubscriber(SimObject* object, const char* event);

   void dumpEvents() const;
   void dumpSubscribers(const char* event) const;
   void dumpAllSubscribers() const;

private:
   static bool setQueueField(ConsoleObject* object, const char* data);
   // The registered spelling of the event, or null.
   StringEntry findEvent(const char* event) const;
   void dropQueue();

   StringEntry mQueue = nullptr;
   Vector<StringEntry> mEvents;
   EventManagerListener mListener;
};
