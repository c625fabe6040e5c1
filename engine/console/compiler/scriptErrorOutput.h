// Where a syntax-error report goes: its lines are printed as script errors
// (message type 2) and a report about a named file extends the script global
// $ScriptError and sets $ScriptErrorHash.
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
