// Tile layers in real frames of a 640 x 480 canvas whose scene window shows
// 10 x 7.5 units about the origin (64 pixels a unit, the origin at the pixel
// (320, 240)): frames with their flips, the layer's edge cutting a panned
// grid, wrapping, a turned layer, animated tiles in step, grid lines, the
// editing icons, the blinking cursor, collision outlines, the sample active
// tiles, "onTileScript" scripts that delete or clear what the draw was
// walking, and the draw calls a view full of tiles takes.
#include "drawCallCounter.h"
#include "pixelColours.h"
#include "k2dSceneCanvasFixture.h"

#include "K2D/core/k2dSceneGraph.h"
#include "K2D/sprites/k2dQuadBatch.h"
#include "K2D/tiles/k2dTestTile.h"
#include "K2D/tiles/k2dTileLayer.h"
#include "K2D/window/k2dSceneWindow.h"
#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/resManager.h"
#include "dgl/bitmapResources.h"
#include "platform/glBinding.h"
#include "platform/platformPaths.h"
#include "support/imageSheets.h"
#include "support/scratchFolder.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
Pixel cell(U32 index)
{
   const ColorI colour = ImageSheets::cellColour(index);
   return {colour.red, colour.green, colour.blue, 255};
}

bool near(const Pixel& a, const Pixel& b, int tolerance = 3)
{
   for (size_t i = 0; i < 3; ++i)
      if (std::abs(int(a[i]) - int(b[i])) > tolerance)
         return false;
   return true;
}

// The pixel of a world point.
Point2I pixelOf(F32 x, F32 y)
{
   return Point2I(S32(320 + x * 64), S32(240 + y * 64));
}

// The layer "L": 4 x 4 tiles of 1 x 1 over (-2, -2) ... (2, 2), so cell
// (x, y) covers the pixels from (192 + 64x, 112 + 64y), 64 wide. Frame f of
// "Tiles" is cell 2f on its left half and cell 2f + 1 on its right half.
class TileLayerDrawing : public K2DSceneCanvasFixture
{
protected:
   TileLayerDrawing() : K2DSceneCanvasFixture("S", "W") {}

   void SetUp() override
   {
      K2DSceneCanvasFixture::SetUp();
      if (IsSkipped() || HasFatalFailure())
         return;
      mFiles.makeFolder("img");
      ASSERT_TRUE(ImageSheets::writePng(*ImageSheets::grid(128, 32, 16, 32), mFiles / "img/tiles.png"));
      ASSERT_TRUE(ImageSheets::writePng(*ImageSheets::grid(128, 32, 32, 32), mFiles / "img/icons.png"));
      mPreviousDirectory = Platform::getWorkingDirectory();
      Platform::setWorkingDirectory(mFiles.path().c_str());
      registerBitmapResourceTypes();
      ResManager::addSearchPath(mFiles.path().c_str(), false);
      Con::writeIntVariable("$pref::K2D::imageMapFixedMaxTextureSize", 1024);
      run("datablock k2dImageMapDatablock(Tiles) { imageName = \"img/tiles\"; cellWidth = 32; cellHeight = 32;"
          " filterMode = NONE; };"
          "datablock k2dImageMapDatablock(Icons) { imageName = \"img/icons\"; cellWidth = 32; cellHeight = 32;"
          " filterMode = NONE; };"
          "datablock k2dAnimationDatablock(Cycle) { imageMap = Tiles; animationFrames = \"0 1 2 3\";"
          " animationTime = 0.128; };"
          "W.setCurrentCameraPosition(0, 0, 10, 7.5);"
          "$L = S.getGlobalTileMap().createTileLayer(4, 4, 1, 1); $L.setName(L);"
          "L.setPosition(0, 0); L.setSize(4, 4);"
          "for ($ty = 0; $ty < 4; $ty++) for ($tx = 0; $tx < 4; $tx++) L.setStaticTile($tx, $ty, Tiles, ($tx + $ty) % 4);");
      ASSERT_NE(nullptr, Sim::lookupObject("L"));
   }

   void TearDown() override
   {
      if (!IsSkipped())
         run("if (isObject(S)) S.delete();");
      if (!mPreviousDirectory.empty())
      {
         Con::writeVariable("$pref::K2D::imageMapFixedMaxTextureSize", "");
         Platform::setWorkingDirectory(mPreviousDirectory.c_str());
      }
      K2DSceneCanvasFixture::TearDown();
   }

   static std::string eval(const std::string& script) { return Con::evaluateText(script.c_str()); }

   static Pixel at(F32 x, F32 y)
   {
      const Point2I pixel = pixelOf(x, y);
      return windowPixel(pixel.x, pixel.y);
   }
   // The colours of the left and right quarters of cell (x, y) of an
   // unpanned, unturned layer.
   static Pixel leftOf(S32 x, S32 y) { return at(-2 + x + 0.25f, -2 + y + 0.5f); }
   static Pixel rightOf(S32 x, S32 y) { return at(-2 + x + 0.75f, -2 + y + 0.5f); }
   // A line's colour on the pixel or one of its neighbours (a line on a
   // pixel edge may land on either side).
   static bool colourAround(S32 x, S32 y, const Pixel& colour)
   {
      for (S32 dy = -1; dy <= 1; ++dy)
         for (S32 dx = -1; dx <= 1; ++dx)
            if (near(windowPixel(x + dx, y + dy), colour))
               return true;
      return false;
   }
   void tick(U32 count = 1)
   {
      auto* scene = dynamic_cast<k2dSceneGraph*>(Sim::lookupObject("S"));
      for (U32 i = 0; i < count; ++i)
         scene->processTick();
   }

   ScratchFolder mFiles;
   std::string mPreviousDirectory;
};
} // namespace

TEST_F(TileLayerDrawing, FramesAndFlipsFillTheirCells)
{
   run("L.setTileFlip(1, 2, true, false); L.setTileFlip(2, 2, false, true);");
   frame();
   for (S32 y = 0; y < 4; ++y)
      for (S32 x = 0; x < 4; ++x)
      {
         const U32 frameIndex = U32(x + y) % 4;
         const bool flipped = x == 1 && y == 2;
         EXPECT_TRUE(near(leftOf(x, y), cell(2 * frameIndex + (flipped ? 1 : 0)))) << x << " " << y;
         EXPECT_TRUE(near(rightOf(x, y), cell(2 * frameIndex + (flipped ? 0 : 1)))) << x << " " << y;
      }
   // Just outside the layer's box: the background.
   const Pixel outside[] = {at(-2.02f, 0), at(2.02f, 0), at(0, -2.02f), at(0, 2.02f)};
   for (const Pixel& pixel : outside)
      EXPECT_EQ(Black, pixel);
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(TileLayerDrawing, APanIsCutAtTheLayersEdgeAndWrapsWhenAsked)
{
   run("L.setPanPosition(0.5, 0);");
   frame();
   // Column 0 shows only its right half at the left edge, column 3 fills
   // the place before the last half column.
   EXPECT_TRUE(near(at(-1.75f, 0.5f), cell(2 * 2 + 1)));
   EXPECT_EQ(Black, at(-2.1f, 0.5f));
   EXPECT_TRUE(near(at(1.25f, 0.5f), cell(2 * 1 + 1)));
   EXPECT_EQ(Black, at(1.75f, 0.5f));
   run("L.setWrapX(true);");
   frame();
   // Row 2's column 0 shows frame 2, its left half.
   EXPECT_TRUE(near(at(1.75f, 0.5f), cell(2 * 2)));
   EXPECT_EQ(Black, at(2.1f, 0.5f));
}

TEST_F(TileLayerDrawing, ATurnedLayerTurnsEachTileAboutItsCell)
{
   // Turned by 90 degrees: corner 0 at (2, -2), x running down, y left; the
   // frames' left halves face up.
   run("L.setRotation(90);");
   tick();
   frame();
   for (S32 y = 0; y < 4; ++y)
      for (S32 x = 0; x < 4; ++x)
      {
         const U32 frameIndex = U32(x + y) % 4;
         const F32 centreX = 2 - (y + 0.5f);
         const F32 centreY = -2 + (x + 0.5f);
         EXPECT_TRUE(near(at(centreX, centreY - 0.25f), cell(2 * frameIndex))) << x << " " << y;
         EXPECT_TRUE(near(at(centreX, centreY + 0.25f), cell(2 * frameIndex + 1))) << x << " " << y;
      }
}

TEST_F(TileLayerDrawing, AnimatedTilesSharingAControllerShowOneFrame)
{
   run("L.setAnimatedTile(0, 0, Cycle);");
   tick(5);
   run("L.setAnimatedTile(3, 0, Cycle); L.setAnimatedTile(0, 3, Cycle, true);");
   tick(2);
   frame();
   EXPECT_EQ(leftOf(0, 0), leftOf(3, 0));
   EXPECT_NE(leftOf(0, 0), leftOf(0, 3));
}

TEST_F(TileLayerDrawing, GridLinesIconsAndOutlines)
{
   run("L.setGridActive(true);");
   frame();
   const Pixel gridBlue{0, 0, 128, 255};
   // The first cell's edges and the lines between cells; none at the far
   // edges.
   EXPECT_TRUE(colourAround(192, 150, gridBlue));
   EXPECT_TRUE(colourAround(256, 150, gridBlue));
   EXPECT_TRUE(colourAround(210, 112, gridBlue));
   EXPECT_FALSE(colourAround(448, 150, gridBlue));
   EXPECT_FALSE(colourAround(210, 368, gridBlue));

   run("L.setGridActive(false); L.setTileIcons(Icons); L.setCustomIconActive(true); L.setScriptIconActive(true);"
       "L.setTileCustomData(1, 1, data); L.setTileScript(2, 1, script);");
   frame();
   // Custom data: icon frame 0 in the quarter at corner 1 (top right); a
   // script: frame 1 in the quarter at corner 0 (top left).
   EXPECT_TRUE(near(at(-2 + 1 + 0.75f, -2 + 1 + 0.25f), cell(0)));
   EXPECT_TRUE(near(at(-2 + 1 + 0.25f, -2 + 1 + 0.75f), leftOf(1, 1)));
   EXPECT_TRUE(near(at(-2 + 2 + 0.25f, -2 + 1 + 0.25f), cell(1)));

   run("L.setTileCollisionActive(3, 3, 1); S.setDebugOn(5);");
   frame();
   // The outline runs along the cell's edges: its left edge, not its
   // neighbour's.
   EXPECT_TRUE(colourAround(192 + 3 * 64, 112 + 3 * 64 + 32, Green));
   EXPECT_FALSE(colourAround(192 + 2 * 64, 112 + 2 * 64 + 32, Green));
}

TEST_F(TileLayerDrawing, TheCursorBlinksInPhases)
{
   run("L.setTileIcons(Icons); L.setCursorPosition(1, 2); L.setCursorIconActive(true, 0.25);");
   frame();
   EXPECT_TRUE(near(leftOf(1, 2), cell(3)));
   EXPECT_TRUE(near(rightOf(1, 2), cell(3)));
   // 8 ticks of 32 ms pass 0.25 s: the next phase hides it.
   tick(8);
   frame();
   EXPECT_TRUE(near(leftOf(1, 2), cell(2 * 3)));
}

TEST_F(TileLayerDrawing, SampleActiveTilesDrawThemselves)
{
   const S32 id = std::atoi(eval("return L.setActiveTile(1, 1, k2dTestTile);").c_str());
   auto* testTile = dynamic_cast<k2dTestTile*>(Sim::findObjectById(SimId(id)));
   ASSERT_NE(nullptr, testTile);
   tick(3);
   frame();
   const F32 intensity = testTile->getIntensity();
   const ColorF& colour = testTile->getColour();
   const Pixel shown = leftOf(1, 1);
   EXPECT_NEAR(shown[0], colour.red * intensity * 255, 3);
   EXPECT_NEAR(shown[1], colour.green * intensity * 255, 3);
   EXPECT_NEAR(shown[2], colour.blue * intensity * 255, 3);
   // The neighbour still draws textured after the test tile.
   EXPECT_TRUE(near(leftOf(2, 1), cell(2 * 3)));

   // A turret showing frame 1 (left half cell 2, right half cell 3): facing
   // +x its left half turns to the top.
   run("$gt = L.setActiveTile(2, 2, k2dGunTurret); $gt.setImageMap(Tiles, 1);"
       "new k2dSceneObject(Target) { Position = \"6 0.5\"; }; S.addToScene(Target); $gt.setTrackObject(Target);");
   tick();
   frame();
   EXPECT_TRUE(near(at(0.5f, 0.25f), cell(2)));
   EXPECT_TRUE(near(at(0.5f, 0.75f), cell(3)));
   run("Target.delete();");
   frame();
   EXPECT_EQ(Black, at(0.5f, 0.5f));
}

TEST_F(TileLayerDrawing, TileScriptsThatDeleteOrClearWhatTheDrawWalks)
{
   // Each case draws a fresh layer with two scripted tiles; the first script
   // raised (row 0 comes first) acts, and raising goes on only while the
   // map and the layer are still there.
   run("function k2dTileMap::onTileScript(%this, %layer, %pos, %script)"
       "{ $log = $log @ %layer SPC %pos SPC %script @ \";\"; switch$ ($action) {"
       "  case \"clear\": %layer.clearLayer(); case \"layer\": %this.deleteTileLayerId(%layer);"
       "  case \"map\": %this.delete(); } }"
       "L.setTileScript(1, 2, go); L.setTileScript(3, 0, again);");
   struct Case
   {
      const char* action;
      bool secondRaised;
      bool layerKept;
   };
   const Case cases[] = {{"", true, true}, {"clear", true, true}, {"layer", false, false}, {"map", false, false}};
   for (const Case& c : cases)
   {
      const std::string layerId = eval("return L.getId();");
      run(std::string("$log = \"\"; $action = \"") + c.action + "\";");
      frame();
      const std::string first = layerId + " 3 0 again;";
      EXPECT_EQ(eval("return $log;"), c.secondRaised ? first + layerId + " 1 2 go;" : first) << c.action;
      // Later frames raise nothing more.
      run("$log = \"\";");
      frame();
      EXPECT_EQ(eval("return $log;"), "") << c.action;
      EXPECT_EQ(eval("return isObject(" + layerId + ");"), c.layerKept ? "1" : "0") << c.action;
      if (std::string(c.action) != "map")
         run("if (isObject(L)) S.getGlobalTileMap().deleteTileLayerId(L);"
             "$L = S.getGlobalTileMap().createTileLayer(4, 4, 1, 1); $L.setName(L); L.setSize(4, 4);"
             "L.setStaticTile(3, 0, Tiles, 0); L.setStaticTile(1, 2, Tiles, 0); L.setStaticTile(0, 3, Tiles, 0);"
             "L.setTileScript(1, 2, go); L.setTileScript(3, 0, again);");
   }
   EXPECT_EQ(eval("return isObject(S.getGlobalTileMap());"), "0");
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(TileLayerDrawing, ATileScriptRaisesOnceAndAgainAfterResetOnlyWhenShown)
{
   // (1, 2) is in view; the camera then moves so that (3, 0) is not.
   run("function k2dTileMap::onTileScript(%this, %layer, %pos, %script) { $log = $log @ %pos SPC %script @ \";\"; }"
       "L.setTileScript(1, 2, go); L.setTileScript(3, 0, hidden); W.setCurrentCameraPosition(-4, 3, 10, 7.5);"
       "$log = \"\";");
   frame();
   EXPECT_EQ(eval("return $log;"), "1 2 go;");
   frame();
   EXPECT_EQ(eval("return $log;"), "1 2 go;");
   run("L.resetLayer();");
   frame();
   EXPECT_EQ(eval("return $log;"), "1 2 go;1 2 go;");
}

TEST_F(TileLayerDrawing, WithoutASceneWindowTheGridIsStretchedOverTheBox)
{
   // Twice as wide as its tiles, panned: drawn straight through the scene's
   // render, the grid fills the box and the pan is ignored.
   run("L.setSize(8, 4); L.setPanPosition(0.5, 0); L.setGridActive(true);");
   tick();
   glViewport(0, 0, GuiWindowSize.x, GuiWindowSize.y);
   glDrawBuffer(GL_BACK);
   glClearColor(0, 0, 0, 1);
   glClear(GL_COLOR_BUFFER_BIT);
   glMatrixMode(GL_PROJECTION);
   glLoadIdentity();
   glOrtho(-5, 5, 3.75, -3.75, 0, 32);
   glMatrixMode(GL_MODELVIEW);
   glLoadIdentity();
   auto* scene = dynamic_cast<k2dSceneGraph*>(Sim::lookupObject("S"));
   k2dDebugStats stats;
   scene->renderView(RectF(-5, -3.75f, 10, 7.5f), U32(-1), U32(-1), stats);
   glFinish();
   for (S32 y = 0; y < 4; ++y)
      for (S32 x = 0; x < 4; ++x)
      {
         const U32 frameIndex = U32(x + y) % 4;
         EXPECT_TRUE(near(at(-4 + 2 * x + 0.5f, -2 + y + 0.5f), cell(2 * frameIndex))) << x << " " << y;
         EXPECT_TRUE(near(at(-4 + 2 * x + 1.5f, -2 + y + 0.5f), cell(2 * frameIndex + 1))) << x << " " << y;
      }
   EXPECT_EQ(Black, at(-4.1f, 0));
}

TEST_F(TileLayerDrawing, AViewFullOfTilesTakesDrawCallsPerPageNotPerTile)
{
   // 40 x 30 tiles of a quarter unit fill the view, 16 pixels each: tile
   // (x, y) from (16x, 16y). Below the row "split" they come from the second
   // sheet (a page of its own).
   struct Case
   {
      S32 split;
      U32 pages;
   };
   const Case cases[] = {{30, 1}, {15, 2}};
   run("L.setVisible(false);");
   for (const Case& c : cases)
   {
      run("$B = S.getGlobalTileMap().createTileLayer(40, 30, 0.25, 0.25); $B.setName(Big);"
          "Big.setPosition(0, 0); Big.setSize(10, 7.5);"
          "for ($ty = 0; $ty < 30; $ty++) for ($tx = 0; $tx < 40; $tx++)"
          "  Big.setStaticTile($tx, $ty, $ty < " + std::to_string(c.split) + " ? Tiles : Icons, ($tx + $ty) % 4);");
      DrawCallCounter counter;
      frame();
      EXPECT_EQ(0, counter.begins()) << c.pages;
      // Each page's run in pieces of the shared index table, and one more
      // piece where the full vertex array is drawn before the rest.
      const U32 quads = 40 * 30;
      U32 pieces = quads / k2dQuadBatch::QuadCapacity;
      for (U32 page = 0; page < c.pages; ++page)
      {
         const U32 pageQuads = quads / c.pages;
         pieces += (pageQuads + k2dQuadBatch::QuadsPerDraw - 1) / k2dQuadBatch::QuadsPerDraw;
      }
      EXPECT_GE(counter.drawElements(), S32(c.pages)) << c.pages;
      EXPECT_LE(counter.drawElements(), S32(pieces)) << c.pages;
      for (S32 y : {0, 14, 15, 29})
         for (S32 x : {0, 21, 39})
         {
            const U32 frameIndex = U32(x + y) % 4;
            const Pixel expected = y < c.split ? cell(2 * frameIndex) : cell(frameIndex);
            EXPECT_TRUE(near(windowPixel(16 * x + 4, 16 * y + 8), expected)) << c.pages << ": " << x << " " << y;
         }
      run("S.getGlobalTileMap().deleteTileLayerId($B);");
   }
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}
