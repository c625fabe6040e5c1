// The log sink: how the layers below the console report. They print through
// the Log functions; the console installs the sink that takes the lines into
// its log (ConsoleLogLevel and ConsoleMessageType keep the console's names,
// since they are the console's message levels and kinds, defined here so the
// lower layers can name them).
#pragma once

#include "platform/types.h"

#include <cstdarg>

enum ConsoleMessageType : S32
{
   ConsoleMessageGeneral = 0,
   ConsoleMessageAssert = 1,
   ConsoleMessageScript = 2,
   ConsoleMessageUserInterface = 3
};

enum ConsoleLogLevel : S32
{
   ConsoleLogNormal = 0,
   ConsoleLogWarning = 1,
   ConsoleLogError = 2
};

// Sees every printed message whole, before it is split into log lines.
typedef void (*ConsoleOutputListener)(ConsoleLogLevel level, const char* text);

// Where the Log functions send their messages.
class LogSink
{
public:
   virtual ~LogSink() = default;
   virtual void write(ConsoleLogLevel level, ConsoleMessageType type, const char* format, va_list arguments) = 0;
   // True while the log is started and not shut down.
   virtual bool isReady() const = 0;
   // Pushes out what is waiting; called on the way out of a dying process, so
   // it must not allocate.
   virtual void flush() = 0;
   virtual void attachListener(ConsoleOutputListener listener) = 0;
   // Removes the first occurrence.
   virtual void detachListener(ConsoleOutputListener listener) = 0;
};

// Without a sink (a program built without the console) warnings and errors go
// to stderr and normal lines are dropped; flush pushes out the standard
// streams, listeners are not kept and isReady is false.
namespace Log
{
// Returns the sink installed before; null uninstalls.
LogSink* install(LogSink* sink);
LogSink* installed();

void print(ConsoleLogLevel level, ConsoleMessageType type, const char* format, ...) KORVAL_PRINTF(3, 4);
void printV(ConsoleLogLevel level, ConsoleMessageType type, const char* format, va_list arguments);
void normal(const char* format, ...) KORVAL_PRINTF(1, 2);
void warning(const char* format, ...) KORVAL_PRINTF(1, 2);
void error(const char* format, ...) KORVAL_PRINTF(1, 2);

bool isReady();
void flush();
void attachListener(ConsoleOutputListener listener);
void detachListener(ConsoleOutputListener listener);
} // namespace Log
