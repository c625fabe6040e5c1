// The log file console.log and its modes, byte for byte.
#include "consoleTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
// True when text starts with a dated header line of a plausible date and
// time, written exactly as the log writes it; its length goes to length.
bool startsWithHeader(const std::string& text, size_t& length)
{
   int month = 0, day = 0, year = 0, hour = -1, minute = -1, second = -1;
   // sscanf is lenient: it accepts missing leading zeros and ignores whatever follows the seconds.
   // It therefore only extracts the six numbers, and the exact form is checked further down.
   if (std::sscanf(text.c_str(), "//-------------------------- %d/%d/%d -- %d:%d:%d", &month, &day, &year, &hour,
                   &minute, &second) != 6)
      return false;
   // Seconds may reach 60, which C time values allow for a leap second.
   if (month < 1 || month > 12 || day < 1 || day > 31 || year < 2000 || hour < 0 || hour > 23 || minute < 0 ||
       minute > 59 || second < 0 || second > 60)
      return false;
   // The header is built again from the numbers read and compared byte for byte. The date has no
   // padding while the time has two digits each, as in 3/7/2024 -- 09:05:02.
   char header[128];
   std::snprintf(header, sizeof(header), "//-------------------------- %d/%d/%d -- %02d:%02d:%02d -----\r\n", month,
                 day, year, hour, minute, second);
   // Set even when the comparison below fails, so callers may use length only after a true result.
   length = std::strlen(header);
   return text.compare(0, length, header) == 0;
}

// The file with every dated header replaced by "H\n", so whole files compare.
std::string withHeadersMarked(const std::string& content)
{
   std::string result;
   size_t at = 0;
   while (at < content.size())
   {
      size_t length = 0;
      // The position is always the start of a line, because each pass ends after a header or after
      // a line break. A header in the middle of a line is therefore left as it is.
      if (startsWithHeader(content.substr(at), length))
      {
         // The mark ends in a bare \n while log lines end in \r\n, so a printed line "H" could not
         // be taken for a header.
         result += "H\n";
         at += length;
         continue;
      }
      const size_t end = content.find('\n', at);
      // A last line without a line break runs to the end of the content, which also ends the loop.
      const size_t next = end == std::string::npos ? content.size() : end + 1;
      result += content.substr(at, next - at);
      at = next;
   }
   return result;
}

// One step of a scenario: a mode change, a print, or a console restart.
struct Step
{
   enum Kind
   {
      Mode,
      Print,
      Restart
   } kind;
   // Read only for Mode steps; the helpers set it to 0 for the others.
   S32 mode;
   // Read only for Print steps and not copied, so it must outlive the steps; the cases pass
   // literals.
   const char* text;
};

// Leaves the log in whatever mode the steps end with, so the caller has to switch it off before
// reading the file.
void run(const std::vector<Step>& steps)
{
   for (const Step& step : steps)
   {
      if (step.kind == Step::Mode)
         Con::setLogMode(step.mode);
      else if (step.kind == Step::Print)
         Con::printNormal("%s", step.text);
      else
      {
         // The mode is not set again after the restart. The append case still expects a second
         // header and line, so the mode has to outlast closing down and starting up.
         Con::closeDown();
         Con::startUp();
      }
   }
}

Step mode(S32 value) { return Step{Step::Mode, value, nullptr}; }
Step print(const char* text) { return Step{Step::Print, 0, text}; }
Step restart() { return Step{Step::Restart, 0, nullptr}; }
} // namespace

TEST(ConsoleLogFile, ModesWriteTheExpectedBytes)
{
   struct Case
   {
      const char* name;
      std::vector<Step> steps;
      // The whole file as withHeadersMarked gives it, with "H\n" for each dated header.
      std::string expected;
   };
   // Tabs are written as ^ and each line of a message gets its own \r\n, so "a\tb\nc" becomes
   // "a^b\r\nc\r\n". The "(2) then (1)" case expects a single H: moving to mode 1 adds no second
   // header.
   const Case cases[] = {
      {"mode 1 writes a header, then each line", {mode(1), print("one"), print("a\tb\nc")},
       "H\none\r\na^b\r\nc\r\n"},
      {"mode 2 writes a header, then each line", {mode(2), print("one")}, "H\none\r\n"},
      {"mode 1 appends across a second start-up", {mode(1), print("first"), restart(), print("second")},
       "H\nfirst\r\nH\nsecond\r\n"},
      {"mode 2 empties the file it opens", {mode(1), print("old"), mode(0), mode(2), print("new")}, "H\nnew\r\n"},
      {"(2) then (6) stays 2", {mode(2), mode(6), print("x")}, "H\nx\r\n"},
      {"(2) then (1) closes the file, then appends line by line", {mode(2), print("a"), mode(1), print("b")},
       "H\na\r\nb\r\n"},
      {"mode 0 writes nothing", {mode(0), print("unseen")}, ""},
   };
   for (const Case& c : cases)
   {
      // A new folder for each case, since mode 1 appends and would otherwise go on in the file of
      // the case before.
      WorkingFolder folder;
      run(c.steps);
      // Ends logging before the read and gives the next case the same starting mode.
      Con::setLogMode(0);
      EXPECT_EQ(c.expected, withHeadersMarked(folder.read("console.log"))) << c.name;
   }
}

TEST(ConsoleLogFile, HeaderHasTheDateAndTime)
{
   WorkingFolder folder;
   Con::setLogMode(1);
   Con::printNormal("line");
   Con::setLogMode(0);
   const std::string content = folder.read("console.log");
   size_t length = 0;
   // An ASSERT, because the substr below needs the length that only a matching header makes valid.
   ASSERT_TRUE(startsWithHeader(content, length)) << content;
   EXPECT_EQ("line\r\n", content.substr(length));
}

TEST(ConsoleLogFile, BufferedLinesFollowTheNextHeaderInMode6)
{
   WorkingFolder folder;
   // Mode 6 writes out what is buffered, so lines of earlier tests must go first or they would
   // appear in the file.
   Con::clearLogBuffer();
   Con::printNormal("before\tlogging");
   Con::printWarning("second");
   Con::setLogMode(6);
   // Setting the mode does not use it up: it stays 6 until the next print, which puts the buffered
   // lines ahead of its own and leaves mode 2 behind.
   EXPECT_EQ(6, Con::logMode());
   Con::printNormal("after");
   EXPECT_EQ(2, Con::logMode());
   Con::setLogMode(0);
   // The warning is written as bare text, without its level, and the buffered tab turns into ^
   // just as in a direct print.
   EXPECT_EQ("H\nbefore^logging\r\nsecond\r\nafter\r\n", withHeadersMarked(folder.read("console.log")));
}

TEST(ConsoleLogFile, UnopenableFileStaysSilent)
{
   WorkingFolder folder;
   // A folder where the file should be: it cannot be opened for writing.
   ASSERT_EQ(0, mkdir((folder.path() + "/console.log").c_str(), 0755));
   // The capture starts before the first attempt to open the file, so a message about the failure
   // would appear among the texts. Only the two printed lines are expected, for both modes.
   OutputCapture capture;
   Con::setLogMode(1);
   Con::printNormal("lost");
   Con::setLogMode(2);
   Con::printNormal("lost too");
   Con::setLogMode(0);
   EXPECT_EQ((std::vector<std::string>{"lost", "lost too"}), capture.texts());
}
