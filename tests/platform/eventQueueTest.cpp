// The platform event queue: records and their byte layout, dispatch by type,
// posting from handlers and from other threads, and what gets in while a
// journal plays back.
#include "platform/platformEvent.h"
#include "support/recordingGame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace
{
// The value at offset 4 is the first one after the type and size that open a record.
EventRecord unknownEvent(U16 type)
{
   EventRecord record(type, 12);
   record.putU32(4, 0xabcdef01u);
   return record;
}

// The length passed leaves out the closing zero; the record adds it itself.
EventRecord consoleLine(const char* text)
{
   return makeConsoleLineEvent(text, U32(std::strlen(text)));
}
} // namespace

TEST(PlatformEvent, InputEventFieldsSitAtTheirOffsetsLittleEndian)
{
   InputEvent input = {0x04030201u, 1.0f, 2, 10, 0x41, 0x0123, 1, 0x05};
   EventRecord record(0, 0);
   input.toRecord(record);
   // Type 0 and size 24 take two bytes each, then come four bytes of deviceInst and 1.0f, which is
   // 0x3f800000. Four 16-bit values follow, 2, 10, 0x41 and 0x0123, then the single bytes 1 and 5,
   // and two zero bytes fill up to 24. The record was made with size 0, so the 24 comes from
   // toRecord().
   const U8 expected[24] = {0, 0, 24, 0, 1, 2, 3, 4, 0x00, 0x00, 0x80, 0x3f,
                            2, 0, 10, 0, 0x41, 0, 0x23, 0x01, 1, 5, 0, 0};
   EXPECT_EQ(0, std::memcmp(expected, record.bytes(), sizeof(expected)));

   const InputEvent back = InputEvent::fromRecord(record);
   EXPECT_EQ(input.deviceInst, back.deviceInst);
   EXPECT_EQ(input.fValue, back.fValue);
   EXPECT_EQ(input.objInst, back.objInst);
   EXPECT_EQ(input.modifier, back.modifier);
}

TEST(PlatformEvent, ConsoleLineKeepsItsZeroAndIsCutAt511Characters)
{
   const EventRecord shortLine = consoleLine("echo(1);");
   // Four bytes of type and size and one closing zero make the 5 added to the text's length.
   EXPECT_EQ(8 + 5, shortLine.view().size());
   EXPECT_STREQ("echo(1);", consoleLineText(shortLine));

   const std::string longText(600, 'x');
   const EventRecord longLine = consoleLine(longText.c_str());
   EXPECT_EQ(511 + 5, longLine.view().size());
   EXPECT_EQ(std::string(511, 'x'), consoleLineText(longLine));
}

TEST(EventQueue, DispatchesEachTypeToItsHandlerAndIgnoresUnknownTypes)
{
   // The unknown types stand between known ones, so the events after them arrive only if the walk
   // steps over the unknown records correctly.
   RecordingGame game;
   game.postEvent(makeTimeEvent(33));
   game.postEvent(unknownEvent(9));
   game.postEvent(consoleLine("x"));
   game.postEvent(unknownEvent(200));
   game.postEvent(makeExitRequestEvent());
   game.processEvents();
   EXPECT_EQ((std::vector<U16>{TimeEventType, ConsoleLineEventType, ExitRequestEventType}), game.types());
   EXPECT_FALSE(game.isRunning());
}

// The time event is already queued behind the exit request when the frame starts, and still does
// not reach its handler.
TEST(EventQueue, NothingIsDispatchedOnceTheGameStopsRunning)
{
   RecordingGame game;
   game.postEvent(makeExitRequestEvent());
   game.postEvent(makeTimeEvent(16));
   game.processEvents();
   EXPECT_EQ(std::vector<U16>{ExitRequestEventType}, game.types());
}

TEST(EventQueue, AnEventPostedFromAHandlerRunsInTheNextFrame)
{
   RecordingGame game;
   // Only the event with 1 posts another, so the event with 2 does not start an endless chain.
   game.onHandled = [&](const PlatformEvent& event) {
      if (event.type() == TimeEventType && timeEventElapsed(event) == 1)
         game.postEvent(makeTimeEvent(2));
   };
   game.postEvent(makeTimeEvent(1));
   game.processEvents();
   EXPECT_EQ(std::vector<U32>{1}, game.elapsedTimes());
   game.processEvents();
   EXPECT_EQ((std::vector<U32>{1, 2}), game.elapsedTimes());
}

TEST(EventQueue, AModalLoopInsideAHandlerTakesTheRestInOrderOnce)
{
   // The handler of 1 runs frames of its own, as a modal pop-up does: the
   // records the outer walk has not reached come first, then newer ones; the
   // outer walk then has nothing left, and the buffers keep working.
   RecordingGame game;
   // Returning for all other events keeps the inner frames from starting frames of their own.
   // While 1 is handled, the first inner frame delivers 2, 3 and 4, and the second delivers 5.
   game.onHandled = [&](const PlatformEvent& event) {
      if (event.type() != TimeEventType || timeEventElapsed(event) != 1)
         return;
      game.postEvent(makeTimeEvent(4));
      game.processEvents();
      game.postEvent(makeTimeEvent(5));
      game.processEvents();
   };
   game.postEvent(makeTimeEvent(1));
   game.postEvent(makeTimeEvent(2));
   game.postEvent(makeTimeEvent(3));
   game.processEvents();
   EXPECT_EQ((std::vector<U32>{1, 2, 3, 4, 5}), game.elapsedTimes());

   for (U32 frame = 6; frame < 9; ++frame)
   {
      game.postEvent(makeTimeEvent(frame));
      game.processEvents();
   }
   EXPECT_EQ((std::vector<U32>{1, 2, 3, 4, 5, 6, 7, 8}), game.elapsedTimes());
   EXPECT_FALSE(game.hasPendingEvents());
}

TEST(EventQueue, PostsFromManyThreadsArriveOnceInEachThreadsOrder)
{
   RecordingGame game;
   const U32 threadCount = 4;
   const U32 perThread = 5000;
   std::vector<std::thread> posters;
   for (U32 t = 0; t < threadCount; ++t)
      posters.emplace_back([&game, t] {
         // Each value carries its thread and its place in that thread's order: thread 2 posts its
         // event 7 as 10007.
         for (U32 i = 0; i < perThread; ++i)
            game.postEvent(makeTimeEvent(t * perThread + i));
      });
   // The main thread keeps processing while the others post.
   while (game.handled.size() < threadCount * perThread)
   {
      // Events are handled on this thread alone, so the size can be read without a lock. A lost
      // event would keep this loop from ending.
      game.processEvents();
      std::this_thread::yield();
   }
   for (std::thread& poster : posters)
      poster.join();
   // One more frame after all posters have ended brings out any event delivered twice, which the
   // total at the end would then show.
   game.processEvents();

   // The index expected next from each thread. Division and remainder take the posted value apart
   // again: 10007 is thread 2, event 7.
   std::vector<U32> nextOfThread(threadCount, 0);
   for (U32 elapsed : game.elapsedTimes())
   {
      const U32 thread = elapsed / perThread;
      // Must stop the test here, since the value is used as an index below.
      ASSERT_LT(thread, threadCount);
      EXPECT_EQ(nextOfThread[thread], elapsed % perThread) << "thread " << thread;
      // Goes on from the event that came, not from the one expected, so a single gap is not
      // reported again for every later event.
      nextOfThread[thread] = elapsed % perThread + 1;
   }
   for (U32 t = 0; t < threadCount; ++t)
      EXPECT_EQ(perThread, nextOfThread[t]);
   EXPECT_EQ(threadCount * perThread, game.handled.size());
}

TEST(EventQueue, DuringPlaybackOnlyTheExitRequestGetsIn)
{
   RecordingGame game;
   // No journal can be read from this path, yet the key event posted below is expected to be
   // refused.
   game.playJournal("/nonexistent/journal.jrn", true);
   EventRecord key(0, 0);
   InputEvent{0, 1.0f, 2, 10, 'a', 33, 1, 0}.toRecord(key);
   game.postEvent(key);
   game.postEvent(makeExitRequestEvent());
   game.processEvents();
   EXPECT_EQ(std::vector<U16>{ExitRequestEventType}, game.types());
}
