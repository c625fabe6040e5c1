// Where a syntax-error report goes: its lines are printed as script errors
// (message type 2) and a report about a named file extends the script global
// $ScriptError and sets $ScriptErrorHash. Kept in one place so the console
// core can route it to its listeners and variables.
#pragma once

#include "console/console.h"
#include "platform/types.h"

struct ScriptErrorLine
{
   bool isWarning;
   const char* text;
};

// Prints the lines in order. With a summary ("<file> Line: <n> - Syntax
// error."), $ScriptError becomes the summary, or its old value, a line feed
// and the summary when it was not empty; $ScriptErrorHash becomes hash.
void publishScriptError(const ScriptErrorLine* lines, U32 lineCount, const char* summary, S32 hash);

// Until the console keeps script variables and output listeners, this file
// holds $ScriptError and $ScriptErrorHash itself and lets one listener see
// the printed lines.
namespace ScriptErrorOutput
{
const char* scriptError();
const char* scriptErrorHash();
// What a script does when it has dealt with the errors.
void clearScriptError();

typedef void (*Listener)(S32 level, ConsoleMessageType type, const char* text);
// Null detaches it.
void setListener(Listener listener);
} // namespace ScriptErrorOutput
