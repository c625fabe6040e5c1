// Sprites in real frames of a 640 x 480 window, drawn by the scene's render as
// a scene window drives it (one world unit per pixel, y down, alpha test on):
// frames over the sprite's box and flipped, source rectangles, blending over
// a backdrop, the drawing order of batched and direct drawing within and
// across layers, batched draw calls counted on the binding, an animation's
// frame after stepped ticks, and chunked images tile by tile.
#include "drawCallCounter.h"
#include "pixelColours.h"
#include "k2dImageFolderFixture.h"

#include "K2D/core/k2dSceneGraph.h"
#include "K2D/sprites/k2dAnimatedSprite.h"
#include "K2D/sprites/k2dChunkedSprite.h"
#include "K2D/sprites/k2dScroller.h"
#include "K2D/sprites/k2dStaticSprite.h"
#include "K2D/support/k2dSceneJoin.h"
#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/resManager.h"
#include "dgl/bitmapResources.h"
#include "dgl/chunkedTexture.h"
#include "platform/glBinding.h"
#include "platform/platformPaths.h"
#include "support/imageSheets.h"
#include "support/scratchFolder.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
Pixel cell(U32 index)
{
   const ColorI colour = ImageSheets::cellColour(index);
   return {colour.red, colour.green, colour.blue, colour.alpha};
}

class SpriteDrawing : public K2DImageFolderFixture
{
protected:
   void beforeWindowOpens() override
   {
      mFolder.makeFolder("img");
      // Two cells side by side as one frame; four cells as four frames; a
      // second sheet of other cells; a picture of 3 x 2 tiles.
      ASSERT_TRUE(ImageSheets::writePng(*ImageSheets::grid(64, 32, 32, 32), mFolder / "img/pair.png"));
      ASSERT_TRUE(ImageSheets::writePng(*ImageSheets::grid(128, 32, 32, 32), mFolder / "img/cells.png"));
      ASSERT_TRUE(ImageSheets::writePng(*ImageSheets::grid(32, 32, 16, 16), mFolder / "img/other.png"));
      ASSERT_TRUE(ImageSheets::writePng(*ImageSheets::grid(600, 300, 256, 256), mFolder / "img/backdrop.png"));
      // Four upright bands, cells 0 to 3 from left to right.
      ASSERT_TRUE(ImageSheets::writePng(*ImageSheets::grid(64, 64, 16, 64), mFolder / "img/bands.png"));
      startInFolder();
      Con::evaluateText(
         "datablock k2dImageMapDatablock(Pair) { imageName = \"img/pair\"; imageMode = FULL; filterMode = NONE; };"
         "datablock k2dImageMapDatablock(Cells) { imageName = \"img/cells\"; cellWidth = 32; cellHeight = 32;"
         " filterMode = NONE; };"
         "datablock k2dImageMapDatablock(Other) { imageName = \"img/other\"; cellWidth = 16; cellHeight = 16;"
         " filterMode = NONE; };"
         "datablock k2dAnimationDatablock(Walk) { imageMap = Cells; animationFrames = \"0 1 2 3\";"
         " animationTime = 0.128; };"
         "datablock k2dChunkedImageDatablock(Backdrop) { imageName = \"img/backdrop\"; };"
         "datablock k2dImageMapDatablock(Bands) { imageName = \"img/bands\"; imageMode = FULL; };");
      ASSERT_NE(nullptr, Sim::lookupObject("Walk"));
      ASSERT_NE(nullptr, Sim::lookupObject("Backdrop"));
   }

   void SetUp() override
   {
      OpenGLWindowFixture::SetUp();
      if (IsSkipped() || HasFatalFailure())
         return;
      scene = new k2dSceneGraph;
      ASSERT_TRUE(scene->addToSimulation());
   }

   void TearDown() override
   {
      if (scene)
         scene->deleteSelf();
      K2DImageFolderFixture::TearDown();
   }

   template <class T>
   T* add(const Point2F& position, const Point2F& size, S32 layer = 0)
   {
      return joinScene<T>(*scene, position, size, layer);
   }

   k2dStaticSprite* addStatic(const char* map, S32 frame, const Point2F& position, const Point2F& size,
                              S32 layer = 0)
   {
      k2dStaticSprite* sprite = add<k2dStaticSprite>(position, size, layer);
      EXPECT_TRUE(sprite->setImageMap(map, frame));
      return sprite;
   }

   // A frame of the view (0, 0) to (640, 480) over a black backdrop.
   void renderFrame() { renderScene(*scene); }

   static bool near(const Pixel& actual, const Pixel& expected, S32 tolerance)
   {
      for (size_t i = 0; i < 3; ++i)
         if (std::abs(S32(actual[i]) - S32(expected[i])) > tolerance)
            return false;
      return true;
   }

   k2dSceneGraph* scene = nullptr;
};

TEST_F(SpriteDrawing, AFrameFillsTheSpritesBoxAndFlipsWithIt)
{
   // Pair's one frame: cell 0 on its left half, cell 1 on its right.
   k2dStaticSprite* sprite = addStatic("Pair", 0, Point2F(320, 240), Point2F(200, 100));
   renderFrame();
   EXPECT_EQ(cell(0), windowPixel(240, 240));
   EXPECT_EQ(cell(1), windowPixel(400, 240));
   EXPECT_EQ(Black, windowPixel(100, 240));
   sprite->setFlipX(true);
   sprite->updateSpatialConfig(true);
   renderFrame();
   EXPECT_EQ(cell(1), windowPixel(240, 240));
   EXPECT_EQ(cell(0), windowPixel(400, 240));
}

TEST_F(SpriteDrawing, ASourceRectangleShowsOnlyItsPartOfThePage)
{
   auto* map = dynamic_cast<k2dImageMapDatablock*>(Sim::lookupObject("Cells"));
   ASSERT_NE(nullptr, map);
   k2dStaticSprite* sprite = addStatic("Cells", 0, Point2F(320, 240), Point2F(128, 128));
   const RectI area = map->getFrameArea(2);
   sprite->setSourceRect(&area);
   renderFrame();
   for (const Point2I& point : {Point2I(260, 180), Point2I(380, 180), Point2I(260, 300), Point2I(380, 300)})
      EXPECT_EQ(cell(2), windowPixel(point.x, point.y)) << point.x << " " << point.y;
}

TEST_F(SpriteDrawing, HalfABlendColoursAlphaMixesWithTheBackdrop)
{
   addStatic("Cells", 0, Point2F(320, 240), Point2F(200, 200), 1);
   k2dStaticSprite* front = addStatic("Cells", 3, Point2F(320, 240), Point2F(100, 100), 0);
   front->setBlendColor(ColorF(1, 1, 1, 0.5f));
   renderFrame();
   const Pixel back = cell(0);
   const Pixel over = cell(3);
   const Pixel half = {U8((back[0] + over[0]) / 2), U8((back[1] + over[1]) / 2), U8((back[2] + over[2]) / 2), 255};
   EXPECT_TRUE(near(windowPixel(320, 240), half, 2));
   EXPECT_EQ(back, windowPixel(240, 240));
}

TEST_F(SpriteDrawing, ObjectsDrawnLaterCoverEarlierOnesInALayerAndTheFrontLayerCoversTheBack)
{
   // Within layer 0 in scene order: a batched sprite, a chunked sprite that
   // draws directly, another batched sprite, each over the one before.
   addStatic("Cells", 2, Point2F(200, 200), Point2F(100, 100));
   k2dChunkedSprite* chunked = add<k2dChunkedSprite>(Point2F(250, 250), Point2F(100, 100));
   ASSERT_TRUE(chunked->setChunkedImage("Backdrop"));
   addStatic("Cells", 1, Point2F(300, 300), Point2F(100, 100));
   // Layer 31 behind layer 0, though added after it.
   addStatic("Cells", 2, Point2F(500, 100), Point2F(80, 80), 0);
   addStatic("Cells", 3, Point2F(540, 140), Point2F(80, 80), 31);
   renderFrame();
   EXPECT_EQ(cell(2), windowPixel(160, 160));
   // The backdrop's first tile (the sheet's cell 0) over the first sprite.
   EXPECT_EQ(cell(0), windowPixel(210, 210));
   EXPECT_EQ(cell(1), windowPixel(290, 290));
   EXPECT_EQ(cell(1), windowPixel(340, 340));
   EXPECT_EQ(cell(2), windowPixel(530, 130));
   EXPECT_EQ(cell(3), windowPixel(570, 170));
}

TEST_F(SpriteDrawing, ThreeHundredSpritesOfOnePageTakeTwoDrawCallsAndAlternatingPagesEachShowTheirOwn)
{
   for (S32 i = 0; i < 300; ++i)
      addStatic("Cells", i % 4, Point2F(F32(10 + (i % 30) * 20), F32(10 + (i / 30) * 20)), Point2F(16, 16));
   {
      DrawCallCounter counter;
      renderFrame();
      EXPECT_EQ(2, counter.drawElements());
      EXPECT_EQ(0, counter.begins());
   }
   EXPECT_EQ(cell(0), windowPixel(10, 10));
   EXPECT_EQ(cell(1), windowPixel(30, 10));
   EXPECT_EQ(cell(1), windowPixel(70, 190));

   scene->clearScene(true);
   for (S32 i = 0; i < 6; ++i)
      addStatic(i % 2 ? "Other" : "Cells", i % 2 ? 3 : 2, Point2F(F32(60 + i * 100), 400), Point2F(40, 40));
   DrawCallCounter counter;
   renderFrame();
   EXPECT_EQ(6, counter.drawElements());
   for (S32 i = 0; i < 6; ++i)
      EXPECT_EQ(cell(i % 2 ? 3 : 2), windowPixel(60 + i * 100, 400)) << i;
}

TEST_F(SpriteDrawing, AnAnimatedSpriteShowsTheFrameItsControllerReached)
{
   k2dAnimatedSprite* sprite = add<k2dAnimatedSprite>(Point2F(320, 240), Point2F(64, 64));
   ASSERT_TRUE(sprite->playAnimation("Walk", false, -1, false));
   // One frame per 32 ms tick, four frames a cycle.
   for (S32 ticks = 0; ticks < 6; ++ticks)
   {
      renderFrame();
      EXPECT_EQ(cell(U32(ticks % 4)), windowPixel(320, 240)) << "after " << ticks << " ticks";
      scene->processTick();
   }
}

TEST_F(SpriteDrawing, AChunkedImageShowsItsTilesAndRepeats)
{
   // 600 x 300 pixels: 3 x 2 tiles, the last column 88 pixels wide and the
   // last row 44 high, drawn one picture pixel to one window pixel.
   k2dChunkedSprite* sprite = add<k2dChunkedSprite>(Point2F(320, 240), Point2F(600, 300));
   ASSERT_TRUE(sprite->setChunkedImage("Backdrop"));
   renderFrame();
   const S32 left = 20;
   const S32 top = 90;
   const S32 columnCentres[3] = {left + 128, left + 384, left + 512 + 44};
   const S32 rowCentres[2] = {top + 128, top + 256 + 22};
   for (U32 row = 0; row < 2; ++row)
      for (U32 column = 0; column < 3; ++column)
         EXPECT_EQ(cell(row * 3 + column), windowPixel(columnCentres[column], rowCentres[row])) << column << row;
   EXPECT_EQ(cell(1), windowPixel(left + 510, top + 10));
   EXPECT_EQ(cell(2), windowPixel(left + 514, top + 10));
   EXPECT_EQ(cell(2), windowPixel(left + 597, top + 10));

   sprite->setRepeat(2, 1);
   renderFrame();
   for (S32 copy = 0; copy < 2; ++copy)
   {
      const S32 copyLeft = left + copy * 300;
      EXPECT_EQ(cell(0), windowPixel(copyLeft + 64, top + 64)) << copy;
      EXPECT_EQ(cell(2), windowPixel(copyLeft + 256 + 22, top + 64)) << copy;
      EXPECT_EQ(cell(4), windowPixel(copyLeft + 192, top + 280)) << copy;
   }
}

// The band a scroller 400 wide at x 120..520, repeated twice across, shows at
// window column x with texture offset ox.
U32 bandAt(S32 x, F32 offset)
{
   const F32 u = F32(x - 120) / 200.0f + offset;
   return U32((u - std::floor(u)) * 4.0f);
}

TEST_F(SpriteDrawing, AScrollerShowsItsImageRepeatedAndMovesItWithTheTicks)
{
   k2dScroller* scroller = add<k2dScroller>(Point2F(320, 240), Point2F(400, 100));
   ASSERT_TRUE(scroller->setImageMap("Bands"));
   scroller->setRepeat(2, 1);
   renderFrame();
   for (S32 x = 145; x < 520; x += 50)
      EXPECT_EQ(cell(bandAt(x, 0)), windowPixel(x, 240)) << x;

   // 0.05 of a repeat a tick: after ten ticks half a repeat, a quarter of
   // the scroller's width.
   scroller->setScroll(0.05f / (k2dSceneGraph::TickSeconds * 2.0f / 400.0f), 0);
   for (S32 i = 0; i < 10; ++i)
      scene->processTick();
   scene->interpolateTick(0);
   EXPECT_NEAR(0.5f, scroller->getScrollPositionX(), 1e-4f);
   renderFrame();
   for (S32 x = 145; x < 520; x += 50)
      EXPECT_EQ(cell(bandAt(x, 0.5f)), windowPixel(x, 240)) << x;
   EXPECT_EQ(cell(2), windowPixel(145, 240));
}

TEST_F(SpriteDrawing, ASpriteDrawnAfterAScrollerOfItsMapShowsNoWrappedTexels)
{
   k2dScroller* scroller = add<k2dScroller>(Point2F(100, 100), Point2F(100, 100));
   ASSERT_TRUE(scroller->setImageMap("Bands"));
   scroller->setScroll(10, 0);
   // Four times magnified and smoothly filtered: a repeating page would mix
   // band 3 into the sprite's first columns.
   addStatic("Bands", 0, Point2F(400, 240), Point2F(256, 256));
   renderFrame();
   EXPECT_EQ(cell(0), windowPixel(272, 240));
   EXPECT_EQ(cell(3), windowPixel(527, 240));
}

TEST_F(SpriteDrawing, AScrollerBetweenTwoSpritesOfItsLayerKeepsTheirOrder)
{
   addStatic("Cells", 1, Point2F(250, 240), Point2F(100, 100));
   k2dScroller* scroller = add<k2dScroller>(Point2F(320, 240), Point2F(64, 64));
   ASSERT_TRUE(scroller->setImageMap("Bands"));
   addStatic("Cells", 2, Point2F(390, 240), Point2F(100, 100));
   renderFrame();
   EXPECT_EQ(cell(1), windowPixel(230, 240));
   // Over the first sprite, under the second.
   EXPECT_EQ(cell(0), windowPixel(292, 240));
   EXPECT_EQ(cell(2), windowPixel(346, 240));
   EXPECT_EQ(cell(2), windowPixel(420, 240));
}
} // namespace
