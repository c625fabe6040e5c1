// The step budget of script runs: loops, recursion and code that a compiled
// file may jump around in all end once the budget is spent, the caller's
// stacks come back as they were, and without a budget nothing is cut short.
#include "consoleTestSupport.h"

#include "console/runtime/codeBlock.h"
#include "console/variableTable.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
const char* globalText(const char* name)
{
   return Con::readVariable(name);
}

// Removes the limit whatever the test does.
class StepLimit : public ::testing::Test
{
protected:
   void TearDown() override { CodeBlock::removeStepLimit(); }
};

bool gMayContinue = true;
U32 gAsked = 0;
bool mayContinue()
{
   ++gAsked;
   return gMayContinue;
}
} // namespace

TEST_F(StepLimit, EndlessScriptsEndOnceTheBudgetIsSpent)
{
   struct Case
   {
      const char* script;
      const char* why;
   };
   const Case cases[] = {
      {"while (1) $steps++;", "a while loop"},
      {"for (;;) { $steps++; continue; }", "a for loop with continue"},
      {"for ($i = 0; $i < 5; $i = 0) $steps++;", "a loop on a comparison"},
      {"function stepTwice(%n) { $steps++; stepTwice(%n + 1); stepTwice(%n + 1); } stepTwice(0);",
       "recursion that doubles (bounded by depth alone it would run for ever)"},
      {"function stepLoop() { while (1) $steps++; } stepLoop(); $after = 1; while (1) $steps++;",
       "a loop in a function, then one in its caller"},
      {"while (1) eval(\"while (1) $steps++;\");", "eval in a loop"},
   };
   for (const Case& test : cases)
   {
      Con::evaluateText("$steps = 0; $after = 0;");
      CodeBlock::limitSteps(5000);
      Con::evaluateText(test.script);
      EXPECT_TRUE(CodeBlock::stepsRanOut()) << test.why;
      const S32 steps = Con::readIntVariable("$steps", -1);
      EXPECT_GT(steps, 0) << test.why;
      EXPECT_LE(steps, 5000) << test.why;
      CodeBlock::removeStepLimit();
      EXPECT_EQ(0u, gEvalState.frameCount()) << test.why;
   }
}

TEST_F(StepLimit, ABudgetLargeEnoughCutsNothing)
{
   CodeBlock::limitSteps(100000);
   Con::evaluateText("function stepSum(%n) { %total = 0; for (%i = 1; %i <= %n; %i++) %total += %i; return %total; }"
                     "$sum = stepSum(1000) + stepSum(10);");
   EXPECT_FALSE(CodeBlock::stepsRanOut());
   EXPECT_STREQ("500555", globalText("$sum"));
}

TEST_F(StepLimit, ACutRunLeavesItsCallerAsItWas)
{
   // The function ends inside an expression; the caller's own values on the
   // stacks are where they were, so the sum still reads them.
   Con::evaluateText("function stepEndless() { while (1) {} return 7; }");
   CodeBlock::limitSteps(100);
   Con::evaluateText("$mixed = 40 + 2 * (1.5 + stepEndless());");
   EXPECT_TRUE(CodeBlock::stepsRanOut());
   EXPECT_STREQ("43", globalText("$mixed"));
   // The same with the function in the caller's own text, and a caller that
   // is a function of it as well.
   CodeBlock::limitSteps(100);
   Con::evaluateText("function stepEndlessHere() { while (1) {} return 7; }"
                     "function stepCaller(%x) { return %x + 2 * (1.5 + stepEndlessHere()); }"
                     "$mixedHere = 40 + 2 * (1.5 + stepEndlessHere()) + stepCaller(100);");
   EXPECT_TRUE(CodeBlock::stepsRanOut());
   EXPECT_STREQ("146", globalText("$mixedHere"));
   EXPECT_EQ(0u, gEvalState.frameCount());
   // A new budget lets scripts run again.
   CodeBlock::limitSteps(100);
   EXPECT_STREQ("3", Con::evaluateText("return 1 + 2;"));
   CodeBlock::removeStepLimit();
   EXPECT_STREQ("100000", Con::evaluateText("for ($i = 0; $i < 100000; $i++) {} return $i;"));
}

TEST_F(StepLimit, TheCallerCanEndTheRunsEarly)
{
   gMayContinue = true;
   gAsked = 0;
   CodeBlock::limitSteps(1000000, mayContinue);
   Con::evaluateText("$steps = 0; while ($steps < 3000) $steps++;");
   EXPECT_FALSE(CodeBlock::stepsRanOut());
   EXPECT_GE(gAsked, 2u);
   gMayContinue = false;
   Con::evaluateText("$steps = 0; while (1) $steps++;");
   EXPECT_TRUE(CodeBlock::stepsRanOut());
   EXPECT_LE(Con::readIntVariable("$steps", -1), 256 + 1);
}
