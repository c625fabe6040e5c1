// WinConsole: the terminal the program runs in, as its console window (the name
// is kept; nothing here is Windows): a text console beside the game whose lines
// run as script. Once enabled it shows every console line, and each line typed
// into it is posted as a console-line event, which the application runs at the
// next simulation step. One instance exists from platform start-up to
// shut-down.
//
// Two forms. In a person's terminal (input and output are terminals and the
// process is in the terminal's foreground group) the terminal is switched to
// reading keys one by one without echo (Ctrl-C still quits): the window shows
// "Con::Prompt" and the line being typed below the output, edits it (backspace
// takes a whole UTF-8 character), keeps 10 lines of history (up and down),
// completes with tab and shift+tab, and sets the terminal's title from
// "Con::WindowTitle". The terminal's settings come back on disable, on
// destroy, at exit and when the process ends itself. Pipes, files and
// background jobs get plain lines: output as it is, each input line posted.
#pragma once

#include "platform/logSink.h"
#include "platform/types.h"

#include <cstdio>
#include <string>

class WinConsole
{
public:
   // Completes the word before the cursor in the line (a buffer of
   // bufferSize bytes, terminator included), forward or backward; gives the
   // new cursor. The console installs it.
   typedef S32 (*Completer)(char* line, S32 cursor, S32 bufferSize, bool forward);
   static void setCompleter(Completer completer);

   // Whether the descriptors are a person's terminal (replaceable for tests).
   typedef bool (*TerminalTest)(S32 inputDescriptor, S32 outputDescriptor);
   static void setTerminalTest(TerminalTest test);
   static bool isPersonsTerminal(S32 inputDescriptor, S32 outputDescriptor);

   // Makes the instance (disabled) and attaches it as a listener of the log;
   // it reads lines from input and writes to output.
   static void create(S32 inputDescriptor = 0, FILE* output = stdout);
   // Detaches and deletes it.
   static void destroy();
   static WinConsole* get() { return smInstance; }

   static bool isEnabled() { return smInstance && smInstance->mEnabled; }
   static void enable(bool enabled);

   // Puts back the terminal's settings if they were changed; safe in a
   // signal handler.
   static void restoreTerminal();

   // Once per frame: reads what is waiting on the input.
   void process();

   // Writes the formatted text (at most 4095 bytes) to the output as it is,
   // with tabs shown as '^' and colour codes removed, and flushes it.
   void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

   static const U32 HistoryLines = 10;

private:
   WinConsole(S32 inputDescriptor, FILE* output);
   ~WinConsole();

   static void printMessage(ConsoleLogLevel level, const char* text);
   // Writes the text as printf does, with a line break after it when asked.
   void show(const char* text, bool lineBreak = true);
   // The text as shown: tabs as '^', colour codes removed.
   std::string shownForm(const char* text);
   void setWatching(bool watching);
   void endLine();

   // Line mode: plain lines from a pipe or file.
   void takeLines(const char* bytes, U32 count);
   // Terminal mode.
   bool enterTerminalMode();
   void takeKeys(const char* bytes, U32 count, std::string& echo);
   void takeKey(char key, std::string& echo);
   void setTypedLine(const std::string& text, std::string& echo);
   void recallHistory(bool older, std::string& echo);
   void completeLine(bool forward, std::string& echo);
   void enterLine(std::string& echo);
   void write(const std::string& text);
   std::string prompt() const;

   static WinConsole* smInstance;

   bool mEnabled;
   S32 mInput;
   bool mInputOpen;
   FILE* mOutput;
   // The line being read or typed: at most the longest console line; the
   // rest of a longer one is dropped.
   char mLine[512];
   U32 mLineLength;
   bool mAfterCarriageReturn;

   bool mTerminalMode;
   // An escape sequence being read: 0 none, 1 after ESC, 2 inside ESC [,
   // 3 after ESC O.
   U32 mEscapeState;
   std::string mHistory[HistoryLines];
   U32 mHistoryPosition;
};
