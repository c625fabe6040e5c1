// The profiler with a tick source the tests move by hand: the call tree,
// pass-throughs, deferred enabling and dumps, and the dump's text.
#include "platform/platformPaths.h"
#include "platform/profiler.h"
#include "support/consoleCapture.h"
#include "support/scratchFolder.h"
#include "support/stringTableFixture.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Time moves only when a test adds to this, so the measured totals are exact and can be compared
// with plain equality.
U64 gTicks;
U64 fakeTicks() { return gTicks; }

// Entering and leaving a disabled zone at the outermost level applies pending
// requests without adding to the tree.
void settle()
{
   // This relies on the zone being disabled, which SetUp sees to by name; an enabled one would
   // appear as a child of the root.
   PROFILE_SCOPE(ProfilerTestSettle);
}

void inner(U64 length)
{
   PROFILE_SCOPE(ProfilerTestInner);
   gTicks += length;
}

// A depth of 2 enters the zone three times, but only the innermost call moves the clock, so the
// length counts once. There must be no return between the start and end macros, or the zone would
// stay open.
void recursive(int depth, U64 length)
{
   PROFILE_START(ProfilerTestRecursive);
   if (depth > 0)
      recursive(depth - 1, length);
   else
      gTicks += length;
   PROFILE_END();
}

// New zones go to the head of the list, so if two share a name this returns the newer one. The
// result is null when no zone has the name.
ProfilerZone* findZone(const char* name)
{
   for (ProfilerZone* zone = Profiler::getZoneList(); zone; zone = zone->nextZone)
      if (std::strcmp(zone->name, name) == 0)
         return zone;
   return nullptr;
}

// Looks at direct children only, so a match also proves where in the call tree the node hangs. The
// node passed in must not be null.
ProfilerNode* childNamed(ProfilerNode* node, const char* name)
{
   for (ProfilerNode* child = node->firstChild; child; child = child->nextSibling)
      if (std::strcmp(child->zone->name, name) == 0)
         return child;
   return nullptr;
}

// A final newline adds no extra entry, but blank lines inside the text are kept: "a\n\nb\n" gives
// "a", "" and "b".
std::vector<std::string> linesOf(const std::string& text)
{
   std::vector<std::string> lines;
   std::istringstream in(text);
   for (std::string line; std::getline(in, line);)
      lines.push_back(line);
   return lines;
}

// Matches whole lines, so the column padding of a dump line has to agree too.
bool contains(const std::vector<std::string>& lines, const std::string& line)
{
   return std::find(lines.begin(), lines.end(), line) != lines.end();
}
} // namespace

// Each test starts with an enabled profiler, an empty tree and the hand-moved clock. Requests to
// the profiler are only applied when the outermost zone is left, which is why they are followed by
// settle() or made inside a scope that then closes.
class ProfilerTest : public WithStringTable
{
protected:
   void SetUp() override
   {
      profiler = Profiler::get();
      ASSERT_NE(profiler, nullptr);
      gTicks = 1000;
      // The clock is replaced before the first zone is entered, so no interval mixes two tick
      // sources.
      Profiler::setTickSource(fakeTicks);
      settle();
      // The memory manager's zones run on every allocation the test makes.
      profiler->enableZonesByName("Memory*", false);
      profiler->enableZonesByName("ProfilerTestSettle", false);
      // Enabling has to come after the calls by name, because disabling zones that way turns the
      // profiler off and clears what it has recorded.
      profiler->requestEnable(true);
      settle();
      ASSERT_TRUE(profiler->isEnabled());
   }

   void TearDown() override
   {
      // The profiler is switched off first, so that no zone is being timed when the tick source
      // changes below.
      profiler->requestEnable(false);
      settle();
      profiler->enableZonesByName("Memory*", true);
      Profiler::setTickSource(nullptr);
   }

   // Outer (100 ticks) holding Inner twice (20 and 5) and Recursive three
   // deep (10).
   void runScenario()
   {
      // The clock moves 10 + 20 + 5 + 5 + 10 + 50 = 100 ticks. Of these, 10 + 5 + 50 = 65 are
      // Outer's own and 35 belong to the zones inside it; the tests below rely on these numbers.
      PROFILE_START(ProfilerTestOuter);
      gTicks += 10;
      inner(20);
      inner(5);
      gTicks += 5;
      recursive(2, 10);
      gTicks += 50;
      PROFILE_END();
   }

   Profiler* profiler = nullptr;
};

TEST_F(ProfilerTest, NestedAndRecursiveZonesBuildTheCallTree)
{
   runScenario();
   ProfilerNode* root = profiler->getRoot();
   // Every enter was matched by a leave, so the profiler is back at the root.
   EXPECT_EQ(profiler->getCurrentNode(), root);
   ProfilerNode* outer = childNamed(root, "ProfilerTestOuter");
   ASSERT_NE(outer, nullptr);
   EXPECT_EQ(outer->invocations, 1u);
   EXPECT_EQ(outer->totalTime, 100.0);
   // Sub time is what the direct children took: 20 + 5 for Inner and 10 for Recursive.
   EXPECT_EQ(outer->subTime, 35.0);
   EXPECT_EQ(root->subTime, 100.0);

   ProfilerNode* innerNode = childNamed(outer, "ProfilerTestInner");
   ASSERT_NE(innerNode, nullptr);
   EXPECT_EQ(innerNode->invocations, 2u);
   EXPECT_EQ(innerNode->totalTime, 25.0);
   EXPECT_EQ(innerNode->nextForZone, nullptr); // one node for one call path

   // The recursive zone inside itself only counts pass-throughs.
   ProfilerNode* recursiveNode = childNamed(outer, "ProfilerTestRecursive");
   ASSERT_NE(recursiveNode, nullptr);
   EXPECT_EQ(recursiveNode->invocations, 1u);
   EXPECT_EQ(recursiveNode->totalTime, 10.0);
   EXPECT_EQ(recursiveNode->firstChild, nullptr);
   // The count rises on each nested entry and must be back at zero once all of them have been
   // left.
   EXPECT_EQ(recursiveNode->passThroughs, 0u);

   ProfilerZone* outerZone = findZone("ProfilerTestOuter");
   ASSERT_NE(outerZone, nullptr);
   EXPECT_EQ(outerZone->totalTime, 100.0);
   EXPECT_EQ(outerZone->subTime, 35.0);
   EXPECT_EQ(findZone("ProfilerTestInner")->invocations, 2u);

   // Another call path of the same zone gets a node of its own.
   inner(7);
   ProfilerNode* topInner = childNamed(root, "ProfilerTestInner");
   ASSERT_NE(topInner, nullptr);
   EXPECT_NE(topInner, innerNode);
   // A zone sums over all its nodes: 25 under Outer and 7 directly under the root.
   EXPECT_EQ(findZone("ProfilerTestInner")->totalTime, 32.0);

   // A disabled zone passes through: its time belongs to the zone around it.
   profiler->enableZonesByName("ProfilerTestInner", false);
   // The call by name switched the profiler off, so it must be enabled again before the second
   // run.
   profiler->requestEnable(true);
   settle();
   runScenario();
   outer = childNamed(profiler->getRoot(), "ProfilerTestOuter");
   ASSERT_NE(outer, nullptr);
   EXPECT_EQ(childNamed(outer, "ProfilerTestInner"), nullptr);
   // Only Recursive's 10 ticks are left as sub time; Inner's 25 now count as Outer's own.
   EXPECT_EQ(outer->subTime, 10.0);
   EXPECT_EQ(findZone("ProfilerTestInner")->invocations, 0u);
   // The flag sits on the zone, which outlives this test, so leaving it disabled would hide Inner
   // from later tests.
   profiler->enableZonesByName("ProfilerTestInner", true);
}

TEST_F(ProfilerTest, EnablingAndDumpsWaitForTheOutermostLeave)
{
   profiler->requestEnable(false);
   settle();
   ASSERT_FALSE(profiler->isEnabled());

   // Declared outside the block, so it is still capturing when the closing brace leaves the zone
   // and triggers the dump.
   OutputCapture capture;
   {
      PROFILE_SCOPE(ProfilerTestDeferOuter);
      profiler->requestEnable(true);
      profiler->requestDumpToConsole();
      // Leaving this nested zone must not apply the requests, since an outer one is still open.
      inner(3);
      EXPECT_FALSE(profiler->isEnabled());
      EXPECT_TRUE(capture.texts().empty());
   }
   const std::vector<std::string> lines = capture.texts();
   EXPECT_TRUE(profiler->isEnabled());
   ASSERT_GE(lines.size(), 6u);
   EXPECT_EQ(lines[0], "Profiler Data Dump:");
   EXPECT_EQ(lines[1], "Ordered by non-sub total time -");
   EXPECT_EQ(lines[2], "%NSTime  % Time  Invoke #  Name");
   EXPECT_TRUE(contains(lines, "Ordered by stack trace total time -"));
   EXPECT_TRUE(contains(lines, "% Time  % NSTime  Invoke #  Name"));
   // Nothing was recorded while the profiler was off, so there are no shares.
   EXPECT_TRUE(contains(lines, "    nan     nan        0 ProfilerTestDeferOuter"));
   EXPECT_EQ(lines.back(), "    nan     nan        0 ROOT");
}

TEST_F(ProfilerTest, FileDumpListsEveryZoneAndOnlyVisitedNodes)
{
   // Static because the zone list links to the object itself, which therefore has to outlive the
   // test.
   static ProfilerZone neverEntered("ProfilerTestNeverEntered");
   ScratchFolder folder;
   StringEntry working = Platform::getWorkingDirectory();
   ASSERT_TRUE(Platform::setWorkingDirectory(folder.path().c_str()));
   {
      PROFILE_SCOPE(ProfilerTestDumpOuter);
      runScenario();
      // A true result means only that the request was accepted; the file is written when the
      // enclosing scope closes. The scratch folder must therefore stay the working directory until
      // after the block.
      EXPECT_TRUE(profiler->requestDumpToFile("dump.txt"));
   }
   Platform::setWorkingDirectory(working);
   const std::vector<std::string> lines = linesOf(folder.readFile("dump.txt"));

   ASSERT_GE(lines.size(), 9u);
   EXPECT_EQ(lines[0], "Profiler Data Dump:");
   EXPECT_EQ(lines[1], "Ordered by non-sub total time -");
   // The headings in the file have two percent signs where the console dump has one.
   EXPECT_EQ(lines[2], "%%NSTime  %% Time  Invoke #  Name");
   // Shares are of the 100 ticks recorded: 65 are Outer's own, and all 100 fall within it.
   EXPECT_EQ(lines[3], " 65.000 100.000        1 ProfilerTestOuter");
   EXPECT_EQ(lines[4], " 25.000  25.000        2 ProfilerTestInner");
   EXPECT_EQ(lines[5], " 10.000  10.000        1 ProfilerTestRecursive");
   EXPECT_TRUE(contains(lines, "  0.000   0.000        0 ProfilerTestNeverEntered"));
   // A build without this zone passes too; where it exists, it was disabled in SetUp and so counts
   // nothing.
   EXPECT_TRUE(contains(lines, "  0.000   0.000        0 MemoryAlloc") || !findZone("MemoryAlloc"));

   const auto tree = std::find(lines.begin(), lines.end(), "Ordered by stack trace total time -");
   ASSERT_NE(tree, lines.end());
   EXPECT_EQ(*(tree - 1), "");
   const std::vector<std::string> treeLines(tree + 1, lines.end());
   // The whole tree is compared, so a zone that was never entered, or a disabled one, would make
   // it fail. Each level is indented by two more spaces, and the root has no invocations of its
   // own.
   const std::vector<std::string> expected = {
      "%% Time  %% NSTime  Invoke #  Name",
      "100.000   0.000        0 ROOT",
      "100.000   0.000        1   ProfilerTestDumpOuter",
      "100.000  65.000        1     ProfilerTestOuter",
      " 25.000  25.000        2       ProfilerTestInner",
      " 10.000  10.000        1       ProfilerTestRecursive",
   };
   EXPECT_EQ(treeLines, expected);
   EXPECT_TRUE(profiler->isEnabled());
}

TEST_F(ProfilerTest, ZonesLongerThan32BitsOfTicksKeepTheirShare)
{
   {
      PROFILE_SCOPE(ProfilerTestLong);
      // If the length were cut to 32 bits only 300 ticks would remain, and with Inner's 100 the
      // shares would read 75 and 25 instead of 100 and 0.
      gTicks += (U64(1) << 32) + 300;
   }
   inner(100);
   EXPECT_EQ(findZone("ProfilerTestLong")->totalTime, F64((U64(1) << 32) + 300));

   ScratchFolder folder;
   StringEntry working = Platform::getWorkingDirectory();
   ASSERT_TRUE(Platform::setWorkingDirectory(folder.path().c_str()));
   EXPECT_TRUE(profiler->requestDumpToFile("long.txt"));
   settle();
   Platform::setWorkingDirectory(working);
   const std::vector<std::string> lines = linesOf(folder.readFile("long.txt"));
   ASSERT_GE(lines.size(), 5u);
   EXPECT_EQ(lines[3], "100.000 100.000        1 ProfilerTestLong");
   EXPECT_EQ(lines[4], "  0.000   0.000        1 ProfilerTestInner");
}

TEST_F(ProfilerTest, RefusedDumpFileNamesPrintAnErrorAndWriteNothing)
{
   ScratchFolder folder;
   StringEntry working = Platform::getWorkingDirectory();
   ASSERT_TRUE(Platform::setWorkingDirectory(folder.path().c_str()));
   // The first name is one character over the limit; the other two point outside the working
   // directory, one through its parent and one by an absolute path.
   const struct
   {
      std::string name;
      const char* error;
   } cases[] = {
      {std::string(256, 'n'), "profilerDumpToFile - File name too long (256 characters, at most 255)."},
      {"../escape.txt", "profilerDumpToFile - Writing to '../escape.txt' is not allowed."},
      {"/outside.txt", "profilerDumpToFile - Writing to '/outside.txt' is not allowed."},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.name);
      OutputCapture capture;
      EXPECT_FALSE(profiler->requestDumpToFile(c.name.c_str()));
      // Gives a wrongly kept request the chance to run; the single expected message shows that
      // nothing was left pending.
      settle();
      EXPECT_EQ(capture.texts(), std::vector<std::string>{c.error});
   }
   // Exactly at the limit, so this name must be accepted and the file written.
   EXPECT_TRUE(profiler->requestDumpToFile(std::string(255, 'n').c_str()));
   settle();
   Platform::setWorkingDirectory(working);
   EXPECT_TRUE(Platform::isRegularFile((folder / std::string(255, 'n')).c_str()));
   EXPECT_FALSE(Platform::isRegularFile((folder / "../escape.txt").c_str()));
   EXPECT_TRUE(profiler->isEnabled());
}

TEST_F(ProfilerTest, DisablingByPrefixResetsAndSilencesTheMemoryZones)
{
   // It is made after SetUp disabled the "Memory*" zones, so it starts enabled although its name
   // matches, and the first block can record it.
   static ProfilerZone lookalike("MemoryProfilerTestZone");
   {
      PROFILE_SCOPE(ProfilerTestPrefixBefore);
      // Entered by hand because the macro would make a zone of its own; each enter needs its
      // matching leave.
      profiler->enterZone(&lookalike);
      gTicks += 5;
      profiler->leaveZone();
   }
   EXPECT_EQ(lookalike.invocations, 1u);

   // With no zone open this works at once: the profiler is off, the counters are zero and the tree
   // is empty before any settle().
   profiler->enableZonesByName("Memory*", false);
   EXPECT_FALSE(profiler->isEnabled());
   EXPECT_EQ(lookalike.invocations, 0u);
   EXPECT_EQ(profiler->getRoot()->firstChild, nullptr);
   profiler->requestEnable(true);
   settle();

   ScratchFolder folder;
   StringEntry working = Platform::getWorkingDirectory();
   ASSERT_TRUE(Platform::setWorkingDirectory(folder.path().c_str()));
   {
      PROFILE_SCOPE(ProfilerTestPrefixOuter);
      profiler->enterZone(&lookalike);
      profiler->leaveZone();
      // Allocates and frees so that the memory manager's own zones are reached while disabled.
      delete[] new char[100];
      EXPECT_TRUE(profiler->requestDumpToFile("memory.txt"));
   }
   Platform::setWorkingDirectory(working);
   const std::vector<std::string> lines = linesOf(folder.readFile("memory.txt"));
   EXPECT_TRUE(contains(lines, "    nan     nan        0 MemoryProfilerTestZone"));
#if !KORVAL_SYSTEM_ALLOCATOR
   EXPECT_TRUE(contains(lines, "    nan     nan        0 MemoryAlloc"));
   EXPECT_TRUE(contains(lines, "    nan     nan        0 MemoryFree"));
#endif
   // The count of 1 shows that the profiler was recording, so the zeros above come from the
   // disabled zones. The shares are nan because the clock never moved.
   EXPECT_TRUE(contains(lines, "    nan     nan        1 ProfilerTestPrefixOuter"));
}

TEST_F(ProfilerTest, ASecondZoneOfOneNameIsReported)
{
   // Made before the capture starts, so that only the message about the second zone is compared.
   static ProfilerZone first("ProfilerTestTwin");
   OutputCapture capture;
   static ProfilerZone second("ProfilerTestTwin");
   EXPECT_EQ(capture.texts(), std::vector<std::string>{"ProfilerZone - A second zone named 'ProfilerTestTwin' "
                                                       "was made; give each zone its own name."});
   // The report does not keep the second zone out of the list; it is linked in at the head.
   EXPECT_EQ(Profiler::getZoneList(), &second);
}

TEST_F(ProfilerTest, OtherThreadsZonesAreNotRecordedAndApplyNothing)
{
   {
      PROFILE_SCOPE(ProfilerTestThreadOuter);
      profiler->requestEnable(false);
      // The worker's zone is the outermost on its thread, and it leaves it
      // while the main thread's request waits.
      std::thread worker([] {
         PROFILE_SCOPE(ProfilerTestWorker);
         // The clock is shared, so these 7 ticks still pass for the main thread's open zone,
         // although the worker's zone records nothing.
         gTicks += 7;
      });
      worker.join();
      // Had the worker's leave applied the waiting request, the profiler would already be off. The
      // join above also makes the worker's change to the clock visible here.
      EXPECT_TRUE(profiler->isEnabled());
      inner(4);
   }
   EXPECT_FALSE(profiler->isEnabled());
   ProfilerNode* outer = childNamed(profiler->getRoot(), "ProfilerTestThreadOuter");
   ASSERT_NE(outer, nullptr);
   // 7 ticks from the worker and 4 from Inner; only the 4 are sub time. The tree can still be read
   // after the profiler has been turned off.
   EXPECT_EQ(outer->totalTime, 11.0);
   EXPECT_EQ(outer->subTime, 4.0);
   EXPECT_EQ(childNamed(outer, "ProfilerTestWorker"), nullptr);
   EXPECT_EQ(childNamed(profiler->getRoot(), "ProfilerTestWorker"), nullptr);
   ProfilerZone* workerZone = findZone("ProfilerTestWorker");
   // The zone is listed even though its entry on the other thread was not counted.
   ASSERT_NE(workerZone, nullptr);
   EXPECT_EQ(workerZone->invocations, 0u);
}
