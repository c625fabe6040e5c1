// The journal: events recorded as they are dispatched with the values their
// handlers journal right behind them, playback one record per frame, the
// checks on records read back, and the end of playback.
#include "math/randomSeedJournal.h"
#include "platform/platformEvent.h"
#include "support/consoleCapture.h"
#include "support/recordingGame.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Writes and replays journal files through a recording game and compares both the bytes on disk
// and the events that arrive. The helpers build the expected or crafted bytes, from real event
// records or from a bare header with a chosen payload. Playback is opened with playJournal and
// then advanced by one journalProcess call per frame, so the number of calls decides how far a
// test gets. The break flag given to playJournal decides whether the end of the journal ends the
// run or hands over to live input.
std::vector<U8> bytesOf(const EventRecord& record)
{
   const PlatformEvent view = record.view();
   return std::vector<U8>(view.bytes(), view.bytes() + view.size());
}

// Both fields are stored low byte first, and the size counts these four bytes too: type 9 with
// size 4 is 09 00 04 00, a record without payload.
std::vector<U8> header(U16 type, U16 size)
{
   return {U8(type), U8(type >> 8), U8(size), U8(size >> 8)};
}

void append(std::vector<U8>& to, const std::vector<U8>& bytes)
{
   to.insert(to.end(), bytes.begin(), bytes.end());
}

// Built from a range, so zero bytes inside a record stay in the text.
std::string textOf(const std::vector<U8>& bytes)
{
   return std::string(bytes.begin(), bytes.end());
}
} // namespace

TEST(Journal, RecordsEachEventAtDispatchWithTheValuesItsHandlerJournals)
{
   ScratchFolder folder;
   const std::string path = folder / "run.jrn";
   const U32 word = 0xc0ffee11u;
   {
      RecordingGame game;
      game.saveJournal(path.c_str());
      // The handler runs while processEvents dispatches, so the word lands between the time event
      // and the console line, although all three events were posted beforehand.
      game.onHandled = [&](const PlatformEvent& event) {
         if (event.type() == TimeEventType)
            game.writeJournalWord(word);
      };
      game.postEvent(makeTimeEvent(33));
      game.postEvent(makeConsoleLineEvent("echo(1);", 8));
      game.postEvent(EventRecord(9, 4));
      game.processEvents();
   }

   std::vector<U8> expected = bytesOf(makeTimeEvent(33));
   // The word follows its event without a header of its own, low byte first: 0xc0ffee11 becomes 11
   // ee ff c0.
   append(expected, {0x11, 0xee, 0xff, 0xc0});
   append(expected, bytesOf(makeConsoleLineEvent("echo(1);", 8)));
   append(expected, header(9, 4));
   EXPECT_EQ(textOf(expected), folder.readFile("run.jrn"));

   RecordingGame replay;
   std::vector<U32> wordsRead;
   replay.onHandled = [&](const PlatformEvent& event) {
      U32 read = 0;
      // The type is tested first because reading a word consumes four bytes of the journal. A read
      // behind another event would take them from the next record's header.
      if (event.type() == TimeEventType && replay.readJournalWord(read))
         wordsRead.push_back(read);
   };
   replay.playJournal(path.c_str(), false);
   // Three frames replay the three records, and the fourth finds the end.
   for (int frame = 0; frame < 4; ++frame)
      replay.journalProcess();
   EXPECT_EQ(std::vector<U32>{word}, wordsRead);
   EXPECT_EQ((std::vector<U16>{TimeEventType, ConsoleLineEventType}), replay.types());
   EXPECT_EQ(std::vector<std::string>{"echo(1);"}, replay.consoleLines());
   // Without the break flag the end of the journal hands over to live input.
   EXPECT_EQ(GameInterface::JournalOff, replay.journalMode());
   EXPECT_TRUE(replay.isRunning());
}

TEST(Journal, PlaybackChecksEveryRecordBeforeItIsReplayed)
{
   struct Case
   {
      const char* name;
      std::vector<U8> record;
      bool good;
   };
   std::vector<U8> timeEvent = bytesOf(makeTimeEvent(20));
   std::vector<U8> oversized = header(TimeEventType, 5000);
   // The record really has all 5000 bytes, so it is refused for its size and not because the file
   // ends early.
   oversized.resize(5000, 0);
   // Size 8 is the header plus the four letters, which leaves no room for the closing zero.
   std::vector<U8> lineWithoutZero = header(ConsoleLineEventType, 8);
   append(lineWithoutZero, {'e', 'c', 'h', 'o'});
   std::vector<U8> emptyDatagram = header(DatagramEventType, 20);
   emptyDatagram.resize(20, 0);
   std::vector<U8> shortInput = header(InputEventType, 8);
   shortInput.resize(8, 0);
   const std::vector<Case> cases = {
      {"good time event", timeEvent, true},
      {"size 5000", oversized, false},
      {"size 2", header(TimeEventType, 2), false},
      {"input event of size 8", shortInput, false},
      {"console line without its zero", lineWithoutZero, false},
      {"datagram without data", emptyDatagram, false},
   };

   ScratchFolder folder;
   for (const Case& test : cases)
   {
      for (bool doBreak : {false, true})
      {
         SCOPED_TRACE(std::string(test.name) + (doBreak ? " with break" : ""));
         std::vector<U8> file = test.record;
         // A good record follows, so a check that lets playback go on shows.
         append(file, bytesOf(makeTimeEvent(7)));
         folder.writeFile("crafted.jrn", textOf(file));

         RecordingGame game;
         game.playJournal((folder / "crafted.jrn").c_str(), doBreak);
         OutputCapture capture;
         // The first frame meets the record under test. The second would deliver the time event of
         // 7 if playback had gone on.
         game.journalProcess();
         game.journalProcess();
         if (test.good)
         {
            EXPECT_EQ((std::vector<U32>{20, 7}), game.elapsedTimes());
            EXPECT_TRUE(capture.errorTexts().empty());
            EXPECT_TRUE(game.isRunning());
            continue;
         }
         // Only type and size are read through this view, and both lie in the header, so it also
         // works for the record that claims a size of 2.
         const PlatformEvent bad(test.record.data());
         char message[128];
         std::snprintf(message, sizeof(message), "Journal playback stopped: bad record (type %d, size %d).",
                       bad.type(), bad.size());
         EXPECT_EQ(std::vector<std::string>{message}, capture.errorTexts());
         EXPECT_TRUE(game.handled.empty());
         // With the break flag a bad record ends the run and the mode stays at playback; without
         // it the journal is switched off and the game runs on.
         EXPECT_EQ(doBreak ? GameInterface::JournalPlay : GameInterface::JournalOff, game.journalMode());
         EXPECT_EQ(!doBreak, game.isRunning());
      }
   }
}

TEST(Journal, AMissingFileEndsPlaybackSilently)
{
   for (bool doBreak : {false, true})
   {
      RecordingGame game;
      OutputCapture capture;
      game.playJournal("/nonexistent/folder/run.jrn", doBreak);
      // A file that can't be opened behaves like a journal at its end: nothing is handled or
      // printed, and the break flag alone decides whether the run goes on.
      game.journalProcess();
      EXPECT_TRUE(capture.lines().empty());
      EXPECT_TRUE(game.handled.empty());
      EXPECT_EQ(!doBreak, game.isRunning());
   }
}

TEST(Journal, TheBreakFlagStopsBeforeTheLastRecordAndEndsTheRunAfterIt)
{
   ScratchFolder folder;
   std::vector<U8> file = bytesOf(makeTimeEvent(1));
   append(file, bytesOf(makeTimeEvent(2)));
   append(file, bytesOf(makeTimeEvent(3)));
   folder.writeFile("three.jrn", textOf(file));

   RecordingGame game;
   game.playJournal((folder / "three.jrn").c_str(), true);
   for (int frame = 0; frame < 3; ++frame)
   {
      game.journalProcess();
      EXPECT_TRUE(game.isRunning());
   }
   EXPECT_EQ((std::vector<U32>{1, 2, 3}), game.elapsedTimes());
   // The single entry of 2 matches the two events handled before the break, so the stop comes
   // ahead of the third record.
   EXPECT_EQ(std::vector<size_t>{2}, game.breaks);
   // The third record was still replayed with the game running; it takes this further frame to
   // find the end and stop the run.
   game.journalProcess();
   EXPECT_FALSE(game.isRunning());
}

TEST(Journal, TheRandomSeedIsRecordedAndPlayedBack)
{
   ScratchFolder folder;
   const std::string path = folder / "seed.jrn";
   {
      RecordingGame game;
      game.saveJournal(path.c_str());
      // No game is passed, so the result depends on the journal opened just before. While
      // recording, the given seed comes back unchanged.
      EXPECT_EQ(42, journalRandomSeed(42));
   }
   RecordingGame replay;
   replay.playJournal(path.c_str(), false);
   // The recorded 42 wins over the 7 given here.
   EXPECT_EQ(42, journalRandomSeed(7));
   // Nothing more in the journal: the seed given is used.
   EXPECT_EQ(7, journalRandomSeed(7));
}
