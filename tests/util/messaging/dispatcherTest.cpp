// The message dispatcher with native listeners that record what reaches them:
// delivery order and answers, queues and listener lists, message objects and
// their ids and references, changes made by a listener during a dispatch,
// names whose hashes collide, and a dispatch from a second thread.
#include "util/messaging/dispatcher.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "core/lookup2Hash.h"
#include "support/consoleCapture.h"
#include "util/messaging/eventManager.h"
#include "util/messaging/message.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{
typedef std::vector<std::string> Calls;

// Records each message it hears as its name (with the event when asked), and
// each queue it joins or leaves; answers as told, after running its action.
class RecordingListener : public Dispatcher::IMessageListener
{
public:
   // The listener keeps a reference to calls, so the list must outlive it.
   RecordingListener(const std::string& name, Calls& calls, bool answer = true)
      : mName(name), mCalls(calls), mAnswer(answer)
   {
   }

   // Runs after the call is recorded. The message is null when the listener heard a plain event
   // instead of a message object. An empty function means that the listener just records and
   // answers.
   std::function<void(RecordingListener&, Message*)> action;
   // Applies to plain events, written as name:event:data. Message objects are recorded by the
   // listener's name alone.
   bool recordEvents = false;
   bool recordQueues = false;

   bool onMessageReceived(const char* queue, const char* event, const char* data) override
   {
      mCalls.push_back(recordEvents ? mName + ":" + event + ":" + data : mName);
      return act(nullptr);
   }

   bool onMessageObjectReceived(const char* queue, Message* message) override
   {
      mCalls.push_back(mName);
      return act(message);
   }

   void onAddToQueue(StringEntry queue) override
   {
      if (recordQueues)
         mCalls.push_back(mName + "+" + queue);
      // The base version gets the call whether or not it is recorded, since this override stands
      // in its place.
      IMessageListener::onAddToQueue(queue);
   }

   void onRemoveFromQueue(StringEntry queue) override
   {
      if (recordQueues)
         mCalls.push_back(mName + "-" + queue);
      IMessageListener::onRemoveFromQueue(queue);
   }

   std::vector<std::string> queueNames() const { return std::vector<std::string>(queues().begin(), queues().end()); }

private:
   // The action may destroy this listener or replace the action: it runs
   // from a copy, and nothing of the listener is read afterwards.
   bool act(Message* message)
   {
      // The answer is copied first because the action may delete this listener, after which
      // mAnswer can't be read.
      const bool answer = mAnswer;
      if (const auto run = action)
         run(*this, message);
      return answer;
   }

   std::string mName;
   Calls& mCalls;
   bool mAnswer;
};

// The members are public because the actions in ChangesMadeDuringADispatch reach them through a
// DispatcherTest reference, which protected access would not allow from a derived test class.
class DispatcherTest : public ::testing::Test
{
public:
   void SetUp() override { Sim::startUp(); }
   void TearDown() override
   {
      Sim::closeDown();
      // The queues are static and would carry over into the next test. The listeners in mListeners
      // still exist here, as the fixture's members are destroyed after TearDown.
      Dispatcher::freeQueues();
   }

   // Listeners registered on the queue in the order given (so heard in reverse).
   std::vector<RecordingListener*> listenOn(const char* queue, const std::vector<std::pair<std::string, bool>>& answers)
   {
      std::vector<RecordingListener*> made;
      for (const auto& answer : answers)
      {
         // The fixture owns the listener and the caller gets a plain pointer, valid until that
         // entry of mListeners is reset or cleared.
         mListeners.emplace_back(new RecordingListener(answer.first, mCalls, answer.second));
         made.push_back(mListeners.back().get());
         EXPECT_TRUE(Dispatcher::registerMessageListener(queue, made.back()));
      }
      return made;
   }

   // Declared before mListeners and so destroyed after it, because the listeners refer to this
   // list.
   Calls mCalls;
   // In the order of creation, so entry 0 is heard last. A test may reset an entry to destroy a
   // listener during a dispatch, which leaves a null in its place.
   std::vector<std::unique_ptr<RecordingListener>> mListeners;
};

TEST_F(DispatcherTest, TheNewestListenerHearsFirstAndARefusalHidesTheMessageFromOlderOnes)
{
   struct Case
   {
      std::vector<std::pair<std::string, bool>> answers;
      Calls calls;
      bool result;
   };
   // The result is false as soon as one listener refuses. In the second case C accepts and B
   // refuses, so A hears nothing. In the third A refuses as the last one, after all three have
   // heard the message. A queue without listeners gives true.
   const Case cases[] = {
      {{{"A", true}, {"B", true}, {"C", true}}, {"C", "B", "A"}, true},
      {{{"A", true}, {"B", false}, {"C", true}}, {"C", "B"}, false},
      {{{"A", false}, {"B", true}, {"C", true}}, {"C", "B", "A"}, false},
      {{{"A", true}, {"B", true}, {"C", false}}, {"C"}, false},
      {{}, {}, true},
   };
   for (const Case& test : cases)
   {
      mCalls.clear();
      mListeners.clear();
      // The last case adds no listener, so nothing else would make the queue. Dispatching to an
      // unknown queue also returns true, and the case would then pass without testing an empty
      // queue.
      Dispatcher::registerMessageQueue("Q");
      listenOn("Q", test.answers);
      EXPECT_EQ(test.result, Dispatcher::dispatchMessage("Q", "ev", "d"));
      EXPECT_EQ(test.calls, mCalls);
      Dispatcher::unregisterMessageQueue("Q");
   }
}

TEST_F(DispatcherTest, QueuesAreMadeByTheirFirstListenerAndHoldEachListenerOnce)
{
   RecordingListener listener("L", mCalls);
   listener.recordEvents = true;
   EXPECT_FALSE(Dispatcher::isQueueRegistered("Fresh"));
   EXPECT_TRUE(Dispatcher::registerMessageListener("Fresh", &listener));
   EXPECT_TRUE(Dispatcher::isQueueRegistered("Fresh"));
   // Queue names are told apart by letter case.
   EXPECT_FALSE(Dispatcher::isQueueRegistered("fresh"));
   // A second registration is refused, and the listener's own list still names the queue once.
   EXPECT_FALSE(Dispatcher::registerMessageListener("Fresh", &listener));
   EXPECT_EQ(std::vector<std::string>{"Fresh"}, listener.queueNames());

   // Null data reaches the listener as an empty string, hence nothing after the second colon.
   EXPECT_TRUE(Dispatcher::dispatchMessage("Fresh", "ev", nullptr));
   EXPECT_EQ((Calls{"L:ev:"}), mCalls);

   OutputCapture capture;
   // An unknown queue is logged as an error, yet the result is true, as no listener refused.
   EXPECT_TRUE(Dispatcher::dispatchMessage("Nope", "e", ""));
   EXPECT_EQ(std::vector<std::string>{"Dispatcher::dispatchMessage - Attempting to dispatch to unknown queue 'Nope'"},
             capture.texts());
   EXPECT_EQ(ConsoleLogError, capture.lines()[0].level);
}

TEST_F(DispatcherTest, UnregisteringAQueueTellsEachListenerAndLeavesTheirLists)
{
   RecordingListener a("A", mCalls), b("B", mCalls);
   a.recordQueues = b.recordQueues = true;
   Dispatcher::registerMessageListener("Q", &a);
   Dispatcher::registerMessageListener("Q", &b);
   Dispatcher::registerMessageListener("Other", &a);
   // Drops the entries made by joining the queues, "A+Q" among them, so that only the removals are
   // compared.
   mCalls.clear();

   Dispatcher::unregisterMessageQueue("Q");
   // The listeners are told in the order in which they hear messages, the newest first.
   EXPECT_EQ((Calls{"B-Q", "A-Q"}), mCalls);
   EXPECT_FALSE(Dispatcher::isQueueRegistered("Q"));
   EXPECT_EQ(std::vector<std::string>{"Other"}, a.queueNames());
   EXPECT_TRUE(b.queueNames().empty());
   // The queue is already gone, and a repeated call must be harmless.
   Dispatcher::unregisterMessageQueue("Q");

   Dispatcher::unregisterMessageListener("Other", &a);
   EXPECT_TRUE(a.queueNames().empty());
   // A queue stays registered when its last listener leaves.
   EXPECT_TRUE(Dispatcher::isQueueRegistered("Other"));
}

TEST_F(DispatcherTest, ADestroyedListenerLeavesEveryQueueItWasOn)
{
   RecordingListener stays("S", mCalls);
   RecordingListener* leaving = new RecordingListener("L", mCalls);
   for (const char* queue : {"One", "Two", "Three"})
   {
      Dispatcher::registerMessageListener(queue, &stays);
      Dispatcher::registerMessageListener(queue, leaving);
   }
   // The listener is deleted without being unregistered first. A queue that kept its pointer would
   // call a destroyed object in the dispatches below, before reaching the older S.
   delete leaving;
   for (const char* queue : {"One", "Two", "Three"})
   {
      mCalls.clear();
      EXPECT_TRUE(Dispatcher::dispatchMessage(queue, "ev", ""));
      EXPECT_EQ(Calls{"S"}, mCalls) << queue;
   }
}

TEST_F(DispatcherTest, AnUnregisteredMessageTakesTheLowestFreeMessageId)
{
   listenOn("Q", {{"A", true}});
   SimObject* taken = new SimObject;
   // With 1027 in use, the message has to get 1028.
   ASSERT_TRUE(taken->addToSimulationWithId(1027));
   Sim::rootGroup()->addObject(taken);

   Message* message = new Message;
   // The test's own reference keeps the message alive after the dispatch, so its id and count can
   // be read. The count is back at 1 because the dispatcher gives up the reference it took.
   message->addReference();
   EXPECT_TRUE(Dispatcher::dispatchMessageObject("Q", message));
   EXPECT_TRUE(message->isRegistered());
   EXPECT_EQ(1028u, message->getId());
   EXPECT_EQ(1, message->getReferenceCount());
   EXPECT_EQ(Calls{"A"}, mCalls);
   message->freeReference();
}

TEST_F(DispatcherTest, WithEveryMessageIdTakenAMessageIsNotDispatched)
{
   listenOn("Q", {{"A", true}});
   // LastId is included in the loop; a single id left free would let the message be registered and
   // sent.
   for (SimId id = Message::FirstId; id <= Message::LastId; ++id)
   {
      SimObject* object = new SimObject;
      ASSERT_TRUE(object->addToSimulationWithId(id));
      Sim::rootGroup()->addObject(object);
   }
   Message* message = new Message;
   // The pointer turns null when its object is deleted, which makes the deletion visible without
   // touching the message.
   SafeObjectPtr held(message);
   OutputCapture capture;
   EXPECT_FALSE(Dispatcher::dispatchMessageObject("Q", message));
   EXPECT_EQ(std::vector<std::string>{"dispatchMessageObject: Message was not registered and no more object IDs are "
                                      "available for messages"},
             capture.texts());
   EXPECT_TRUE(mCalls.empty());
   // Nobody held it: it went with the dispatcher's reference.
   EXPECT_EQ(nullptr, held.get());
}

TEST_F(DispatcherTest, AMessageNobodyHoldsIsDeletedAfterItsDispatch)
{
   listenOn("Q", {{"A", true}});
   // The message has neither an id nor a reference of its own: the dispatch registers it, and
   // letting go of it afterwards deletes it.
   Message* loose = new Message;
   SafeObjectPtr looseHeld(loose);
   EXPECT_TRUE(Dispatcher::dispatchMessageObject("Q", loose));
   EXPECT_EQ(nullptr, looseHeld.get());

   Message* kept = new Message;
   // This message is registered beforehand and held once by the test, so the dispatch must leave
   // it alive with a count of 1.
   ASSERT_TRUE(kept->addToSimulation());
   kept->addReference();
   SafeObjectPtr keptHeld(kept);
   EXPECT_TRUE(Dispatcher::dispatchMessageObject("Q", kept));
   EXPECT_EQ(kept, keptHeld.get());
   EXPECT_EQ(1, kept->getReferenceCount());

   // An unknown queue lets go of it the same way.
   Message* unsent = new Message;
   SafeObjectPtr unsentHeld(unsent);
   OutputCapture capture;
   EXPECT_TRUE(Dispatcher::dispatchMessageObject("Nope", unsent));
   EXPECT_EQ(nullptr, unsentHeld.get());
   EXPECT_EQ(std::vector<std::string>{"Dispatcher::dispatchMessage - Attempting to dispatch to unknown queue 'Nope'"},
             capture.texts());
   kept->freeReference();
}

// Listeners A, B and C registered on "Q" in that order hear C, B, A; B makes
// a change while it is called. Then a second message shows what stays.
TEST_F(DispatcherTest, ChangesMadeDuringADispatch)
{
   typedef std::function<void(DispatcherTest&, RecordingListener& self, Message*)> Change;
   struct Case
   {
      const char* change;
      bool object;
      Change act;
      Calls calls;
      bool result;
      Calls nextCalls;
   };
   // The calls and the result belong to the dispatch in which B acts, nextCalls to the one after
   // it. A listener removed before its turn is not called. When the queue or the message goes
   // away, A is not called either, and the result is true because C and B both accepted.
   const Case cases[] = {
      {"dispatches again on the same queue", false,
       [](DispatcherTest&, RecordingListener& self, Message*) {
          // Without this the inner dispatch would reach B with the same action and never end. The
          // order is C and B from the outer dispatch, then C, B and A from the inner one, then A
          // as the outer one goes on.
          self.action = nullptr;
          Dispatcher::dispatchMessage("Q", "again", "");
       },
       {"C", "B", "C", "B", "A", "A"}, true, {"C", "B", "A"}},
      {"unregisters itself", false,
       [](DispatcherTest&, RecordingListener& self, Message*) { Dispatcher::unregisterMessageListener("Q", &self); },
       {"C", "B", "A"}, true, {"C", "A"}},
      {"unregisters the next listener", false,
       [](DispatcherTest& test, RecordingListener&, Message*) {
          // Entry 0 is A, which was registered first and so comes right after B.
          Dispatcher::unregisterMessageListener("Q", test.mListeners[0].get());
       },
       {"C", "B"}, true, {"C", "B"}},
      {"deletes the next listener", false,
       [](DispatcherTest& test, RecordingListener&, Message*) { test.mListeners[0].reset(); }, {"C", "B"}, true,
       {"C", "B"}},
      {"deletes itself", false,
       [](DispatcherTest& test, RecordingListener&, Message*) { test.mListeners[1].reset(); }, {"C", "B", "A"}, true,
       {"C", "A"}},
      {"registers a new listener", false,
       [](DispatcherTest& test, RecordingListener& self, Message*) {
          self.action = nullptr;
          // The vector may move its entries when it grows, but the listeners themselves stay where
          // they are, so the dispatcher's pointers remain valid. D is the newest, yet the dispatch
          // under way has passed that place, so D is heard from the next one on.
          test.mListeners.emplace_back(new RecordingListener("D", test.mCalls));
          Dispatcher::registerMessageListener("Q", test.mListeners.back().get());
       },
       {"C", "B", "A"}, true, {"D", "C", "B", "A"}},
      {"unregisters the queue", false,
       [](DispatcherTest&, RecordingListener&, Message*) { Dispatcher::unregisterMessageQueue("Q"); }, {"C", "B"}, true,
       {}},
      {"deletes the message", true,
       [](DispatcherTest&, RecordingListener&, Message* message) { message->deleteSelf(); }, {"C", "B"}, true,
       {"C", "B", "A"}},
      {"frees the message's last reference", true,
       [](DispatcherTest&, RecordingListener&, Message* message) { message->freeReference(); }, {"C", "B"}, true,
       {"C", "B", "A"}},
   };
   for (const Case& test : cases)
   {
      SCOPED_TRACE(test.change);
      mCalls.clear();
      mListeners.clear();
      // The queue of the previous case may still exist; removing it lets every case start with
      // just its own three listeners.
      Dispatcher::unregisterMessageQueue("Q");
      std::vector<RecordingListener*> made = listenOn("Q", {{"A", true}, {"B", true}, {"C", true}});
      const Change act = test.act;
      // Entry 1 is B, the one in the middle: C has already been called when it acts, and A is
      // still to come.
      made[1]->action = [this, act](RecordingListener& self, Message* message) { act(*this, self, message); };

      if (test.object)
      {
         Message* message = new Message;
         // The test adds no reference, so in both object cases the message must be gone once the
         // dispatch returns, whether B deleted it or freed its reference.
         SafeObjectPtr held(message);
         EXPECT_EQ(test.result, Dispatcher::dispatchMessageObject("Q", message));
         EXPECT_EQ(nullptr, held.get());
      }
      else
         EXPECT_EQ(test.result, Dispatcher::dispatchMessage("Q", "ev", ""));
      EXPECT_EQ(test.calls, mCalls);

      // The second dispatch should show just who is left on the queue, so B must not make its
      // change again. Entries of listeners deleted by the change are null.
      for (auto& kept : mListeners)
         if (kept)
            kept->action = nullptr;
      mCalls.clear();
      // After the queue was unregistered, a dispatch would only log an error. Skipping it leaves
      // the list empty, as that case expects.
      if (Dispatcher::isQueueRegistered("Q"))
         Dispatcher::dispatchMessage("Q", "next", "");
      EXPECT_EQ(test.nextCalls, mCalls);
   }
}

TEST_F(DispatcherTest, AListenerThatRefusesWhileTheMessageIsDeletedGivesTheResult)
{
   std::vector<RecordingListener*> made = listenOn("Q", {{"A", true}, {"B", false}});
   // B deletes the message and also refuses, so the result is false. In the table above B accepts
   // after deleting it, and the result is true.
   made[1]->action = [](RecordingListener&, Message* message) { message->deleteSelf(); };
   EXPECT_FALSE(Dispatcher::dispatchMessageObject("Q", new Message));
   EXPECT_EQ(Calls{"B"}, mCalls);
}

// Names whose 32-bit hashes collide, found by hashing generated names.
std::pair<std::string, std::string> collidingNames(const char* prefix)
{
   std::unordered_map<U32, std::string> seen;
   // Among 4,000,000 evenly spread 32-bit hashes about 1,860 pairs would be equal (4,000,000
   // squared / 2 / 2^32), so the loop should return long before its end.
   for (U32 i = 0; i < 4000000u; ++i)
   {
      const std::string name = prefix + std::to_string(i);
      const U32 hash = lookup2Hash(reinterpret_cast<const U8*>(name.c_str()), U32(name.size()), 0);
      // emplace leaves an existing entry alone and returns it with false, so found.first holds the
      // earlier name with the same hash. The two names differ because their numbers do.
      const auto found = seen.emplace(hash, name);
      if (!found.second)
         return {found.first->second, name};
   }
   // The empty pair returned after this lets the callers stop at their check of names.first.
   ADD_FAILURE() << "no two names collided";
   return {};
}

TEST_F(DispatcherTest, QueuesWhoseNamesHashAlikeStayApart)
{
   const auto names = collidingNames("Queue");
   ASSERT_FALSE(names.first.empty());
   RecordingListener first("first", mCalls), second("second", mCalls);
   Dispatcher::registerMessageListener(names.first.c_str(), &first);
   // Only the first name is registered so far. A lookup that compared hashes without the names
   // would find the second one here.
   EXPECT_FALSE(Dispatcher::isQueueRegistered(names.second.c_str()));
   Dispatcher::registerMessageListener(names.second.c_str(), &second);

   Dispatcher::dispatchMessage(names.first.c_str(), "ev", "");
   EXPECT_EQ(Calls{"first"}, mCalls);
   // Removing one queue must leave the other, with the same hash, registered and able to deliver.
   Dispatcher::unregisterMessageQueue(names.first.c_str());
   EXPECT_TRUE(Dispatcher::isQueueRegistered(names.second.c_str()));
   mCalls.clear();
   Dispatcher::dispatchMessage(names.second.c_str(), "ev", "");
   EXPECT_EQ(Calls{"second"}, mCalls);
}

TEST_F(DispatcherTest, EventsWhoseNamesHashAlikeKeepTheirOwnSubscribers)
{
   const auto names = collidingNames("Event");
   ASSERT_FALSE(names.first.empty());
   // Both script objects append to $heard with their own label, so the final string shows who
   // heard which data and in what order.
   Con::evaluateText("function HearsFirst::onHeard(%this, %data) { $heard = $heard @ \"first:\" @ %data @ \" \"; return true; }"
                     "function HearsSecond::onHeard(%this, %data) { $heard = $heard @ \"second:\" @ %data @ \" \"; return true; }"
                     "new ScriptObject(HearsFirst); new ScriptObject(HearsSecond); $heard = \"\";");
   EventManager manager;
   manager.setMessageQueue("Events");
   ASSERT_TRUE(manager.registerEvent(names.first.c_str()));
   ASSERT_TRUE(manager.registerEvent(names.second.c_str()));
   ASSERT_TRUE(manager.subscribe(Sim::lookupObject("HearsFirst"), names.first.c_str(), "onHeard"));
   ASSERT_TRUE(manager.subscribe(Sim::lookupObject("HearsSecond"), names.second.c_str(), "onHeard"));

   EXPECT_TRUE(manager.postEvent(names.first.c_str(), "1"));
   EXPECT_TRUE(manager.postEvent(names.second.c_str(), "2"));
   // Removing the first event must not take the second one's subscriber along: the "3" posted next
   // still has to arrive.
   manager.unregisterEvent(names.first.c_str());
   EXPECT_TRUE(manager.postEvent(names.second.c_str(), "3"));
   EXPECT_STREQ("first:1 second:2 second:3 ", Con::readVariable("$heard"));
}

TEST_F(DispatcherTest, ADispatchFromAnotherThreadWaitsForTheOneUnderWay)
{
   // Both threads add to mCalls through record, and a vector doesn't allow that without a lock.
   std::mutex callsLock;
   const auto record = [&](const char* call) {
      std::lock_guard<std::mutex> guard(callsLock);
      mCalls.push_back(call);
   };
   struct Listener : Dispatcher::IMessageListener
   {
      std::function<void()> heard;
      bool onMessageReceived(const char*, const char*, const char*) override
      {
         heard();
         return true;
      }
      bool onMessageObjectReceived(const char*, Message*) override { return true; }
   } mainListener, otherListener;

   std::atomic<bool> otherStarted{false};
   std::thread other;
   otherListener.heard = [&] { record("other thread's listener"); };
   mainListener.heard = [&] {
      record("main listener begins");
      // The thread must not be joined inside the listener: it waits for this dispatch to end, and
      // the dispatch would be waiting for it.
      other = std::thread([&] {
         // Set just before the dispatch, so the listener starts its 50 ms wait only once the
         // thread is really running.
         otherStarted = true;
         Dispatcher::dispatchMessage("Other", "ev", "");
      });
      while (!otherStarted)
         std::this_thread::yield();
      // Time for the other thread to reach the dispatcher's lock.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      // If the second dispatch didn't wait, its listener would be recorded before this line,
      // between the beginning and the end.
      record("main listener ends");
   };
   Dispatcher::registerMessageListener("Main", &mainListener);
   Dispatcher::registerMessageListener("Other", &otherListener);
   Dispatcher::dispatchMessage("Main", "ev", "");
   // The main dispatch has returned, so the other one can go ahead. After the join no other thread
   // uses mCalls, and it can be read without the lock.
   other.join();
   EXPECT_EQ((Calls{"main listener begins", "main listener ends", "other thread's listener"}), mCalls);
}
} // namespace
