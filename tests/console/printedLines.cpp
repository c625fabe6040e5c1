// Capturing report lines through a console output listener; the message type
// of each comes from the log buffer line the message starts.
#include "printedLines.h"

#include "consoleTestSupport.h"

namespace
{
struct Printed
{
   S32 level;
   U64 lineNumber;
   std::string text;
};
std::vector<Printed> sPrinted;
std::vector<std::string> sLines;

// Listeners hear a message before its lines join the log buffer.
void recordLine(ConsoleLogLevel level, const char* text)
{
   sPrinted.push_back(Printed{S32(level), logLineMark(), text});
}
} // namespace

PrintedLines::PrintedLines()
{
   sPrinted.clear();
   Con::attachOutputListener(recordLine);
}

PrintedLines::~PrintedLines() { Con::detachOutputListener(recordLine); }

const std::vector<std::string>& PrintedLines::lines() const
{
   sLines.clear();
   for (const Printed& printed : sPrinted)
   {
      const ConsoleLogLine* line = logBufferLine(printed.lineNumber);
      const S32 type = line ? S32(line->type) : -1;
      sLines.push_back(std::to_string(printed.level) + "/" + std::to_string(type) + " " + printed.text);
   }
   return sLines;
}

void PrintedLines::clear() { sPrinted.clear(); }
