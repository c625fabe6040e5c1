// The compiler arena over a DataChunker.
#include "console/compiler/compilerArena.h"

#include "core/dataChunker.h"

namespace
{
DataChunker& arena()
{
   static DataChunker chunker(DataChunker::defaultBlockSize);
   return chunker;
}
} // namespace

void* consoleAlloc(U32 size) { return arena().allocate(size); }

void consoleAllocReset() { arena().releaseAllBlocks(); }
