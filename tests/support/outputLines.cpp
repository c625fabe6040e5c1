// Checks on korval's console output.
#include "support/outputLines.h"

::testing::AssertionResult containsInOrder(const std::string& output, const std::vector<std::string>& lines)
{
   // Each search starts where the last match ended, so a line listed twice must appear twice.
   // Other text may lie between matches.
   size_t at = 0;
   for (const std::string& line : lines)
   {
      const size_t found = output.find(line, at);
      if (found == std::string::npos)
         return ::testing::AssertionFailure() << "missing, in order: \"" << line << "\" in\n" << output;
      at = found + line.size();
   }
   return ::testing::AssertionSuccess();
}

size_t occurrences(const std::string& output, const std::string& text)
{
   size_t count = 0;
   // Counts matches that do not overlap: "aa" occurs twice in "aaaa". The text must not be empty,
   // as its length moves the search on.
   for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + text.size()))
      ++count;
   return count;
}
