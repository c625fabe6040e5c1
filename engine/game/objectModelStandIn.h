// What the program has so far in place of chunk files: registering the chunk
// classes does nothing.
#pragma once

namespace ChunkFile
{
void registerChunkClasses();
} // namespace ChunkFile
