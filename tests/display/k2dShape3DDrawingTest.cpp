// Shape objects in real frames of a 640 x 480 canvas: a box whose faces
// have their own colours fitted to the object's pixel rectangle, faded,
// turned, scaled, offset, spun and skinned; two overlapping objects; the
// "D3D" device that draws only the overlays; a level reset by a new shape;
// and a scene saved and loaded that draws the same pixels.
#include "k2dSceneCanvasFixture.h"
#include "pixelColours.h"

#include "K2D/core/k2dSceneGraph.h"
#include "K2D/shape3D/k2dShape3D.h"
#include "K2D/window/k2dSceneWindow.h"
#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "dgl/bitmapResources.h"
#include "dgl/gBitmap.h"
#include "gui/core/guiCanvas.h"
#include "math/mathScalar.h"
#include "platform/glBinding.h"
#include "platform/platformPaths.h"
#include "qs/qsShape.h"
#include "support/shapeFixtures.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using namespace ShapeModel;
const Pixel Front{200, 40, 40, 255};
const Pixel Top{40, 200, 40, 255};
const Pixel Side{40, 40, 200, 255};
const Pixel SkinColour{220, 220, 0, 255};

// A box over -half..half on each axis: its y faces take material 0, its z
// faces material 1 and its x faces material 2, or every face the material
// given. Each face is drawn in both windings, so no culling hides it.
Mesh boxMesh(float half, int onlyMaterial = -1)
{
   Mesh m;
   m.boundsMin = Vec3{-half, -half, -half};
   m.boundsMax = Vec3{half, half, half};
   // Face corners: axis, side, then the two other axes' signs.
   for (int axis = 0; axis < 3; ++axis)
      for (float side : {-half, half})
      {
         const uint16_t first = uint16_t(m.verts.size());
         const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
         for (const auto& c : corners)
         {
            float v[3];
            v[axis] = side;
            v[(axis + 1) % 3] = c[0] * half;
            v[(axis + 2) % 3] = c[1] * half;
            m.verts.push_back(Vec3{v[0], v[1], v[2]});
            m.norms.push_back(Vec3{0, 0, 1});
            m.tverts.push_back(Vec2{(c[0] + 1) / 2, (c[1] + 1) / 2});
         }
         const uint32_t material = onlyMaterial >= 0 ? uint32_t(onlyMaterial) : axis == 1 ? 0 : axis == 2 ? 1 : 2;
         const uint16_t start = uint16_t(m.indices.size());
         for (uint16_t i : {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2})
            m.indices.push_back(uint16_t(first + i));
         m.primitives.push_back(Primitive{start, 12, material});
      }
   m.vertsPerFrame = int32_t(m.verts.size());
   return m;
}

Shape boxShape()
{
   Shape s = ShapeFixtures::singleObject("box");
   s.radius = 1.8f;
   s.boundsMin = Vec3{-1, -1, -1};
   s.boundsMax = Vec3{1, 1, 1};
   s.materials = {Material{"front.png", 3, 0, -1, -1, 1, 1}, Material{"top.png", 3, 1, -1, -1, 1, 1},
                  Material{"side.png", 3, 2, -1, -1, 1, 1}};
   return s;
}

// The box over -1..1; with twoLevels the shape has a second detail level
// showing the same mesh.
Shape box(bool twoLevels)
{
   Shape s = boxShape();
   if (twoLevels)
   {
      s.details[0].size = 8;
      s.names.push_back("detail2");
      s.details.push_back(Detail{3, 0, 0, 2});
   }
   s.meshes = {boxMesh(1)};
   return s;
}

// Level 0 draws a half-size box of the usual faces; level 1 is the billboard
// of level 2, a full-size box with every face in the side colour, seen from
// 8 directions about the vertical in 64 x 64 images.
Shape boxWithBillboard()
{
   Shape s = boxShape();
   s.objects[0].numMeshes = 2;
   s.names.push_back("billboard");
   s.names.push_back("detail3");
   const int32_t billboard = int32_t(8u | (2u << 19) | (64u << 23));
   s.details = {Detail{2, 0, 0, 8}, Detail{3, -1, billboard, 2}, Detail{4, 0, 1, 1}};
   s.meshes = {boxMesh(0.5f), boxMesh(1, 2)};
   return s;
}

// The window fills the canvas and shows 64 x 48 units about (0, 0): ten
// pixels a unit. Box covers the world from (-10, -10) to (10, 10), the
// pixels 220 to 419 across and 140 to 339 down.
class ShapeObjectDrawing : public K2DSceneCanvasFixture
{
protected:
   ShapeObjectDrawing() : K2DSceneCanvasFixture("S", "W") {}

   void SetUp() override
   {
      K2DSceneCanvasFixture::SetUp();
      if (IsSkipped() || HasFatalFailure())
         return;
      mPreviousDirectory = Platform::getWorkingDirectory();
      Platform::setWorkingDirectory(mFolder.path().c_str());
      writePicture("shapes/front.png", Front);
      writePicture("shapes/top.png", Top);
      writePicture("shapes/side.png", Side);
      writePicture("shapes/skin/skin.hot.png", SkinColour);
      mFolder.writeFile("shapes/box.qsf", writeShapeFile(box(false), 24));
      mFolder.writeFile("shapes/box2.qsf", writeShapeFile(box(true), 24));
      mFolder.writeFile("shapes/billboard.qsf", writeShapeFile(boxWithBillboard(), 24));
      ResManager::addSearchPath(mFolder.path().c_str(), false);
      ResManager::setWritableDirectories(mFolder.path().c_str());
      registerBitmapResourceTypes();
      registerShapeResourceType();

      run("$pref::Video::displayDevice = \"OpenGL\";"
          "new k2dShape3D(Box) { shape = \"shapes/box.qsf\"; Position = \"0 0\"; Size = \"20 20\"; };"
          "S.addToScene(Box);");
   }

   void TearDown() override
   {
      if (!IsSkipped())
         Platform::setWorkingDirectory(mPreviousDirectory.c_str());
      K2DSceneCanvasFixture::TearDown();
   }

   void writePicture(const std::string& path, const Pixel& colour)
   {
      GBitmap picture(2, 2, false, GBitmap::RGBA);
      for (U32 y = 0; y < 2; ++y)
         for (U32 x = 0; x < 2; ++x)
            std::copy(colour.begin(), colour.end(), picture.pixelAddress(x, y));
      mFolder.writeFile(path, "");
      FileStream out;
      ASSERT_TRUE(out.openFile((mFolder.path() + "/" + path).c_str(), File::Write));
      ASSERT_TRUE(picture.encodePng(out));
   }

   static k2dShape3D* shapeObject(const char* name) { return dynamic_cast<k2dShape3D*>(Sim::lookupObject(name)); }
   static bool near(const Pixel& expected, const Pixel& actual, int tolerance = 4)
   {
      for (size_t i = 0; i < 3; ++i)
         if (std::abs(int(expected[i]) - int(actual[i])) > tolerance)
            return false;
      return true;
   }

   ScratchFolder mFolder;
   std::string mPreviousDirectory;
};

std::string describe(const Pixel& pixel)
{
   return std::to_string(pixel[0]) + " " + std::to_string(pixel[1]) + " " + std::to_string(pixel[2]);
}
} // namespace

TEST_F(ShapeObjectDrawing, TheShapeFillsTheObjectsRectangleAsScriptsTurnAndPlaceIt)
{
   struct Probe
   {
      S32 x, y;
      Pixel colour;
   };
   struct Case
   {
      const char* name;
      const char* script;
      std::vector<Probe> probes;
   };
   const Case cases[] = {
      {"the front face inside the rectangle only",
       "",
       {{320, 240, Front}, {222, 142, Front}, {417, 337, Front}, {215, 240, Black}, {425, 240, Black},
        {320, 135, Black}, {320, 345, Black}}},
      {"a quarter turn about x shows a z face", "Box.setShapeRotation(90, 0, 0);", {{320, 240, Top}}},
      {"a quarter turn about y shows an x face", "Box.setShapeRotation(0, 90, 0);", {{320, 240, Side}}},
      {"half the scale leaves the depth reset uncoloured",
       "Box.setShapeScale(0.5);",
       {{320, 240, Front}, {275, 240, Front}, {260, 240, Black}, {380, 240, Black}}},
      // The offset over the object's width, in the shape's units and scaled
      // with it: 10 / 20 x 0.5 of a unit is 25 pixels to the left.
      {"an offset moves the image",
       "Box.setShapeScale(0.5); Box.setShapeOffset(10, 0, 0);",
       {{240, 240, Black}, {250, 240, Front}, {340, 240, Front}, {350, 240, Black}}},
      {"the skin replaces every material", "Box.setSkin(\"skin\", \"hot\");", {{320, 240, SkinColour}}},
      {"\"d3d\" draws no shape", "$pref::Video::displayDevice = \"d3d\";", {{320, 240, Black}}},
      {"a level the new shape lacks is reset",
       "Box.setShape(\"shapes/box2.qsf\"); Box.setDetailLevel(1, 1); Box.setShape(\"shapes/box.qsf\");",
       {{320, 240, Front}}},
   };
   for (const Case& test : cases)
   {
      SCOPED_TRACE(test.name);
      run("$pref::Video::displayDevice = \"OpenGL\"; Box.setShape(\"shapes/box.qsf\"); Box.setShapeRotation(0, 0, 0);"
          "Box.setShapeScale(1); Box.setShapeOffset(0, 0, 0); Box.setBlendAlpha(1);");
      run(test.script);
      frame();
      for (const Probe& probe : test.probes)
      {
         const Pixel pixel = windowPixel(probe.x, probe.y);
         EXPECT_TRUE(near(probe.colour, pixel))
            << "at " << probe.x << ", " << probe.y << ": " << describe(pixel) << ", not " << describe(probe.colour);
      }
   }
}

TEST_F(ShapeObjectDrawing, FadesSpinsOverlapsAndDrawsTheSameAfterASceneFile)
{
   // A faded shape writes no depth, so the far face shows through the near
   // one: 200 x (0.5 + 0.5 x 0.5) over black.
   run("Box.setBlendAlpha(0.5);");
   frame();
   const Pixel faded = windowPixel(320, 240);
   EXPECT_TRUE(near(Pixel{150, 30, 30, 255}, faded, 6)) << describe(faded);

   // A quarter turn a second about the screen's vertical, ticked for a second.
   run("Box.setBlendAlpha(1); Box.setShapeAngularVelocity(0, 90, 0);");
   k2dShape3D* object = shapeObject("Box");
   ASSERT_NE(nullptr, object);
   for (int i = 0; i < 4; ++i)
      object->integrateObject(0, 0.25f);
   frame();
   EXPECT_TRUE(near(Side, windowPixel(320, 240))) << describe(windowPixel(320, 240));

   // A second object drawn after the first, over its right half, at half
   // scale: inside its own rectangle it shows over the first where its shape
   // lies, and its reset depth leaves the first's colour everywhere else.
   run("Box.setShapeAngularVelocity(0, 0, 0); Box.setShapeRotation(0, 0, 0);"
       "new k2dShape3D(Later) { shape = \"shapes/box.qsf\"; Position = \"10 0\"; Size = \"20 20\"; Layer = 0; };"
       "Box.setLayer(1); S.addToScene(Later); Later.setShapeRotation(90, 0, 0); Later.setShapeScale(0.5);");
   frame();
   EXPECT_TRUE(near(Front, windowPixel(250, 240))) << describe(windowPixel(250, 240));
   EXPECT_TRUE(near(Top, windowPixel(420, 240))) << describe(windowPixel(420, 240));
   EXPECT_TRUE(near(Front, windowPixel(340, 240))) << describe(windowPixel(340, 240));
   EXPECT_TRUE(near(Black, windowPixel(500, 240))) << describe(windowPixel(500, 240));

   std::vector<Pixel> before;
   for (S32 x = 200; x < 540; x += 10)
      before.push_back(windowPixel(x, 240));
   run("$saved = S.saveScene(\"shapes.scene\"); S.clearScene(true); $loaded = S.loadScene(\"shapes.scene\");");
   EXPECT_EQ("1", std::string(Con::readVariable("$saved")));
   EXPECT_EQ("1", std::string(Con::readVariable("$loaded")));
   frame();
   for (S32 x = 200, i = 0; x < 540; x += 10, ++i)
      EXPECT_TRUE(near(before[size_t(i)], windowPixel(x, 240), 2)) << "at " << x << ": " << describe(windowPixel(x, 240));
}

TEST_F(ShapeObjectDrawing, ABillboardLevelShowsItsImageAndCrossFadesWithTheLevelBefore)
{
   // The billboard's box fills the object's rectangle (pixels 220 to 419),
   // level 0's half-size box only its middle (270 to 369). Probes: the
   // centre, and the ring only the billboard covers.
   const Pixel ring3 = {13, 13, 67, 255};
   struct Case
   {
      const char* name;
      const char* script;
      Pixel centre, ring;
   } cases[] = {
      {"the billboard level alone", "Box.setDetailLevel(1, 0);", Side, Side},
      {"level 0 alone", "Box.setDetailLevel(0, 1);", Front, Black},
      // Intra 0.2 lies between alpha-out 0.1 and alpha-in + alpha-out 0.25:
      // the billboard at (0.25 - 0.2) / 0.15 of the fade under level 0 at
      // the full fade.
      {"intra 0.2", "Box.setDetailLevel(0, 0.2);", Front, ring3},
      // Intra 0.05: the billboard at the full fade, then level 0 at half,
      // writing no depth, so both its y faces blend: 3/4 front over side.
      {"intra 0.05", "Box.setDetailLevel(0, 0.05);", Pixel{160, 40, 80, 255}, Side},
   };
   run("Box.setShape(\"shapes/billboard.qsf\");");
   for (const Case& test : cases)
   {
      SCOPED_TRACE(test.name);
      run(test.script);
      frame();
      const struct
      {
         S32 x, y;
         const Pixel& colour;
      } probes[] = {{320, 240, test.centre}, {245, 240, test.ring}, {394, 240, test.ring}, {320, 155, test.ring},
                    {200, 240, Black}};
      for (const auto& probe : probes)
      {
         const Pixel pixel = windowPixel(probe.x, probe.y);
         EXPECT_TRUE(near(probe.colour, pixel, 6))
            << "at " << probe.x << ", " << probe.y << ": " << describe(pixel) << ", not " << describe(probe.colour);
      }
   }
}
