// WinConsole: the terminal the program runs in, as its console window (the name
// is kept; nothing here is Windows): a text console beside the game whose lines
// run as script. Once enabled it shows every console line, and each line typed
// into it is posted as a console-line event, which the application runs at the
// next simulation step. On Linux the console window is the terminal the program
// runs in: lines go to stdout, typed or piped lines come from stdin. One
// instance exists from platform start-up to shut-down.
#pragma once

#include "platform/logSink.h"
#include "platform/types.h"

#include <cstdio>

class WinConsole
{
public:
   // Makes the instance (disabled) and attaches it as a listener of the log;
   // it reads lines from input and writes to output.
   static void create(S32 inputDescriptor = 0, FILE* output = stdout);
   // Detaches and deletes it.
   static void destroy();
   static WinConsole* get() { return smInstance; }

   static bool isEnabled() { return smInstance && smInstance->mEnabled; }
   static void enable(bool enabled);

   // Once per frame: posts the lines waiting on the input.
   void process();

   // Writes the formatted text (at most 4095 bytes) to the output as it is,
   // with tabs shown as '^' and colour codes removed, and flushes it.
   void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
   WinConsole(S32 inputDescriptor, FILE* output);
   ~WinConsole();

   static void printMessage(ConsoleLogLevel level, const char* text);
   // Writes the text as printf does, with a line break after it when asked.
   void show(const char* text, bool lineBreak = true);
   void setWatching(bool watching);
   void take(const char* bytes, U32 count);
   void endLine();

   static WinConsole* smInstance;

   bool mEnabled;
   S32 mInput;
   bool mInputOpen;
   FILE* mOutput;
   // The line being read: at most the longest console line; the rest of a
   // longer one is dropped.
   char mLine[512];
   U32 mLineLength;
   bool mAfterCarriageReturn;
   // Reused for every shown line.
   char* mShown;
   U32 mShownCapacity;
};
