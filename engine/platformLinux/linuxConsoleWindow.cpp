// The console window on Linux is the terminal: every console line is written
// to stdout as it is (tabs shown as '^', colour codes removed), and lines on
// stdin, from a person or a pipe, are posted as console-line events. Stdin is
// only read when poll() says it won't block: the descriptor is shared with
// the parent shell, so it is never switched to non-blocking mode.
#include "platform/winConsole.h"

#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platform/platformEvent.h"
#include "platform/platformString.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <unistd.h>

WinConsole* WinConsole::smInstance = nullptr;

namespace
{
// Reads per frame, so endless input can't hold up the frame.
const U32 maxReadsPerFrame = 16;
} // namespace

WinConsole::WinConsole(S32 inputDescriptor, FILE* output)
   : mEnabled(false), mInput(inputDescriptor), mInputOpen(inputDescriptor >= 0), mOutput(output), mLineLength(0),
     mAfterCarriageReturn(false), mShown(nullptr), mShownCapacity(0)
{
}

WinConsole::~WinConsole()
{
   setWatching(false);
   delete[] mShown;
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
   Log::detachListener(&WinConsole::printMessage);
   delete smInstance;
   smInstance = nullptr;
}

void WinConsole::enable(bool enabled)
{
   if (!smInstance)
      return;
   smInstance->mEnabled = enabled;
   smInstance->setWatching(enabled);
}

void WinConsole::setWatching(bool watching)
{
   if (watching && mInputOpen)
      Platform::addWaitDescriptor(mInput);
   else if (mInput >= 0)
      Platform::removeWaitDescriptor(mInput);
}

void WinConsole::printMessage(ConsoleLogLevel, const char* text)
{
   if (smInstance && smInstance->mEnabled)
      smInstance->show(text);
}

void WinConsole::printf(const char* format, ...)
{
   char text[4096];
   va_list arguments;
   va_start(arguments, format);
   std::vsnprintf(text, sizeof(text), format, arguments);
   va_end(arguments);
   show(text, false);
}

void WinConsole::show(const char* text, bool lineBreak)
{
   const U32 length = U32(std::strlen(text));
   if (length + 2 > mShownCapacity)
   {
      delete[] mShown;
      mShownCapacity = length + 2 > 256 ? length + 2 : 256;
      mShown = new char[mShownCapacity];
   }
   std::memcpy(mShown, text, length + 1);
   removeColorCodes(mShown);
   U32 shownLength = 0;
   for (; mShown[shownLength]; ++shownLength)
      if (mShown[shownLength] == '\t')
         mShown[shownLength] = '^';
   if (lineBreak)
      mShown[shownLength++] = '\n';
   std::fwrite(mShown, 1, shownLength, mOutput);
   std::fflush(mOutput);
}

void WinConsole::endLine()
{
   if (Game)
      Game->postEvent(makeConsoleLineEvent(mLine, mLineLength));
   mLineLength = 0;
}

void WinConsole::take(const char* bytes, U32 count)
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
      else if (mLineLength < PlatformEventLayout::MaxConsoleLineLength)
         mLine[mLineLength++] = c;
   }
}

void WinConsole::process()
{
   if (!mEnabled || !mInputOpen)
      return;
   for (U32 reads = 0; reads < maxReadsPerFrame; ++reads)
   {
      pollfd input = {mInput, POLLIN, 0};
      if (poll(&input, 1, 0) <= 0)
         return;
      char bytes[4096];
      const ssize_t count = (input.revents & POLLNVAL) ? 0 : read(mInput, bytes, sizeof(bytes));
      if (count > 0)
      {
         take(bytes, U32(count));
         continue;
      }
      if (count < 0 && (errno == EINTR || errno == EAGAIN))
         return;
      // The end of the input: a last line without its line break still runs,
      // and there is nothing more to wait for.
      if (mLineLength > 0)
         endLine();
      setWatching(false);
      mInputOpen = false;
      return;
   }
}
