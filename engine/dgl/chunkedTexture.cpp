// The list of chunked textures, the cutting of tiles and their rebuilding
// around device changes.
#include "dgl/chunkedTexture.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{
// Head of a singly linked list, newest entry first. Entries leave it when their last reference
// goes.
ChunkedTextureEntry* gChunkedHead = nullptr;

// Compares pointers, not characters, so the name has to be interned first.
ChunkedTextureEntry* findChunked(StringEntry name)
{
   for (ChunkedTextureEntry* entry = gChunkedHead; entry; entry = entry->next)
      if (entry->name == name)
         return entry;
   return nullptr;
}

// Rebuilds all tiles from the entry's bitmap; without one the tiles stay as they are.
void cutTiles(ChunkedTextureEntry& entry)
{
   if (!entry.bitmap)
      return;
   // Lets go of the old tiles before the new array is made, so the two sets don't exist side by
   // side.
   entry.tiles.reset();
   entry.tiles.reset(new TextureRef[size_t(entry.columns) * entry.rows]);
   // Tiles are stored row by row; tileTexture must use the same index formula.
   for (U32 row = 0; row < entry.rows; ++row)
      for (U32 column = 0; column < entry.columns; ++column)
         entry.tiles[column + size_t(row) * entry.columns] = TextureManager::installBitmap(
            nullptr, TextureManager::cutChunkTile(*entry.bitmap, column, row).release(), PlainTexture, true);
}

void unlinkChunked(ChunkedTextureEntry* entry)
{
   // Walks the links rather than the entries, so removing the head needs no special case.
   ChunkedTextureEntry** link = &gChunkedHead;
   while (*link && *link != entry)
      link = &(*link)->next;
   if (*link)
      *link = entry->next;
   delete entry;
}

// Rounds up, so a side of TileSide gives 1 tile and TileSide + 1 gives 2; a side of 0 still gives
// one.
U32 tileCount(U32 side)
{
   return (std::max(1u, side) + ChunkedTextureEntry::TileSide - 1) / ChunkedTextureEntry::TileSide;
}
} // namespace

namespace TextureManager
{
std::unique_ptr<GBitmap> cutChunkTile(const GBitmap& source, U32 column, U32 row)
{
   const U32 side = ChunkedTextureEntry::TileSide;
   const U32 left = column * side;
   const U32 top = row * side;
   // Tiles in the last column and row take only what is left of the source. The column and row
   // must lie inside it, or the subtraction wraps.
   const U32 width = std::min(side, source.getWidth() - left);
   const U32 height = std::min(side, source.getHeight() - top);
   auto tile = std::make_unique<GBitmap>(width, height, false, source.format);
   const size_t rowBytes = size_t(width) * source.bytesPerPixel;
   // Copied row by row, because a source row is usually longer than a tile row.
   for (U32 y = 0; y < height; ++y)
      std::memcpy(tile->pixelAddress(0, y), source.pixelAddress(left, top + y), rowBytes);
   if (source.palette)
   {
      tile->palette = std::make_unique<GPalette>();
      tile->palette->paletteType = source.palette->paletteType;
      std::copy(std::begin(source.palette->colors), std::end(source.palette->colors), tile->palette->colors);
   }
   return tile;
}

// Takes ownership of the bitmap, which must not be null. The reference count isn't raised here; a
// ChunkedTextureRef does that.
ChunkedTextureEntry* createChunkedTexture(const char* name, GBitmap* bitmap, bool keepBitmap)
{
   const StringEntry interned = StringTable::intern(name);
   ChunkedTextureEntry* entry = findChunked(interned);
   // Only an entry that kept its bitmap is refilled in place. Otherwise a new entry goes in front,
   // and later searches find it first while holders of the older one keep theirs.
   if (!entry || !entry->bitmap)
   {
      entry = new ChunkedTextureEntry;
      entry->name = interned;
      entry->next = gChunkedHead;
      gChunkedHead = entry;
   }
   entry->width = std::max(1u, bitmap->getWidth());
   entry->height = std::max(1u, bitmap->getHeight());
   entry->columns = tileCount(entry->width);
   entry->rows = tileCount(entry->height);
   entry->bitmap.reset(bitmap);
   cutTiles(*entry);
   if (!keepBitmap)
      entry->bitmap.reset();
   return entry;
}

ChunkedTextureEntry* obtainChunkedTexture(const char* name)
{
   if (!name)
      return nullptr;
   if (ChunkedTextureEntry* entry = findChunked(StringTable::intern(name)))
      return entry;
   GBitmap* bitmap = searchBitmap(name, true);
   return bitmap ? createChunkedTexture(name, bitmap, false) : nullptr;
}

// The entries keep their sizes and counts, and tileTexture gives null until rebuildChunkTiles
// runs.
void dropChunkTiles()
{
   for (ChunkedTextureEntry* entry = gChunkedHead; entry; entry = entry->next)
      entry->tiles.reset();
}

void rebuildChunkTiles()
{
   for (ChunkedTextureEntry* entry = gChunkedHead; entry; entry = entry->next)
   {
      if (entry->bitmap)
      {
         cutTiles(*entry);
         continue;
      }
      // The bitmap wasn't kept, so it is looked up again by name, used for the cutting and
      // dropped. If nothing is found, cutTiles returns at once.
      entry->bitmap.reset(searchBitmap(entry->name, true));
      cutTiles(*entry);
      entry->bitmap.reset();
   }
}

U32 chunkedEntryCount()
{
   U32 count = 0;
   for (const ChunkedTextureEntry* entry = gChunkedHead; entry; entry = entry->next)
      ++count;
   return count;
}

// Deletes entries whatever their reference count, so no ChunkedTextureRef may still point to one.
void resetChunkedTexturesForTests()
{
   while (gChunkedHead)
      unlinkChunked(gChunkedHead);
}
} // namespace TextureManager

ChunkedTextureRef::ChunkedTextureRef(ChunkedTextureEntry* entry) : mEntry(entry)
{
   retain();
}

ChunkedTextureRef::ChunkedTextureRef(const ChunkedTextureRef& other) : mEntry(other.mEntry)
{
   retain();
}

ChunkedTextureRef::~ChunkedTextureRef()
{
   release();
}

ChunkedTextureRef& ChunkedTextureRef::operator=(const ChunkedTextureRef& other)
{
   return *this = other.mEntry;
}

ChunkedTextureRef& ChunkedTextureRef::operator=(ChunkedTextureEntry* entry)
{
   // Assigning the entry already held must do nothing: releasing first could delete it when this
   // is its only reference.
   if (entry != mEntry)
   {
      release();
      mEntry = entry;
      retain();
   }
   return *this;
}

void ChunkedTextureRef::retain()
{
   if (mEntry)
      ++mEntry->refCount;
}

void ChunkedTextureRef::release()
{
   ChunkedTextureEntry* entry = mEntry;
   mEntry = nullptr;
   // The last reference takes the entry off the list and deletes it, tiles included.
   if (entry && --entry->refCount <= 0)
      unlinkChunked(entry);
}

void ChunkedTextureRef::tileTexture(TextureRef& out, U32 column, U32 row) const
{
   // An empty reference, dropped tiles or a position outside the grid all clear out, so it never
   // keeps an earlier tile.
   if (!mEntry || !mEntry->tiles || column >= mEntry->columns || row >= mEntry->rows)
   {
      out = nullptr;
      return;
   }
   out = mEntry->tiles[column + size_t(row) * mEntry->columns];
}
