// Chunked textures without a display: the tile grid and the pixels of each
// tile, sharing by name, and reading the file again after the last release.
#include "core/resManager.h"
#include "dgl/bitmapResources.h"
#include "dgl/chunkedTexture.h"
#include "dgl/imageFixtures.h"
#include "platform/platformPaths.h"
#include "support/folderResources.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
// A global, because the create function is registered as a plain function pointer and can't carry
// state of its own.
S32 gPngReads = 0;

// Counts the read, then hands the stream to the usual PNG reader, so the bitmap is the same as
// without the counter.
ResourceInstance* countPngRead(Stream& stream)
{
   ++gPngReads;
   return findBitmapCreateFunction(".png")(stream);
}

class ChunkedTextureTest : public testing::Test
{
protected:
   void SetUp() override
   {
      mResources.start(mGame.path(), FolderResources::Textures);
      // Has to follow start(), which sets up the resources, so that ".png" files go through the
      // counting reader.
      ResManager::registerResourceType(".png", &countPngRead);
      // The counter outlives each fixture, so it starts again from zero here.
      gPngReads = 0;
   }
   void TearDown() override
   {
      mResources.stop();
   }

   ScratchFolder mGame;
   FolderResources mResources;
};

// Each pixel's bytes tell its position: x low and high byte, y low byte.
GBitmap* positionBitmap(U32 width, U32 height)
{
   GBitmap* bitmap = new GBitmap(width, height, false, GBitmap::RGB);
   for (U32 y = 0; y < height; ++y)
      for (U32 x = 0; x < width; ++x)
      {
         U8* pixel = bitmap->pixelAddress(x, y);
         pixel[0] = U8(x);
         // The images are up to 600 pixels wide, so x needs two bytes: 512 is stored as 0 and 2.
         // Row 299 keeps just its low byte, 43.
         pixel[1] = U8(x >> 8);
         pixel[2] = U8(y);
      }
   return bitmap;
}

TEST_F(ChunkedTextureTest, ImagesAreCutIntoTilesRowByRow)
{
   // Tiles are at most 256 pixels a side, and the last column and row take what is left: 600 is
   // 256 + 256 + 88 and 300 is 256 + 44, which makes 3 x 2 tiles. An exact 256 gives one tile and
   // no empty second one.
   const struct
   {
      U32 width;
      U32 height;
      std::vector<std::pair<U32, U32>> tiles;
   } cases[] = {
      {600, 300, {{256, 256}, {256, 256}, {88, 256}, {256, 44}, {256, 44}, {88, 44}}},
      {256, 256, {{256, 256}}},
      {257, 1, {{256, 1}, {1, 1}}},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
      ChunkedTextureRef chunked(
         TextureManager::createChunkedTexture("generated", positionBitmap(c.width, c.height), false));
      ChunkedTextureEntry* entry = chunked.entry();
      // Created with false, the entry keeps no source bitmap.
      EXPECT_EQ(nullptr, entry->bitmap);
      ASSERT_EQ(c.tiles.size(), size_t(entry->columns) * entry->rows);
      for (size_t i = 0; i < c.tiles.size(); ++i)
      {
         TextureRef tile;
         // Turns the running number into column and row: with 3 columns, tile 4 is column 1 of row
         // 1.
         chunked.tileTexture(tile, U32(i % entry->columns), U32(i / entry->columns));
         ASSERT_TRUE(tile);
         EXPECT_EQ(c.tiles[i].first, tile.entry()->bitmapWidth);
         EXPECT_EQ(c.tiles[i].second, tile.entry()->bitmapHeight);
         EXPECT_EQ(nullptr, tile.entry()->name);
         EXPECT_EQ(1, tile.entry()->clamp);
      }
   }
   // Each round's references went out of scope with it, and the entries of the tiles and of the
   // chunked texture went with them.
   EXPECT_EQ(0u, TextureManager::chunkedEntryCount());
   EXPECT_EQ(0u, TextureManager::entryCount());
}

TEST_F(ChunkedTextureTest, ATileHoldsItsPartOfTheSource)
{
   // Column 2, row 1 begins at pixel (512, 256) and is 600 - 512 = 88 wide and 300 - 256 = 44
   // high. Its four corners are checked, up to x = 512 + 87 = 599.
   const std::unique_ptr<GBitmap> source(positionBitmap(600, 300));
   const std::unique_ptr<GBitmap> tile = TextureManager::cutChunkTile(*source, 2, 1);
   ASSERT_EQ(88u, tile->getWidth());
   ASSERT_EQ(44u, tile->getHeight());
   EXPECT_EQ(1u, tile->mipCount);
   for (U32 y : {0u, 43u})
      for (U32 x : {0u, 87u})
      {
         const U8* pixel = tile->pixelAddress(x, y);
         EXPECT_EQ(512 + x, U32(pixel[0]) | U32(pixel[1]) << 8);
         EXPECT_EQ(U8(256 + y), pixel[2]);
      }

   // A paletted tile needs the palette as well as its indices, so the cut has to carry over both
   // the type and the colours.
   GBitmap paletted(300, 2, false, GBitmap::Paletted);
   paletted.palette = std::make_unique<GPalette>();
   paletted.palette->paletteType = 1;
   paletted.palette->colors[7] = ColorI(1, 2, 3, 4);
   const std::unique_ptr<GBitmap> palettedTile = TextureManager::cutChunkTile(paletted, 1, 0);
   ASSERT_TRUE(palettedTile->palette);
   EXPECT_EQ(1u, palettedTile->palette->paletteType);
   EXPECT_EQ(ColorI(1, 2, 3, 4), palettedTile->palette->colors[7]);
}

TEST_F(ChunkedTextureTest, EntriesAreSharedByNameAndReadAgainAfterTheLastRelease)
{
   PngFixture png;
   png.width = 300;
   png.height = 10;
   png.rows.assign(300 * 10 * 3, 0x33);
   const Bytes file = writePngFixture(png);
   mGame.writeFile("art/wide.png", std::string(file.begin(), file.end()));
   ResManager::addSearchPath(mGame.path().c_str(), false);

   ChunkedTextureRef first(TextureManager::obtainChunkedTexture("art/wide"));
   ASSERT_TRUE(first);
   // Names are matched without regard to case, so this returns the same entry and the file isn't
   // decoded a second time.
   ChunkedTextureRef second(TextureManager::obtainChunkedTexture("ART/Wide"));
   EXPECT_EQ(first.entry(), second.entry());
   EXPECT_EQ(1, gPngReads);
   EXPECT_EQ(2u, first.entry()->columns);
   EXPECT_EQ(1u, first.entry()->rows);

   first.release();
   // The entry goes with its last reference. Asking for the name again then reads the file anew,
   // which brings the count to 2.
   second.release();
   EXPECT_EQ(0u, TextureManager::chunkedEntryCount());
   ChunkedTextureRef again(TextureManager::obtainChunkedTexture("art/wide"));
   ASSERT_TRUE(again);
   EXPECT_EQ(2, gPngReads);

   EXPECT_FALSE(TextureManager::obtainChunkedTexture("art/none"));
   EXPECT_FALSE(TextureManager::obtainChunkedTexture(nullptr));
}

TEST_F(ChunkedTextureTest, DroppedTilesAreCutAgainAsNewTextures)
{
   // True keeps the source bitmap in the entry. The tiles can be cut again from it, as no file
   // called "kept" exists to read.
   ChunkedTextureRef kept(TextureManager::createChunkedTexture("kept", positionBitmap(300, 20), true));
   EXPECT_EQ(2u, TextureManager::entryCount());
   TextureManager::dropChunkTiles();
   TextureRef dropped;
   // While the tiles are dropped, the chunked texture itself stays valid but hands out empty
   // references.
   kept.tileTexture(dropped, 0, 0);
   EXPECT_FALSE(dropped);
   EXPECT_EQ(0u, TextureManager::entryCount());

   TextureManager::rebuildChunkTiles();
   TextureRef after;
   kept.tileTexture(after, 1, 0);
   ASSERT_TRUE(after);
   // Column 1 of the 300-pixel image is 300 - 256 = 44 wide.
   EXPECT_EQ(44u, after.entry()->bitmapWidth);
   EXPECT_EQ(2u, TextureManager::entryCount());
}
} // namespace
