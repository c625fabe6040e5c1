// Fuzz target: chunked textures (TextureManager::obtainChunkedTexture). The
// first byte chooses the picture's file type (".jpg", ".png", ".gif" or
// ".bmp"); the rest is the file, found by name and cut into tiles as a chunked
// image finds its picture. Every tile must have the size its place in the
// grid gives; then the tiles are dropped and cut again from the file, as
// after a display-device change.
#include "fuzzEngine.h"

#include "dgl/chunkedTexture.h"
#include "dgl/textureManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
const char* const Suffixes[] = {".jpg", ".png", ".gif", ".bmp"};
const U32 SuffixCount = sizeof(Suffixes) / sizeof(Suffixes[0]);

void checkTiles(const ChunkedTextureRef& handle)
{
   const ChunkedTextureEntry& entry = *handle.entry();
   const U32 side = ChunkedTextureEntry::TileSide;
   if (entry.columns != (std::max(entry.width, 1u) + side - 1) / side ||
       entry.rows != (std::max(entry.height, 1u) + side - 1) / side)
   {
      std::fprintf(stderr, "a %u x %u picture cut into %u x %u tiles\n", entry.width, entry.height, entry.columns,
                   entry.rows);
      std::abort();
   }
   for (U32 row = 0; row < entry.rows; ++row)
      for (U32 column = 0; column < entry.columns; ++column)
      {
         TextureRef tile;
         handle.tileTexture(tile, column, row);
         if (!tile)
            continue;
         const U32 width = std::min(side, entry.width - side * column);
         const U32 height = std::min(side, entry.height - side * row);
         if (tile.entry()->bitmapWidth != width || tile.entry()->bitmapHeight != height)
         {
            std::fprintf(stderr, "tile (%u, %u) of a %u x %u picture is %u x %u\n", column, row, entry.width,
                         entry.height, tile.entry()->bitmapWidth, tile.entry()->bitmapHeight);
            std::abort();
         }
      }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size == 0)
      return 0;
   Fuzz::beginInput();
   const std::string file = std::string("chunked/picture") + Suffixes[data[0] % SuffixCount];
   Fuzz::writeScratchFile(file.c_str(), data + 1, size - 1);
   {
      const std::string name = Fuzz::scratchPath("chunked/picture");
      ChunkedTextureRef handle(TextureManager::obtainChunkedTexture(name.c_str()));
      if (handle)
      {
         checkTiles(handle);
         TextureManager::dropChunkTiles();
         TextureManager::rebuildChunkTiles();
         checkTiles(handle);
      }
   }
   // Gone again, so that no later search meets it.
   Fuzz::removeScratchFile(file.c_str());
   Fuzz::endInput();
   return 0;
}
