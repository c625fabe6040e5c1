// Event managers: their queue, their events, and the subscriber lists of
// their listener with the walk that posts an event. The script methods are in
// eventManagerBindings.cpp.
#include "util/messaging/eventManager.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/namespace.h"
#include "platform/platformString.h"

#include <algorithm>
#include <string>

DEFINE_SCRIPT_CLASS(EventManager);

// ---------------------------------------------------------------------------
// The listener and its subscriber lists

// A post under way. `list` is cleared when the list is freed, and
// `listenerGone` set when the listener is destroyed, so the post never
// touches either afterwards. It walks the list by position until a
// subscriber leaves it (which moves the last one); from then on it goes by
// the serials of the subscribers it has called.
struct EventManagerListener::Post
{
   Post(SubscriberList* walked, Post* enclosing) : list(walked), outer(enclosing) {}

   SubscriberList* list;
   Post* outer;
   size_t next = 0;
   bool reordered = false;
   std::vector<U32> called;
   bool listenerGone = false;
};

EventManagerListener::EventManagerListener()
{
   mLists.setCaseSensitive(true);
}

EventManagerListener::~EventManagerListener()
{
   for (Post* post = mPosts; post; post = post->outer)
   {
      post->list = nullptr;
      post->listenerGone = true;
   }
   mLists.forEach([](SubscriberList* list, const char*) { delete list; });
}

void EventManagerListener::addList(StringEntry event)
{
   mLists.insert(new SubscriberList, event);
}

void EventManagerListener::freeList(const char* event)
{
   SubscriberList* list = mLists.take(event);
   if (!list)
      return;
   for (Post* post = mPosts; post; post = post->outer)
   {
      if (post->list == list)
         post->list = nullptr;
   }
   delete list;
}

void EventManagerListener::addSubscriber(SimObject* object, StringEntry method, StringEntry event)
{
   if (SubscriberList* list = mLists.find(event))
      list->push_back(EventSubscriber{object, method, event, mNextSerial++});
}

void EventManagerListener::removeSubscriber(SimObject* object, const char* event)
{
   SubscriberList* list = mLists.find(event);
   if (!list)
      return;
   const auto found = std::find_if(list->begin(), list->end(),
                                   [object](const EventSubscriber& subscriber) { return subscriber.object == object; });
   if (found == list->end())
      return;
   for (Post* post = mPosts; post; post = post->outer)
   {
      if (post->list != list || post->reordered)
         continue;
      for (size_t i = 0; i < post->next; ++i)
         post->called.push_back((*list)[i].serial);
      post->reordered = true;
   }
   *found = list->back();
   list->pop_back();
}

const EventSubscriber* EventManagerListener::nextToCall(Post& post) const
{
   const SubscriberList& list = *post.list;
   if (!post.reordered)
      return post.next < list.size() ? &list[post.next++] : nullptr;
   for (const EventSubscriber& subscriber : list)
   {
      if (std::find(post.called.begin(), post.called.end(), subscriber.serial) == post.called.end())
      {
         post.called.push_back(subscriber.serial);
         return &subscriber;
      }
   }
   return nullptr;
}

bool EventManagerListener::onMessageReceived(const char* queue, const char* event, const char* data)
{
   SubscriberList* list = mLists.find(event);
   if (!list)
      return true;
   Post post(list, mPosts);
   mPosts = &post;
   bool result = true;
   while (post.list)
   {
      const EventSubscriber* subscriber = nextToCall(post);
      if (!subscriber)
         break;
      SimObject* object = subscriber->object;
      if (!object)
         continue;
      // The call may change the list (and so the subscriber) or free it. The
      // second slot is the object's id, filled in by the call.
      const char* arguments[] = {subscriber->method, subscriber->method, data};
      const char* answer = Con::executeInterned(object, 3, arguments);
      if (answer[0] && !parseBool(answer))
      {
         result = false;
         break;
      }
   }
   if (!post.listenerGone)
      mPosts = post.outer;
   return result;
}

bool EventManagerListener::dumpSubscribers(const char* event) const
{
   const SubscriberList* list = mLists.find(event);
   if (!list)
      return false;
   Con::printNormal("%s Subscribers", event);
   for (const EventSubscriber& subscriber : *list)
   {
      SimObject* object = subscriber.object;
      if (!object)
         continue;
      const Namespace* space = object->getNamespace();
      Con::printNormal("   %s -> %s", space ? space->name() : nullptr, subscriber.method);
   }
   return true;
}

// ---------------------------------------------------------------------------
// The manager

EventManager::EventManager() : SimObject(0)
{
}

EventManager::~EventManager()
{
   // The listener, destroyed next, frees the lists left.
   dropQueue();
}

void EventManager::declareFields()
{
   registerGuardedField("queue", TypeString, fieldOffset(&EventManager::mQueue), &setQueueField, &valueUnchanged);
}

bool EventManager::setQueueField(ConsoleObject* object, const char* data)
{
   static_cast<EventManager*>(object)->setMessageQueue(data);
   return false;
}

void EventManager::dropQueue()
{
   if (!mQueue || !Dispatcher::isQueueRegistered(mQueue))
      return;
   for (StringEntry event : mEvents)
      mListener.freeList(event);
   mEvents.clear();
   Dispatcher::unregisterMessageListener(mQueue, &mListener);
   Dispatcher::unregisterMessageQueue(mQueue);
}

void EventManager::setMessageQueue(const char* name)
{
   // Dropping the old queue runs its listeners' scripts, which may move the text.
   const StringEntry queue = StringTable::intern(name ? name : "", true);
   dropQueue();
   if (!queue[0])
      return;
   Dispatcher::registerMessageQueue(queue);
   Dispatcher::registerMessageListener(queue, &mListener);
   mQueue = queue;
}

StringEntry EventManager::findEvent(const char* event) const
{
   for (StringEntry registered : mEvents)
   {
      if (compareStringNoCase(registered, event) == 0)
         return registered;
   }
   return nullptr;
}

bool EventManager::registerEvent(const char* event)
{
   if (findEvent(event))
   {
      Con::printWarning("EventManager::registerEvent - event %s already registered", event);
      return false;
   }
   const StringEntry name = StringTable::intern(event, true);
   mEvents.pushBack(name);
   mListener.addList(name);
   return true;
}

void EventManager::unregisterEvent(const char* event)
{
   // Any spelling that finds the event frees the list kept under the
   // registered one.
   const StringEntry registered = findEvent(event);
   if (!registered)
      return;
   mEvents.eraseAt(U32(mEvents.findIndex(registered)));
   mListener.freeList(registered);
}

bool EventManager::postEvent(const char* event, const char* data)
{
   return Dispatcher::dispatchMessage(mQueue ? mQueue : "", event, data);
}

bool EventManager::subscribe(SimObject* object, const char* event, const char* callback)
{
   // The list is found by the exact spelling: another letter case finds none.
   if (!findEvent(event) || !mListener.hasList(event))
   {
      Con::printWarning("EventManager::subscribe - %s is not a registered event.", event);
      return false;
   }
   const std::string method = callback && callback[0] ? std::string(callback) : std::string("on") + event;
   mListener.addSubscriber(object, StringTable::intern(method.c_str()), StringTable::intern(event, true));
   return true;
}

void EventManager::removeSubscriber(SimObject* object, const char* event)
{
   if (findEvent(event))
      mListener.removeSubscriber(object, event);
}

void EventManager::dumpEvents() const
{
   Con::printNormal("%s Events", mQueue);
   for (StringEntry event : mEvents)
      Con::printNormal("   %s", event);
}

void EventManager::dumpSubscribers(const char* event) const
{
   if (!mListener.dumpSubscribers(event))
      Con::printWarning("EventManager::dumpSubscriber - %s is not a valid event.", event);
}

void EventManager::dumpAllSubscribers() const
{
   Con::printNormal("%s Events", mQueue);
   for (StringEntry event : mEvents)
      dumpSubscribers(event);
}
