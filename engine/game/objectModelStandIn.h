// The object model as the program has it so far: start-up and shut-down that
// do nothing, and a plain simulation clock whose only events are global calls
// posted for the current time (console lines run as "eval"), run at the next
// advance.
#pragma once

#include "platform/types.h"

typedef U32 SimTime;

namespace Sim
{
void startUp();
void closeDown();

SimTime currentTime();
// Runs the calls posted before this advance, then moves the clock on.
void advanceBy(U32 ms);
// Calls the global function argv[0] with the whole vector at the next
// advance; the texts are copied.
void postCurrentCall(S32 argc, const char** argv);
} // namespace Sim

namespace ChunkFile
{
void registerChunkClasses();
} // namespace ChunkFile
