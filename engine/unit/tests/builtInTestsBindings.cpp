// The script function that runs the built-in self-tests.
#include "console/scriptBinding.h"
#include "unit/testRunner.h"
#include "unit/tests/builtInTests.h"

// Scripts start the built-in tests here: the table and its count go to a runner together with the
// prefix. The outcome is only printed, as the function returns nothing to the script.
SCRIPT_FUNCTION(unitTest_runTests, void, 1, 2,
                "([searchString]) - run unit tests, or just the tests that prefix match against the searchString.\n"
                "@param searchString The start of the names of the tests to run, letter case ignored; every test "
                "runs when it is empty or not given.")
{
   U32 count = 0;
   const UnitTesting::TestRegistry* const* tests = UnitTesting::builtInTests(count);
   // A new runner for each call starts its totals at zero.
   UnitTesting::TestRunner runner;
   runner.runMatching(args.text(0), tests, count);
}
