// The slot of the installed log sink and the Log functions that print through
// it, with the stderr fallback of a program that has no sink.
#include "platform/logSink.h"

#include <cstdio>
#include <utility>

namespace
{
// Constant-initialised, so the slot is empty (not garbage) for any static
// initialiser that prints before the console installs its sink.
LogSink* gSink = nullptr;

void writeToStandardError(ConsoleLogLevel level, const char* format, va_list arguments)
{
   if (level == ConsoleLogNormal)
      return;
   std::vfprintf(stderr, format, arguments);
   std::fputc('\n', stderr);
}
} // namespace

namespace Log
{
LogSink* install(LogSink* sink)
{
   return std::exchange(gSink, sink);
}

LogSink* installed()
{
   return gSink;
}

void printV(ConsoleLogLevel level, ConsoleMessageType type, const char* format, va_list arguments)
{
   if (gSink)
      gSink->write(level, type, format, arguments);
   else
      writeToStandardError(level, format, arguments);
}

#define KORVAL_LOG_BODY(level, type)                                                                          \
   va_list arguments;                                                                                         \
   va_start(arguments, format);                                                                               \
   printV(level, type, format, arguments);                                                                    \
   va_end(arguments)

void print(ConsoleLogLevel level, ConsoleMessageType type, const char* format, ...)
{
   KORVAL_LOG_BODY(level, type);
}

void normal(const char* format, ...)
{
   KORVAL_LOG_BODY(ConsoleLogNormal, ConsoleMessageGeneral);
}

void warning(const char* format, ...)
{
   KORVAL_LOG_BODY(ConsoleLogWarning, ConsoleMessageGeneral);
}

void error(const char* format, ...)
{
   KORVAL_LOG_BODY(ConsoleLogError, ConsoleMessageGeneral);
}

#undef KORVAL_LOG_BODY

bool isReady()
{
   return gSink && gSink->isReady();
}

void flush()
{
   if (gSink)
      gSink->flush();
   else
   {
      std::fflush(stdout);
      std::fflush(stderr);
   }
}

void attachListener(ConsoleOutputListener listener)
{
   if (gSink)
      gSink->attachListener(listener);
}

void detachListener(ConsoleOutputListener listener)
{
   if (gSink)
      gSink->detachListener(listener);
}
} // namespace Log
