// The console: where native code and scripts meet. Start-up and shut-down of
// the script engine, printing and logging, evaluating script text, calling
// script functions and methods by name, script variables from native code,
// tab completion and the mod name of a path. The console is the log sink and
// the settings reader of the layers below it.
#pragma once

#include "core/stringTable.h"
#include "platform/logSink.h"
#include "platform/types.h"

#include <cstdarg>

class SimObject;

// One line of the in-memory log: a message's line with every tab turned into '^'.
struct ConsoleLogLine
{
   ConsoleLogLevel level;
   ConsoleMessageType type;
   const char* text;
};

namespace Con
{
// Life cycle. Prints work before start-up (into the log buffer) and after
// shut-down; globals survive shut-down.
void startUp();
void closeDown();
bool isAvailable();
bool isMainThread();

// Printing: formatted, never cut, handed to every listener and to the log.
void printNormal(const char* format, ...) KORVAL_PRINTF(1, 2);
void printWarning(const char* format, ...) KORVAL_PRINTF(1, 2);
void printError(const char* format, ...) KORVAL_PRINTF(1, 2);
void printWarningOfType(ConsoleMessageType type, const char* format, ...) KORVAL_PRINTF(2, 3);
void printErrorOfType(ConsoleMessageType type, const char* format, ...) KORVAL_PRINTF(2, 3);
void printMessage(ConsoleLogLevel level, ConsoleMessageType type, const char* format, va_list arguments);

void attachOutputListener(ConsoleOutputListener listener);
// Removes the first occurrence.
void detachOutputListener(ConsoleOutputListener listener);

// The log buffer: lock, copy what you need, unlock. While locked, printed
// lines are not added to it. It keeps the latest "$Con::maxLogLines" lines
// (10,000 at first; 0 keeps none) and drops the oldest; the log file and the
// listeners still get every line.
void lockLogBuffer(const ConsoleLogLine*& lines, U32& count);
void unlockLogBuffer();
void clearLogBuffer();
// Lines are numbered from 0 in the order they joined the log buffer, dropped
// and cleared lines included: the locked array's line i is line number
// oldestLogLineNumber() + i. A reader remembers the number of the last line it
// took and finds where to go on, however many lines were dropped meanwhile.
U64 logLinesAdded();
U64 oldestLogLineNumber();

// Log modes: 0 no file; 1 "console.log" opened, appended to and closed for
// every line; 2 kept open from now on (emptied first). Adding 4 copies the log
// buffer into the file after the next header.
void setLogMode(S32 mode);
S32 logMode();
void writeLogLine(const char* text);
// Writes out whatever the log file still holds; called before the process
// ends abruptly.
void flushLog();

// Evaluation. The results last until the next console call.
const char* evaluateText(const char* text, bool echo = false, const char* fileName = nullptr);
const char* evaluateFormatted(const char* format, ...) KORVAL_PRINTF(1, 2);

// Calls the global function argv[0] with the whole vector. From another thread
// the call runs on the main thread and this one waits for it.
const char* executeFunction(S32 argc, const char** argv);
// Calls the method argv[0] on the object; argv[1] is a slot this fills with
// the object's id. thisCallOnly keeps the call from the object's components.
const char* execute(SimObject* object, S32 argc, const char** argv, bool thisCallOnly = false);
// The same for a method name interned without letter case (StringTable::intern),
// which spares looking it up: for callers that call one method often.
const char* executeInterned(SimObject* object, S32 argc, const char** argv, bool thisCallOnly = false);
// argc counts the name and the texts that follow it.
const char* callScriptFunction(S32 argc, const char* name, ...);
// argc counts the method name and the texts that follow it.
const char* callScriptMethod(SimObject* object, S32 argc, const char* methodName, ...);

// A variable name with "$" (or "%") in front unless it has one, interned;
// names come from scripts, so any length is taken.
StringEntry prependDollar(const char* name);
StringEntry prependPercent(const char* name);

// Script variables from native code; names with or without "$".
void writeVariable(const char* name, const char* value);
void writeBoolVariable(const char* name, bool value);
void writeIntVariable(const char* name, S32 value);
void writeFloatVariable(const char* name, F32 value);
// A local of the innermost script frame; names with or without "%".
void writeLocalVariable(const char* name, const char* value);
// The global becomes a view of native storage of a console type.
bool bindVariable(const char* name, S32 typeId, void* address);
// A global variable, or an object path ("player.health", "a.b.c").
const char* readVariable(const char* name);
// The global variable of a name interned with its '$' (StringTable::intern),
// which spares looking the name up: for callers that read one variable often.
const char* readInternedGlobal(StringEntry name);
bool readBoolVariable(const char* name, bool defaultValue);
S32 readIntVariable(const char* name, S32 defaultValue);
F32 readFloatVariable(const char* name, F32 defaultValue);

// Tab completion of the word before the cursor: a method of "object." when a
// dot precedes it, a global variable for "$", else a global function.
// maxLength is the size of the input buffer, terminator included; returns the
// new cursor position.
S32 completeText(char* input, S32 cursor, S32 maxLength, bool forward);
// The candidate rule of completion: true when name is a better completion of
// previousText (whose first typedLength characters were typed) than best.
bool isBetterCompletion(const char* previousText, const char* best, const char* name, U32 typedLength,
                        bool forward);

// The first folder of the path relative to the main-script folder, or null.
StringEntry modNameFromPath(const char* path);
} // namespace Con
