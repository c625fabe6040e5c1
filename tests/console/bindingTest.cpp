// Script bindings: the five kinds, argument counts, groups, registration order,
// calls by name and the string stack around them.
#include "consoleTestSupport.h"

#include "console/variableTable.h"
#include "console/namespace.h"
#include "console/scriptBinding.h"
#include "console/stringStack.h"
#include "platform/platformString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Counts entries into the body of testRange, so a test can show that a refused call never gets
// there.
S32 gRangeCalls = 0;
// Copies of the texts testUnbounded was last called with, the function name first; they can be
// read after the call has ended.
std::vector<std::string> gSeenArguments;
} // namespace

SCRIPT_GROUP_BEGIN(BindingTests, "Bindings the console tests call.");

// The two numbers are the least and the greatest argument count, and the function name counts as
// one, so 1, 1 means no arguments.
SCRIPT_FUNCTION(testIntKind, S32, 1, 1, "()")
{
   return -5;
}

SCRIPT_FUNCTION(testFloatKind, F32, 1, 1, "()")
{
   return 0.5f;
}

SCRIPT_FUNCTION(testBoolKind, bool, 1, 1, "()")
{
   return true;
}

SCRIPT_FUNCTION(testVoidKind, void, 1, 1, "()")
{
}

SCRIPT_FUNCTION(testStringKind, const char*, 2, 2, "( text )")
{
   return args.text(0);
}

SCRIPT_FUNCTION(testRange, S32, 2, 3, "( a [, b] )")
{
   ++gRangeCalls;
   return args.callCount();
}

// A maximum of 0 lifts the upper limit; the minimum of 2 still holds.
SCRIPT_FUNCTION(testUnbounded, S32, 2, 0, "( a, ... )")
{
   gSeenArguments.assign(args.callVector(), args.callVector() + args.callCount());
   return args.callCount();
}

SCRIPT_FUNCTION(testAdd, S32, 3, 3, "( a, b )")
{
   return args.getInt(0) + args.getInt(1);
}

SCRIPT_FUNCTION(testLargeResult, const char*, 2, 2, "( size )")
{
   const U32 size = U32(args.getInt(0));
   char* result = Con::reserveResultText(size + 1);
   for (U32 i = 0; i < size; ++i)
      result[i] = char('a' + i % 26);
   result[size] = 0;
   return result;
}

// Calls back into the console with arguments built for the nested call.
SCRIPT_FUNCTION(testNestedCall, const char*, 1, 1, "()")
{
   const char* nested[] = {"testAdd", Con::intToArgText(40), Con::intToArgText(2)};
   const std::string sum = Con::executeFunction(3, nested);
   // The local string is destroyed on return, so the text has to be copied into memory of the
   // console.
   return Con::copyResultText(("sum " + sum).c_str());
}

SCRIPT_FUNCTION(testDuplicateName, S32, 1, 1, "first")
{
   return 1;
}

SCRIPT_GROUP_END(BindingTests);

namespace
{
const char* call(std::vector<const char*> argv)
{
   // The vector holds the function name as well, so its size is the count the bindings are checked
   // against.
   return Con::executeFunction(S32(argv.size()), argv.data());
}

// Walks the global list from the first name that begins with firstName up to and including the
// next one that begins with lastName. Without a match at the start the result is empty; without
// one at the end it runs to the end of the list.
std::vector<std::string> globalListAround(const char* firstName, const char* lastName)
{
   std::vector<std::string> names;
   bool inside = false;
   // The own list of the global namespace, in list order.
   for (NamespaceEntry* entry = Namespace::globalScope()->ownEntries(); entry; entry = entry->mNext)
   {
      // With position 0, rfind can match only at the start, which makes this a prefix test; it
      // minds letter case.
      if (!inside && std::string(entry->mName).rfind(firstName, 0) == 0)
         inside = true;
      if (inside)
         names.push_back(entry->mName);
      // The opening and closing entries of a group share a prefix, so callers pass it twice. The
      // size test keeps the opening entry, which matches lastName too, from ending the walk at
      // once.
      if (inside && std::string(entry->mName).rfind(lastName, 0) == 0 && names.size() > 1)
         break;
   }
   return names;
}
} // namespace

TEST(ScriptBinding, FiveKindsTurnTheirResultsIntoText)
{
   struct Case
   {
      std::vector<const char*> argv;
      const char* expected;
   };
   // The last case has the name in capitals: functions are found without regard to letter case.
   const Case cases[] = {
      {{"testIntKind"}, "-5"},
      {{"testFloatKind"}, "0.5"},
      {{"testBoolKind"}, "1"},
      {{"testVoidKind"}, ""},
      {{"testStringKind", "some text"}, "some text"},
      {{"TESTINTKIND"}, "-5"},
   };
   for (const Case& c : cases)
      EXPECT_STREQ(c.expected, call(c.argv)) << c.argv[0];
}

TEST(ScriptBinding, ArgumentCountsOutsideTheRangeAreRefused)
{
   struct Case
   {
      S32 argc;
      bool accepted;
   };
   // testRange takes 2 to 3 with its name counted: 2 is one argument, 3 is two; the counts just
   // outside, 1 and 4, are refused.
   const Case cases[] = {{1, false}, {2, true}, {3, true}, {4, false}};
   for (const Case& c : cases)
   {
      const char* argv[] = {"testRange", "a", "b", "c"};
      OutputCapture capture;
      gRangeCalls = 0;
      const std::string result = Con::executeFunction(c.argc, argv);
      if (c.accepted)
      {
         EXPECT_EQ(std::to_string(c.argc), result);
         EXPECT_EQ(1, gRangeCalls);
         EXPECT_TRUE(capture.lines().empty());
      }
      else
      {
         EXPECT_EQ("", result);
         EXPECT_EQ(0, gRangeCalls) << c.argc;
         // A call from C++ shows (null) where the namespace would stand; a call from script shows
         // an empty text there and puts its place in front.
         const std::vector<std::string> expected = {"(null)::testRange - wrong number of arguments.",
                                                    "usage: ( a [, b] )"};
         EXPECT_EQ(expected, capture.texts());
         for (const CapturedLine& line : capture.lines())
            EXPECT_EQ(ConsoleLogWarning, line.level);
      }
   }
}

TEST(ScriptBinding, MaximumZeroTakesAnyNumberOfArguments)
{
   std::vector<const char*> argv = {"testUnbounded"};
   for (int i = 0; i < 40; ++i)
      argv.push_back("x");
   EXPECT_STREQ("41", call(argv));
   EXPECT_EQ(41u, gSeenArguments.size());
   EXPECT_STREQ("", call({"testUnbounded"}));
}

TEST(ScriptBinding, GroupEntryCalledByNameWarns)
{
   const std::vector<std::string> names = globalListAround("BindingTests_", "BindingTests_");
   ASSERT_GE(names.size(), 2u);
   OutputCapture capture;
   // The opening entry of a group has a name and can be looked up, but a call only brings the
   // count warning, with the group's description as usage.
   EXPECT_STREQ("", call({names.front().c_str()}));
   ASSERT_EQ(2u, capture.lines().size());
   EXPECT_EQ("(null)::" + names.front() + " - wrong number of arguments.", capture.texts()[0]);
   EXPECT_EQ("usage: Bindings the console tests call.", capture.texts()[1]);
}

TEST(ScriptBinding, GroupListsItsBindingsInSourceOrder)
{
   const std::vector<std::string> names = globalListAround("BindingTests_", "BindingTests_");
   // Has to follow the order of the definitions above, so a binding added to the group needs an
   // entry here. testDuplicateName stands in the group as well but is not in this part of the
   // list.
   const std::vector<std::string> inner = {"testIntKind", "testFloatKind", "testBoolKind",   "testVoidKind",
                                           "testStringKind", "testRange", "testUnbounded", "testAdd",
                                           "testLargeResult", "testNestedCall"};
   ASSERT_EQ(inner.size() + 2, names.size());
   EXPECT_EQ(inner, std::vector<std::string>(names.begin() + 1, names.end() - 1));
   EXPECT_NE(names.front(), names.back());

   StringEntry closingName = StringTable::find(names.back().c_str());
   NamespaceEntry* opening = Namespace::globalScope()->findEntry(StringTable::find(names.front().c_str()));
   NamespaceEntry* closing = Namespace::globalScope()->findEntry(closingName);
   ASSERT_TRUE(opening && closing);
   EXPECT_EQ(NamespaceEntry::GroupMarker, closing->mKind);
   EXPECT_STREQ("Bindings the console tests call.", closing->mUsage);
   EXPECT_STREQ(opening->mUsage, closing->mUsage);
}

TEST(ScriptBinding, DuplicateNameKeepsOneEntryAndTheEarlierRecordWins)
{
   int count = 0;
   StringEntry name = StringTable::find("testDuplicateName");
   // Names are interned, so comparing pointers is enough; each match adds 1.
   for (NamespaceEntry* entry = Namespace::globalScope()->ownEntries(); entry; entry = entry->mNext)
      count += entry->mName == name;
   EXPECT_EQ(1, count);
   EXPECT_STREQ("1", call({"testDuplicateName"}));
}

TEST(ScriptBinding, OrderDoesNotDependOnTheOrderRecordsAreMade)
{
   U32 count = 0;
   ScriptBindingRecord* const* ordered = ScriptBindingRecord::orderedRecords(count);
   ASSERT_GT(count, 10u);
   const std::vector<ScriptBindingRecord*> expected(ordered, ordered + count);

   // The same records in reverse and in a shuffled order sort back alike.
   std::vector<ScriptBindingRecord*> reversed(expected.rbegin(), expected.rend());
   ScriptBindingRecord::sortRecords(reversed.data(), count);
   EXPECT_EQ(expected, reversed);
   std::vector<ScriptBindingRecord*> shuffled;
   // Takes indexes 0, 7, 14 and so on, then 1, 8, 15, up to stride 6, so each record lands in the
   // list exactly once.
   for (U32 stride = 0; stride < 7; ++stride)
      for (U32 i = stride; i < count; i += 7)
         shuffled.push_back(expected[i]);
   ScriptBindingRecord::sortRecords(shuffled.data(), count);
   EXPECT_EQ(expected, shuffled);

   // Engine files come by path; within one file, in their order there.
   for (U32 i = 1; i < count; ++i)
   {
      const std::string previous = expected[i - 1]->sourceFile();
      const std::string current = expected[i]->sourceFile();
      if (previous == current)
      {
         EXPECT_LT(expected[i - 1]->sequence(), expected[i]->sequence());
      }
   }

   // A second start-up gives every group entry the same name again.
   const std::vector<std::string> before = globalListAround("BindingTests_", "BindingTests_");
   Con::closeDown();
   // The console has to be up again for the comparison and for the tests that run after this one.
   Con::startUp();
   EXPECT_EQ(before, globalListAround("BindingTests_", "BindingTests_"));
}

TEST(ScriptBinding, BindingInAnUnreferencedEngineFileIsRegistered)
{
   EXPECT_TRUE(Con::functionExists("FreeMemoryDump"));
   const std::vector<std::string> names = globalListAround("Memory_", "Memory_");
   ASSERT_EQ(3u, names.size());
   EXPECT_EQ("FreeMemoryDump", names[1]);
   NamespaceEntry* closing = Namespace::globalScope()->findEntry(StringTable::find(names[2].c_str()));
   EXPECT_STREQ("Memory manager utility functions.", closing->mUsage);

   const std::vector<std::string> profiler = globalListAround("Profiler_", "Profiler_");
   const std::vector<std::string> expected = {"profilerMarkerEnable", "profilerEnable", "profilerDump",
                                              "profilerDumpToFile", "profilerReset"};
   ASSERT_EQ(expected.size() + 2, profiler.size());
   EXPECT_EQ(expected, std::vector<std::string>(profiler.begin() + 1, profiler.end() - 1));
}

TEST(ScriptBinding, UnknownNameWarnsWithTheScriptCategory)
{
   OutputCapture capture;
   const U64 before = logLineMark();
   EXPECT_STREQ("", call({"noSuchFunctionAnywhere", "x"}));
   EXPECT_EQ(std::vector<std::string>{"noSuchFunctionAnywhere: Unknown command."}, capture.texts());
   // The mark is the number of the line written next, so one warning moves it on by one and that
   // line is found under the old mark.
   ASSERT_EQ(before + 1, logLineMark());
   const ConsoleLogLine* line = logBufferLine(before);
   ASSERT_TRUE(line);
   EXPECT_EQ(ConsoleLogWarning, line->level);
   EXPECT_EQ(ConsoleMessageScript, line->type);
}

TEST(ScriptBinding, StringStackIsBackInPlaceAfterEveryCall)
{
   const StringStack::Position before = gStringStack.position();
   // Covers calls that end differently: a plain result, a refused count, an unknown name, a large
   // result and a call inside a call.
   const std::vector<std::vector<const char*>> calls = {
      {"testIntKind"}, {"testRange"}, {"noSuchFunctionAnywhere"}, {"testLargeResult", "3000"}, {"testNestedCall"}};
   for (const std::vector<const char*>& argv : calls)
   {
      call(argv);
      const StringStack::Position after = gStringStack.position();
      EXPECT_EQ(before.start, after.start) << argv[0];
      EXPECT_EQ(before.frameCount, after.frameCount) << argv[0];
      EXPECT_EQ(before.keptCount, after.keptCount) << argv[0];
      EXPECT_EQ(before.argumentBlock, after.argumentBlock) << argv[0];
      EXPECT_EQ(before.argumentOffset, after.argumentOffset) << argv[0];
   }
}

TEST(ScriptBinding, NestedCallsGetTheirArgumentsAndResultsBack)
{
   EXPECT_STREQ("sum 42", call({"testNestedCall"}));
}

TEST(ScriptBinding, LargeResultComesBackIntact)
{
   const std::string result = call({"testLargeResult", "102400"});
   ASSERT_EQ(102400u, result.size());
   // ASSERT stops at the first wrong letter instead of reporting up to 102400 of them. The last
   // index, 102399, gives the letter l, as 102399 % 26 is 11.
   for (size_t i = 0; i < result.size(); ++i)
      ASSERT_EQ(char('a' + i % 26), result[i]) << i;
}

TEST(ScriptBinding, CallScriptFunctionTakesAnyNumberOfTexts)
{
   // The count includes the function name: 3 for the name and two numbers, 30 for the name and 29
   // texts.
   EXPECT_STREQ("7", Con::callScriptFunction(3, "testAdd", "3", "4"));
   EXPECT_STREQ("30", Con::callScriptFunction(30, "testUnbounded", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
                                              "11", "12", "13", "14", "15", "16", "17", "18", "19", "20", "21", "22",
                                              "23", "24", "25", "26", "27", "28", "29"));
   ASSERT_EQ(30u, gSeenArguments.size());
   EXPECT_EQ("29", gSeenArguments.back());
}

TEST(ScriptBinding, AScriptCallWithAWrongCountNamesItsPlaceInBothLines)
{
   // A place text too long to be kept inside the string object itself: its
   // memory must be freed too (the sanitizer pass checks).
   const std::string file = "scripts/a/folder/deep/enough/for/a/long/place/wrongCount.cs";
   OutputCapture capture;
   // The first call counts 1 and the second 4, one below and one above the range, so both are
   // refused, each under the number of its script line.
   Con::evaluateText("testRange();\ntestRange(1, 2, 3);", false, file.c_str());
   const std::vector<std::string> expected = {file + " (1): ::testRange - wrong number of arguments.",
                                              file + " (1): usage: ( a [, b] )",
                                              file + " (2): ::testRange - wrong number of arguments.",
                                              file + " (2): usage: ( a [, b] )"};
   EXPECT_EQ(expected, capture.texts());
}
