// The sample game's bitmap arrays as its profiles cut them: the window's
// title-bar buttons each show a picture of their own, and the tree's expand
// and collapse buttons differ and stand out from the panel they sit on.
#include "gui/core/guiControlProfile.h"

#include "console/console.h"
#include "core/fileStream.h"
#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"
#include "gui/support/texturedSimTest.h"
#include "support/buildPaths.h"
#include "support/startedConsole.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
::testing::Environment* const gSampleArtTestEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);

// Which pixels of a piece are near white: the glyph on it.
using Glyph = std::vector<bool>;

class SampleArtTest : public TexturedSimTest
{
protected:
   void TearDown() override
   {
      if (mProfile)
         mProfile->removeUser();
      TexturedSimTest::TearDown();
   }

   // The picture of example/ui, cut as a profile cuts it; the profile keeps
   // it (and the bitmap read here) until the test ends.
   void cut(const char* file)
   {
      const std::string path = buildPaths::sourceDir() + "/example/ui/" + file;
      auto bitmap = std::make_unique<GBitmap>();
      FileStream stream;
      ASSERT_TRUE(stream.openFile(path.c_str(), File::Read)) << path;
      ASSERT_TRUE(bitmap->readPng(stream)) << path;
      mBitmap = bitmap.get();
      TextureManager::installBitmap(file, bitmap.release(), KeepBitmapTexture, false);
      mProfile = make<GuiControlProfile>();
      mProfile->mBitmapName = StringTable::intern(file);
      mProfile->addUser();
      mProfile->buildBitmapArray();
      for (const RectI& rect : mProfile->bitmapArrayRects())
         mPieces.push_back(rect);
   }

   ColorI pixel(const RectI& piece, S32 x, S32 y) const
   {
      ColorI colour;
      mBitmap->readPixel(U32(piece.point.x + x), U32(piece.point.y + y), colour);
      return colour;
   }

   Glyph glyph(U32 index) const
   {
      const RectI& piece = mPieces[index];
      Glyph glyph;
      for (S32 y = 0; y < piece.extent.y; ++y)
         for (S32 x = 0; x < piece.extent.x; ++x)
         {
            const ColorI colour = pixel(piece, x, y);
            glyph.push_back(colour.alpha > 128 && colour.red > 220 && colour.green > 220 && colour.blue > 220);
         }
      return glyph;
   }

   // Opaque pixels of the piece far from the colour (summed channel distance).
   U32 standingOut(U32 index, const ColorI& background) const
   {
      const RectI& piece = mPieces[index];
      U32 count = 0;
      for (S32 y = 0; y < piece.extent.y; ++y)
         for (S32 x = 0; x < piece.extent.x; ++x)
         {
            const ColorI colour = pixel(piece, x, y);
            const S32 distance = std::abs(colour.red - background.red) + std::abs(colour.green - background.green) +
                                 std::abs(colour.blue - background.blue);
            count += colour.alpha > 128 && distance > 240;
         }
      return count;
   }

   GuiControlProfile* mProfile = nullptr;
   GBitmap* mBitmap = nullptr;
   std::vector<RectI> mPieces;
};
} // namespace

TEST_F(SampleArtTest, TheWindowsTitleButtonsShowPicturesOfTheirOwn)
{
   cut("window.png");
   ASSERT_GE(mPieces.size(), 23u);
   // Close, maximize, restore and minimize, each as drawn and pressed.
   const char* names[] = {"close", "maximize", "restore", "minimize"};
   for (U32 a = 0; a < 4; ++a)
   {
      EXPECT_EQ(glyph(a * 3), glyph(a * 3 + 1)) << names[a] << " pressed keeps its picture";
      EXPECT_GT(standingOut(a * 3, pixel(mPieces[a * 3], 2, 2)), 10u) << names[a];
      for (U32 b = a + 1; b < 4; ++b)
         EXPECT_NE(glyph(a * 3), glyph(b * 3)) << names[a] << " and " << names[b];
   }
}

TEST_F(SampleArtTest, TheTreesButtonsAndLinesStandOutFromThePanel)
{
   cut("tree.png");
   ASSERT_GE(mPieces.size(), 13u);
   // The browser's scroll panel (GuiScrollProfile's fill).
   const ColorI panel(30, 32, 40);
   // Expanded 3..6 and collapsed 7..10, by which lines join them.
   for (U32 joins = 0; joins < 4; ++joins)
   {
      EXPECT_NE(glyph(3 + joins), glyph(7 + joins)) << joins;
      EXPECT_GT(standingOut(3 + joins, panel), 20u) << joins;
      EXPECT_GT(standingOut(7 + joins, panel), 20u) << joins;
   }
   for (U32 line : {1u, 2u, 11u})
      EXPECT_GT(standingOut(line, panel), 0u) << line;
}
