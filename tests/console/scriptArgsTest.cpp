// ScriptArgs, the bindings' view of their arguments: indexing from the first
// script argument in functions and methods alike, the language's conversions
// with their fallbacks, object lookups, and the usage line of a refusal.
#include "printedLines.h"
#include "simTestSupport.h"

#include "console/scriptArgs.h"
#include "console/scriptBinding.h"
#include "console/objects/scriptObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// What the last testArgsView call saw through its ScriptArgs.
struct SeenCall
{
   // Minus one means that nothing has been recorded yet, because a call without arguments has a
   // count of 0.
   S32 count = -1;
   std::vector<std::string> texts;
   std::string first;
   S32 callCount = -1;
   std::string callName;
};
// Both bindings below write to this one record, and no test clears it. Compare it right after the
// call in question, before another call replaces it.
SeenCall gSeen;

void recordCall(const ScriptArgs& args)
{
   // Starting from a fresh record keeps anything of the previous call from showing up in this one.
   gSeen = SeenCall();
   gSeen.count = args.count();
   // The texts are copied into strings, so the record does not depend on the argument storage once
   // the binding has returned.
   gSeen.texts.assign(args.texts(), args.texts() + args.count());
   // The fallback tells a missing first argument apart from an empty one, which would be recorded
   // as "".
   gSeen.first = args.text(0, "(none)");
   gSeen.callCount = args.callCount();
   // Entry 0 of the whole call is the name it was called by, for a method as well as for a
   // function.
   gSeen.callName = args.callVector()[0];
   // Passing "usage" as the first argument lets a script trigger the refusal output;
   // BindingsPrintUsageUnderTheirOwnNames depends on it.
   if (args.has(0) && std::string(args.text(0)) == "usage")
      args.printUsage("asked for the usage line.");
}
} // namespace

// The limits count the name too: a minimum of 1 is a call without arguments. The maximum of 0 sets
// no upper limit, as the calls with three arguments show.
SCRIPT_FUNCTION(testArgsView, void, 1, 0, "( ... ) Records its arguments.")
{
   recordCall(args);
}

// The minimum is 2 here because a method call carries the object behind the name, before the first
// script argument.
SCRIPT_METHOD(SimObject, testArgsView, void, 2, 0, "( ... ) Records its arguments.")
{
   recordCall(args);
}

namespace
{
class ScriptArgsTest : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      // Scripts and lookups in the tests find the two objects by these names. Neither object is of
      // the other's class, which the failing lookups need.
      mTarget = make<ScriptObject>("ArgsTarget");
      mSet = make<SimSet>("ArgsSet");
   }

   ScriptObject* mTarget = nullptr;
   SimSet* mSet = nullptr;
};

// Builds the view of a plain function call: the 1 skips the name in argv[0], and the null class
// name is why refusals start with "(null)::probe". The view is handed a pointer into argv, so the
// vector has to stay alive and unchanged while the view is in use.
ScriptArgs functionArgs(std::vector<const char*>& argv)
{
   return ScriptArgs(S32(argv.size()), argv.data(), 1, nullptr, "probe", "( value )");
}

// As functionArgs, but the 2 skips the name and the object's slot. A call of {"probe", "1234",
// "5"} therefore has "5" as its argument 0. The class name given here appears in front of
// "::probe" in refusals.
ScriptArgs methodArgs(std::vector<const char*>& argv)
{
   return ScriptArgs(S32(argv.size()), argv.data(), 2, "ScriptObject", "probe", "( value )");
}

// The two warnings of a refused argument of "probe", as PrintedLines keeps them.
std::vector<std::string> refusal(const std::string& firstLine)
{
   // The usage text must match the one that functionArgs and methodArgs pass to their views.
   return {"1/2 " + firstLine, "1/2 usage: ( value )"};
}
} // namespace

TEST_F(ScriptArgsTest, FunctionsAndMethodsIndexFromTheFirstScriptArgument)
{
   struct Case
   {
      const char* label;
      // Counts the whole call, unlike texts: "method, three" has the name, the object and three
      // arguments, which makes 5.
      S32 callCount;
      std::vector<std::string> texts;
      const char* run;
   };
   // The number 2 arrives as the text "2", and "c d" stays one argument despite its blank. In the
   // last case the object is written out as the first argument of the call, yet it is left out of
   // the texts just as in a call with a dot: 3 entries, one text.
   const Case cases[] = {
      {"function, none", 1, {}, "testArgsView();"},
      {"function, three", 4, {"a", "2", "c d"}, "testArgsView(\"a\", 2, \"c d\");"},
      {"method, none", 2, {}, "ArgsTarget.testArgsView();"},
      {"method, three", 5, {"a", "2", "c d"}, "ArgsTarget.testArgsView(\"a\", 2, \"c d\");"},
      {"method called as function", 3, {"x"}, "SimObject::testArgsView(ArgsTarget, \"x\");"},
   };
   for (const Case& c : cases)
   {
      Con::evaluateText(c.run);
      EXPECT_EQ(S32(c.texts.size()), gSeen.count) << c.label;
      EXPECT_EQ(c.texts, gSeen.texts) << c.label;
      // An empty list expects the fallback that recordCall passes, not an empty text.
      EXPECT_EQ(c.texts.empty() ? "(none)" : c.texts[0], gSeen.first) << c.label;
      EXPECT_EQ(c.callCount, gSeen.callCount) << c.label;
      EXPECT_EQ("testArgsView", gSeen.callName) << c.label;
   }

   // Native callers reach the same view.
   const char* functionCall[] = {"testArgsView", "p", "q"};
   Con::executeFunction(3, functionCall);
   EXPECT_EQ((std::vector<std::string>{"p", "q"}), gSeen.texts);
   // Slot 1 is reserved for the object, which is passed to execute separately. It still counts, so
   // the call count is 3 with only "p" visible as an argument.
   const char* methodCall[] = {"testArgsView", "", "p"};
   Con::execute(mTarget, 3, methodCall);
   EXPECT_EQ(std::vector<std::string>{"p"}, gSeen.texts);
   EXPECT_EQ(3, gSeen.callCount);
}

TEST_F(ScriptArgsTest, BindingsPrintUsageUnderTheirOwnNames)
{
   PrintedLines printed;
   Con::evaluateText("testArgsView(\"usage\"); ArgsTarget.testArgsView(\"usage\");");
   // The function has no class and prints "(null)". The method prints SimObject, the class it was
   // declared for, although it was called on a ScriptObject.
   const std::vector<std::string> expected = {
      "1/2 (null)::testArgsView - asked for the usage line.",
      "1/2 usage: ( ... ) Records its arguments.",
      "1/2 SimObject::testArgsView - asked for the usage line.",
      "1/2 usage: ( ... ) Records its arguments.",
   };
   EXPECT_EQ(expected, printed.lines());
}

TEST_F(ScriptArgsTest, ConversionsAreTheLanguagesAndFallbacksStandForMissingArguments)
{
   struct Case
   {
      const char* text;
      S32 intValue;
      F32 floatValue;
      bool boolValue;
   };
   // Reading a number skips leading blanks and stops at the first character that does not fit.
   // "1e3" is thus 1 as an integer but 1000 as a float, and "0x10" is 0. "TRUE" is true as a
   // boolean although both of its numbers are 0.
   const Case cases[] = {
      {"42", 42, 42.0f, true},     {" -7", -7, -7.0f, true},     {"12abc", 12, 12.0f, true},
      {"abc", 0, 0.0f, false},     {"", 0, 0.0f, false},         {"2.75", 2, 2.75f, true},
      {"0.0", 0, 0.0f, false},     {"TRUE", 0, 0.0f, true},      {"0x10", 0, 0.0f, false},
      {"1e3", 1, 1000.0f, true},   {"inf", 0, 0.0f, false},
   };
   PrintedLines printed;
   for (const Case& c : cases)
   {
      std::vector<const char*> call = {"probe", c.text};
      const ScriptArgs args = functionArgs(call);
      // The fallbacks 99, 9.5 and true must not appear here: "abc" is present, so it converts to
      // 0, 0 and false. Only a missing argument brings in the fallback.
      EXPECT_EQ(c.intValue, args.getInt(0, 99)) << c.text;
      EXPECT_EQ(c.floatValue, args.getFloat(0, 9.5f)) << c.text;
      EXPECT_EQ(c.boolValue, args.getBool(0, true)) << c.text;
      EXPECT_STREQ(c.text, args.text(0, "fallback")) << c.text;
   }
   // These conversions accept whatever text they get without printing, whereas readInt and
   // readFloat report what they refuse.
   EXPECT_TRUE(printed.lines().empty());

   // The same checks run on both kinds of view, with the argument "5" at index 0 in each.
   for (bool method : {false, true})
   {
      std::vector<const char*> call = {"probe", "5"};
      if (method)
         call.insert(call.begin() + 1, "1234");
      // The view is made only after the insertion above, which may move the vector's storage and
      // leave an earlier pointer dangling.
      const ScriptArgs args = method ? methodArgs(call) : functionArgs(call);
      EXPECT_EQ(1, args.count());
      EXPECT_TRUE(args.has(0));
      EXPECT_FALSE(args.has(1));
      // In the method view, one step before argument 0 lies the object's slot "1234", so a
      // negative index has to be rejected and not just added to the offset.
      EXPECT_FALSE(args.has(-1));
      EXPECT_EQ(5, args.getInt(0, 99));
      EXPECT_EQ(99, args.getInt(1, 99));
      EXPECT_EQ(0, args.getInt(1));
      EXPECT_EQ(9.5f, args.getFloat(1, 9.5f));
      EXPECT_TRUE(args.getBool(1, true));
      EXPECT_FALSE(args.getBool(1));
      EXPECT_STREQ("fallback", args.text(1, "fallback"));
      EXPECT_STREQ("", args.text(1));
      EXPECT_STREQ("", args.text(-1));
      EXPECT_EQ(nullptr, args.findObject<SimObject>(1));
   }
}

TEST_F(ScriptArgsTest, FindObjectIsSilentAndNullForAnotherClass)
{
   // Kept in a variable of its own because the call below holds a pointer to its characters.
   const std::string targetId = std::to_string(mTarget->getId());
   // By argument index: 0 a name, 1 the same object's id as text, 2 the set's name, 3 an unknown
   // name, 4 an empty text, 5 a path from the root.
   std::vector<const char*> call = {"probe", "ArgsTarget", targetId.c_str(), "ArgsSet", "NoSuchArgsObject", "",
                                    "/ArgsSet"};
   const ScriptArgs args = functionArgs(call);
   PrintedLines printed;
   EXPECT_EQ(mTarget, args.findObject<ScriptObject>(0));
   EXPECT_EQ(mTarget, args.findObject<SimObject>(1));
   // The object exists but is no SimSet, so the lookup answers null just as for an unknown name.
   EXPECT_EQ(nullptr, args.findObject<SimSet>(0));
   EXPECT_EQ(nullptr, args.findObject<ScriptObject>(2));
   EXPECT_EQ(mSet, args.findObject<SimSet>(2));
   EXPECT_EQ(nullptr, args.findObject<SimObject>(3));
   EXPECT_EQ(nullptr, args.findObject<SimObject>(4));
   EXPECT_EQ(mSet, args.findObject<SimSet>(5));
   EXPECT_TRUE(printed.lines().empty());

   // The printing form gives the same answers, and says nothing when it finds one.
   EXPECT_EQ(mTarget, args.getObject<ScriptObject>(0));
   EXPECT_EQ(mSet, args.getObject<SimSet>(5));
   EXPECT_TRUE(printed.lines().empty());
}

TEST_F(ScriptArgsTest, GetObjectPrintsTheUsageLineOnAMiss)
{
   struct Case
   {
      bool method;
      // Only the script arguments; the loop puts the name and, for a method, the object's slot in
      // front.
      std::vector<const char*> arguments;
      const char* firstLine;
   };
   // A wrong class, an unknown name and a missing argument all give the same message, the last
   // with empty quotes. The message counts from one, so index 0 is "argument 1", and the object's
   // slot of a method is not counted.
   const Case cases[] = {
      {false, {"ArgsTarget"}, "(null)::probe - argument 1 (\"ArgsTarget\") is not an object of class SimSet."},
      {true, {"ArgsTarget"}, "ScriptObject::probe - argument 1 (\"ArgsTarget\") is not an object of class SimSet."},
      {false,
       {"NoSuchArgsObject"},
       "(null)::probe - argument 1 (\"NoSuchArgsObject\") is not an object of class SimSet."},
      {false, {}, "(null)::probe - argument 1 (\"\") is not an object of class SimSet."},
   };
   for (const Case& c : cases)
   {
      std::vector<const char*> call = {"probe"};
      if (c.method)
         call.push_back("1234");
      call.insert(call.end(), c.arguments.begin(), c.arguments.end());
      const ScriptArgs args = c.method ? methodArgs(call) : functionArgs(call);
      // A new capture for each case keeps the lines of earlier refusals out of the comparison.
      PrintedLines printed;
      EXPECT_EQ(nullptr, args.getObject<SimSet>(0));
      EXPECT_EQ(refusal(c.firstLine), printed.lines());
   }
}

TEST_F(ScriptArgsTest, ReadIntAndReadFloatTakeWholeNumbersOnly)
{
   struct Case
   {
      const char* text;
      bool isInt;
      S32 intValue;
      bool isFloat;
      F32 floatValue;
   };
   // Unlike getInt and getFloat, these reads need the whole text to be a number, with blanks
   // allowed around it but not inside. 2147483648 is one more than an S32 holds, so it is refused
   // as an integer but read as a float. 2147483647 reads as 2147483648.0 because an F32 cannot
   // hold it exactly, and "1e39" is beyond the largest F32.
   const Case cases[] = {
      {"42", true, 42, true, 42.0f},
      {" -7 ", true, -7, true, -7.0f},
      {"+3", true, 3, true, 3.0f},
      {"2147483647", true, 2147483647, true, 2147483648.0f},
      {"-2147483648", true, -2147483647 - 1, true, -2147483648.0f},
      {"2147483648", false, 0, true, 2147483648.0f},
      {"2.5", false, 0, true, 2.5f},
      {"-.5", false, 0, true, -0.5f},
      {"5.", false, 0, true, 5.0f},
      {"1e3", false, 0, true, 1000.0f},
      {"1E-2", false, 0, true, 0.01f},
      {"12abc", false, 0, false, 0.0f},
      {"abc", false, 0, false, 0.0f},
      {"", false, 0, false, 0.0f},
      {"-", false, 0, false, 0.0f},
      {".", false, 0, false, 0.0f},
      {"1e", false, 0, false, 0.0f},
      {"0x10", false, 0, false, 0.0f},
      {"inf", false, 0, false, 0.0f},
      {"nan", false, 0, false, 0.0f},
      {"1e39", false, 0, false, 0.0f},
      {"1 2", false, 0, false, 0.0f},
   };
   for (const Case& c : cases)
   {
      std::vector<const char*> call = {"probe", c.text};
      const ScriptArgs args = functionArgs(call);
      PrintedLines printed;

      const std::string refused = std::string("(null)::probe - argument 1 (\"") + c.text + "\") is not ";
      const std::vector<std::string> silent;

      // No case expects -99, so finding it afterwards proves that a refused read leaves the
      // caller's variable untouched.
      S32 intValue = -99;
      EXPECT_EQ(c.isInt, args.readInt(0, intValue)) << c.text;
      EXPECT_EQ(c.isInt ? c.intValue : -99, intValue) << c.text;
      EXPECT_EQ(c.isInt ? silent : refusal(refused + "a whole number."), printed.lines()) << c.text;

      // Without this, the lines of a refused readInt would be counted against readFloat.
      printed.clear();
      F32 floatValue = -99.0f;
      EXPECT_EQ(c.isFloat, args.readFloat(0, floatValue)) << c.text;
      EXPECT_EQ(c.isFloat ? c.floatValue : -99.0f, floatValue) << c.text;
      EXPECT_EQ(c.isFloat ? silent : refusal(refused + "a number."), printed.lines()) << c.text;
   }

   // A missing argument is refused by both, under the method's class.
   std::vector<const char*> call = {"probe", "1234"};
   const ScriptArgs args = methodArgs(call);
   PrintedLines printed;
   S32 intValue = 0;
   F32 floatValue = 0.0f;
   EXPECT_FALSE(args.readInt(0, intValue));
   EXPECT_FALSE(args.readFloat(0, floatValue));
   // Each refusal prints its two lines at once, so those of readInt come before those of
   // readFloat.
   std::vector<std::string> expected = refusal("ScriptObject::probe - argument 1 (\"\") is not a whole number.");
   const std::vector<std::string> notANumber = refusal("ScriptObject::probe - argument 1 (\"\") is not a number.");
   expected.insert(expected.end(), notANumber.begin(), notANumber.end());
   EXPECT_EQ(expected, printed.lines());
}
