// The syntax-error report's way out: script-error prints and the two script
// globals that tell scripts about the errors.
#include "console/compiler/scriptErrorOutput.h"

#include "platform/platformString.h"

#include <string>

void publishScriptError(const ScriptErrorLine* lines, U32 lineCount, const char* summary, S32 hash)
{
   for (U32 i = 0; i < lineCount; ++i)
   {
      if (lines[i].isWarning)
         Con::printWarningOfType(ConsoleMessageScript, "%s", lines[i].text);
      else
         Con::printErrorOfType(ConsoleMessageScript, "%s", lines[i].text);
   }
   if (!summary)
      return;
   // The list of errors grows with every report; a script clears it.
   std::string errors = Con::readVariable("$ScriptError");
   if (!errors.empty())
      errors += '\n';
   errors += summary;
   Con::writeVariable("$ScriptError", errors.c_str());
   Con::writeIntVariable("$ScriptErrorHash", hash);
}
