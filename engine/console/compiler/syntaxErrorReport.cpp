// The scanner's syntax-error report: the message, the context around the
// read position, and the running error number behind $ScriptErrorHash.
#include "console/compiler/scanner.h"

#include "console/compiler/scriptErrorOutput.h"
#include "platform/platformString.h"

#include <cstdarg>

namespace
{
bool sHadSyntaxError = false;
S32 sErrorCounter = 1000;

// Limits of the context; it is only shown, so it may be cut.
const U32 contextLimit = 1015;
const U32 wholeLinesAfter = 256;
const U32 afterLimit = 511;

bool isLineBreak(char c) { return c == '\n' || c == '\r'; }
} // namespace

bool Scanner::hadSyntaxError() { return sHadSyntaxError; }

void Scanner::clearSyntaxError() { sHadSyntaxError = false; }

std::string Scanner::errorContext(const char* text, U32 position)
{
   // Walking back goes as far as the first character of the text, and past
   // 256 characters stops at a line break.
   U32 start = position;
   U32 taken = 0;
   while (start > 0 && taken < contextLimit)
   {
      if (isLineBreak(text[start - 1]) && taken > wholeLinesAfter)
         break;
      --start;
      ++taken;
   }
   std::string context(text + start, position - start);
   context += "##";
   // At the very end of the text there is no character to mark, and nothing follows.
   if (text[position] != '\0')
   {
      context += text[position];
      context += "##";
      U32 after = 0;
      for (U32 i = position + 1; text[i] != '\0' && after < afterLimit && context.size() < contextLimit; ++i)
      {
         if (isLineBreak(text[i]) && after > wholeLinesAfter)
            break;
         context += text[i];
         ++after;
      }
   }
   for (size_t i = 0; i < context.size(); ++i)
      if (context[i] == '\r' && (i + 1 == context.size() || context[i + 1] != '\n'))
         context[i] = '\n';
   return context;
}

void Scanner::reportSyntaxError(const char* format, ...)
{
   char message[1024];
   va_list arguments;
   va_start(arguments, format);
   formatStringV(message, sizeof(message), format, arguments);
   va_end(arguments);
   sHadSyntaxError = true;

   const char* fileName = currentFile();
   if (!fileName)
   {
      const ScriptErrorLine line = {false, message};
      publishScriptError(&line, 1, nullptr, 0);
      return;
   }

   const S32 lineNumber = currentLine();
   char heading[1024];
   formatString(heading, sizeof(heading), "%s Line: %d - %s", fileName, lineNumber, message);
   char reportStart[64];
   formatString(reportStart, sizeof(reportStart), ">>> Advanced script error report.  Line %d.", lineNumber);
   const std::string context = errorContext(sourceText(), readPosition());
   const ScriptErrorLine lines[] = {
      {false, heading},
      {true, reportStart},
      {true, ">>> Some error context, with ## on sides of error halt:"},
      {false, context.c_str()},
      {true, ">>> Error report complete.\n"},
   };
   // The summary goes into a script variable, so it is never cut.
   const std::string summary = std::string(fileName) + " Line: " + std::to_string(lineNumber) + " - Syntax error.";
   publishScriptError(lines, U32(countOf(lines)), summary.c_str(), sErrorCounter);
   ++sErrorCounter;
}
