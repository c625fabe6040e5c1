// Script variables: values with cached numbers, the hashed tables, bound
// globals, reads with defaults, frames and deletion by wildcard.
#include "consoleTestSupport.h"

#include "console/variableTable.h"
#include "console/consoleTypes.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace
{
StringEntry name(const std::string& text)
{
   return StringTable::intern(text.c_str(), false);
}
} // namespace

TEST(Variable, TextKeepsItsParsedNumbers)
{
   struct Case
   {
      std::string text;
      S32 asInt;
      F32 asFloat;
   };
   const Case cases[] = {
      {"12abc", 12, 12.0f},
      {"1e3", 1, 1000.0f},
      {std::string(300, '7'), 0, 0.0f},
      {"42" + std::string(253, ' '), 42, 42.0f},
      {"42" + std::string(254, ' '), 0, 0.0f},
      {"-2.5", -2, -2.5f},
      {"", 0, 0.0f},
      {"abc", 0, 0.0f},
   };
   VariableTable table(&gEvalState);
   for (const Case& c : cases)
   {
      VariableEntry* entry = table.add(name("%textCase"));
      entry->setText(c.text.c_str());
      EXPECT_EQ(c.text, entry->getText());
      EXPECT_EQ(c.asInt, entry->getInt()) << c.text.substr(0, 20);
      EXPECT_EQ(c.asFloat, entry->getFloat()) << c.text.substr(0, 20);
   }
}

TEST(Variable, NumbersGiveTheirTextWhenRead)
{
   VariableTable table(&gEvalState);
   VariableEntry* entry = table.add(name("%number"));
   // Entries are reused, so one may come with a buffer; numbers never grow it.
   const U32 bufferBefore = entry->mBufferLength;

   entry->setInt(-1);
   EXPECT_STREQ("-1", entry->getText());
   EXPECT_EQ(-1, entry->getInt());
   EXPECT_EQ(-1.0f, entry->getFloat());

   entry->setInt(7);
   EXPECT_STREQ("7", entry->getText());

   entry->setFloat(0.25f);
   EXPECT_STREQ("0.25", entry->getText());
   EXPECT_EQ(0, entry->getInt());

   entry->setFloat(2.9f);
   EXPECT_EQ(2, entry->getInt());
   entry->setFloat(-2.9f);
   EXPECT_EQ(-2, entry->getInt());
   EXPECT_EQ(bufferBefore, entry->mBufferLength);
}

TEST(Variable, FloatsBeyondTheIntegerRangeGiveTheLowestInteger)
{
   // As the processor's conversion gives it ("%x = -1e40;" in a script); the
   // conversion itself would be undefined.
   struct Case
   {
      F32 value;
      S32 asInt;
   };
   const Case cases[] = {
      {2147483520.0f, 2147483520},
      {-2147483648.0f, -2147483647 - 1},
      {2147483648.0f, -2147483647 - 1},
      {-2147483904.0f, -2147483647 - 1},
      {1e10f, -2147483647 - 1},
      {-std::numeric_limits<F32>::infinity(), -2147483647 - 1},
      {std::numeric_limits<F32>::quiet_NaN(), -2147483647 - 1},
   };
   VariableTable table(&gEvalState);
   VariableEntry* entry = table.add(name("%wide"));
   VariableEntry* withText = table.add(name("%wideText"));
   for (const Case& c : cases)
   {
      entry->setFloat(c.value);
      EXPECT_EQ(c.asInt, entry->getInt()) << c.value;
      // An entry holding a long text takes the other road to a float.
      withText->setText(std::string(100, 'x').c_str());
      withText->setFloat(c.value);
      EXPECT_EQ(c.asInt, withText->getInt()) << c.value;
   }
   Con::evaluateText("function wideInteger() { %v = -1e40; return %v | 0; }");
   EXPECT_STREQ("-2147483648", Con::evaluateText("return wideInteger();"));
}

TEST(Variable, TextBuffersGrowInSixteenByteSteps)
{
   struct Case
   {
      U32 length;
      U32 buffer;
   };
   const Case cases[] = {{0, 16}, {15, 16}, {16, 32}, {31, 32}, {40, 48}, {3, 16}};
   VariableTable table(&gEvalState);
   VariableEntry* entry = table.add(name("%buffer"));
   for (const Case& c : cases)
   {
      const std::string text(c.length, 'b');
      entry->setText(text.c_str());
      EXPECT_EQ(c.buffer, entry->mBufferLength) << c.length;
      EXPECT_EQ(text, entry->getText());
   }
   // A value set from the entry's own text survives the new buffer.
   entry->setText("short");
   const std::string longer(100, 'L');
   entry->setText(longer.c_str());
   entry->setText(entry->getText());
   EXPECT_EQ(longer, entry->getText());
}

TEST(Variable, NamesIgnoreLetterCase)
{
   Con::writeVariable("$CaseVariable", "upper");
   EXPECT_STREQ("upper", Con::readVariable("$casevariable"));
   Con::writeVariable("casevariable", "lower");
   EXPECT_STREQ("lower", Con::readVariable("CASEVARIABLE"));
}

TEST(Variable, BucketsGrowWhenEntriesPassTwiceTheirCount)
{
   VariableTable table(&gEvalState);
   std::vector<VariableEntry*> entries;
   for (int i = 0; i < 130; ++i)
   {
      entries.push_back(table.add(name("%grow" + std::to_string(i))));
      const int count = i + 1;
      const U32 expected = count > 118 ? 235 : (count > 30 ? 59 : 15);
      ASSERT_EQ(expected, table.bucketCount()) << count;
   }
   for (int i = 0; i < 130; ++i)
      EXPECT_EQ(entries[i], table.lookup(name("%grow" + std::to_string(i))));
   EXPECT_EQ(entries[5], table.add(name("%grow5")));
   EXPECT_EQ(130u, table.entryCount());

   table.reset();
   EXPECT_EQ(15u, table.bucketCount());
   EXPECT_EQ(0u, table.entryCount());
   EXPECT_EQ(nullptr, table.lookup(name("%grow5")));
}

TEST(Variable, BoundGlobalsGoThroughTheirType)
{
   struct Case
   {
      const char* variable;
      const char* written;
      const char* read;
   };
   const Case cases[] = {
      {"$Con::printLevel", "12abc", "12"},
      {"$Con::logBufferEnabled", "TRUE", "1"},
      {"$Con::logBufferEnabled", "abc", "0"},
      {"$Con::logBufferEnabled", "1", "1"},
      {"$Con::printLevel", "10", "10"},
   };
   for (const Case& c : cases)
   {
      Con::writeVariable(c.variable, c.written);
      EXPECT_STREQ(c.read, Con::readVariable(c.variable)) << c.variable << " = " << c.written;
   }
   EXPECT_EQ(10, Con::gPrintLevel);

   EXPECT_STREQ("% ", Con::readVariable("$Con::Prompt"));
   EXPECT_STREQ("0", Con::readVariable("$Con::warnUndefinedVariables"));
   EXPECT_STREQ("", Con::readVariable("$Con::File"));
   EXPECT_STREQ("", Con::readVariable("$Con::Root"));

   // Integer and float writes land in the native storage as well.
   VariableEntry* printLevel = gEvalState.mGlobalVars.lookup(name("$Con::printLevel"));
   ASSERT_TRUE(printLevel);
   printLevel->setInt(-3);
   EXPECT_EQ(-3, Con::gPrintLevel);
   printLevel->setFloat(4.75f);
   EXPECT_EQ(4, Con::gPrintLevel);
   EXPECT_EQ(4, printLevel->getInt());
   EXPECT_EQ(4.0f, printLevel->getFloat());
   Con::gPrintLevel = 10;
}

TEST(Variable, ReadsTakeDefaultsAndWarnOnlyWhenAsked)
{
   OutputCapture capture;
   EXPECT_EQ(5, Con::readIntVariable("$nope", 5));
   EXPECT_EQ(1.5f, Con::readFloatVariable("nope", 1.5f));
   EXPECT_TRUE(Con::readBoolVariable("$nope", true));
   EXPECT_TRUE(capture.lines().empty());

   Con::writeVariable("$Con::warnUndefinedVariables", "1");
   EXPECT_STREQ("", Con::readVariable("$nope"));
   Con::writeVariable("$Con::warnUndefinedVariables", "0");
   EXPECT_STREQ("", Con::readVariable("$nope"));
   EXPECT_EQ(std::vector<std::string>{" *** Accessed undefined variable '$nope'"}, capture.texts());
   EXPECT_EQ(ConsoleLogWarning, capture.lines()[0].level);

   Con::writeIntVariable("$setInt", -7);
   Con::writeFloatVariable("$setFloat", 0.5f);
   Con::writeBoolVariable("$setBool", true);
   EXPECT_EQ(-7, Con::readIntVariable("$setInt", 0));
   EXPECT_EQ(0.5f, Con::readFloatVariable("$setFloat", 0));
   EXPECT_FALSE(Con::readBoolVariable("$setBool", false) == false);
   EXPECT_STREQ("0.5", Con::readVariable("setFloat"));
}

TEST(Variable, VeryLongNamesWork)
{
   const std::string longName = "$" + std::string(10 * 1024, 'n');
   Con::writeVariable(longName.c_str(), "long");
   EXPECT_STREQ("long", Con::readVariable(longName.c_str()));
   EXPECT_STREQ("long", Con::readVariable(longName.c_str() + 1));
   Con::bindVariable(longName.c_str() + 1, TypeS32, &Con::gPrintLevel);
   EXPECT_STREQ("10", Con::readVariable(longName.c_str()));
}

TEST(Variable, FramesHoldLocalsAndSharedFramesShareThem)
{
   EXPECT_EQ(0u, gEvalState.frameCount());
   Con::writeLocalVariable("outside", "ignored");
   gEvalState.pushFrame(name("outer"), nullptr);
   Con::writeLocalVariable("local", "outer value");
   Con::writeLocalVariable("%other", "second");
   EXPECT_TRUE(gEvalState.pushFrameRef(0));
   EXPECT_FALSE(gEvalState.pushFrameRef(7));
   VariableTable* shared = gEvalState.innermostFrame();
   EXPECT_FALSE(shared->ownsVariables());
   EXPECT_EQ(nullptr, shared->mScopeName);
   EXPECT_STREQ("outer value", shared->getVariable(name("%local")));
   shared->setVariable(name("%fromShared"), "seen outside");
   gEvalState.popFrame();
   EXPECT_STREQ("seen outside", gEvalState.innermostFrame()->getVariable(name("%fromShared")));
   EXPECT_STREQ("second", gEvalState.innermostFrame()->getVariable(name("%other")));

   gEvalState.pushFrame(name("inner"), nullptr);
   bool found = true;
   EXPECT_STREQ("", gEvalState.innermostFrame()->getVariable(name("%local"), &found));
   EXPECT_FALSE(found);
   gEvalState.popFrame();
   gEvalState.popFrame();
   gEvalState.popFrame();
   EXPECT_EQ(0u, gEvalState.frameCount());

   // A reused frame starts empty.
   gEvalState.pushFrame(name("again"), nullptr);
   EXPECT_EQ(nullptr, gEvalState.innermostFrame()->lookup(name("%local")));
   gEvalState.popFrame();
}

// Text run by exec or eval inside a call works on the caller's locals: its
// frame shares them, and when it adds enough to grow the table, the caller's
// frame (which made the buckets) grows them. The caller reads every one back.
TEST(Variable, LocalsMadeByExecAndEvalGrowTheCallersFrame)
{
   WorkingFolder working;
   struct Road
   {
      const char* what;
      const char* statement;
   };
   const Road roads[] = {
      {"exec", "exec($localsFile);"},
      {"eval", "eval($localsText);"},
      {"exec inside eval", "eval(\"exec($localsFile);\");"},
   };
   for (const int count : {1, 30, 31, 1000})
   {
      std::string assignments;
      for (int i = 0; i < count; ++i)
         assignments += "%v" + std::to_string(i) + " = " + std::to_string(i + 1) + ";\n";
      // A file of its own for each count: a compiled file is never older than its script.
      const std::string file = "locals" + std::to_string(count) + ".cs";
      working.folder().writeFile(file, assignments);
      Con::writeVariable("$localsFile", file.c_str());
      Con::writeVariable("$localsText", assignments.c_str());
      for (const Road& road : roads)
      {
         SCOPED_TRACE(std::string(road.what) + ", " + std::to_string(count) + " locals");
         OutputCapture quiet;
         Con::evaluateText((std::string("function readLocalsBack(%count) {\n") + road.statement +
                            "\n%sum = 0;\nfor (%i = 0; %i < %count; %i++)\n   %sum += %v[%i];\nreturn %sum;\n}")
                              .c_str());
         EXPECT_EQ(std::to_string(count * (count + 1) / 2),
                   std::string(Con::evaluateText(("return readLocalsBack(" + std::to_string(count) + ");").c_str())));
         EXPECT_EQ(0u, gEvalState.frameCount());
      }
   }
}

// A frame whose call returned keeps its entries for the next call, hidden:
// nothing may see them, and a name added again starts as a new variable, also
// after the table has grown around them.
TEST(Variable, ReturnedCallsLeaveNoLocalsBehind)
{
   VariableTable table(&gEvalState);
   table.add(name("%text"))->setText("a text long enough to keep its own buffer 12");
   table.add(name("%int"))->setInt(-5);
   table.add(name("%float"))->setFloat(2.5f);
   table.retireLocals();

   const char* const names[] = {"%text", "%int", "%float"};
   for (const char* hidden : names)
      EXPECT_EQ(nullptr, table.lookup(name(hidden))) << hidden;
   Vector<VariableEntry*> visible;
   table.collect(visible);
   EXPECT_EQ(0u, visible.count());
   EXPECT_EQ(nullptr, table.completeName("%", 1, true));
   EXPECT_EQ(0u, table.entryCount());

   // Enough new names to grow the buckets while the old ones sit in them.
   for (int i = 0; i < 40; ++i)
      table.add(name("%new" + std::to_string(i)))->setInt(i);
   EXPECT_EQ(59u, table.bucketCount());
   for (const char* revived : names)
   {
      EXPECT_EQ(nullptr, table.lookup(name(revived))) << revived;
      VariableEntry* entry = table.add(name(revived));
      EXPECT_STREQ("", entry->getText()) << revived;
      EXPECT_EQ(0, entry->getInt()) << revived;
      EXPECT_EQ(0.0f, entry->getFloat()) << revived;
      EXPECT_FALSE(entry->textNumbers().isCanonical()) << revived;
      EXPECT_EQ(entry, table.lookup(name(revived))) << revived;
   }
   EXPECT_EQ(43u, table.entryCount());
   table.collect(visible);
   EXPECT_EQ(43u, visible.count());

   // A grown frame goes back to its first size for the next call.
   table.retireLocals();
   EXPECT_EQ(15u, table.bucketCount());
   EXPECT_EQ(nullptr, table.lookup(name("%new7")));
   EXPECT_STREQ("", table.add(name("%new7"))->getText());
}

TEST(Variable, DeleteVariablesByWildcard)
{
   for (const char* variable : {"$wipe::a", "$wipe::b", "$WIPE::c", "$keep::a", "$wipe"})
      Con::writeVariable(variable, "x");
   gEvalState.mGlobalVars.deleteVariables("$wipe::*");
   EXPECT_STREQ("", Con::readVariable("$wipe::a"));
   EXPECT_STREQ("", Con::readVariable("$wipe::c"));
   EXPECT_STREQ("x", Con::readVariable("$keep::a"));
   EXPECT_STREQ("x", Con::readVariable("$wipe"));
   gEvalState.mGlobalVars.deleteVariables("$?eep::*");
   EXPECT_STREQ("", Con::readVariable("$keep::a"));
}

// A variable's text trimmed to a tail keeps its buffer and reads as if set
// afresh; a tail outside the text, or one a terminator inside the text cuts
// short, is refused.
TEST(Variable, KeepingATailTrimsTheTextWhereItLies)
{
   VariableTable table(&gEvalState);
   VariableEntry* entry = table.add(name("%tail"));
   const std::string text = std::string(600, 'a') + " 42";
   struct Case
   {
      S32 from;
      bool kept;
   };
   // The whole text, the middle, the number at its end, the empty tail, past
   // the end, and before the start.
   const Case cases[] = {{0, true}, {10, true}, {600, true}, {603, true}, {604, false}, {-1, false}};
   for (const Case& c : cases)
   {
      entry->setText(text.c_str());
      const char* const start = entry->getText();
      EXPECT_EQ(c.kept, entry->keepTail(start + c.from)) << c.from;
      const std::string expected = c.kept ? text.substr(size_t(c.from)) : text;
      EXPECT_EQ(expected, entry->getText()) << c.from;
      EXPECT_EQ(expected.size(), entry->textLength());
      EXPECT_EQ(c.kept && c.from == 600 ? 42 : 0, entry->getInt()) << c.from;
      // A second trim goes on from the first.
      if (c.kept && c.from < 603)
      {
         EXPECT_TRUE(entry->keepTail(start + 601));
         EXPECT_STREQ("42", entry->getText());
         EXPECT_EQ(42, entry->getInt());
      }
   }

   // A text with a terminator inside it: its tail reads to the terminator,
   // which is not the text's end.
   const std::string cut = std::string(300, 'c') + '\0' + std::string(300, 'd');
   entry->setText(cut.c_str(), U32(cut.size()), TextNumbers::unknown());
   EXPECT_FALSE(entry->keepTail(entry->getText() + 10));
   EXPECT_TRUE(entry->keepTail(entry->getText() + 301));
   EXPECT_EQ(std::string(300, 'd'), entry->getText());

   // The trimmed variable takes texts again, shorter and longer, and numbers;
   // a text written after a trim is read to its end before it is trimmed.
   entry->setText(text.c_str());
   ASSERT_TRUE(entry->keepTail(entry->getText() + 300));
   entry->setText("short");
   EXPECT_STREQ("short", entry->getText());
   entry->setText(cut.c_str(), U32(cut.size()), TextNumbers::unknown());
   EXPECT_FALSE(entry->keepTail(entry->getText() + 10));
   entry->setText(text.c_str());
   ASSERT_TRUE(entry->keepTail(entry->getText() + 500));
   const std::string longer(2000, 'z');
   entry->setText(longer.c_str());
   EXPECT_EQ(longer, entry->getText());
   ASSERT_TRUE(entry->keepTail(entry->getText() + 1990));
   entry->setText(entry->getText());
   EXPECT_EQ(std::string(10, 'z'), entry->getText());
   entry->setInt(9);
   EXPECT_STREQ("9", entry->getText());
   EXPECT_FALSE(entry->keepTail(entry->getText()));
}

// A lent text stays as it was lent until its last lend ends, whatever
// happens to its variable meanwhile: a new text, a number, emptying, or the
// entry's end. A variable not written keeps its text when its lend ends.
TEST(Variable, ALentTextOutlivesItsVariablesWrites)
{
   const std::string text(1000, 'q');
   enum class Write
   {
      Text,
      OwnTail,
      Number,
      Cleared,
      Deleted,
      None
   };
   for (Write write : {Write::Text, Write::OwnTail, Write::Number, Write::Cleared, Write::Deleted, Write::None})
   {
      VariableEntry* entry = new VariableEntry(name("%lent"));
      entry->setText(text.c_str());
      const char* const lent = entry->getText();
      ASSERT_TRUE(gTextLends.lend(entry, 5));
      // A second lend of the same text, deeper (a routine's script lent it again).
      ASSERT_TRUE(gTextLends.lend(entry, 6));
      if (write == Write::Text)
         entry->setText("new");
      else if (write == Write::OwnTail)
         entry->setText(lent + 990);
      else if (write == Write::Number)
         entry->setInt(3);
      else if (write == Write::Cleared)
         entry->clearValue();
      else if (write == Write::Deleted)
      {
         delete entry;
         entry = nullptr;
      }
      EXPECT_EQ(write == Write::None ? entry : nullptr, gTextLends.heldFrom(6));
      gTextLends.endFrom(6);
      EXPECT_EQ(text, lent) << int(write);
      EXPECT_EQ(write == Write::None ? entry : nullptr, gTextLends.heldFrom(5));
      gTextLends.endFrom(5);
      EXPECT_FALSE(gTextLends.any());
      if (write == Write::Text)
         EXPECT_STREQ("new", entry->getText());
      else if (write == Write::OwnTail)
         EXPECT_EQ(text.substr(990), entry->getText());
      else if (write == Write::None)
      {
         EXPECT_EQ(lent, entry->getText());
         // Written after its lends ended, it reuses its own buffer.
         entry->setText("again");
         EXPECT_EQ(lent, entry->getText());
      }
      delete entry;
   }
}

// A result is held for placing only while it lies in the text the last
// lend's variable still holds.
TEST(Variable, OnlyAResultInTheHeldTextIsHeld)
{
   VariableTable table(&gEvalState);
   VariableEntry* entry = table.add(name("%held"));
   const std::string text(800, 'h');
   entry->setText(text.c_str());
   const char* const lent = entry->getText();
   const char* const elsewhere = "elsewhere";
   EXPECT_FALSE(gTextLends.holdResult(lent));
   ASSERT_TRUE(gTextLends.lend(entry, 1));
   EXPECT_FALSE(gTextLends.holdResult(elsewhere));
   EXPECT_FALSE(gTextLends.holdResult(nullptr));
   EXPECT_TRUE(gTextLends.holdResult(lent + 800));
   EXPECT_EQ(lent + 800, gTextLends.takeHeldResult());
   EXPECT_EQ(nullptr, gTextLends.takeHeldResult());
   entry->setText("changed");
   EXPECT_FALSE(gTextLends.holdResult(lent + 10));
   gTextLends.endFrom(0);
   EXPECT_FALSE(gTextLends.any());
}
