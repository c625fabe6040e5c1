// Platform services the engine core calls without knowing the system beneath:
// message boxes, ending the process and stopping in a debugger.
#pragma once

#include "platform/types.h"

namespace Platform
{
// Message boxes. Without a person to answer (no display, or KORVAL_HEADLESS=1)
// they print title and text to stderr and take their default answer.
void alertInfo(const char* title, const char* text);
// Retry/Cancel; true for Retry. The default answer is Cancel.
bool askRetry(const char* title, const char* text);
// OK/Cancel; true for OK. The default answer is Cancel.
bool alertConfirm(const char* title, const char* text);

// Flushes the C streams and ends the process at once with code.
[[noreturn]] void terminateProcess(S32 code);

// True when a debugger (any tracer) is attached to the process.
bool isDebuggerAttached();
// Stops in the attached debugger; without one it only says so on stderr.
void debugBreak();
} // namespace Platform
