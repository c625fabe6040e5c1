// The console window on Linux is the terminal. Console lines are written to
// stdout, and lines on stdin are posted as console-line events. Stdin is only
// read when poll() says it won't block: the descriptor is shared with the
// parent shell, so it is never switched to non-blocking mode. In a person's
// terminal the line is edited here (termios without canonical mode or echo);
// elsewhere lines pass as they are.
#include "platform/winConsole.h"

#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platform/platformEvent.h"
#include "platform/platformString.h"
#include "platform/settings.h"

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

// Prints console messages and turns input bytes into console-line events, for the one instance
// held here. create() makes the instance and attaches printMessage to the log; nothing from the
// log is shown and no input is read until enable(true). process() then reads what is waiting and
// hands it to takeLines, or in terminal mode to takeKeys, which edits the line and gathers its
// echo in a string. Both fill mLine and finish it through endLine, which posts the event. The
// terminal's old settings sit outside the instance so that restoreTerminal can run without one.
WinConsole* WinConsole::smInstance = nullptr;

namespace
{
// Reads per frame, so endless input can't hold up the frame.
const U32 maxReadsPerFrame = 16;
// In bytes, not characters. What is typed or read beyond it is dropped until the line ends or gets
// shorter.
const U32 lineCapacity = PlatformEventLayout::MaxConsoleLineLength;

WinConsole::Completer gCompleter = nullptr;
WinConsole::TerminalTest gTerminalTest = &WinConsole::isPersonsTerminal;

// The terminal's settings before the console window changed them; read by
// restoreTerminal, also from a signal handler.
struct termios gSavedSettings;
// Minus one means there is nothing to restore. It is set last in enterTerminalMode, once
// gSavedSettings is filled and the new settings are in force.
volatile sig_atomic_t gSavedDescriptor = -1;
bool gExitHookInstalled = false;

bool isUtf8Continuation(char c)
{
   // Bytes after the first of a UTF-8 character have 10 as their top bits: in "é" (C3 A9), A9 & C0
   // is 80, while C3 & C0 is C0.
   return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
} // namespace

void WinConsole::setCompleter(Completer completer)
{
   gCompleter = completer;
}

void WinConsole::setTerminalTest(TerminalTest test)
{
   gTerminalTest = test ? test : &WinConsole::isPersonsTerminal;
}

bool WinConsole::isPersonsTerminal(S32 inputDescriptor, S32 outputDescriptor)
{
   // The process must also be in the terminal's foreground group: a background job that changes
   // terminal settings is stopped by SIGTTOU.
   return isatty(inputDescriptor) && isatty(outputDescriptor) && tcgetpgrp(inputDescriptor) == getpgrp();
}

// May be called repeatedly, as by the destructor and then at exit: the first call clears the
// descriptor and later ones return early.
void WinConsole::restoreTerminal()
{
   const int descriptor = gSavedDescriptor;
   if (descriptor < 0)
      return;
   tcsetattr(descriptor, TCSANOW, &gSavedSettings);
   gSavedDescriptor = -1;
}

WinConsole::WinConsole(S32 inputDescriptor, FILE* output)
   : mEnabled(false), mInput(inputDescriptor), mInputOpen(inputDescriptor >= 0), mOutput(output), mLineLength(0),
     mAfterCarriageReturn(false), mTerminalMode(false), mEscapeState(0), mHistoryPosition(0)
{
}

WinConsole::~WinConsole()
{
   setWatching(false);
   restoreTerminal();
}

void WinConsole::create(S32 inputDescriptor, FILE* output)
{
   if (smInstance)
      return;
   smInstance = new WinConsole(inputDescriptor, output);
   Log::attachListener(&WinConsole::printMessage);
}

void WinConsole::destroy()
{
   if (!smInstance)
      return;
   // Detached before the delete, so no message arrives while the instance is going away.
   Log::detachListener(&WinConsole::printMessage);
   delete smInstance;
   smInstance = nullptr;
}

void WinConsole::enable(bool enabled)
{
   if (!smInstance)
      return;
   WinConsole& console = *smInstance;
   console.mEnabled = enabled;
   console.setWatching(enabled);
   if (!enabled)
   {
      restoreTerminal();
      console.mTerminalMode = false;
      return;
   }
   // Entered once: a repeated enable(true) keeps the typed line and just draws title, prompt and
   // line again.
   if (!console.mTerminalMode && console.mInputOpen && console.enterTerminalMode())
   {
      console.mTerminalMode = true;
      console.mLineLength = 0;
      console.mEscapeState = 0;
   }
   if (!console.mTerminalMode)
      return;
   std::string shown;
   const char* title = Settings::readText("Con::WindowTitle");
   if (title[0])
   {
      // ESC ]0; up to BEL sets the window title. Control characters in the title are left out,
      // since one of them could end the sequence early; the unsigned comparison lets UTF-8 bytes
      // through.
      shown += "\033]0;";
      for (const char* c = title; *c; ++c)
      {
         if (static_cast<unsigned char>(*c) >= 0x20 && *c != 0x7F)
            shown += *c;
      }
      shown += "\007";
   }
   shown += console.prompt();
   shown.append(console.mLine, console.mLineLength);
   console.write(shown);
}

bool WinConsole::enterTerminalMode()
{
   const int outputDescriptor = fileno(mOutput);
   if (outputDescriptor < 0 || !gTerminalTest(mInput, outputDescriptor))
      return false;
   struct termios settings;
   if (tcgetattr(mInput, &settings) != 0)
      return false;
   gSavedSettings = settings;
   // Without ICANON bytes arrive as they are typed, and without ECHO the only echo is the one
   // takeKey builds. ISIG keeps Ctrl+C raising SIGINT.
   settings.c_lflag &= ~tcflag_t(ICANON | ECHO);
   settings.c_lflag |= ISIG;
   // With both at 0 a read returns at once even when nothing is there, which matters as the
   // descriptor stays in blocking mode.
   settings.c_cc[VMIN] = 0;
   settings.c_cc[VTIME] = 0;
   if (tcsetattr(mInput, TCSANOW, &settings) != 0)
      return false;
   gSavedDescriptor = mInput;
   if (!gExitHookInstalled)
   {
      std::atexit(&WinConsole::restoreTerminal);
      gExitHookInstalled = true;
   }
   return true;
}

void WinConsole::setWatching(bool watching)
{
   // A request to watch an input that has already ended takes the descriptor off the list instead.
   if (watching && mInputOpen)
      Platform::addWaitDescriptor(mInput);
   else if (mInput >= 0)
      Platform::removeWaitDescriptor(mInput);
}

std::string WinConsole::prompt() const
{
   return Settings::readText("Con::Prompt");
}

void WinConsole::write(const std::string& text)
{
   std::fwrite(text.data(), 1, text.size(), mOutput);
   std::fflush(mOutput);
}

void WinConsole::printMessage(ConsoleLogLevel, const char* text)
{
   if (!smInstance || !smInstance->mEnabled)
      return;
   WinConsole& console = *smInstance;
   if (!console.mTerminalMode)
   {
      console.show(text);
      return;
   }
   // Over the prompt line, which comes back below the message.
   std::string shown = "\r\033[K" + console.shownForm(text) + "\n" + console.prompt();
   // The typed line is drawn again too: with "ab" typed, a message "hi" leaves "hi" on its own row
   // and the prompt with "ab" below.
   shown.append(console.mLine, console.mLineLength);
   console.write(shown);
}

void WinConsole::printf(const char* format, ...)
{
   // Longer text is cut to 4095 bytes. Unlike printMessage, this adds no line break and doesn't
   // look at mEnabled.
   char text[4096];
   va_list arguments;
   va_start(arguments, format);
   std::vsnprintf(text, sizeof(text), format, arguments);
   va_end(arguments);
   show(text, false);
}

std::string WinConsole::shownForm(const char* text)
{
   std::string shown(text);
   removeColorCodes(&shown[0]);
   // The codes are removed in place, so the string is cut at its first null byte to make its size
   // match the text again.
   shown.resize(std::strlen(shown.c_str()));
   for (char& c : shown)
   {
      if (c == '\t')
         c = '^';
   }
   return shown;
}

void WinConsole::show(const char* text, bool lineBreak)
{
   std::string shown = shownForm(text);
   if (lineBreak)
      shown += '\n';
   write(shown);
}

void WinConsole::endLine()
{
   // The line goes out by length, as mLine has no terminator. Without a Game it is dropped, but
   // the length is still reset for the next line.
   if (Game)
      Game->postEvent(makeConsoleLineEvent(mLine, mLineLength));
   mLineLength = 0;
}

// A "\r\n" pair counts as one line break, even when split over two reads, because
// mAfterCarriageReturn outlives the call. "a\r\nb\n" gives the lines "a" and "b".
void WinConsole::takeLines(const char* bytes, U32 count)
{
   for (U32 i = 0; i < count; ++i)
   {
      const char c = bytes[i];
      const bool afterCarriageReturn = mAfterCarriageReturn;
      mAfterCarriageReturn = c == '\r';
      if (c == '\n' && afterCarriageReturn)
         continue;
      if (c == '\r' || c == '\n')
         endLine();
      else if (mLineLength < lineCapacity)
         mLine[mLineLength++] = c;
   }
}

// Replaces the line and redraws its row. The text must not lie in mLine itself because of the
// memcpy, so callers shortening the line pass a copy.
void WinConsole::setTypedLine(const std::string& text, std::string& echo)
{
   mLineLength = U32(text.size() < lineCapacity ? text.size() : lineCapacity);
   std::memcpy(mLine, text.data(), mLineLength);
   echo += "\r\033[K" + prompt();
   echo.append(mLine, mLineLength);
}

// mHistory is a ring, and an empty slot marks its end in both directions. After entering "a" and
// "b" into slots 0 and 1 the position is 2: older shows "b", then "a"; newer shows "b", then the
// empty slot 2, which blanks the line. Text typed but not entered is not kept.
void WinConsole::recallHistory(bool older, std::string& echo)
{
   if (older)
   {
      // HistoryLines is added first because the position is unsigned: from 0 this gives the last
      // slot.
      const U32 previous = (mHistoryPosition + HistoryLines - 1) % HistoryLines;
      if (mHistory[previous].empty())
         return;
      mHistoryPosition = previous;
   }
   else
   {
      if (mHistory[mHistoryPosition].empty())
         return;
      mHistoryPosition = (mHistoryPosition + 1) % HistoryLines;
   }
   setTypedLine(mHistory[mHistoryPosition], echo);
}

void WinConsole::completeLine(bool forward, std::string& echo)
{
   if (!gCompleter)
      return;
   char line[lineCapacity + 1];
   std::memcpy(line, mLine, mLineLength);
   line[mLineLength] = '\0';
   gCompleter(line, S32(mLineLength), S32(sizeof(line)), forward);
   // Ends the text even if the completer used the whole buffer.
   line[lineCapacity] = '\0';
   setTypedLine(line, echo);
}

void WinConsole::enterLine(std::string& echo)
{
   echo += "\n";
   // Stored before endLine, which resets the length. After a recall this overwrites the recalled
   // slot, and the position moves on from there.
   mHistory[mHistoryPosition].assign(mLine, mLineLength);
   mHistoryPosition = (mHistoryPosition + 1) % HistoryLines;
   endLine();
   echo += prompt();
}

// mEscapeState is 0 for plain keys, 1 after ESC, 2 after ESC [ and 3 after ESC O. It is a member
// so that a sequence split over two reads still works: the up arrow, ESC [ A, goes 0, 1, 2 and
// back to 0.
void WinConsole::takeKey(char key, std::string& echo)
{
   const unsigned char byte = static_cast<unsigned char>(key);
   switch (mEscapeState)
   {
   case 1:
      mEscapeState = key == '[' ? 2 : key == 'O' ? 3 : 0;
      return;
   case 2:
      // Parameters and intermediates go on; a final byte ends the sequence.
      if (byte >= 0x20 && byte < 0x40)
         return;
      mEscapeState = 0;
      // A and B are the up and down arrows, Z is Shift+Tab. For ESC [1;5A the parameters were
      // skipped above, so it recalls like a plain up arrow.
      if (key == 'A' || key == 'B')
         recallHistory(key == 'A', echo);
      else if (key == 'Z')
         completeLine(false, echo);
      return;
   case 3:
      mEscapeState = 0;
      if (key == 'A' || key == 'B')
         recallHistory(key == 'A', echo);
      return;
   default:
      break;
   }

   const bool afterCarriageReturn = mAfterCarriageReturn;
   mAfterCarriageReturn = key == '\r';
   if (key == '\033')
      mEscapeState = 1;
   else if (key == 0x7F || key == 0x08)
   {
      if (mLineLength == 0)
         return;
      // Removes a whole UTF-8 character: for "aé" (61 C3 A9) the length goes from 3 to 2, finds A9
      // and goes on to 1, where C3 ends the loop.
      do
         --mLineLength;
      while (mLineLength > 0 && isUtf8Continuation(mLine[mLineLength]));
      setTypedLine(std::string(mLine, mLineLength), echo);
   }
   else if (key == '\t')
      completeLine(true, echo);
   else if (key == '\r' || key == '\n')
   {
      if (!(key == '\n' && afterCarriageReturn))
         enterLine(echo);
   }
   else if (byte >= 0x20 && mLineLength < lineCapacity)
   {
      // A byte that doesn't fit is neither stored nor echoed, so the screen and mLine stay alike.
      mLine[mLineLength++] = key;
      echo += key;
   }
}

void WinConsole::takeKeys(const char* bytes, U32 count, std::string& echo)
{
   for (U32 i = 0; i < count; ++i)
      takeKey(bytes[i], echo);
}

void WinConsole::process()
{
   if (!mEnabled || !mInputOpen)
      return;
   std::string echo;
   for (U32 reads = 0; reads < maxReadsPerFrame; ++reads)
   {
      pollfd input = {mInput, POLLIN, 0};
      if (poll(&input, 1, 0) <= 0)
         break;
      char bytes[4096];
      // A descriptor that isn't open counts as the end of the input.
      const ssize_t count = (input.revents & POLLNVAL) ? 0 : read(mInput, bytes, sizeof(bytes));
      if (count > 0)
      {
         if (mTerminalMode)
            takeKeys(bytes, U32(count), echo);
         else
            takeLines(bytes, U32(count));
         continue;
      }
      // Not the end of the input: the next call tries again.
      if (count < 0 && (errno == EINTR || errno == EAGAIN))
         break;
      // The end of the input: a last line without its line break still runs,
      // and there is nothing more to wait for. (A terminal in non-canonical
      // mode with VMIN 0 reads 0 bytes only when poll said it hung up.)
      if (mLineLength > 0)
         endLine();
      setWatching(false);
      mInputOpen = false;
      break;
   }
   if (!echo.empty())
      write(echo);
}
