// The assertion service: reports, message boxes, exit codes and the busy flag.
#include "platform/platformAssert.h"

#include "console/console.h"
#include "core/stringTable.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
using ::testing::ExitedWithCode;
using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

// A handler that answers its boxes from a script and remembers what it saw.
class ScriptedHandler : public PlatformAssert
{
public:
   // Stands in for the user. It records what report passed in, then gives the answer the test
   // chose.
   bool displayMessageBox(const char* title, const char* message, bool retry) override
   {
      ++boxes;
      // Copied into a string, so the title can be checked after report has returned.
      lastTitle = title;
      lastRetryOffered = retry;
      // Read from inside the box, the only moment at which a test can see the flag set by the
      // report around it.
      busyDuringBox = PlatformAssert::isActive();
      return answerRetry;
   }

   // True answers Retry, which brings report back to the test. Cancel on a fatal assertion ends
   // the process, so the tests that run in this process leave it true.
   bool answerRetry = true;
   int boxes = 0;
   std::string lastTitle;
   bool lastRetryOffered = false;
   bool busyDuringBox = false;
};

// The installed handler is shared by the whole process, so each test begins and ends with none.
// Tests hand their handler to install and never delete it themselves.
class PlatformAssertTest : public ::testing::Test
{
protected:
   void SetUp() override
   {
      // install keeps a handler that is already there, so one left from earlier would stop this
      // one from taking effect.
      PlatformAssert::uninstall();
      handler = new ScriptedHandler;
      PlatformAssert::install(handler);
   }
   void TearDown() override { PlatformAssert::uninstall(); }

   ScriptedHandler* handler = nullptr;
};

TEST_F(PlatformAssertTest, InstallKeepsTheFirstHandler)
{
   // Without an argument install would bring in the default handler; as one is already present,
   // the call must change nothing.
   PlatformAssert::install();
   EXPECT_EQ(PlatformAssert::installed(), handler);
}

TEST_F(PlatformAssertTest, WarningWithoutConsoleReturnsTrueSilentlyAndClearsBusy)
{
   // stderr is captured to prove silence here. In the tests below it also keeps the expected
   // reports out of the run's own output.
   CaptureStderr();
   EXPECT_TRUE(PlatformAssert::report(AssertKind::Warning, "file.cpp", 12, "odd"));
   EXPECT_EQ(GetCapturedStderr(), "");
   EXPECT_EQ(handler->boxes, 0);
   EXPECT_FALSE(PlatformAssert::isActive());

   // A later Fatal still gets its box: the Warning left nothing behind.
   CaptureStderr();
   PlatformAssert::report(AssertKind::Fatal, "file.cpp", 13, "broken");
   // Ends the capture and drops the text; a second capture can't start while one is still open.
   GetCapturedStderr();
   EXPECT_EQ(handler->boxes, 1);
}

TEST_F(PlatformAssertTest, FatalOffersRetryWithTheKindFileAndLineInTheTitle)
{
   CaptureStderr();
   PlatformAssert::report(AssertKind::Fatal, "engine/x.cpp", 42, "invariant");
   const std::string printed = GetCapturedStderr();
   // The title is built as kind, then file and line in brackets. The printed report uses the same
   // form with the message after it on one line.
   EXPECT_EQ(handler->lastTitle, "Fatal: (engine/x.cpp @ 42)");
   EXPECT_TRUE(handler->lastRetryOffered);
   EXPECT_TRUE(handler->busyDuringBox);
   EXPECT_FALSE(PlatformAssert::isActive());
   EXPECT_NE(printed.find("Fatal: (engine/x.cpp @ 42) invariant"), std::string::npos) << printed;
}

TEST_F(PlatformAssertTest, RetryAsksTheDebuggerQuestionOnceAndKeepsTheAnswer)
{
   CaptureStderr();
   // Both reports get Retry from the handler, but only the first leads to the debugger question.
   // Its answer is kept for the second, so the boxes count two while the question is printed once.
   const bool first = PlatformAssert::report(AssertKind::Fatal, "a.cpp", 1, "one");
   const bool second = PlatformAssert::report(AssertKind::Fatal, "a.cpp", 2, "two");
   const std::string printed = GetCapturedStderr();

   EXPECT_EQ(handler->boxes, 2);
   // Unattended, the question takes its default answer: Cancel, so no debugger.
   EXPECT_FALSE(first);
   EXPECT_FALSE(second);
   const size_t question = printed.find("Use debugger?");
   // Stops the test here if the question is absent, since the search below starts from its
   // position.
   ASSERT_NE(question, std::string::npos) << printed;
   EXPECT_EQ(printed.find("Use debugger?", question + 1), std::string::npos) << printed;
   // The question quotes the message of the assertion that raised it, here the first.
   EXPECT_NE(printed.find("assertion with message\n\none\n\n"), std::string::npos) << printed;
}

TEST_F(PlatformAssertTest, AssertionDuringAnAssertionIsProcessedAndBusyRestored)
{
   // Raises a warning from within the box of a fatal assertion. The inner report must put the busy
   // flag back as it found it, not clear it, because the outer one is still running.
   class NestingHandler : public PlatformAssert
   {
   public:
      bool displayMessageBox(const char*, const char*, bool) override
      {
         ++depth;
         // Only the first box raises the inner report, so the nesting stops at one level even if
         // that report opened a box.
         if (depth == 1)
            PlatformAssert::report(AssertKind::Warning, "inner.cpp", 2, "inner");
         stillBusyAfterInner = PlatformAssert::isActive();
         return true;
      }
      int depth = 0;
      bool stillBusyAfterInner = false;
   };
   // The fixture has already installed its handler, which has to go before another can be
   // installed. TearDown removes this one.
   PlatformAssert::uninstall();
   NestingHandler* nesting = new NestingHandler;
   PlatformAssert::install(nesting);

   CaptureStderr();
   PlatformAssert::report(AssertKind::Fatal, "outer.cpp", 1, "outer");
   GetCapturedStderr();
   EXPECT_TRUE(nesting->stillBusyAfterInner);
   EXPECT_FALSE(PlatformAssert::isActive());
}

TEST(PlatformAssertNames, KindNames)
{
   EXPECT_STREQ(assertKindName(AssertKind::Unknown), "Unknown");
   // The hyphen matters: reports begin with this text, and the death test for AssertISV matches
   // "Fatal-ISV".
   EXPECT_STREQ(assertKindName(AssertKind::FatalISV), "Fatal-ISV");
   EXPECT_STREQ(assertKindName(AssertKind::Fatal), "Fatal");
   EXPECT_STREQ(assertKindName(AssertKind::Warning), "Warning");
}

TEST(PlatformAssertNames, FormatTempStringReusesOneBuffer)
{
   // The first text is checked before the second call, which overwrites it in place. Both pointers
   // are equal, so a caller must use or copy the result before formatting again.
   const char* first = formatTempString("%s/%d", "path", 7);
   EXPECT_STREQ(first, "path/7");
   const char* second = formatTempString("%s", "other");
   EXPECT_EQ(first, second);
   EXPECT_STREQ(second, "other");
}

class PlatformAssertDeathTest : public ::testing::Test
{
protected:
   // In this style the child runs the test binary afresh up to the tested statement, so it doesn't
   // inherit other threads' state from a bare fork.
   void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Cases with a running console start it in the child process, so the console
// of this binary stays as its other tests expect; what the console prints is
// copied to stderr, where the parent matches it.
void startConsoleEchoingToStderr()
{
   // Start-up is skipped if the table is already running in this process.
   if (!StringTable::isStarted())
      StringTable::startUp();
   Con::startUp();
   // The level is printed as a number in front of the text, which is where the "[1]" and "[2]" in
   // the expected output come from.
   Con::attachOutputListener([](ConsoleLogLevel level, const char* text) {
      std::fprintf(stderr, "[%d] %s\n", int(level), text);
   });
}

// A handler whose box must never be reached.
class NoBoxHandler : public PlatformAssert
{
public:
   // Exit code 3 is used by no expected result here, so a box that does open fails the test and
   // can be told from the other endings.
   bool displayMessageBox(const char*, const char*, bool) override
   {
      std::fputs("box shown\n", stderr);
      std::exit(3);
   }
};

TEST_F(PlatformAssertDeathTest, WithTheConsoleAWarningPrintsOneWarningLineAndGoesOn)
{
   // Code 0 needs both a true answer and a cleared busy flag; 2 means one of them was wrong. The
   // pattern is anchored at both ends, so a second line of output fails too.
   EXPECT_EXIT(
      {
         startConsoleEchoingToStderr();
         PlatformAssert::install(new NoBoxHandler);
         const bool answer = PlatformAssert::report(AssertKind::Warning, "file.cpp", 12, "odd");
         std::exit(answer && !PlatformAssert::isActive() ? 0 : 2);
      },
      ExitedWithCode(0), "^\\[1\\] Warning: \\(file.cpp @ 12\\) odd\n$");
}

// "$FP::DisableAsserts" ends the program at the first non-warning assertion,
// after its console report and without asking anyone.
TEST_F(PlatformAssertDeathTest, DisabledAssertsEndWithExitCodeOneWithoutABox)
{
   // Code 4 would mean that report returned, and 3 that a box was opened. Only the exit made
   // inside report gives 1.
   EXPECT_EXIT(
      {
         startConsoleEchoingToStderr();
         Con::writeVariable("$FP::DisableAsserts", "true");
         PlatformAssert::install(new NoBoxHandler);
         PlatformAssert::report(AssertKind::Fatal, "file.cpp", 7, "broken");
         std::exit(4);
      },
      ExitedWithCode(1), "^\\[2\\] Fatal: \\(file.cpp @ 7\\) broken\n$");
}

// The switch is a setting: whatever reader the program installed answers it,
// the console or not.
TEST_F(PlatformAssertDeathTest, DisabledAssertsAreReadThroughTheSettings)
{
   // Answers true for this one name and gives every other setting its fallback, so nothing else
   // changes.
   class DisablingReader : public SettingsReader
   {
   public:
      const char* readText(const char*) override { return ""; }
      bool readBool(const char* name, bool fallback) override
      {
         return std::strcmp(name, "$FP::DisableAsserts") == 0 ? true : fallback;
      }
   };
   // No console is started in this child, so the report reaches stderr without the "[2]" that the
   // echoing listener adds.
   EXPECT_EXIT(
      {
         Settings::install(new DisablingReader);
         PlatformAssert::install(new NoBoxHandler);
         PlatformAssert::report(AssertKind::Fatal, "file.cpp", 8, "broken");
         std::exit(4);
      },
      ExitedWithCode(1), "^Fatal: \\(file.cpp @ 8\\) broken\n$");
}

TEST_F(PlatformAssertDeathTest, FatalAnsweredCancelEndsWithExitCodeOne)
{
   // The default handler has nobody to ask in a test run, so its box takes Cancel, and Cancel on a
   // fatal assertion exits with 1.
   EXPECT_EXIT(
      {
         PlatformAssert::install();
         AssertFatal(1 + 1 == 3, "arithmetic is broken");
      },
      ExitedWithCode(1), "Fatal: \\(.*platformAssertTest\\.cpp @ [0-9]+\\) arithmetic is broken");
}

TEST_F(PlatformAssertDeathTest, FatalIsvShowsOneInformationBoxAndEnds)
{
   // Here the pattern follows the box, which puts the message on a line below the title, while a
   // report line has both together.
   EXPECT_EXIT(
      {
         PlatformAssert::install();
         AssertISV(false, formatTempString("lost %d", 3));
      },
      ExitedWithCode(1), "Fatal-ISV: \\(.*platformAssertTest\\.cpp @ [0-9]+\\)\nlost 3\n");
}

TEST_F(PlatformAssertDeathTest, FatalWithoutAHandlerStillEndsTheProcess)
{
   // With no handler installed there is no box to answer, yet a failed AssertFatal must not let
   // the program run on.
   PlatformAssert::uninstall();
   EXPECT_EXIT(AssertFatal(false, "too early"), ExitedWithCode(1), "");
}

TEST_F(PlatformAssertDeathTest, WarningMacroLetsTheProgramGoOn)
{
   // Reaching exit code 7 proves that both macros returned, the one that failed and the one that
   // held.
   EXPECT_EXIT(
      {
         PlatformAssert::install();
         AssertWarn(false, "odd but survivable");
         AssertWarn(true, "never reported");
         std::exit(7);
      },
      ExitedWithCode(7), "");
}
} // namespace
