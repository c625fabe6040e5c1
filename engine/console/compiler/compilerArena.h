// The compiler arena (consoleAlloc and consoleAllocReset keep their names; they
// serve the script compiler, not the console): syntax-tree nodes, decoded
// string literals and the compiler's literal tables live here for one
// compilation and are released all at once when it ends.
#pragma once

#include "platform/types.h"

// size bytes, valid until the next consoleAllocReset.
void* consoleAlloc(U32 size);
// Releases everything taken from the arena since the last reset.
void consoleAllocReset();
