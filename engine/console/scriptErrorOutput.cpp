// The syntax-error report's way out, printing through the console and holding
// the two script globals until the console core provides them.
#include "console/scriptErrorOutput.h"

#include "platform/platformString.h"

#include <string>

namespace
{
std::string sScriptError;
std::string sScriptErrorHash;
ScriptErrorOutput::Listener sListener = nullptr;

const S32 levelWarning = 1;
const S32 levelError = 2;
} // namespace

void publishScriptError(const ScriptErrorLine* lines, U32 lineCount, const char* summary, S32 hash)
{
   for (U32 i = 0; i < lineCount; ++i)
   {
      if (lines[i].isWarning)
         Con::printWarningOfType(ConsoleMessageScript, "%s", lines[i].text);
      else
         Con::printErrorOfType(ConsoleMessageScript, "%s", lines[i].text);
      if (sListener)
         sListener(lines[i].isWarning ? levelWarning : levelError, ConsoleMessageScript, lines[i].text);
   }
   if (!summary)
      return;
   // The list of errors grows with every report; a script clears it.
   if (!sScriptError.empty())
      sScriptError += '\n';
   sScriptError += summary;
   char hashText[16];
   formatString(hashText, sizeof(hashText), "%d", hash);
   sScriptErrorHash = hashText;
}

const char* ScriptErrorOutput::scriptError() { return sScriptError.c_str(); }

const char* ScriptErrorOutput::scriptErrorHash() { return sScriptErrorHash.c_str(); }

void ScriptErrorOutput::clearScriptError() { sScriptError.clear(); }

void ScriptErrorOutput::setListener(Listener listener) { sListener = listener; }
