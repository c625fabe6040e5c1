// Image map pages in a real context: a map declared before the window exists
// reaches GL when the context comes and draws each frame's cell colour at its
// placed rectangle, a device change rebuilds its pages, and NONE filtering
// keeps hard edges where SMOOTH blends.
#include "k2dImageFolderFixture.h"
#include "pixelColours.h"

#include "K2D/imageMaps/k2dImageMapDatablock.h"
#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "dgl/bitmapResources.h"
#include "dgl/dgl.h"
#include "dgl/textureManager.h"
#include "platform/glBinding.h"
#include "platform/platformPaths.h"
#include "support/imageSheets.h"
#include "support/scratchFolder.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
Pixel pixelWithAlphaOf(const ColorI& colour)
{
   return {colour.red, colour.green, colour.blue, colour.alpha};
}

class ImageMapPagesOnDesktop : public K2DImageFolderFixture
{
protected:
   void beforeWindowOpens() override
   {
      mFolder.makeFolder("img");
      ASSERT_TRUE(ImageSheets::writePng(*ImageSheets::grid(96, 64, 32, 32), mFolder / "img/sheet.png"));
      GBitmap checker(2, 2, false, GBitmap::RGBA);
      for (U32 y = 0; y < 2; ++y)
         for (U32 x = 0; x < 2; ++x)
         {
            U8* texel = checker.pixelAddress(x, y);
            std::memset(texel, (x + y) % 2 ? 255 : 0, 3);
            texel[3] = 255;
         }
      ASSERT_TRUE(ImageSheets::writePng(checker, mFolder / "img/checker.png"));
      startInFolder();
      // No context yet: the map cuts, packs and installs its pages unuploaded.
      mSheet = makeMap("Sheet", "img/sheet", k2dImageMapDatablock::CellMode, k2dImageMapDatablock::FilterSmooth);
      ASSERT_TRUE(mSheet->getIsValid());
      EXPECT_EQ(0u, mSheet->getTexturePage(0).texture.glName());
   }

   static k2dImageMapDatablock* makeMap(const char* name, const char* image, S32 mode, S32 filter)
   {
      auto* map = new k2dImageMapDatablock;
      map->mImageName = StringTable::intern(image, true);
      map->mImageMode = mode;
      map->mFilterMode = filter;
      map->mCellWidth = map->mCellHeight = 32;
      map->assignName(name);
      EXPECT_TRUE(map->addToSimulation());
      return map;
   }

   void clear()
   {
      DGL::setDrawClipRect(RectI(0, 0, GuiWindowSize.x, GuiWindowSize.y));
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
   }

   // The page drawn one to one at the window's corner: each frame shows its
   // cell's colour across its placed rectangle.
   void expectFramesAtTheirPlaces()
   {
      clear();
      const k2dTexturePage& page = mSheet->getTexturePage(0);
      ASSERT_NE(0u, page.texture.glName());
      DGL::blitTexture(page.texture.entry(), RectI(0, 0, page.width, page.height),
                       RectI(0, 0, page.width, page.height), 0, 0.0f, false);
      glFinish();
      for (U32 frame = 0; frame < mSheet->getFrameCount(); ++frame)
      {
         const RectI area = mSheet->getFrameArea(frame);
         const Pixel expected = pixelWithAlphaOf(ImageSheets::cellColour(frame));
         for (const Point2I& corner : {area.point, area.point + area.extent - Point2I(1, 1)})
            EXPECT_EQ(expected, windowPixel(corner.x, corner.y)) << "frame " << frame;
      }
   }

   k2dImageMapDatablock* mSheet = nullptr;
};

TEST_F(ImageMapPagesOnDesktop, PagesMadeBeforeTheWindowDrawAndComeBackAfterADeviceChange)
{
   ASSERT_EQ(6u, mSheet->getFrameCount());
   expectFramesAtTheirPlaces();
   TextureManager::flush();
   EXPECT_NE(0u, mSheet->getTexturePage(0).texture.glName());
   expectFramesAtTheirPlaces();
}

TEST_F(ImageMapPagesOnDesktop, NearestFilteringKeepsHardEdgesWhereSmoothBlends)
{
   k2dImageMapDatablock* sharp =
      makeMap("Sharp", "img/checker", k2dImageMapDatablock::FullMode, k2dImageMapDatablock::FilterNone);
   k2dImageMapDatablock* smooth =
      makeMap("Smooth", "img/checker", k2dImageMapDatablock::FullMode, k2dImageMapDatablock::FilterSmooth);
   ASSERT_TRUE(sharp->getIsValid());
   ASSERT_TRUE(smooth->getIsValid());
   clear();
   // The 2 x 2 checker magnified 16 times, side by side.
   DGL::blitTexture(sharp->getTexturePage(0).texture.entry(), RectI(0, 0, 32, 32), RectI(0, 0, 2, 2), 0, 0.0f,
                    false);
   DGL::blitTexture(smooth->getTexturePage(0).texture.entry(), RectI(64, 0, 32, 32), RectI(0, 0, 2, 2), 0, 0.0f,
                    false);
   glFinish();
   EXPECT_EQ(Black, windowPixel(15, 4));
   EXPECT_EQ(White, windowPixel(16, 4));
   EXPECT_EQ(Black, windowPixel(4, 4));
   EXPECT_EQ(White, windowPixel(20, 4));
   // At the seam the smooth page mixes both texels.
   const Pixel left = windowPixel(64 + 15, 4);
   const Pixel right = windowPixel(64 + 16, 4);
   EXPECT_GT(left[0], 20);
   EXPECT_LT(left[0], 235);
   EXPECT_GT(right[0], 20);
   EXPECT_LT(right[0], 235);
}
} // namespace
