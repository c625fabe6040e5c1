// TestRunner: runs the self-tests of a list whose names start with a prefix,
// the last of the list first, each in the main script's folder, and prints
// their progress and a summary.
#pragma once

#include "platform/types.h"

namespace UnitTesting
{
class TestRegistry;

class TestRunner
{
public:
   struct Totals
   {
      S32 tests = 0;
      S32 subTests = 0;
      S32 failures = 0;
      S32 warnings = 0;
   };

   // Runs the registries whose names start with the prefix (letter case
   // ignored; all of them for ""), from the last to the first, and prints the
   // summary. The working directory is the main script's folder while each
   // test runs and is as it was afterwards. True when no failure was reported.
   bool runMatching(const char* prefix, const TestRegistry* const* registries, U32 count);

   const Totals& totals() const { return mTotals; }

   // "-- %d test%s run (with %d sub-test%s)", and when a test ran, the
   // failures, else the warnings, else "-- No reported failures".
   static void printSummary(const Totals& totals);

private:
   void runTest(const TestRegistry& registry);

   Totals mTotals;
};
} // namespace UnitTesting
