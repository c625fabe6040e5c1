// Printing: listeners, the log buffer, levels and categories, trace
// indentation, long messages and the active flag.
#include "consoleTestSupport.h"

#include "console/variableTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Follows printed messages to their two destinations: output listeners, which get a message whole,
// and the log buffer, which stores it line by line. Tests take logLineMark before printing and
// read the buffer from that mark on, while OutputCapture or a plain listener function records what
// listeners hear. Listeners, call frames and the trace flag are global, so each test undoes its
// own changes to them. A listener is a plain function without an object, which is why its results
// are kept in a global vector.
std::vector<std::pair<ConsoleLogLevel, std::string>> gSecondListener;
void secondListener(ConsoleLogLevel level, const char* text)
{
   gSecondListener.emplace_back(level, text);
}
} // namespace

TEST(ConsolePrint, MessagesReachListenersWholeAndTheBufferLineByLine)
{
   struct Case
   {
      const char* message;
      std::vector<std::string> bufferLines;
   };
   // In the buffer a tab turns into ^ and a line feed starts a new line, so a\tb\nc is stored as
   // a^b and c. A line feed at the end therefore leaves an empty last line.
   const Case cases[] = {
      {"a\tb\nc", {"a^b", "c"}},
      {"ends with a line feed\n", {"ends with a line feed", ""}},
      {"\n", {"", ""}},
      {"plain", {"plain"}},
      {"\t\t", {"^^"}},
   };
   for (const Case& c : cases)
   {
      OutputCapture capture;
      const U64 before = logLineMark();
      Con::printNormal("%s", c.message);
      ASSERT_EQ(1u, capture.lines().size()) << c.message;
      EXPECT_EQ(c.message, capture.lines()[0].text);
      EXPECT_EQ(c.bufferLines, logBufferLinesFrom(before)) << c.message;
   }
}

TEST(ConsolePrint, LevelsAndCategoriesPass)
{
   OutputCapture capture;
   const U64 before = logLineMark();
   Con::printNormal("n");
   Con::printWarning("w");
   Con::printError("e");
   Con::printWarningOfType(ConsoleMessageScript, "ws");
   Con::printErrorOfType(ConsoleMessageUserInterface, "eu");

   const ConsoleLogLevel levels[] = {ConsoleLogNormal, ConsoleLogWarning, ConsoleLogError, ConsoleLogWarning,
                                     ConsoleLogError};
   const ConsoleMessageType types[] = {ConsoleMessageGeneral, ConsoleMessageGeneral, ConsoleMessageGeneral,
                                       ConsoleMessageScript, ConsoleMessageUserInterface};
   ASSERT_EQ(5u, capture.lines().size());
   // Five messages of one line each must add exactly five lines; the loop relies on this when it
   // takes line before + i for message i.
   ASSERT_EQ(before + 5, logLineMark());
   for (U32 i = 0; i < 5; ++i)
   {
      EXPECT_EQ(levels[i], capture.lines()[i].level);
      const ConsoleLogLine* line = logBufferLine(before + i);
      ASSERT_TRUE(line);
      EXPECT_EQ(levels[i], line->level);
      EXPECT_EQ(types[i], line->type);
   }
}

TEST(ConsolePrint, ListenerAttachedTwiceIsCalledTwiceAndDetachRemovesOne)
{
   gSecondListener.clear();
   Con::attachOutputListener(&secondListener);
   Con::attachOutputListener(&secondListener);
   Con::printWarning("twice");
   // Two attachments need two detachments: the first leaves one call for each message, the second
   // leaves none, and the third finds nothing to remove.
   Con::detachOutputListener(&secondListener);
   Con::printNormal("once");
   Con::detachOutputListener(&secondListener);
   Con::printNormal("never");
   Con::detachOutputListener(&secondListener);

   const std::vector<std::pair<ConsoleLogLevel, std::string>> expected = {
      {ConsoleLogWarning, "twice"}, {ConsoleLogWarning, "twice"}, {ConsoleLogNormal, "once"}};
   EXPECT_EQ(expected, gSecondListener);
}

TEST(ConsolePrint, LockedBufferAndDisabledBufferTakeNoLines)
{
   const unsigned before = logBufferCount();
   const U64 mark = logLineMark();
   const ConsoleLogLine* lines;
   U32 count;
   Con::lockLogBuffer(lines, count);
   Con::printNormal("while locked");
   Con::clearLogBuffer();
   Con::unlockLogBuffer();
   // Neither the message nor the clearing is made up for after the unlock: the same lines are
   // there and the next line number hasn't moved.
   EXPECT_EQ(before, logBufferCount());
   EXPECT_EQ(mark, logLineMark());

   Con::writeVariable("$Con::logBufferEnabled", "0");
   Con::printNormal("while disabled");
   EXPECT_EQ(before, logBufferCount());
   EXPECT_EQ(mark, logLineMark());
   Con::writeVariable("$Con::logBufferEnabled", "1");
   Con::printNormal("enabled again");
   // Dropped messages use up no line numbers, so this line is the first one at the old mark.
   EXPECT_EQ(std::vector<std::string>{"enabled again"}, logBufferLinesFrom(mark));

   Con::clearLogBuffer();
   EXPECT_EQ(0u, logBufferCount());
}

TEST(ConsolePrint, TraceIndentsByThreeBlanksPerFrame)
{
   OutputCapture capture;
   gEvalState.pushFrame(StringTable::intern("outer"), nullptr);
   gEvalState.pushFrame(StringTable::intern("inner"), nullptr);
   Con::printNormal("untraced");
   // Depth counts only while tracing is on. With two frames the message gets six blanks, and after
   // one pop it gets three.
   gEvalState.mTraceOn = true;
   Con::printNormal("traced");
   gEvalState.popFrame();
   Con::printNormal("one frame");
   gEvalState.mTraceOn = false;
   gEvalState.popFrame();

   const std::vector<std::string> expected = {"untraced", "      traced", "   one frame"};
   EXPECT_EQ(expected, capture.texts());
}

TEST(ConsolePrint, LongMessageArrivesWhole)
{
   OutputCapture capture;
   const U64 before = logLineMark();
   std::string message(20 * 1024, 'x');
   // The odd letter in the middle of 20480 equal ones would give away a piece that was lost,
   // repeated or moved.
   message[10000] = 'y';
   Con::printNormal("%s", message.c_str());
   ASSERT_EQ(1u, capture.lines().size());
   EXPECT_EQ(message, capture.lines()[0].text);
   EXPECT_EQ(std::vector<std::string>{message}, logBufferLinesFrom(before));
}

TEST(ConsolePrint, PrintingAfterShutDownLeavesTheConsoleUnavailable)
{
   ASSERT_TRUE(Con::isAvailable());
   Con::closeDown();
   // Printing must not bring the console back by itself. It is started again below so that later
   // tests in the same process find it running.
   Con::printError("after shut-down");
   EXPECT_FALSE(Con::isAvailable());
   Con::startUp();
   EXPECT_TRUE(Con::isAvailable());
}

TEST(ConsolePrint, ListenersSeeTheConsoleUnavailableWhileAMessageIsHandedOut)
{
   // A function of a local struct can't use the ordinary locals around it, so this is static. It
   // starts as true, so false at the end proves that the listener ran.
   static bool seenAvailable = true;
   struct Probe
   {
      static void listen(ConsoleLogLevel, const char*) { seenAvailable = Con::isAvailable(); }
   };
   Con::attachOutputListener(&Probe::listen);
   Con::printNormal("probe");
   Con::detachOutputListener(&Probe::listen);
   EXPECT_FALSE(seenAvailable);
   EXPECT_TRUE(Con::isAvailable());
}
