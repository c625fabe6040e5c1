// The console window in a person's terminal, on a pseudo-terminal: typed keys
// are edited into the line, which is posted on return; messages show above
// the prompt and the partly typed line; history, completion, the title, and
// the terminal's settings put back afterwards.
#include "console/console.h"
#include "platform/winConsole.h"
#include "support/recordingGame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <poll.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace
{
// The pty is no controlling terminal of this process, so the foreground test
// is replaced by "both are terminals".
bool bothTerminals(S32 input, S32 output)
{
   return isatty(input) && isatty(output);
}

bool sameSettings(const termios& a, const termios& b)
{
   return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
          std::memcmp(a.c_cc, b.c_cc, sizeof(a.c_cc)) == 0;
}

class ConsoleWindowTerminal : public testing::Test
{
protected:
   void SetUp() override
   {
      ASSERT_EQ(0, openpty(&mMaster, &mTerminal, nullptr, nullptr, nullptr));
      // Output bytes reach the master as written (no "\r\n" for "\n").
      termios settings;
      ASSERT_EQ(0, tcgetattr(mTerminal, &settings));
      settings.c_oflag &= ~tcflag_t(OPOST);
      ASSERT_EQ(0, tcsetattr(mTerminal, TCSANOW, &settings));
      ASSERT_EQ(0, tcgetattr(mTerminal, &mSettingsBefore));
      mOutput = fdopen(dup(mTerminal), "w");
      ASSERT_NE(nullptr, mOutput);
      Con::writeVariable("Con::Prompt", "% ");
      Con::writeVariable("Con::WindowTitle", "");
      WinConsole::setTerminalTest(&bothTerminals);
      WinConsole::create(mTerminal, mOutput);
      WinConsole::enable(true);
   }

   void TearDown() override
   {
      WinConsole::destroy();
      WinConsole::setTerminalTest(nullptr);
      std::fclose(mOutput);
      close(mTerminal);
      close(mMaster);
   }

   void type(const std::string& keys)
   {
      ASSERT_EQ(ssize_t(keys.size()), write(mMaster, keys.data(), keys.size()));
      // The keys have reached the terminal side once it reports them.
      pollfd readable = {mTerminal, POLLIN, 0};
      ASSERT_EQ(1, poll(&readable, 1, 2000));
      WinConsole::get()->process();
   }

   // Everything written to the terminal since the last call.
   std::string shown()
   {
      std::string text;
      pollfd readable = {mMaster, POLLIN, 0};
      while (poll(&readable, 1, 50) > 0)
      {
         char bytes[4096];
         const ssize_t count = read(mMaster, bytes, sizeof(bytes));
         if (count <= 0)
            break;
         text.append(bytes, size_t(count));
      }
      return text;
   }

   std::vector<std::string> posted()
   {
      mGame.processEvents();
      return mGame.consoleLines();
   }

   RecordingGame mGame;
   int mMaster = -1;
   int mTerminal = -1;
   FILE* mOutput = nullptr;
   termios mSettingsBefore;
};
} // namespace

TEST_F(ConsoleWindowTerminal, ATypedLineIsEchoedAndPostedOnReturn)
{
   EXPECT_EQ("% ", shown());
   type("echo(1);");
   type("\r");
   EXPECT_EQ("echo(1);\n% ", shown());
   EXPECT_EQ(std::vector<std::string>{"echo(1);"}, posted());
   // Return arrives as CR or LF.
   type("a\rb\n");
   EXPECT_EQ((std::vector<std::string>{"echo(1);", "a", "b"}), posted());
}

TEST_F(ConsoleWindowTerminal, AMessageShowsAboveThePromptAndThePartLine)
{
   shown();
   type("par");
   shown();
   Con::printNormal("tab\tmessage");
   EXPECT_EQ("\r\033[Ktab^message\n% par", shown());
}

TEST_F(ConsoleWindowTerminal, TenLinesFillTheHistoryAndTheEleventhReplacesTheOldest)
{
   const std::string up = "\033[A";
   const std::string down = "\033OB";
   // Up on an empty history does nothing.
   type(up + "\r");
   for (int i = 0; i <= 10; ++i)
      type("l" + std::to_string(i) + "\r");
   posted();
   mGame.handled.clear();

   type(up + up + down + "\r");
   // Ten ups walk back to the oldest line kept, l0 being gone.
   std::string tenUps;
   for (int i = 0; i < 10; ++i)
      tenUps += up;
   type(tenUps + "\r");
   EXPECT_EQ((std::vector<std::string>{"l10", "l1"}), posted());
}

TEST_F(ConsoleWindowTerminal, EmptyHistoryAndUnknownSequencesChangeNothing)
{
   type("\033[A\033OA\033[5~\033[1;5Cx\r");
   EXPECT_EQ((std::vector<std::string>{"x"}), posted());
}

TEST_F(ConsoleWindowTerminal, BackspaceRemovesAWholeUtf8Character)
{
   type("a\xc3\xa9\x7f" "b\xc3\xa9\x08\r");
   EXPECT_EQ(std::vector<std::string>{"ab"}, posted());
}

TEST_F(ConsoleWindowTerminal, ATypedLineKeeps511Characters)
{
   type(std::string(600, 'q'));
   type("\r");
   const std::vector<std::string> lines = posted();
   ASSERT_EQ(1u, lines.size());
   EXPECT_EQ(std::string(511, 'q'), lines[0]);
}

TEST_F(ConsoleWindowTerminal, TabCompletesWithin511CharactersAndShiftTabGoesBack)
{
   const std::string longName = "cwLong" + std::string(300, 'z');
   Con::writeVariable(longName.c_str(), "1");
   type(std::string(300, 'a') + " $cwLo\t\r");
   std::vector<std::string> lines = posted();
   ASSERT_EQ(1u, lines.size());
   EXPECT_LE(lines[0].size(), 511u);
   EXPECT_EQ(std::string(300, 'a') + " $cwLo", lines[0].substr(0, 306));
   EXPECT_EQ(std::string(300, 'a') + " $" + longName.substr(0, 511 - 302), lines[0]);

   Con::writeVariable("cwAlpha", "1");
   Con::writeVariable("cwBeta", "1");
   type("$cw\t\r");
   type("$cw\t\t\033[Z\r");
   lines = posted();
   ASSERT_EQ(3u, lines.size());
   EXPECT_NE("$cw", lines[1]);
   EXPECT_EQ(lines[1], lines[2]);
}

TEST_F(ConsoleWindowTerminal, TheTitleDropsControlCharactersAndSettingsComeBack)
{
   shown();
   Con::writeVariable("Con::WindowTitle", "My\x01Game\x1b");
   WinConsole::enable(true);
   EXPECT_EQ("\033]0;MyGame\007% ", shown());

   termios during;
   ASSERT_EQ(0, tcgetattr(mTerminal, &during));
   EXPECT_EQ(0u, during.c_lflag & (ICANON | ECHO));
   EXPECT_NE(0u, during.c_lflag & ISIG);
   WinConsole::destroy();
   termios after;
   ASSERT_EQ(0, tcgetattr(mTerminal, &after));
   EXPECT_TRUE(sameSettings(mSettingsBefore, after));
}
