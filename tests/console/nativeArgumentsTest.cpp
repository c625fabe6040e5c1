// A native routine's argument texts across the script it runs: whatever the
// callback does (returns early, calls with arguments of its own, grows the
// string stack, calls the routine again) and however it is reached (a
// function, a method, an eval), the routine reads its arguments as passed.
#include "simTestSupport.h"

#include "console/scriptBinding.h"
#include "console/stringStack.h"
#include "platform/platformMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
std::string gVoidVerdict;

// Runs the callback named by args 2 as args 1 says, then reads args 0 to 2
// again. Memory of the size the string stack had before is filled with '#'
// meanwhile, so an argument left in a buffer the stack grew out of and gave
// back reads as that.
std::string runAndCheck(const ScriptArgs& args)
{
   const std::vector<std::string> passed(args.texts(), args.texts() + args.count());
   const U32 sizeBefore = gStringStack.bufferSize();
   const std::string how = passed[1];
   const char* callback = passed[2].c_str();
   if (how == "function")
      Con::callScriptFunction(1, callback);
   else if (how == "method")
      Con::callScriptMethod(Sim::lookupObject("ArgumentCallbacks"), 2, "run", callback);
   else
      Con::evaluateFormatted("%s();", callback);

   std::vector<void*> poison;
   if (gStringStack.bufferSize() != sizeBefore)
      for (int i = 0; i < 16; ++i)
      {
         poison.push_back(reallocateMemory(nullptr, sizeBefore));
         std::memset(poison.back(), '#', sizeBefore);
      }
   std::string verdict = "kept";
   for (S32 i = 0; i < args.count(); ++i)
      if (passed[size_t(i)] != args.text(i))
         verdict = "spoilt: " + std::string(args.text(i)).substr(0, 40);
   for (void* block : poison)
      reallocateMemory(block, 0);
   return verdict;
}
} // namespace

SCRIPT_GROUP_BEGIN(NativeArgumentTests, "Routines that run script between reading their arguments.");

SCRIPT_FUNCTION(testArgumentsAcrossText, const char*, 4, 4, "(text, how, callback)")
{
   return Con::copyResultText(runAndCheck(args).c_str());
}

SCRIPT_FUNCTION(testArgumentsAcrossNumber, S32, 4, 4, "(text, how, callback)")
{
   return runAndCheck(args) == "kept";
}

SCRIPT_FUNCTION(testArgumentsAcrossNothing, void, 4, 4, "(text, how, callback)")
{
   gVoidVerdict = runAndCheck(args);
}

SCRIPT_FUNCTION(testStringStackSize, S32, 1, 1, "()")
{
   return S32(gStringStack.bufferSize());
}

SCRIPT_GROUP_END(NativeArgumentTests);

namespace
{
class NativeArguments : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      Con::evaluateText(
         "new ScriptObject(ArgumentCallbacks);\n"
         "function ArgumentCallbacks::run(%this, %callback) { return call(%callback); }\n"
         "function earlyReturn() { if ($noSuchFlag $= \"\") return; echo(\"not reached\"); }\n"
         "function callsWithArguments() { strlen(\"a text as long as the arguments of the routine\"); }\n"
         // Just past the stack's size, so that the stack grows once.
         "function growsTheStack() { %t = \"g\"; %half = testStringStackSize() / 2;\n"
         "   while (strlen(%t) < %half) %t = %t @ %t;\n"
         "   %t = getSubStr(%t, 0, %half); return strlen(%t @ %t @ \"g\"); }\n"
         "function callsTheRoutine() { return testArgumentsAcrossText(\"inner\" @ 1, \"function\", \"callsWithArguments\"); }\n");
   }
};
} // namespace

TEST_F(NativeArguments, ArgumentsOutliveTheScriptTheRoutineRuns)
{
   const char* callbacks[] = {"earlyReturn", "callsWithArguments", "growsTheStack", "callsTheRoutine"};
   const char* ways[] = {"function", "method", "eval"};
   for (const char* callback : callbacks)
      for (const char* how : ways)
      {
         const std::string call = std::string("(%name @ \".png\", \"") + how + "\", \"" + callback + "\")";
         const std::string trace = std::string(how) + " " + callback;
         EXPECT_STREQ("kept", Con::evaluateText(("%name = \"shot\"; return testArgumentsAcrossText" + call + ";").c_str()))
            << trace;
         EXPECT_STREQ("1", Con::evaluateText(("%name = \"shot\"; return testArgumentsAcrossNumber" + call + ";").c_str()))
            << trace;
         gVoidVerdict.clear();
         Con::evaluateText(("%name = \"shot\"; testArgumentsAcrossNothing" + call + ";").c_str());
         EXPECT_EQ("kept", gVoidVerdict) << trace;
      }
}
