// Chunk-file class registration, until chunk files are built.
#include "game/objectModelStandIn.h"

namespace ChunkFile
{
void registerChunkClasses()
{
}
} // namespace ChunkFile
