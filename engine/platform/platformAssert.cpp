// The default assertion handler and the process-wide handler slot.
#include "platform/platformAssert.h"

#include "platform/logSink.h"
#include "platform/platformString.h"
#include "platform/settings.h"

#include <cstdio>

namespace
{
// Turns a failed check into a report and a decision on whether the program goes on. report() hands
// the assertion to the installed handler's processAssert(), or prints it and decides alone while
// there is none. A Warning is only reported; with a handler, other kinds go on to a message box
// and end the process unless the user picks Retry, after which the debugger question settles the
// result.
PlatformAssert* gHandler = nullptr;

const char* const assertReportFormat = "%s: (%s @ %ld) %s";

// Marks the handler busy for one assertion and restores the previous state on
// every way out, so a Warning or a retried Fatal never leaves it set.
class AssertBusyScope
{
public:
   // With nested assertions the outer scope saves false and the inner one true, so the flag falls
   // only when the outermost scope ends.
   explicit AssertBusyScope(bool& busy) : mBusy(busy), mPrevious(busy) { mBusy = true; }
   ~AssertBusyScope() { mBusy = mPrevious; }
   AssertBusyScope(const AssertBusyScope&) = delete;
   AssertBusyScope& operator=(const AssertBusyScope&) = delete;

private:
   bool& mBusy;
   bool mPrevious;
};

[[noreturn]] void endAfterAssertion()
{
   Log::flush();
   Platform::terminateProcess(1);
}
} // namespace

const char* assertKindName(AssertKind kind)
{
   switch (kind)
   {
   case AssertKind::FatalISV:
      return "Fatal-ISV";
   case AssertKind::Fatal:
      return "Fatal";
   case AssertKind::Warning:
      return "Warning";
   case AssertKind::Unknown:
      break;
   }
   return "Unknown";
}

PlatformAssert::PlatformAssert() : mBusy(false), mDebuggerAsked(false), mDebuggerAnswer(false) {}

PlatformAssert::~PlatformAssert() = default;

void PlatformAssert::install(PlatformAssert* handler)
{
   // The first handler stays until uninstall(), which deletes it, so a handler passed in must come
   // from new; one passed while another is in place is not taken over.
   if (gHandler)
      return;
   gHandler = handler ? handler : new PlatformAssert;
}

void PlatformAssert::uninstall()
{
   delete gHandler;
   gHandler = nullptr;
}

PlatformAssert* PlatformAssert::installed() { return gHandler; }

bool PlatformAssert::isActive() { return gHandler && gHandler->mBusy; }

bool PlatformAssert::report(AssertKind kind, const char* sourceFile, U32 line, const char* message)
{
   if (gHandler)
      return gHandler->processAssert(kind, sourceFile, line, message);

   printFormatted("\n%s: (%s @ %ld) %s\n", assertKindName(kind), sourceFile, long(line), message);
   // Nothing can ask the user yet, and going on past a broken invariant risks
   // the data; so only a Warning (or a debugger) lets the program continue.
   if (kind != AssertKind::Warning && !Platform::isDebuggerAttached())
   {
      std::fflush(stdout);
      Platform::terminateProcess(1);
   }
   return true;
}

bool PlatformAssert::displayMessageBox(const char* title, const char* message, bool retry)
{
   if (retry)
      return Platform::askRetry(title, message);
   Platform::alertInfo(title, message);
   return false;
}

bool PlatformAssert::askUseDebugger(const char* message)
{
   // The answer is kept in the handler, so the question comes up once; later assertions get the
   // stored answer unasked.
   if (!mDebuggerAsked)
   {
      char text[1024];
      formatString(text, sizeof(text),
                   "Korval has encountered an assertion with message\n\n%s\n\n"
                   "Would you like to use the debugger? If you cancel, you won't be asked again until you restart Korval.",
                   message);
      mDebuggerAnswer = Platform::alertConfirm("Use debugger?", text);
      mDebuggerAsked = true;
   }
   return mDebuggerAnswer;
}

bool PlatformAssert::processAssert(AssertKind kind, const char* sourceFile, U32 line, const char* message)
{
   // An assertion raised while another is being handled stops in the debugger first; where none is
   // attached, the report continues below.
   if (mBusy)
      Platform::debugBreak();
   AssertBusyScope busy(mBusy);

   const char* kindName = assertKindName(kind);
   if (Log::isReady())
   {
      if (kind == AssertKind::Warning)
      {
         Log::print(ConsoleLogWarning, ConsoleMessageAssert, assertReportFormat, kindName, sourceFile, long(line), message);
         return true;
      }
      Log::print(ConsoleLogError, ConsoleMessageAssert, assertReportFormat, kindName, sourceFile, long(line), message);
   }
   else if (kind != AssertKind::Warning)
   {
      // Without the console the report would live only in the message box.
      std::fprintf(stderr, assertReportFormat, kindName, sourceFile, long(line), message);
      std::fputc('\n', stderr);
   }

   if (kind == AssertKind::Warning)
      return true;

   // The setting skips the message box, not the failure: the report is already written and the
   // process still ends.
   if (Settings::readBool("$FP::DisableAsserts", false))
      endAfterAssertion();

   char title[2048];
   formatString(title, sizeof(title), "%s: (%s @ %ld)", kindName, sourceFile, long(line));
   // Only Fatal asks for Retry; with the box above, Fatal-ISV and Unknown end here once it closes.
   // A Fatal in an unattended run ends too, since Cancel is the default answer.
   if (!displayMessageBox(title, message, kind == AssertKind::Fatal))
      endAfterAssertion();

   return askUseDebugger(message);
}

const char* formatTempString(const char* format, ...)
{
   // One buffer serves every call, so the text lasts only until the next call; copy it before
   // formatting another.
   static char buffer[4096];
   va_list arguments;
   va_start(arguments, format);
   formatStringV(buffer, sizeof(buffer), format, arguments);
   va_end(arguments);
   return buffer;
}
