// The log buffer keeps the latest "$Con::maxLogLines" lines: the oldest are
// dropped, the line numbers run on across drops, and the listeners and the
// log file still get every line.
#include "consoleTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Sets "$Con::maxLogLines" for one test and puts the old value back.
class MaxLogLines
{
public:
   // The old value is copied into a string before the body overwrites the variable, so the saved
   // text does not depend on the variable's own storage.
   explicit MaxLogLines(const char* value) : mPrevious(Con::readVariable("$Con::maxLogLines"))
   {
      Con::writeVariable("$Con::maxLogLines", value);
   }
   // Runs on every way out of the scope, including the early return of a failed ASSERT, so a
   // changed limit does not leak into the next test.
   ~MaxLogLines() { Con::writeVariable("$Con::maxLogLines", mPrevious.c_str()); }

private:
   std::string mPrevious;
};

// Line numbers run on across clears and drops, so the oldest kept line may be numbered far above
// 0; asking from 0 gives whatever is still held.
std::vector<std::string> keptLines()
{
   return logBufferLinesFrom(0);
}

// Both ends are included. With last below first the list is empty, which the cases that keep
// nothing rely on: 4 to 3 gives no texts.
std::vector<std::string> numbered(const char* prefix, int first, int last)
{
   std::vector<std::string> texts;
   for (int i = first; i <= last; ++i)
      texts.push_back(prefix + std::to_string(i));
   return texts;
}
} // namespace

// Holds only while each test that changes the limit puts it back, which is what MaxLogLines is
// for.
TEST(ConsoleLogBuffer, KeepsTenThousandLinesAtFirst)
{
   EXPECT_STREQ("10000", Con::readVariable("$Con::maxLogLines"));
}

TEST(ConsoleLogBuffer, KeepsOnlyTheLatestLinesWhileNumbersRunOn)
{
   struct Case
   {
      const char* maxLines;
      int printed;
      // An index into this case's prints, not a line number. It equals printed when nothing is
      // kept.
      int firstKept;
   };
   // With a positive limit the first kept index is printed minus limit, but not below 0: 1000
   // printed with a limit of 7 leaves 993 to 999. A limit of 0 or below keeps nothing, so 4
   // printed lines give index 4.
   const Case cases[] = {
      {"3", 5, 2}, {"3", 3, 0}, {"1", 4, 3}, {"0", 4, 4}, {"-5", 2, 2}, {"7", 1000, 993}, {"500", 1200, 700},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(testing::Message() << "max " << c.maxLines << ", " << c.printed << " printed");
      // Without this the lines of the previous case would still be in the buffer and show up in
      // keptLines.
      Con::clearLogBuffer();
      MaxLogLines max(c.maxLines);
      OutputCapture capture;
      // Numbers are not reset between cases, so the expected ones are counted from this mark.
      const U64 mark = logLineMark();
      for (int i = 0; i < c.printed; ++i)
         Con::printNormal("line %d", i);

      EXPECT_EQ(numbered("line ", c.firstKept, c.printed - 1), keptLines());
      EXPECT_EQ(mark + U64(c.printed), Con::logLinesAdded());
      // For a limit of 3 and 5 prints the oldest number is mark + 2. When nothing is kept it
      // equals the number the next line will get, as with mark + 4 for a limit of 0 and 4 prints.
      EXPECT_EQ(mark + U64(c.firstKept), Con::oldestLogLineNumber());
      EXPECT_EQ(size_t(c.printed), capture.lines().size());
   }
}

// The limit counts lines, not print calls: one print of three lines under a limit of 2 loses its
// own first line.
TEST(ConsoleLogBuffer, TheLinesOfOneMessageCountOneByOne)
{
   Con::clearLogBuffer();
   MaxLogLines max("2");
   Con::printNormal("a\nb\nc");
   EXPECT_EQ((std::vector<std::string>{"b", "c"}), keptLines());
}

TEST(ConsoleLogBuffer, AReaderGoesOnByLineNumberAcrossDrops)
{
   Con::clearLogBuffer();
   MaxLogLines max("4");
   for (int i = 0; i < 3; ++i)
      Con::printNormal("first %d", i);
   std::vector<std::string> read = logBufferLinesFrom(0);
   // One past the last line read so far, and so the number at which this reader has to go on.
   U64 next = Con::logLinesAdded();

   // Six more lines: two of them are dropped before the reader looks again.
   for (int i = 0; i < 6; ++i)
      Con::printNormal("second %d", i);
   // Nine lines under a limit of 4 leave the last four. The reader had seen three, so the oldest
   // kept is the sixth, two past next, and "second 0" and "second 1" are lost to it.
   EXPECT_EQ(next + 2, Con::oldestLogLineNumber());
   const std::vector<std::string> more = logBufferLinesFrom(next + 2);
   read.insert(read.end(), more.begin(), more.end());
   EXPECT_EQ((std::vector<std::string>{"first 0", "first 1", "first 2", "second 2", "second 3", "second 4",
                                       "second 5"}),
             read);
}

TEST(ConsoleLogBuffer, NothingIsDroppedWhileAReaderHoldsTheLock)
{
   Con::clearLogBuffer();
   MaxLogLines max("2");
   Con::printNormal("kept 0");
   Con::printNormal("kept 1");
   const ConsoleLogLine* lines;
   U32 count;
   // From here to the unlock, lines and count describe the buffer as it stood at this call; the
   // prints that follow are not added to count.
   Con::lockLogBuffer(lines, count);
   for (int i = 0; i < 10; ++i)
      Con::printNormal("while locked %d", i);
   ASSERT_EQ(2u, count);
   // Ten lines over a limit of 2 would have pushed both of these out; the lock is what keeps their
   // texts readable through the pointer.
   EXPECT_STREQ("kept 0", lines[0].text);
   EXPECT_STREQ("kept 1", lines[1].text);
   Con::unlockLogBuffer();

   // A lower limit set meanwhile holds from the next line on.
   Con::writeVariable("$Con::maxLogLines", "1");
   Con::printNormal("after");
   // The limit of 1 leaves only the newest line, so the lines printed under the lock are gone too.
   // The destructor of max still restores the value from before the test.
   EXPECT_EQ(std::vector<std::string>{"after"}, keptLines());
}

TEST(ConsoleLogBuffer, TheLogFileStillGetsEveryLine)
{
   WorkingFolder folder;
   Con::clearLogBuffer();
   MaxLogLines max("1");
   Con::setLogMode(2);
   for (int i = 0; i < 4; ++i)
      Con::printNormal("line %d", i);
   // Logging is switched off before the file is read back.
   Con::setLogMode(0);
   const std::string content = folder.read("console.log");
   // The header starts with dashes too, but only its end has five dashes followed directly by a
   // line break. That pattern is 7 characters long, hence the + 7 below.
   const size_t body = content.find("-----\r\n");
   ASSERT_NE(std::string::npos, body) << content;
   EXPECT_EQ("line 0\r\nline 1\r\nline 2\r\nline 3\r\n", content.substr(body + 7));
   EXPECT_EQ(std::vector<std::string>{"line 3"}, keptLines());
}
