// Running the self-tests: choosing them by prefix, the folder they run in,
// their counts and the summary.
#include "unit/testRunner.h"

#include "console/console.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"
#include "unit/test.h"

namespace UnitTesting
{
namespace
{
// A run walks the given list backwards, and each registry whose name matches the prefix makes a
// test object that is run, counted and deleted. The counts of the single tests add up in mTotals,
// which the summary and the result are drawn from. Those totals are not reset between runs, so a
// second run on the same runner reports both.
const S32 testIndentWidth = 3;

const char* plural(S32 count)
{
   return count == 1 ? "" : "s";
}
} // namespace

bool TestRunner::runMatching(const char* prefix, const TestRegistry* const* registries, U32 count)
{
   const StringEntry previousDirectory = Platform::getWorkingDirectory();
   const size_t prefixLength = stringLength(prefix);
   if (prefixLength)
      Con::printNormal("-- Running %s tests", prefix);
   else
      Con::printNormal("-- Running all unit tests");

   // The test comes before the decrement, so the unsigned index never wraps inside the loop: a
   // count of 8 visits 7 down to 0, and a count of 0 visits nothing.
   for (U32 i = count; i-- > 0;)
   {
      const TestRegistry& registry = *registries[i];
      if (compareStringNoCaseN(registry.name(), prefix, prefixLength) != 0)
         continue;
      // Set again before each test, so a test that changes the folder doesn't move the next one.
      Platform::setWorkingDirectory(Platform::getMainScriptDirectory());
      runTest(registry);
   }

   printSummary(mTotals);
   Platform::setWorkingDirectory(previousDirectory);
   return mTotals.failures == 0;
}

void TestRunner::runTest(const TestRegistry& registry)
{
   Con::printNormal("-- Testing: %s", registry.name());
   pushIndent(testIndentWidth);
   UnitTest* test = registry.makeTest();
   test->runTest();
   popIndent();
   // The counts live in the test object, so they are read before it is deleted.
   mTotals.failures += test->failureCount();
   mTotals.subTests += test->subTestCount();
   mTotals.warnings += test->warningCount();
   ++mTotals.tests;
   delete test;
}

void TestRunner::printSummary(const Totals& totals)
{
   Con::printNormal("-- %d test%s run (with %d sub-test%s)", totals.tests, plural(totals.tests), totals.subTests,
                    plural(totals.subTests));
   if (totals.tests == 0)
      return;
   if (totals.failures > 0)
      Con::printNormal("** %d reported failure%s", totals.failures, plural(totals.failures));
   else if (totals.warnings > 0)
      Con::printNormal("** %d reported warning%s", totals.warnings, plural(totals.warnings));
   else
      Con::printNormal("-- No reported failures");
}
} // namespace UnitTesting
