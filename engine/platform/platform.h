// Platform services the engine calls without knowing the system beneath:
// start-up and the per-frame step, clocks, waiting for input, the quit
// request, message boxes, ending the process and stopping in a debugger.
#pragma once

#include "platform/types.h"

#include <string>

class ApplicationServices;

namespace Platform
{
// True when the run is unattended: KORVAL_HEADLESS=1 in the environment.
bool isHeadless();
// The system's name as scripts read it in "$platform": "linux".
const char* systemName();

// Platform start-up (the last library step): the console window (enabled at
// once when headless), the input devices, CD-audio drives; and its shut-down.
void init(ApplicationServices& services);
void shutdown(ApplicationServices& services);
// Once per frame: reads the console window, pumps the display's events, and
// turns a quit request into an exit-request event.
void process();

// The engine's alert boxes, shown by the application's message boxes
// (MessageBoxes; printed while there is no application object). Without a
// person to answer (no desktop, or KORVAL_HEADLESS=1) they print title and
// text to stderr and take their default answer.
void alertInfo(const char* title, const char* text);
// A failure that stops the start: on stderr in every run, since the terminal
// that started the game is where a person looks and a box may go unseen,
// and in its box too where one waits on the screen.
void alertStartUpFailure(const char* title, const char* text);
// Retry/Cancel; true for Retry. The default answer is Cancel.
bool askRetry(const char* title, const char* text);
// OK/Cancel; true for OK. The default answer is Cancel.
bool alertConfirm(const char* title, const char* text);

// Clocks. Every clock of the engine reads one monotonic source, counted from
// the start of the process; tests may replace it (null restores it).
typedef U64 (*ClockSource)();
void setClockSource(ClockSource source);
U64 getMonotonicNanoseconds();
// Milliseconds of the monotonic source; wraps after 49 days.
U32 getRealMilliseconds();
// The virtual clock: advanced by each frame's clamped real time.
U32 virtualTimeMs();
void advanceVirtualTime(U32 ms);
// Back to 0, as at the start of the process (tests).
void resetVirtualTime();
// Sleeps on the wall clock, unless a test that drives the clock took the
// sleeps over (null gives them back), so that a wait passes on its clock.
typedef void (*Sleeper)(U32 ms);
void setSleeper(Sleeper sleeper);
void sleepMs(U32 ms);
// The low 32 bits of the seconds since 1970.
U32 currentEpochSeconds();

struct LocalTime
{
   U8 sec;
   U8 min;
   U8 hour;
   U8 month;   // 0-11
   U8 monthday;
   U8 weekday; // 0 Sunday
   U16 year;   // years since 1900
   U16 yearday;
   bool isdst;
};
void readLocalTime(LocalTime& time);

// Waiting between frames: layers register the descriptors whose input should
// end the wait early (the console window's stdin, sockets), or whose room for
// output should (a socket connecting or with output queued). Registering a
// descriptor again replaces what it waits for.
enum WaitFor : U32
{
   WaitReadable = 1,
   WaitWritable = 2
};
void addWaitDescriptor(S32 descriptor, U32 waitFor = WaitReadable);
void removeWaitDescriptor(S32 descriptor);
// Returns after ms milliseconds or as soon as a registered descriptor has
// input; 0 returns at once.
void waitForInput(U32 ms);
// Any other thread than the one that waits: ends the wait under way, or the
// next one, at once (it has posted something for that thread to handle).
void wakeWaitingThread();

// Quitting. A request is reported once, by the next platform step, which
// posts the exit-request event. SIGINT and SIGTERM request it too; a second
// such signal, a second or more after the first, ends the process at once.
void requestQuit(S32 exitCode);
bool takeQuitRequest();
void installQuitSignals();

// Flushes the console log and the C streams and ends the process at once.
[[noreturn]] void terminateProcess(S32 code);

// A line for the debugger attached to the process (on stderr); nothing
// without one.
void debugOutputLine(const char* text);
// True when a debugger (any tracer) is attached to the process.
bool isDebuggerAttached();
// Stops in the attached debugger; without one it only says so on stderr.
void debugBreak();

// Starts the executable again, without arguments, once the application has
// stopped running; does nothing while it runs.
void restartInstance();

// Batch files are not run on this platform: always -1.
S32 launchBatchFile();
// The next value of the platform's own random generator, in [0, 1).
F32 randomUnit();
// Whether this is the Korean build: there is no registry to say so, never.
bool isKoreanBuild();

// Claims the name for this process: false when a process (this one or
// another) holds it already, or when the claim can't be made. The claim
// holds until releaseSingleInstance (platform shut-down) or the end of the
// process.
bool claimSingleInstance(const char* name);
void releaseSingleInstance();
// The lock file behind a claim of the name; empty when the name is refused
// (too long once encoded) or there is no folder to keep the lock in.
std::string singleInstanceLockPath(const char* name);
} // namespace Platform
