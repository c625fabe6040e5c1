// Starting outside programs: the one way the engine runs another program
// (scripts' shellExecute, the web browser, the file choosers, a restart). An
// argument vector, never a shell; the child starts with default signal
// dispositions, an empty signal mask and /dev/null as its input, so it can't
// read the console window's keys. Ended children are reaped.
#pragma once

#include "platform/types.h"

#include <functional>
#include <string>
#include <vector>

namespace Platform
{
struct ChildStart
{
   // arguments[0] names the program: a path, or a name looked up on PATH
   // when searchPath is set.
   std::vector<std::string> arguments;
   bool searchPath = false;
   // The child's working directory; ours when empty.
   std::string directory;
   // The child leads a session of its own, away from our terminal.
   bool newSession = false;
   // Where the child's output goes: -1 keeps ours; else the descriptor
   // (our stderr, 2, keeps a child out of the console channel).
   S32 outputDescriptor = -1;
};

// The child's process id, or -1 when it could not be started.
S32 startChild(const ChildStart& start);

// A thread waits for the child, so none is left as a zombie; the end of the
// process never waits for it.
void reapInBackground(S32 child);

// Reaps the child when it has ended, without waiting: true when it has (or
// when there is no such child left to wait for).
bool hasChildEnded(S32 child);

// Runs the child with its output collected (our output otherwise stays
// ours), calling whileWaiting about every 50 ms until it has ended. False
// when it could not be started; exitStatus is its exit code, or -1 when it
// did not exit normally or wrote more than outputLimit bytes (then it is
// killed).
bool runCollectingOutput(ChildStart start, size_t outputLimit, const std::function<void()>& whileWaiting,
                         std::string& output, S32& exitStatus);
} // namespace Platform
