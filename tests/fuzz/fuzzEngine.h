// What every fuzz target shares: the engine started once as korval starts a
// game, in a scratch folder of its own that is the game folder, the temporary
// folder and the per-user folder, printing nothing; a fresh object world and a
// step budget for each input; and the scratch files inputs are read from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The entry point every target defines (libFuzzer's name and signature).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace Fuzz
{
// Starts the engine on the first call; later calls do nothing.
void startEngine();

// Brackets one input that may run script. Begin sets a fresh step budget and
// quiets the console again; end deletes every object the input made (the
// object world starts anew), deactivates its packages and stops a journal it
// started. Script functions stay declared, as in a long run of the program.
void beginInput();
void endInput();

// Ends a journal being recorded or played back.
void stopJournal();

// The absolute path of a name in the scratch folder, and writing the input
// there as a file.
std::string scratchPath(const char* name);
void writeScratchFile(const char* name, const uint8_t* data, size_t size);
// Deletes a scratch file, if there is one, and makes the resource manager
// forget it, so a search by name no longer finds what an earlier input left.
void removeScratchFile(const char* name);

// Splits an input into a few leading bytes that choose operations and the
// rest, the data the operations read: the first byte gives the number of
// operation bytes (at most 31) that follow it.
struct SplitInput
{
   const uint8_t* operations;
   size_t operationCount;
   const uint8_t* data;
   size_t size;
};
SplitInput splitInput(const uint8_t* data, size_t size);
} // namespace Fuzz
