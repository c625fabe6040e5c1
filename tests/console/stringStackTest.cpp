// The string stack: kept texts, argument frames and their limits.
#include "console/scriptBinding.h"
#include "console/stringStack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

TEST(StringStack, AdvanceAndRewindJoinTexts)
{
   StringStack stack;
   stack.setText("abc");
   stack.advance();
   stack.setText("def");
   stack.rewind();
   EXPECT_STREQ("abcdef", stack.currentText());

   stack.advanceChar(' ');
   stack.setInt(-12);
   stack.rewind();
   EXPECT_STREQ("abcdef -12", stack.currentText());

   stack.advanceChar(0);
   stack.setFloat(0.5);
   EXPECT_STREQ("0.5", stack.currentText());
   stack.rewind();
   EXPECT_STREQ("abcdef -12", stack.currentText());
   EXPECT_EQ(0u, stack.keptCount());

   // Compared texts are kept terminated, as the interpreter does.
   stack.advanceChar(0);
   stack.setText("ABCDEF -12");
   EXPECT_TRUE(stack.compare());
   stack.setText("x");
   stack.advanceChar(0);
   stack.setText("y");
   EXPECT_FALSE(stack.compare());
   EXPECT_EQ(0u, stack.keptCount());
}

// What is known of a kept text's numbers comes back with the text only when it
// comes back alone; a joined text is parsed again.
TEST(StringStack, KeptNumbersComeBackOnlyWithTheTextAlone)
{
   struct Case
   {
      const char* name;
      void (*keep)(StringStack&);
      bool terminate;
      const char* text;
      bool known;
   };
   const Case cases[] = {
      {"advance, terminated", [](StringStack& s) { s.advance(); }, true, "42", true},
      {"advance, joined", [](StringStack& s) { s.advance(); }, false, "42x", false},
      {"ended, terminated", [](StringStack& s) { s.advanceChar(0); }, true, "42", true},
      {"ended, joined", [](StringStack& s) { s.advanceChar(0); }, false, "42", false},
      {"followed by a blank", [](StringStack& s) { s.advanceChar(' '); }, true, "42 ", false},
   };
   for (const Case& c : cases)
   {
      StringStack stack;
      stack.setInt(42);
      c.keep(stack);
      stack.setText("x");
      if (c.terminate)
         stack.rewindTerminate();
      else
         stack.rewind();
      EXPECT_STREQ(c.text, stack.currentText()) << c.name;
      EXPECT_EQ(std::strlen(c.text), stack.currentLength()) << c.name;
      EXPECT_EQ(c.known, stack.currentNumbers().known()) << c.name;
      if (c.known)
      {
         EXPECT_EQ(42, stack.currentNumbers().intValue()) << c.name;
      }
   }
}

// Integers get their digits only when their text is read; every way of
// reading must see exactly the "%d" text.
TEST(StringStack, IntegerDigitsAreWrittenWhenRead)
{
   const S32 values[] = {0, 7, -1, 123456, -2147483647 - 1, 2147483647};
   for (const S32 value : values)
   {
      const std::string digits = std::to_string(value);
      StringStack stack;
      stack.setText("before");
      stack.setInt(value);
      EXPECT_EQ(digits.size(), stack.position().length) << digits;
      EXPECT_EQ(digits, stack.currentText());

      // Compared as text after being kept.
      stack.setInt(value);
      stack.advanceChar(0);
      stack.setText(digits.c_str());
      EXPECT_TRUE(stack.compare()) << digits;

      // An argument list whose texts wait, then are written in place.
      for (const bool wait : {true, false})
      {
         stack.pushFrame();
         stack.setInt(value);
         stack.advanceChar(0);
         stack.setText("after");
         stack.advanceChar(0);
         S32 argc = 0;
         const char* argv[StringStack::MaxCallArguments + 1];
         stack.getArgs("called", argc, argv, false, wait);
         ASSERT_EQ(3, argc);
         EXPECT_EQ(value, stack.argumentNumbers()[0].intValue());
         if (wait)
            stack.writeArgumentDigits();
         EXPECT_EQ(digits, argv[1]) << (wait ? "waited" : "written at once");
         EXPECT_STREQ("after", argv[2]);

         // A result still waiting for its digits comes back to the caller so.
         stack.setInt(value);
         stack.popFrameWithResult(stack.currentPlace());
         EXPECT_EQ(0u, stack.frameCount());
         EXPECT_EQ(value, stack.currentNumbers().intValue());
         EXPECT_EQ(digits.size(), stack.currentLength());
         EXPECT_EQ(digits, stack.currentText());
      }
   }
}

// A number pushed as an argument in one step is kept as setFloat or setInt
// and advanceChar(0) keep it: a whole number between -1e6 and 1e6 (not
// negative zero) waits as an integer, anything else is written at once. The
// arguments read in place are the ones getArgs gives.
TEST(StringStack, NumbersPushedAsArgumentsAreKeptAsSetAndAdvanced)
{
   struct Case
   {
      F64 value;
      bool whole;
   };
   const Case cases[] = {{0.0, true},        {-0.0, false},      {1.0, true},       {-1.0, true},
                         {999999.0, true},   {-999999.0, true},  {1e6, false},      {-1e6, false},
                         {999999.5, false},  {0.5, false},       {-2147483648.0, false},
                         {2147483648.0, false}, {4294967296.0 + 5, false}, {NAN, false}, {INFINITY, false},
                         {-INFINITY, false}};
   for (const Case& test : cases)
   {
      StringStack expected;
      expected.setFloat(test.value);
      const std::string text = expected.currentText();

      StringStack stack;
      stack.setText("before");
      stack.pushFrame();
      stack.pushFloatArgument(test.value);
      stack.pushIntArgument(-42);
      const U32 first = stack.firstArgument();
      ASSERT_EQ(2u, stack.argumentCount(first)) << text;
      EXPECT_EQ(test.whole, stack.keptNumbers(first)->isCanonical()) << text;
      if (test.whole)
      {
         EXPECT_EQ(S32(test.value), stack.keptNumbers(first)->intValue()) << text;
      }
      EXPECT_EQ(-42, stack.keptNumbers(first + 1)->intValue()) << text;

      S32 argc = 0;
      const char* argv[StringStack::MaxCallArguments + 1];
      stack.getArgs("called", argc, argv, false, true);
      ASSERT_EQ(3, argc);
      EXPECT_EQ(argv[1], stack.keptText(first));
      EXPECT_EQ(argv[2], stack.keptText(first + 1));
      stack.writeArgumentDigits();
      EXPECT_EQ(text, argv[1]);
      EXPECT_STREQ("-42", argv[2]);
      stack.popFrame();
      EXPECT_EQ(0u, stack.frameCount());
   }
}

// A call's result comes back to the caller's text with what is known of its
// numbers while it is the callee's current text (an integer still waiting for
// its digits stays waiting); a text from elsewhere is parsed anew.
TEST(StringStack, ACallsResultComesBackWithItsNumbersOnlyFromTheCurrentText)
{
   struct Case
   {
      const char* name;
      void (*setResult)(StringStack&);
      // How the frame pops: 0 popFrameWithCurrent, 1 popFrameWithResult of
      // the current place, 2 popFrameWithResult of a text elsewhere.
      int pop;
      const char* text;
      bool pending;
      bool known;
   };
   static const char* const elsewhere = "12.5";
   const Case cases[] = {
      {"waiting integer", [](StringStack& s) { s.setInt(-7); }, 0, "-7", true, true},
      {"waiting integer, by place", [](StringStack& s) { s.setInt(-7); }, 1, "-7", true, true},
      {"integer read as text first", [](StringStack& s) { s.setInt(42); (void)s.currentText(); }, 0, "42", false, true},
      {"literal with numbers", [](StringStack& s) { s.setText("3.25", 4, TextNumbers::parsed(3, 3.25f)); }, 0, "3.25",
       false, true},
      {"literal with numbers, by place",
       [](StringStack& s) { s.setText("3.25", 4, TextNumbers::parsed(3, 3.25f)); }, 1, "3.25", false, true},
      {"empty text", [](StringStack& s) { s.setText(""); }, 0, "", false, false},
      {"a text elsewhere", [](StringStack& s) { s.setInt(9); }, 2, "12.5", false, false},
   };
   for (const Case& test : cases)
   {
      StringStack stack;
      stack.setText("caller");
      stack.advanceChar(0);
      stack.pushFrame();
      stack.setText("argument");
      stack.advanceChar(0);
      test.setResult(stack);
      if (test.pop == 0)
         stack.popFrameWithCurrent();
      else
         stack.popFrameWithResult(test.pop == 1 ? stack.currentPlace() : elsewhere);
      EXPECT_EQ(0u, stack.frameCount()) << test.name;
      EXPECT_EQ(1u, stack.keptCount()) << test.name;
      EXPECT_EQ(test.pending, stack.holdsPendingInt()) << test.name;
      EXPECT_EQ(test.known, stack.currentNumbers().known()) << test.name;
      EXPECT_EQ(std::string(test.text), stack.currentText()) << test.name;
      EXPECT_EQ(std::strlen(test.text), stack.currentLength()) << test.name;
      stack.rewindTerminate();
      EXPECT_STREQ("caller", stack.currentText()) << test.name;
   }
}

TEST(StringStack, GetArgsGivesTheNameAndTheFirstTwenty)
{
   StringStack stack;
   stack.pushFrame();
   for (int i = 1; i <= 25; ++i)
   {
      stack.setText(("arg" + std::to_string(i)).c_str());
      stack.advanceChar(0);
   }
   S32 argc = 0;
   const char* argv[StringStack::MaxCallArguments + 1];
   stack.getArgs("called", argc, argv, true);
   ASSERT_EQ(21, argc);
   EXPECT_STREQ("called", argv[0]);
   for (int i = 1; i <= 20; ++i)
      EXPECT_EQ("arg" + std::to_string(i), argv[i]);
   EXPECT_EQ(0u, stack.frameCount());
   EXPECT_EQ(0u, stack.keptCount());
}

TEST(StringStack, FramesAndKeptTextsGrowPastTheirFirstCapacity)
{
   StringStack stack;
   const U32 depth = 3000;
   for (U32 i = 0; i < depth; ++i)
   {
      stack.pushFrame();
      stack.setText(("v" + std::to_string(i)).c_str());
      stack.advanceChar(0);
   }
   EXPECT_EQ(depth, stack.frameCount());
   EXPECT_EQ(depth * 2, stack.keptCount());
   for (U32 i = depth; i-- > 0;)
   {
      S32 argc = 0;
      const char* argv[StringStack::MaxCallArguments + 1];
      stack.getArgs("f", argc, argv, true);
      ASSERT_EQ(2, argc);
      ASSERT_EQ("v" + std::to_string(i), argv[1]);
   }
   EXPECT_EQ(0u, stack.frameCount());
   // Unbalanced pops stay inside the arrays.
   stack.popFrame();
   stack.rewind();
   EXPECT_EQ(0u, stack.frameCount());
}

TEST(StringStack, BuffersStartAndGrowByTheRule)
{
   StringStack stack;
   stack.setText("x");
   EXPECT_EQ(10240u, stack.bufferSize());
   const std::string big(20000, 'b');
   stack.setText(big.c_str());
   EXPECT_EQ(20001u + 2048u, stack.bufferSize());
   EXPECT_EQ(big, stack.currentText());

   char* small = stack.reserveResult(512);
   EXPECT_EQ(stack.currentText(), small);
   EXPECT_EQ(0u, stack.largeResultSize());
   char* large = stack.reserveResult(513);
   EXPECT_NE(stack.currentText(), large);
   EXPECT_EQ(4096u, stack.largeResultSize());
   stack.reserveResult(10000);
   EXPECT_EQ(12048u, stack.largeResultSize());
}

TEST(StringStack, ArgumentTextsStayPutAndComeBackWithThePosition)
{
   StringStack stack;
   const StringStack::Position start = stack.position();
   char* first = stack.reserveArgumentText(16);
   std::string("first").copy(first, 5);
   first[5] = 0;
   // Reservations larger than a block and many small ones never move the first.
   stack.reserveArgumentText(10000);
   for (int i = 0; i < 1000; ++i)
      stack.reserveArgumentText(32);
   stack.setText(std::string(50000, 's').c_str());
   EXPECT_STREQ("first", first);

   stack.restore(start);
   EXPECT_EQ(first, stack.reserveArgumentText(16));
}

TEST(StringStack, CopyingAResultFromTheStackItselfSurvivesItsGrowth)
{
   const StringStack::Position before = gStringStack.position();
   const std::string kept(300, 'k');
   gStringStack.setText(kept.c_str());
   const char* keptText = gStringStack.currentText();
   gStringStack.advanceChar(0);
   // Filler up to just below the end, so the result slot has to grow the buffer.
   const U32 filler = gStringStack.bufferSize() - gStringStack.position().start - 50;
   gStringStack.setText(std::string(filler, 'f').c_str());
   gStringStack.advanceChar(0);
   const U32 sizeBefore = gStringStack.bufferSize();
   const char* copy = Con::copyResultText(keptText);
   EXPECT_GT(gStringStack.bufferSize(), sizeBefore);
   EXPECT_EQ(kept, copy);
   gStringStack.restore(before);
}

// A routine hands back the tail of its own argument (as nextToken does): the
// result's place overlaps the text for a short one, and a long one goes to
// the large-result buffer; both copy the tail whole.
TEST(StringStack, CopyingATailOfTheStackItselfGivesItWhole)
{
   for (const U32 length : {40u, 511u, 5000u, 60000u})
   {
      SCOPED_TRACE(length);
      const StringStack::Position before = gStringStack.position();
      std::string text(length, 'a');
      for (U32 i = 0; i < length; ++i)
         text[i] = char('a' + i % 26);
      gStringStack.setText(text.c_str());
      const char* own = gStringStack.currentText();
      EXPECT_EQ(text.substr(7), Con::copyResultText(own + 7, length - 7));
      gStringStack.setText(text.c_str());
      EXPECT_EQ(text.substr(length / 2), Con::copyResultText(gStringStack.currentText() + length / 2));
      gStringStack.restore(before);
   }
}

TEST(StringStack, SettingATextFromTheStackItselfSurvivesItsGrowth)
{
   StringStack stack;
   const std::string kept(6000, 'k');
   stack.setText(kept.c_str());
   const char* keptText = stack.currentText();
   stack.advanceChar(0);
   const U32 sizeBefore = stack.bufferSize();
   stack.setText(keptText);
   EXPECT_GT(stack.bufferSize(), sizeBefore);
   EXPECT_EQ(kept, stack.currentText());
}

// Texts of the three lengths the comparison reads in words (4 to 8 and 9 to
// 16 bytes) and byte by byte (others), differing in one byte at the start,
// middle or end, answer as the folding compare does for every pair of bytes.
TEST(StringStack, EqualTextsNoCaseAnswersAsTheFoldingCompareForEveryBytePair)
{
   const char* const base = "mIxEd CaSe 0123 of twenty";
   for (const U32 length : {1u, 3u, 4u, 7u, 8u, 9u, 16u, 17u})
   {
      for (const U32 at : {0u, length / 2, length - 1})
      {
         std::string a(base, length);
         std::string b(base, length);
         for (U32 x = 1; x < 256; ++x)
         {
            for (U32 y = 1; y < 256; ++y)
            {
               a[at] = char(x);
               b[at] = char(y);
               const bool expected = compareStringNoCase(a.c_str(), b.c_str()) == 0;
               ASSERT_EQ(expected, equalTextsNoCase(a.c_str(), length, b.c_str(), length))
                  << "length " << length << " at " << at << " bytes " << x << " " << y;
            }
         }
      }
   }
}

TEST(StringStack, EqualTextsNoCaseFoldsOnlyLettersAndTellsLengthsApart)
{
   struct Case
   {
      const char* a;
      const char* b;
      bool equal;
   };
   const Case cases[] = {
      {"", "", 1},
      {"", "a", false},
      {"abc", "abcd", false},
      {"ABCD", "abc", false},
      {"Idle", "iDLE", true},
      {"walking the Dog!", "WALKING THE DOG!", true},
      {"walking the dog.", "walking the dog!", false},
      {"[\\]^_", "{|}~\x7f", false},
      {"@", "`", false},
      {"\xc4\xd6", "\xe4\xf6", false},
      {"stra\xc3\x9f" "e", "STRA\xc3\x9f" "E", true},
      {"stra\xc3\x9f" "e", "STRASSE", false},
      {"0123456789ABCDEFG", "0123456789abcdefg", true},
      {"0123456789ABCDEFG", "0123456789abcdefh", false},
   };
   for (const Case& test : cases)
   {
      const U32 aLength = U32(std::strlen(test.a));
      const U32 bLength = U32(std::strlen(test.b));
      EXPECT_EQ(test.equal, equalTextsNoCase(test.a, aLength, test.b, bLength)) << test.a << " / " << test.b;
      EXPECT_EQ(test.equal, equalTextsNoCase(test.b, bLength, test.a, aLength)) << test.b << " / " << test.a;

      // The stack's own comparison answers the same, with texts and digits kept.
      StringStack stack;
      stack.setText(test.a);
      stack.advanceChar(0);
      stack.setText(test.b);
      EXPECT_EQ(test.equal, stack.compare()) << test.a << " / " << test.b;
      EXPECT_EQ(0u, stack.keptCount());
      EXPECT_STREQ("", stack.currentText());
   }

   StringStack stack;
   stack.setInt(-120);
   stack.advanceChar(0);
   stack.setText("-120");
   EXPECT_TRUE(stack.compare());
   stack.setText("-12");
   stack.advanceChar(0);
   stack.setInt(-120);
   EXPECT_FALSE(stack.compare());
}

// A routine's result that is the tail of its own argument stays where it lies
// as the current text: whatever comes next reads the same text, and a text
// kept before the call joins it as if it had been moved down. The next text
// after it starts where the result would have been.
TEST(StringStack, ARoutineResultLeftInItsArgumentReadsAsIfMovedDown)
{
   struct Step
   {
      const char* what;
      void (*after)(StringStack& stack);
      const char* expected; // "#" stands for the tail, "%" for all of it but its first byte
      // Where the next text starts: 0 not checked, 1 where the result
      // belonged, 2 where the text kept before the call began.
      int start;
   };
   const Step steps[] = {
      {"read", [](StringStack&) {}, "#", 0},
      {"joined with the text kept before", [](StringStack& stack) { stack.rewind(); }, "head #", 2},
      {"kept, joined and joined again",
       [](StringStack& stack) {
          stack.advance();
          stack.setText("!");
          stack.rewind();
          stack.rewind();
       },
       "head #!", 2},
      {"kept with a blank after it",
       [](StringStack& stack) {
          stack.advanceChar(' ');
          stack.setInt(7);
          stack.rewind();
          stack.rewind();
       },
       "head # 7", 2},
      {"kept whole and back alone",
       [](StringStack& stack) {
          stack.advanceChar(0);
          stack.setText("x");
          stack.rewindTerminate();
       },
       "#", 1},
      {"replaced", [](StringStack& stack) { stack.setText("new"); }, "new", 1},
      {"replaced by a text of known length",
       [](StringStack& stack) { stack.setText("known", 5, TextNumbers::unknown()); }, "known", 1},
      {"replaced by its own tail",
       [](StringStack& stack) {
          const char* own = stack.currentText();
          stack.setText(own + 1, stack.currentLength() - 1, TextNumbers::unknown());
       },
       "%", 1},
      {"replaced by a number", [](StringStack& stack) { stack.setInt(-42); }, "-42", 1},
      {"replaced by a float", [](StringStack& stack) { stack.setFloat(2.5); }, "2.5", 1},
      {"cleared", [](StringStack& stack) { stack.clearText(); }, "", 1},
      {"dropped by the next call",
       [](StringStack& stack) {
          stack.pushFrame();
          stack.setText("argument");
          stack.advanceChar(0);
          stack.popFrame();
       },
       "", 1},
   };
   for (const U32 length : {40u, 600u, 60000u})
   {
      std::string list(length, ' ');
      for (U32 i = 0; i < length; ++i)
         list[i] = i % 7 == 3 ? ' ' : char('a' + i % 26);
      const U32 cut = length / 3;
      const std::string tail = list.substr(cut);
      for (const Step& step : steps)
      {
         SCOPED_TRACE(std::string(step.what) + ", list of " + std::to_string(length));
         StringStack stack;
         stack.setText("head");
         stack.advanceChar(' ');
         const U32 home = stack.position().start;

         stack.pushFrame();
         stack.setText(list.c_str());
         stack.advanceChar(0);
         S32 argc = 0;
         const char* argv[StringStack::MaxCallArguments + 1];
         stack.getArgs(StringTable::intern("nextToken"), argc, argv, false);
         stack.popFrame();
         const StringStack::Position position = stack.position();
         ASSERT_EQ(home, position.start);
         stack.restore(position);
         stack.takeRoutineResult(argv[1] + cut);
         EXPECT_EQ(tail, stack.currentText());
         EXPECT_EQ(tail.size(), stack.currentLength());

         step.after(stack);
         std::string expected = step.expected;
         const size_t mark = expected.find('#');
         if (mark != std::string::npos)
            expected.replace(mark, 1, tail);
         if (expected == "%")
            expected = tail.substr(1);
         EXPECT_EQ(expected, stack.currentText());
         if (step.start == 1)
         {
            EXPECT_EQ(home, stack.position().start);
         }
         else if (step.start == 2)
         {
            EXPECT_EQ(home - 5, stack.position().start);
         }
      }
   }
}

// An argument lent where it lies sits among texts kept on the stack: getArgs
// and the in-place readers give its own place, before and after the stack
// grows, and the texts around it stay as they were pushed.
TEST(StringStack, ALentArgumentIsReadWhereItLies)
{
   const std::string lent(5000, 'L');
   StringStack stack;
   stack.setText("below");
   stack.pushFrame();
   stack.setText("first");
   stack.advanceChar(0);
   // A raised routine result as the current text is dropped, as a load drops it.
   stack.pushLentArgument(lent.c_str(), TextNumbers::unknown());
   EXPECT_EQ(0u, stack.currentLength());
   stack.pushIntArgument(7);
   const std::string grown(20000, 'g');
   stack.setText(grown.c_str());
   stack.advanceChar(0);

   const U32 first = stack.firstArgument();
   ASSERT_EQ(4u, stack.argumentCount(first));
   EXPECT_EQ(lent.c_str(), stack.keptText(first + 1));
   S32 argc = 0;
   const char* argv[StringStack::MaxCallArguments + 1];
   stack.getArgs("called", argc, argv, false);
   ASSERT_EQ(5, argc);
   EXPECT_STREQ("first", argv[1]);
   EXPECT_EQ(lent.c_str(), argv[2]);
   EXPECT_STREQ("7", argv[3]);
   EXPECT_EQ(grown, argv[4]);
   EXPECT_FALSE(stack.argumentNumbers()[1].known());

   const StringStack::Position position = stack.position();
   stack.popFrame();
   stack.setText("result");
   stack.restore(position);
   stack.getArgs("called", argc, argv, true);
   EXPECT_EQ(lent.c_str(), argv[2]);
   EXPECT_EQ(0u, stack.frameCount());
}

// A routine's result written where the current text begins (reserved or
// copied there) becomes the current text as it lies, with no numbers known;
// a result of any other place is copied there, as before.
TEST(StringStack, AResultWrittenInPlaceIsTakenAsItLies)
{
   const std::string large(3000, 'r');
   struct Case
   {
      const char* what;
      std::string expected;
      char* (*write)(StringStack& stack, const std::string& text);
   };
   const Case cases[] = {
      {"reserved small", "12", [](StringStack& stack, const std::string& text) {
          char* place = stack.reserveResult(U32(text.size()) + 1);
          std::memcpy(place, text.c_str(), text.size() + 1);
          return place;
       }},
      {"copied small", "", [](StringStack& stack, const std::string& text) {
          return stack.copyResult(text.c_str(), U32(text.size()));
       }},
      {"copied large", large, [](StringStack& stack, const std::string& text) {
          return stack.copyResult(text.c_str(), U32(text.size()));
       }},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      StringStack stack;
      stack.setText("kept");
      stack.advanceChar(0);
      // A number left pending where the result goes.
      stack.setInt(987654);
      stack.pushFrame();
      stack.setText("argument");
      stack.advanceChar(0);
      stack.popFrame();
      const StringStack::Position position = stack.position();
      const char* result = c.write(stack, c.expected);
      stack.restore(position);
      stack.takeRoutineResult(result);
      EXPECT_EQ(c.expected, stack.currentText());
      EXPECT_EQ(c.expected.size(), stack.currentLength());
      EXPECT_FALSE(stack.holdsPendingInt());
      EXPECT_FALSE(stack.currentNumbers().known());
      stack.rewindTerminate();
      EXPECT_STREQ("kept", stack.currentText());
   }
}
