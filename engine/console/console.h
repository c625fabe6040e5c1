// The console's print and variable entry points as the engine core sees them.
// Every recoverable problem is reported through these prints.
#pragma once

#include "platform/types.h"

enum ConsoleMessageType : S32
{
   ConsoleMessageGeneral = 0,
   ConsoleMessageAssert = 1,
   ConsoleMessageScript = 2,
   ConsoleMessageUserInterface = 3
};

namespace Con
{
bool isAvailable();

void printNormal(const char* format, ...) KORVAL_PRINTF(1, 2);
void printWarning(const char* format, ...) KORVAL_PRINTF(1, 2);
void printError(const char* format, ...) KORVAL_PRINTF(1, 2);
void printWarningOfType(ConsoleMessageType type, const char* format, ...) KORVAL_PRINTF(2, 3);
void printErrorOfType(ConsoleMessageType type, const char* format, ...) KORVAL_PRINTF(2, 3);

// The script variable name ("$" in front or not) read as a bool, or defaultValue when unset.
bool readBoolVariable(const char* name, bool defaultValue);

// The text of a script variable ("$" in front or not), or "" when unset.
const char* readVariable(const char* name);

// Writes out whatever the log file still holds; called before the process ends abruptly.
void flushLog();
} // namespace Con
