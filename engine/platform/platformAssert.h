// The assertion service: every broken invariant is reported here with its kind,
// source file and line. The installed handler prints it, asks through message
// boxes and usually ends the process (exit code 1). Assertions are live in
// every build: the engine's invariants guard data that scripts and files feed.
#pragma once

#include "platform/platform.h"
#include "platform/types.h"

enum class AssertKind : S32
{
   Unknown = 0,
   FatalISV = 1,
   Fatal = 2,
   Warning = 3
};

// "Unknown", "Fatal-ISV", "Fatal" or "Warning".
const char* assertKindName(AssertKind kind);

class PlatformAssert
{
public:
   PlatformAssert();
   virtual ~PlatformAssert();

   // Installs handler, or a new default handler for null; does nothing when one is installed.
   static void install(PlatformAssert* handler = nullptr);
   static void uninstall();
   static PlatformAssert* installed();

   // The entry point of every assertion; true asks the caller to stop in the debugger.
   static bool report(AssertKind kind, const char* sourceFile, U32 line, const char* message);
   // True while the installed handler is processing an assertion.
   static bool isActive();

   // Shows the report; true answers Retry (only offered when retry is asked).
   virtual bool displayMessageBox(const char* title, const char* message, bool retry);
   virtual bool processAssert(AssertKind kind, const char* sourceFile, U32 line, const char* message);

protected:
   bool mBusy;

private:
   bool askUseDebugger(const char* message);

   bool mDebuggerAsked;
   bool mDebuggerAnswer;
};

// Formats into one shared 4,096-byte buffer, overwritten by the next call.
const char* formatTempString(const char* format, ...) KORVAL_PRINTF(1, 2);

// Reports a failed condition; stops in the debugger when the handler asks to.
#define KORVAL_ASSERT(kind, condition, message)                                  \
   do                                                                            \
   {                                                                             \
      if (KORVAL_UNLIKELY(!(condition)) &&                                       \
          PlatformAssert::report((kind), __FILE__, __LINE__, (message)))         \
         Platform::debugBreak();                                                 \
   } while (0)

// A broken invariant the user may retry past (in the debugger).
#define AssertFatal(condition, message) KORVAL_ASSERT(AssertKind::Fatal, condition, message)

// A suspicious state that processing survives; reported, never ends the program.
#define AssertWarn(condition, message) KORVAL_ASSERT(AssertKind::Warning, condition, message)

// A failure that always ends the program after one information box.
#define AssertISV(condition, message) KORVAL_ASSERT(AssertKind::FatalISV, condition, message)
