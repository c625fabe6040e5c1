// Splitting a command-line text into arguments.
#include "platform/commandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(CommandLine, SplitsAtBlanksAndGroupsWithQuotes)
{
   struct Case
   {
      const char* text;
      std::vector<std::string> arguments;
   };
   // Quotes in the middle of an argument stay in it, but the blanks between them do not split it.
   // A closed empty pair gives an empty argument, while a lone quote at the end gives none and is
   // dropped.
   const Case cases[] = {
      {"-project \"dir with blank\" sub/t.cs", {"-project", "dir with blank", "sub/t.cs"}},
      {"  a\t\tb  ", {"a", "b"}},
      {"ab\" c d\"ef", {"ab\" c d\"ef"}},
      {"a \"\" b", {"a", "", "b"}},
      {"a \"", {"a"}},
      {"\"", {}},
      {"", {}},
      {"tail\"", {"tail"}},
   };
   for (const Case& test : cases)
   {
      Vector<char*> arguments;
      splitCommandLine(test.text, arguments);
      std::vector<std::string> texts;
      for (char* argument : arguments)
      {
         texts.push_back(argument);
         // The caller owns each argument as an array of its own, so its text is copied before it
         // is freed.
         delete[] argument;
      }
      EXPECT_EQ(test.arguments, texts) << "command line: " << test.text;
   }
}
