// The self-tests in a game without their data: the behavior and zip tests
// report the files they miss, and the run still ends with its summary.
unitTest_runTests();
quit();
