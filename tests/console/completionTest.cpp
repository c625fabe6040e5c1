// Tab completion at the console prompt: functions, variables, cycling and limits.
#include "consoleTestSupport.h"

#include "console/namespace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// Completes words in a text buffer through Con::completeText and checks the text and cursor that
// come back. The empty script functions give the prefix ecCompletion known matches to step
// through. Prompt keeps buffer and cursor between presses, so a second tab continues from the
// first one's result.
SCRIPT_FUNCTION(ecCompletionFirst, void, 1, 1, "()")
{
}

SCRIPT_FUNCTION(ecCompletionSecond, void, 1, 1, "()")
{
}

SCRIPT_FUNCTION(ecCompletionThird, void, 1, 1, "()")
{
}

namespace
{
struct Prompt
{
   char text[256];
   S32 cursor;

   explicit Prompt(const char* input)
   {
      std::strcpy(text, input);
      cursor = S32(std::strlen(input));
   }
   std::string tab(bool forward = true, S32 maxLength = 256)
   {
      // Stored because the next press has to start from the cursor this one returned.
      cursor = Con::completeText(text, cursor, maxLength, forward);
      return text;
   }
};
} // namespace

TEST(ConsoleCompletion, GlobalFunctionsForwardAgainAndBackward)
{
   Prompt forward("ecCompletion");
   EXPECT_EQ("ecCompletionFirst", forward.tab());
   // The cursor lands behind the completed name: 12 characters of prefix plus 5 for "First".
   EXPECT_EQ(17, forward.cursor);
   EXPECT_EQ("ecCompletionSecond", forward.tab());
   EXPECT_EQ("ecCompletionThird", forward.tab());

   Prompt backward("ecCompletion");
   // Going backward from the bare prefix starts at the last match.
   EXPECT_EQ("ecCompletionThird", backward.tab(false));
   EXPECT_EQ("ecCompletionSecond", backward.tab(false));

   Prompt inCall("call(ecCompletionT");
   EXPECT_EQ("call(ecCompletionThird", inCall.tab());
}

TEST(ConsoleCompletion, GlobalVariablesAfterADollar)
{
   Con::writeVariable("$pref::Video::fullScreen", "1");
   Con::writeVariable("$pref::Video::resolution", "800 600");
   // Shares $pref:: but not $pref::Vi, so it must not turn up.
   Con::writeVariable("$pref::Audio::volume", "1");
   Prompt prompt("echo($pref::Vi");
   EXPECT_EQ("echo($pref::Video::fullScreen", prompt.tab());
   EXPECT_EQ("echo($pref::Video::resolution", prompt.tab());
}

TEST(ConsoleCompletion, NothingToCompleteLeavesTheCursor)
{
   struct Case
   {
      const char* input;
      S32 cursor;
   };
   // Each expected cursor is the input's own length.
   const Case cases[] = {{".x", 2}, {"", 0}, {"zzzNoSuchName", 13}};
   for (const Case& c : cases)
   {
      char text[64];
      std::strcpy(text, c.input);
      EXPECT_EQ(c.cursor, Con::completeText(text, c.cursor, sizeof(text), true)) << c.input;
      EXPECT_STREQ(c.input, text);
   }
}

TEST(ConsoleCompletion, MaximumLengthHolds)
{
   Prompt prompt("ecCompletionS");
   // The limit counts the terminator, so 16 leaves 15 characters.
   EXPECT_EQ("ecCompletionSec", prompt.tab(true, 16));
   EXPECT_EQ(15, prompt.cursor);
}
