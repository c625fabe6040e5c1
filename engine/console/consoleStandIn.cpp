// Console entry points for the time before the console core exists: every line
// goes straight to stderr, and no script variable is ever set.
#include "console/console.h"

#include "platform/platformString.h"

#include <cstdio>

namespace
{
void printLine(const char* format, va_list arguments)
{
   char line[4096];
   formatStringV(line, sizeof(line), format, arguments);
   std::fputs(line, stderr);
   std::fputc('\n', stderr);
}
} // namespace

namespace Con
{
bool isAvailable() { return false; }

#define KORVAL_CON_PRINT_BODY(format)     \
   va_list arguments;                     \
   va_start(arguments, format);           \
   printLine(format, arguments);          \
   va_end(arguments)

void printNormal(const char* format, ...) { KORVAL_CON_PRINT_BODY(format); }
void printWarning(const char* format, ...) { KORVAL_CON_PRINT_BODY(format); }
void printError(const char* format, ...) { KORVAL_CON_PRINT_BODY(format); }
void printWarningOfType(ConsoleMessageType, const char* format, ...) { KORVAL_CON_PRINT_BODY(format); }
void printErrorOfType(ConsoleMessageType, const char* format, ...) { KORVAL_CON_PRINT_BODY(format); }

#undef KORVAL_CON_PRINT_BODY

bool readBoolVariable(const char*, bool defaultValue) { return defaultValue; }

const char* readVariable(const char*) { return ""; }

void flushLog() { std::fflush(stderr); }
} // namespace Con
