// The console window as a terminal: console lines written out as they are,
// input lines posted as console-line events.
#include "console/console.h"
#include "platform/winConsole.h"
#include "support/recordingGame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{
// A console window reading from a pipe and writing into a temporary file.
class ConsoleWindowTest : public testing::Test
{
protected:
   // The window gets the reading end of the pipe; type() writes into the other end, and shown()
   // reads back the file that the window writes.
   void SetUp() override
   {
      ASSERT_EQ(0, pipe(mPipe));
      mOutput = std::tmpfile();
      ASSERT_NE(nullptr, mOutput);
      WinConsole::create(mPipe[0], mOutput);
   }

   void TearDown() override
   {
      // The window goes first, because it was given the descriptor and the file that are closed
      // below.
      WinConsole::destroy();
      closeInput();
      close(mPipe[0]);
      std::fclose(mOutput);
   }

   // The text is written before postedLines() makes the window read, so it has to fit into the
   // pipe's buffer or the write could block.
   void type(const std::string& text) { ASSERT_EQ(ssize_t(text.size()), write(mPipe[1], text.data(), text.size())); }

   void closeInput()
   {
      if (mPipe[1] >= 0)
         close(mPipe[1]);
      // Marks the end as closed, so that TearDown() can call this again after a test has already
      // ended the input.
      mPipe[1] = -1;
   }

   // Reads the file from its start, so each call gives everything written so far. The flush brings
   // buffered output into the file first.
   std::string shown()
   {
      std::fflush(mOutput);
      std::rewind(mOutput);
      std::string text;
      char buffer[4096];
      size_t count;
      while ((count = std::fread(buffer, 1, sizeof(buffer), mOutput)) > 0)
         text.append(buffer, count);
      return text;
   }

   // process() turns the input into events and processEvents() hands them to the game. The list
   // holds all lines since the test began, not just the new ones.
   std::vector<std::string> postedLines()
   {
      WinConsole::get()->process();
      mGame.processEvents();
      return mGame.consoleLines();
   }

   RecordingGame mGame;
   int mPipe[2] = {-1, -1};
   FILE* mOutput = nullptr;
};
} // namespace

TEST_F(ConsoleWindowTest, ShowsEveryConsoleLineOnceEnabled)
{
   Con::printNormal("before");
   WinConsole::enable(true);
   Con::printNormal("tab\there");
   // A hex escape takes in all hex digits that follow it, so the blank after \x03 matters: \x03c
   // would be a single other character.
   Con::printWarning("colour\x03 codes\x11 go");
   Con::printError("%s", "utf-8 stays: \xc3\xa9");
   WinConsole::enable(false);
   Con::printNormal("after");
   // A tab is shown as ^ and the colour codes vanish, while bytes above 127 stay. Lines printed
   // before enabling or after disabling are missing.
   EXPECT_EQ("tab^here\ncolour codes go\nutf-8 stays: \xc3\xa9\n", shown());
}

TEST_F(ConsoleWindowTest, PostsEachInputLineCutAt511Characters)
{
   WinConsole::enable(true);
   const std::string longLine(600, 'x');
   type("echo(\"hi\");\n" + longLine + "\nwindows\r\n\nlast without break");
   closeInput();
   // The 89 characters beyond 511 are dropped and do not become a line of their own. A carriage
   // return before the line break is removed, an empty line is still posted, and the end of the
   // input completes the last line.
   EXPECT_EQ((std::vector<std::string>{"echo(\"hi\");", std::string(511, 'x'), "windows", "", "last without break"}),
             postedLines());
   // The end of the input ends the reading: nothing comes twice.
   EXPECT_EQ(5u, postedLines().size());
}

TEST_F(ConsoleWindowTest, LeavesInputUnreadWhileDisabled)
{
   type("quit();\n");
   EXPECT_TRUE(postedLines().empty());
   WinConsole::enable(true);
   EXPECT_EQ(std::vector<std::string>{"quit();"}, postedLines());
}

TEST_F(ConsoleWindowTest, PrintfWritesTheFormattedTextAsItIsCutAt4095Bytes)
{
   WinConsole::get()->printf("%d\tpieces%s", 3, "\x03 here");
   WinConsole::get()->printf("%s", std::string(5000, 'x').c_str());
   // printf adds no line break, so the second text follows the first directly; of its 5000 bytes
   // 4095 remain.
   EXPECT_EQ("3^pieces here" + std::string(4095, 'x'), shown());
}
