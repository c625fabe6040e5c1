// The timed event queue: run order by time and posting order, withdrawing and
// cancelling, the queries by sequence number, the clock, events posted while
// the clock advances, past and wrapped due times, and calls made on the main
// thread for other threads.
#include "simTestSupport.h"

#include "console/objects/simConsoleEvents.h"
#include "console/objects/simEvents.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Each run appends "name@time" to the log, then does what it was given.
class RecordingEvent : public SimEvent
{
public:
   RecordingEvent(std::string name, std::string& log, std::function<void()> then = {})
      : mName(std::move(name)), mLog(log), mThen(std::move(then))
   {
   }

   void run(SimObject*) override
   {
      mLog += (mLog.empty() ? "" : " ") + mName + "@" + std::to_string(Sim::currentTime());
      if (mThen)
         mThen();
   }

private:
   std::string mName;
   std::string& mLog;
   std::function<void()> mThen;
};

class SimEvents : public SimTest
{
protected:
   U32 post(const char* name, SimTime time, std::function<void()> then = {}, SimObject* destination = nullptr)
   {
      return Sim::queueEvent(destination ? destination : Sim::rootGroup(), new RecordingEvent(name, log, then),
                             time);
   }

   std::string log;
};

struct Posting
{
   SimTime postedAt;
   S32 delay;
   const char* name;
};

struct OrderCase
{
   std::vector<Posting> postings;
   const char* expected;
};
} // namespace

TEST_F(SimEvents, RunInTimeOrderAndPostingOrderAmongEqualTimes)
{
   const OrderCase cases[] = {
      {{{0, 20, "a"}, {0, 10, "b"}, {0, 20, "c"}}, "b@10 a@20 c@20"},
      {{{0, 0, "a"}, {0, 0, "b"}, {0, 0, "c"}}, "a@0 b@0 c@0"},
      {{{0, 50, "a"}, {20, 30, "b"}, {20, 10, "c"}}, "c@30 a@50 b@50"},
      {{{0, 40, "a"}, {10, 5, "b"}, {30, 0, "c"}, {30, 10, "d"}}, "b@15 c@30 a@40 d@40"},
   };
   for (const OrderCase& test : cases)
   {
      Sim::closeDown();
      Sim::startUp();
      log.clear();
      for (const Posting& posting : test.postings)
      {
         if (posting.postedAt != Sim::currentTime())
            Sim::advanceToTime(posting.postedAt);
         post(posting.name, Sim::currentTime() + SimTime(posting.delay));
      }
      Sim::advanceToTime(1000);
      EXPECT_EQ(test.expected, log) << test.expected;
   }
}

TEST_F(SimEvents, WithdrawnAndCancelledEventsNeverRun)
{
   SimObject* doomed = make<SimObject>();
   SimObject* loose = new SimObject;
   const U32 kept = post("kept", 10);
   const U32 withdrawn = post("withdrawn", 10);
   const U32 first = post("first", 5, {}, doomed);
   const U32 second = post("second", 20, {}, doomed);
   const U32 unregistered = post("unregistered", 10, {}, loose);
   EXPECT_EQ(kept + 1, withdrawn);

   Sim::withdrawEvent(withdrawn);
   Sim::withdrawEvent(withdrawn);
   Sim::withdrawEvent(9999);
   Sim::cancelPendingEvents(doomed);
   // An object destroyed without ever being registered takes its events too.
   delete loose;
   for (U32 sequence : {withdrawn, first, second, unregistered})
      EXPECT_FALSE(Sim::isEventPending(sequence)) << sequence;
   EXPECT_TRUE(Sim::isEventPending(kept));

   Sim::advanceBy(100);
   EXPECT_EQ("kept@10", log);
}

TEST_F(SimEvents, DeletingAnObjectDropsItsEvents)
{
   SimObject* doomed = make<SimObject>();
   const U32 own = post("own", 10, {}, doomed);
   const U32 other = post("other", 10);
   // Deleted by an earlier event of the same advance.
   post("deleter", 5, [doomed] { doomed->deleteSelf(); });
   Sim::advanceBy(20);
   EXPECT_EQ("deleter@5 other@10", log);
   EXPECT_FALSE(Sim::isEventPending(own));
   EXPECT_FALSE(Sim::isEventPending(other));
}

TEST_F(SimEvents, AnObjectLeavingDropsItsEventsHoweverTheQueueFilledAndEmptied)
{
   // Cancelling skips the lock while nothing at all is queued, so the count
   // of objects with events must follow every way events come and go.
   SimObject* watched = make<SimObject>();
   SimObject* idle = make<SimObject>();
   SimObject* late = make<SimObject>();
   post("ran", 5, {}, watched);
   Sim::advanceBy(10);
   const U32 afterRun = post("afterRun", 20, {}, watched);
   Sim::cancelPendingEvents(idle);
   EXPECT_TRUE(Sim::isEventPending(afterRun));
   Sim::cancelPendingEvents(watched);
   EXPECT_FALSE(Sim::isEventPending(afterRun));

   Sim::withdrawEvent(post("withdrawn", 20, {}, watched));
   const U32 again = post("again", 20, {}, watched);
   const U32 idles = post("idle", 20, {}, idle);
   idle->deleteSelf();
   EXPECT_FALSE(Sim::isEventPending(idles));
   EXPECT_TRUE(Sim::isEventPending(again));
   watched->deleteSelf();
   EXPECT_FALSE(Sim::isEventPending(again));

   // Posted by a running event, held back to the next advance, and dropped
   // when a later event of the same advance deletes its object.
   U32 heldBack = 0;
   post("poster", 30, [&] { heldBack = post("heldBack", 30, {}, late); });
   post("deleter", 30, [late] { late->deleteSelf(); });
   Sim::advanceBy(30);
   EXPECT_NE(0U, heldBack);
   EXPECT_FALSE(Sim::isEventPending(heldBack));
   Sim::advanceBy(100);
   EXPECT_EQ("ran@5 poster@30 deleter@30", log);
}

TEST_F(SimEvents, QueriesMeasureFromPostingAndFromNow)
{
   Sim::advanceToTime(1000);
   const U32 sequence = post("due", 1500);
   Sim::advanceToTime(1250);
   EXPECT_EQ(250, Sim::getTimeSinceStart(sequence));
   EXPECT_EQ(250, Sim::getEventTimeLeft(sequence));
   EXPECT_EQ(500, Sim::getScheduleDuration(sequence));
   Sim::advanceToTime(1500);
   EXPECT_EQ("due@1500", log);
   EXPECT_FALSE(Sim::isEventPending(sequence));
   EXPECT_EQ(0, Sim::getTimeSinceStart(sequence));
   EXPECT_EQ(0, Sim::getEventTimeLeft(sequence));
   EXPECT_EQ(0, Sim::getScheduleDuration(sequence));
}

TEST_F(SimEvents, TheClockEndsAtTheTarget)
{
   post("early", 10);
   Sim::advanceToTime(100);
   EXPECT_EQ("early@10", log);
   EXPECT_EQ(100U, Sim::currentTime());
   EXPECT_EQ(100U, Sim::targetTime());
   Sim::advanceBy(32);
   EXPECT_EQ(132U, Sim::currentTime());
}

TEST_F(SimEvents, AnAdvanceFromInsideAnEventLeavesTheClockAtTheLaterTarget)
{
   // An event that runs frames of its own (a modal menu) advances further
   // than the advance it runs in; the clock then stays where the inner one
   // left it.
   post("inner", 150);
   post("outer", 10, [] { Sim::advanceToTime(200); });
   Sim::advanceToTime(100);
   EXPECT_EQ("outer@10 inner@150", log);
   EXPECT_EQ(200U, Sim::currentTime());
}

TEST_F(SimEvents, EventsDueNowWaitForTheNextAdvanceWhilePositiveDelaysRunInThisOne)
{
   U32 later = 0;
   post("first", 0, [this, &later] {
      later = post("now", Sim::currentTime());
      post("soon", Sim::currentTime() + 5);
      post("past", Sim::currentTime() - 1);
   });
   Sim::advanceBy(32);
   EXPECT_EQ("first@0 soon@5", log);
   EXPECT_TRUE(Sim::isEventPending(later));
   Sim::advanceBy(0);
   EXPECT_EQ("first@0 soon@5 now@32 past@32", log);
}

TEST_F(SimEvents, AnEventThatPostsItselfAgainRunsOncePerAdvance)
{
   std::function<void()> again;
   again = [this, &again] { post("tick", Sim::AtCurrentTime, again); };
   post("tick", Sim::AtCurrentTime, again);
   for (int i = 0; i < 3; ++i)
      Sim::advanceBy(10);
   EXPECT_EQ("tick@0 tick@10 tick@20", log);
}

TEST_F(SimEvents, PastAndWrappedDueTimes)
{
   Sim::advanceToTime(1000);
   // Due before now: it runs now, and the clock does not go back.
   const U32 past = post("past", 900);
   EXPECT_EQ(0, Sim::getEventTimeLeft(past));
   Sim::advanceBy(1);
   EXPECT_EQ("past@1000", log);

   // A negative delay larger than the clock wraps to the far future.
   Sim::closeDown();
   Sim::startUp();
   log.clear();
   Sim::advanceToTime(10);
   const U32 wrapped = post("wrapped", Sim::currentTime() + SimTime(-100));
   Sim::advanceBy(100000);
   EXPECT_EQ("", log);
   EXPECT_TRUE(Sim::isEventPending(wrapped));
}

TEST_F(SimEvents, AnEventWithoutDestinationIsRefused)
{
   bool ran = false;
   EXPECT_EQ(0U, Sim::queueEvent(nullptr, new RecordingEvent("none", log, [&ran] { ran = true; }), 0));
   Sim::advanceBy(10);
   EXPECT_FALSE(ran);
}

TEST_F(SimEvents, DelayTextsBecomeWholeMillisecondsWithinRange)
{
   Sim::advanceToTime(1000);
   const struct
   {
      const char* text;
      SimTime expected;
   } cases[] = {
      {"0.9", 1000},  {"-0.9", 1000},         {"250", 1250},           {"12.7", 1012}, {"abc", 1000},
      {"-50", 950},   {"1e30", 1000 + 0x7fffffffu}, {"-1e30", 1000 + 0x80000000u},
   };
   for (const auto& test : cases)
      EXPECT_EQ(test.expected, Sim::timeAfterDelay(test.text)) << test.text;
}

TEST_F(SimEvents, AnotherThreadsCallRunsOnTheMainThreadAtTheNextAdvance)
{
   Con::evaluateText("function simEventsThreadCall(%a) { $simEventsThreadCallRuns++; return %a @ \"!\"; }");
   Con::writeVariable("$simEventsThreadCallRuns", "0");
   std::string result;
   std::atomic<bool> done{false};
   std::thread worker([&] {
      const char* argv[] = {"simEventsThreadCall", "hi"};
      result = Con::executeFunction(2, argv);
      done = true;
   });
   // The worker's call is the first event of this simulation.
   while (!Sim::isEventPending(1))
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
   EXPECT_EQ(0, Con::readIntVariable("$simEventsThreadCallRuns", -1));
   while (!done)
   {
      Sim::advanceBy(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
   }
   worker.join();
   EXPECT_EQ("hi!", result);
   EXPECT_EQ(1, Con::readIntVariable("$simEventsThreadCallRuns", -1));
}

TEST_F(SimEvents, AThreadStillWaitingWhenTheQueueShutsDownWakesWithAnEmptyResult)
{
   Con::evaluateText("function simEventsNeverRun() { return \"ran\"; }");
   std::string result = "not woken";
   std::thread worker([&result] {
      const char* argv[] = {"simEventsNeverRun"};
      result = Con::executeFunction(1, argv);
   });
   while (!Sim::isEventPending(1))
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
   Sim::closeDown();
   worker.join();
   EXPECT_EQ("", result);
}
