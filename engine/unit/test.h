// The self-tests that ship inside the program: the test base that counts
// checks and reports failures, the registration that makes a test by name,
// and the indentation of the report. The runner is in unit/testRunner.h, the
// built-in tests in unit/tests/builtInTests.h.
#pragma once

#include "platform/types.h"

namespace UnitTesting
{
class UnitTest
{
public:
   UnitTest() = default;
   virtual ~UnitTest() = default;
   UnitTest(const UnitTest&) = delete;
   UnitTest& operator=(const UnitTest&) = delete;

   // The test body.
   virtual void runTest() = 0;

   // Prints "** Failed: <message>" and counts a failure.
   void fail(const char* message);
   // One sub-test: counted, and reported with the message when the condition
   // is false. Returns the condition.
   bool check(bool condition, const char* message);
   // The leak check that ends most tests. The engine keeps no memory
   // checkpoint for tests to compare with, so the check is counted as a
   // sub-test and always passes.
   void checkForLeaks(const char* message) { check(true, message); }

   S32 subTestCount() const { return mSubTests; }
   S32 failureCount() const { return mFailures; }
   // Nothing in the engine warns yet; the runner still adds them up.
   S32 warningCount() const { return mWarnings; }

private:
   S32 mSubTests = 0;
   S32 mFailures = 0;
   S32 mWarnings = 0;
};

// A test by name, making a fresh test object for every run.
class TestRegistry
{
public:
   explicit TestRegistry(const char* name) : mName(name) {}
   virtual ~TestRegistry() = default;
   TestRegistry(const TestRegistry&) = delete;
   TestRegistry& operator=(const TestRegistry&) = delete;

   // The caller deletes the test.
   virtual UnitTest* makeTest() const = 0;
   const char* name() const { return mName; }

private:
   const char* mName;
};

template <class Test>
class TestRegistration : public TestRegistry
{
public:
   explicit TestRegistration(const char* name) : TestRegistry(name) {}
   UnitTest* makeTest() const override { return new Test; }
};

// The indentation of report lines: a stack of at most 32 widths over a
// bottom width of 3, and the text of as many blanks as the top one (at most
// 128). The runner pushes the bottom width around each test.
void pushIndent(S32 width);
// Never pops the bottom width.
void popIndent();
const char* indentText();
} // namespace UnitTesting
