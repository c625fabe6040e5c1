// A screenshot taken by a function that a scene's "onUpdateScene" scheduled:
// the shot draws the frame again, which runs "onUpdateScene" again, and that
// callback calls with arguments of its own before it returns early; the shot
// still goes to the file named, holding the scene.
#include "k2dSceneCanvasFixture.h"

#include "console/objects/simEvents.h"
#include "console/objects/simManager.h"
#include "core/fileStream.h"
#include "dgl/gBitmap.h"

#include <string>

namespace
{
class SceneShot : public K2DSceneCanvasFixture
{
protected:
   SceneShot() : K2DSceneCanvasFixture("ShotScene", "ShotView") {}
};
} // namespace

TEST_F(SceneShot, AShotScheduledByTheSceneUpdateIsWrittenWhole)
{
   // In the writable folder the fixture sets.
   const std::string file = mFontCache / "sceneShot.png";
   Con::writeVariable("$shotFolder", mFontCache.path().c_str());
   // A blue square of 20 x 20 units at the origin: 200 x 200 pixels in the
   // middle of the canvas.
   run("new k2dShapeVector(Square) { scenegraph = ShotScene; Size = \"20 20\"; PolyList = \"-1 -1 1 -1 1 1 -1 1\";"
       "  FillMode = 1; FillColor = \"0 0 1\"; LineColor = \"0 0 1\"; };"
       "function ShotScene::onUpdateScene(%this)"
       "{"
       "   $updates++;"
       "   if (!isObject(%this) || getWordCount(\"one two three\") != 3 || $shotScheduled)"
       "      return;"
       "   $shotScheduled = 1;"
       "   schedule(10, 0, takeShot);"
       "}"
       "function takeShot() { screenShot($shotFolder @ \"/sceneShot.png\", \"PNG\"); }");
   frame();
   ASSERT_STREQ("1", Con::readVariable("$shotScheduled"));
   Sim::advanceBy(20);
   // The shot drew the frame again, and the update ran for it.
   EXPECT_STREQ("2", Con::readVariable("$updates"));

   GBitmap shot;
   {
      FileStream stream;
      ASSERT_TRUE(stream.openFile(file.c_str(), File::Read)) << "no " << file;
      ASSERT_TRUE(shot.readPng(stream));
   }
   ASSERT_EQ(640u, shot.getWidth());
   ASSERT_EQ(480u, shot.getHeight());
   const struct
   {
      U32 x, y;
      ColorI colour;
   } pixels[] = {
      {320, 240, ColorI(0, 0, 255)}, {240, 160, ColorI(0, 0, 255)}, {400, 320, ColorI(0, 0, 255)},
      {100, 100, ColorI(0, 0, 0)},   {540, 380, ColorI(0, 0, 0)},
   };
   for (const auto& pixel : pixels)
   {
      ColorI colour;
      ASSERT_TRUE(shot.readPixel(pixel.x, pixel.y, colour));
      EXPECT_EQ(pixel.colour, colour) << pixel.x << ", " << pixel.y;
   }
}
