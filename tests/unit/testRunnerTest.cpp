// The self-test runner over lists of small test classes: the summary for
// each kind of result, choosing tests by prefix and their order, the folder
// each test runs in and the one restored afterwards, the report of a failed
// check, the indentation stack, and the table of built-in tests.
#include "unit/test.h"
#include "unit/testRunner.h"
#include "unit/tests/builtInTests.h"

#include "core/stringTable.h"
#include "platform/platformPaths.h"
#include "support/consoleCapture.h"
#include "support/scratchFolder.h"
#include "support/startedConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
::testing::Environment* const gTestRunnerTestEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);

using UnitTesting::TestRegistration;
using UnitTesting::TestRegistry;
using UnitTesting::TestRunner;
typedef std::vector<std::string> Lines;

// What the small tests saw: their names in run order and the folder each ran in.
std::vector<std::string> gRuns;
std::vector<std::string> gFolders;

// The first Failures of the Checks checks fail. With <2, 1>, i = 0 fails and i = 1 passes, which
// makes two sub-tests and one failure.
template <int Checks, int Failures>
struct CountingTest : UnitTesting::UnitTest
{
   void runTest() override
   {
      // The folder is recorded before the checks run, so it is the one the runner put the test in.
      gFolders.push_back(Platform::getWorkingDirectory());
      for (int i = 0; i < Checks; ++i)
         check(i >= Failures, "check failed");
   }
};

struct NamedTest : UnitTesting::UnitTest
{
   explicit NamedTest(const char* name) : mName(name) {}
   void runTest() override { gRuns.push_back(mName); }
   std::string mName;
};

// A registration whose test records its own name.
struct NamedRegistration : TestRegistry
{
   explicit NamedRegistration(const char* name) : TestRegistry(name) {}
   // The new test carries the registration's own name, so gRuns can be compared with the names in
   // the list handed to the runner.
   UnitTesting::UnitTest* makeTest() const override { return new NamedTest(name()); }
};

// A test that leaves the working directory somewhere else.
struct WanderingTest : UnitTesting::UnitTest
{
   void runTest() override
   {
      // The folder is recorded before it is changed. The move to "/" then stays in force when the
      // test ends, and only the runner can undo it.
      gFolders.push_back(Platform::getWorkingDirectory());
      Platform::setWorkingDirectory("/");
   }
};

// The main script folder and the working folder belong to the whole process, so the fixture saves
// both and puts them back for the tests that follow.
class TestRunnerTest : public ::testing::Test
{
protected:
   void SetUp() override
   {
      // Both records are globals and would otherwise still hold the entries of an earlier test.
      gRuns.clear();
      gFolders.clear();
      mPreviousMainFolder = Platform::getMainScriptDirectory();
      mPreviousWorkingFolder = Platform::getWorkingDirectory();
   }
   void TearDown() override
   {
      Platform::setMainScriptDirectory(mPreviousMainFolder.c_str());
      Platform::setWorkingDirectory(mPreviousWorkingFolder.c_str());
   }

   std::string mPreviousMainFolder;
   std::string mPreviousWorkingFolder;
};

// Returns the lines that printSummary writes for the given totals. Nothing else prints while the
// capture is alive, so the result can be compared as a whole.
Lines summaryOf(S32 tests, S32 subTests, S32 failures, S32 warnings)
{
   TestRunner::Totals totals;
   totals.tests = tests;
   totals.subTests = subTests;
   totals.failures = failures;
   totals.warnings = warnings;
   OutputCapture capture;
   TestRunner::printSummary(totals);
   return capture.texts();
}

TEST_F(TestRunnerTest, TheSummaryCountsInSingularAndPlural)
{
   struct Case
   {
      S32 tests, subTests, failures, warnings;
      Lines lines;
   };
   // The singular is used for exactly 1, so 0 takes the plural. With no tests run the count stands
   // alone, without "No reported failures". Failures take precedence over warnings: 2 failures
   // with 4 warnings print just the failure line.
   const Case cases[] = {
      {0, 0, 0, 0, {"-- 0 tests run (with 0 sub-tests)"}},
      {1, 1, 0, 0, {"-- 1 test run (with 1 sub-test)", "-- No reported failures"}},
      {2, 5, 0, 0, {"-- 2 tests run (with 5 sub-tests)", "-- No reported failures"}},
      {1, 2, 1, 0, {"-- 1 test run (with 2 sub-tests)", "** 1 reported failure"}},
      {3, 9, 2, 4, {"-- 3 tests run (with 9 sub-tests)", "** 2 reported failures"}},
      {2, 0, 0, 1, {"-- 2 tests run (with 0 sub-tests)", "** 1 reported warning"}},
      {2, 3, 0, 2, {"-- 2 tests run (with 3 sub-tests)", "** 2 reported warnings"}},
   };
   for (const Case& test : cases)
      EXPECT_EQ(test.lines, summaryOf(test.tests, test.subTests, test.failures, test.warnings))
         << test.tests << " " << test.subTests << " " << test.failures << " " << test.warnings;
}

TEST_F(TestRunnerTest, PrefixesChooseTestsWithoutLetterCaseTheNewestFirst)
{
   const NamedRegistration zipRead("Zip/Read"), zipWrite("Zip/Write"), vector("Types/Vector"), zipper("Zipper");
   // The runner works from the back of the list, so "zip/" matches entries 0 and 1 and runs
   // Zip/Write before Zip/Read.
   const TestRegistry* const list[] = {&zipRead, &zipWrite, &vector, &zipper};
   struct Case
   {
      const char* prefix;
      Lines runs;
      const char* heading;
   };
   // A prefix need not end at a slash: "ZIP" takes in Zipper too. The empty prefix matches every
   // name and has its own heading, and a prefix longer than a name does not match it. The heading
   // repeats the prefix with the letter case it was given.
   const Case cases[] = {
      {"zip/", {"Zip/Write", "Zip/Read"}, "-- Running zip/ tests"},
      {"ZIP", {"Zipper", "Zip/Write", "Zip/Read"}, "-- Running ZIP tests"},
      {"", {"Zipper", "Types/Vector", "Zip/Write", "Zip/Read"}, "-- Running all unit tests"},
      {"types/vector", {"Types/Vector"}, "-- Running types/vector tests"},
      {"Types/Vector/More", {}, "-- Running Types/Vector/More tests"},
   };
   for (const Case& test : cases)
   {
      gRuns.clear();
      OutputCapture capture;
      TestRunner runner;
      // The result tells whether there were failures, not whether a test was found: the last case
      // runs nothing and still gives true.
      EXPECT_TRUE(runner.runMatching(test.prefix, list, 4));
      EXPECT_EQ(test.runs, gRuns) << test.prefix;
      ASSERT_FALSE(capture.texts().empty());
      EXPECT_EQ(test.heading, capture.texts().front());
      EXPECT_EQ(S32(test.runs.size()), runner.totals().tests);
   }

   OutputCapture capture;
   TestRunner runner;
   // Without a match the output is the heading and the count line alone.
   runner.runMatching("nomatch", list, 4);
   EXPECT_EQ((Lines{"-- Running nomatch tests", "-- 0 tests run (with 0 sub-tests)"}), capture.texts());
}

TEST_F(TestRunnerTest, ChecksAndFailuresAddUpAcrossTests)
{
   // The totals are sums over both tests: 3 + 2 checks give 5 sub-tests, and 0 + 1 give 1 failure.
   const TestRegistration<CountingTest<3, 0>> passing("Passing");
   const TestRegistration<CountingTest<2, 1>> failing("Failing");
   const TestRegistry* const list[] = {&passing, &failing};
   OutputCapture capture;
   TestRunner runner;
   EXPECT_FALSE(runner.runMatching("", list, 2));
   // Failing comes last in the list and so runs first. A failed check prints a line under its
   // test's heading, while passed checks print nothing.
   EXPECT_EQ((Lines{"-- Running all unit tests", "-- Testing: Failing", "** Failed: check failed", "-- Testing: Passing",
                    "-- 2 tests run (with 5 sub-tests)", "** 1 reported failure"}),
             capture.texts());
   EXPECT_EQ(2, runner.totals().tests);
   EXPECT_EQ(5, runner.totals().subTests);
   EXPECT_EQ(1, runner.totals().failures);
}

TEST_F(TestRunnerTest, EachTestRunsInTheMainScriptFolderAndTheWorkingFolderComesBack)
{
   ScratchFolder game, elsewhere;
   Platform::setMainScriptDirectory(game.path().c_str());
   // The working folder starts out different from the main script folder, so the test can tell
   // entering the one from restoring the other.
   ASSERT_TRUE(Platform::setWorkingDirectory(elsewhere.path().c_str()));
   // The folder is read back from Platform, so both sides of the last comparison come from the
   // same call.
   const std::string before = Platform::getWorkingDirectory();

   const TestRegistration<WanderingTest> first("First");
   const TestRegistration<CountingTest<1, 0>> second("Second");
   // WanderingTest is listed last and runs first. The second test therefore starts after a move to
   // "/" and records the game folder only if the runner sets it for each test.
   const TestRegistry* const list[] = {&second, &first};
   OutputCapture capture;
   TestRunner runner;
   runner.runMatching("", list, 2);
   EXPECT_EQ((std::vector<std::string>{game.path(), game.path()}), gFolders);
   EXPECT_EQ(before, std::string(Platform::getWorkingDirectory()));
}

TEST(UnitTestIndentation, WidthsStackOverTheBottomOneWithinTheirLimits)
{
   EXPECT_EQ(std::string(3, ' '), UnitTesting::indentText());
   // The bottom width of 3 can't be popped: with nothing above it the call changes nothing.
   UnitTesting::popIndent();
   EXPECT_EQ(std::string(3, ' '), UnitTesting::indentText());

   UnitTesting::pushIndent(6);
   EXPECT_EQ(std::string(6, ' '), UnitTesting::indentText());
   // A width above the limit is cut to 128 but still takes a place on the stack, so one pop brings
   // back the 6.
   UnitTesting::pushIndent(500);
   EXPECT_EQ(std::string(128, ' '), UnitTesting::indentText());
   UnitTesting::popIndent();
   EXPECT_EQ(std::string(6, ' '), UnitTesting::indentText());
   UnitTesting::popIndent();

   // 31 widths fit above the bottom one; a 32nd is ignored.
   for (int i = 1; i <= 32; ++i)
      UnitTesting::pushIndent(i);
   EXPECT_EQ(std::string(31, ' '), UnitTesting::indentText());
   // 40 pops are more than the 31 widths on the stack. The surplus ones must stop at the bottom
   // width.
   for (int i = 0; i < 40; ++i)
      UnitTesting::popIndent();
   EXPECT_EQ(std::string(3, ' '), UnitTesting::indentText());
}

TEST(BuiltInTests, TheTableHoldsTheTestsInRegistrationOrder)
{
   // The call fills in count, which is the only bound for reading the table. The comparison covers
   // order as well as names, so a test added to or moved within the table needs the same change
   // here.
   U32 count = 0;
   const TestRegistry* const* tests = UnitTesting::builtInTests(count);
   Lines names;
   for (U32 i = 0; i < count; ++i)
      names.push_back(tests[i]->name());
   EXPECT_EQ((Lines{"Component/MoreAdvancedComponent", "Components/SimpleComponent", "Zip/Misc", "Zip/Read",
                    "Zip/Write", "Components/BehaviorComponent", "Components/Composition", "Types/Vector"}),
             names);
}
} // namespace
