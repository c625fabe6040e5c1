// Chunked textures: images larger than a texture may be, cut into tiles of at
// most 256 x 256 pixels, each tile an unnamed texture of the manager. Entries
// are found by file name and shared through counted ChunkedTextureRef handles;
// the entries and their kept bitmaps are owned by this module's list, which
// has a reset for tests.
#pragma once

#include "core/stringTable.h"
#include "dgl/textureManager.h"
#include "platform/types.h"

#include <memory>

struct ChunkedTextureEntry
{
   static constexpr U32 TileSide = 256;

   ChunkedTextureEntry* next = nullptr;
   StringEntry name = nullptr;
   U32 columns = 0;
   U32 rows = 0;
   U32 width = 0;
   U32 height = 0;
   // columns x rows handles, row-major; null while the tiles are dropped.
   std::unique_ptr<TextureRef[]> tiles;
   S32 refCount = 0;
   std::unique_ptr<GBitmap> bitmap;
};

namespace TextureManager
{
// The entry of the file, read and cut when there is none; null when no image
// is found.
ChunkedTextureEntry* obtainChunkedTexture(const char* name);
// Takes the bitmap over: an entry of that name that kept its bitmap takes the
// new one and is cut again, else a new entry is made. The bitmap is deleted
// after cutting unless keepBitmap.
ChunkedTextureEntry* createChunkedTexture(const char* name, GBitmap* bitmap, bool keepBitmap);
// The tile (column, row) of level 0 of the source: at most 256 x 256 pixels,
// same format, no mips, the palette copied along.
std::unique_ptr<GBitmap> cutChunkTile(const GBitmap& source, U32 column, U32 row);

// Around a device change: every entry lets go of its tiles, then cuts them
// again from its kept bitmap or its file.
void dropChunkTiles();
void rebuildChunkTiles();
U32 chunkedEntryCount();
void resetChunkedTexturesForTests();
} // namespace TextureManager

class ChunkedTextureRef
{
public:
   ChunkedTextureRef() = default;
   ChunkedTextureRef(ChunkedTextureEntry* entry);
   ChunkedTextureRef(const ChunkedTextureRef& other);
   ~ChunkedTextureRef();
   ChunkedTextureRef& operator=(const ChunkedTextureRef& other);
   ChunkedTextureRef& operator=(ChunkedTextureEntry* entry);

   void retain();
   void release();
   // A retained handle to the tile; empty when this handle or the tiles are.
   void tileTexture(TextureRef& out, U32 column, U32 row) const;
   ChunkedTextureEntry* entry() const { return mEntry; }
   explicit operator bool() const { return mEntry != nullptr; }

private:
   ChunkedTextureEntry* mEntry = nullptr;
};
