// The command-line splitter.
#include "platform/commandLine.h"

#include "platform/platformString.h"

// Scans the text once, cutting a word at the first white space outside quotes, then trims at most
// one quote from each end and appends a copy.
void splitCommandLine(const char* text, Vector<char*>& arguments)
{
   const char* at = text;
   for (;;)
   {
      while (*at && isSpace(U8(*at)))
         ++at;
      if (!*at)
         return;

      const char* start = at;
      bool insideQuotes = false;
      while (*at && (insideQuotes || !isSpace(U8(*at))))
      {
         if (*at == '"')
            insideQuotes = !insideQuotes;
         ++at;
      }

      const char* end = at;
      if (*start == '"')
         ++start;
      // A lone quote at the end of the line leaves nothing: no argument.
      if (start == end)
         continue;
      // An empty pair "" still gives an argument: start has moved to 1, end drops from 2 to 1, and
      // length is 0.
      if (end[-1] == '"')
         --end;

      const size_t length = size_t(end - start);
      char* argument = new char[length + 1];
      copyMemory(argument, start, length);
      argument[length] = '\0';
      arguments.pushBack(argument);
   }
}
