// Capturing report lines through the script-error output's listener.
#include "printedLines.h"

#include "console/scriptErrorOutput.h"

namespace
{
std::vector<std::string> sLines;

void recordLine(S32 level, ConsoleMessageType type, const char* text)
{
   sLines.push_back(std::to_string(level) + "/" + std::to_string(S32(type)) + " " + text);
}
} // namespace

PrintedLines::PrintedLines()
{
   sLines.clear();
   ScriptErrorOutput::setListener(recordLine);
}

PrintedLines::~PrintedLines() { ScriptErrorOutput::setListener(nullptr); }

const std::vector<std::string>& PrintedLines::lines() const { return sLines; }

void PrintedLines::clear() { sLines.clear(); }
