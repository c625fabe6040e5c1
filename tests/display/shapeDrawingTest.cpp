// Shape instances drawn in real frames: textures, blend modes, lighting,
// wrapping, fades, animated materials, merge vertices, detail-map modes and
// snapshots, read back from the frame under a fixed orthographic view.
#include "openGLWindowFixture.h"
#include "pixelColours.h"

#include "core/fileStream.h"
#include "core/resManager.h"
#include "core/resourceRef.h"
#include "dgl/bitmapResources.h"
#include "dgl/gBitmap.h"
#include "platform/glBinding.h"
#include "platform/platformPaths.h"
#include "qs/qsMaterialList.h"
#include "qs/qsShapeInstance.h"
#include "qs/qsThread.h"
#include "support/scratchFolder.h"
#include "support/shapeFixtures.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace
{
using namespace ShapeModel;

// A quad over x and y in -1..1 at z 0, facing +z (clockwise seen from
// there), one material; matFrame 1 stretches u to 1.5. Vertex 3 (the upper
// right corner) merges onto vertex 1 (the upper left).
Shape panel(std::vector<Material> materials, uint32_t materialWord = 0)
{
   Shape s = ShapeFixtures::singleObject("panel");
   s.radius = 2;
   s.names.push_back("show");
   Mesh m;
   // Two material frames share one vertex frame: the 4 positions are stored once, while the
   // texture coordinates hold 8 entries, 4 for each material frame.
   m.matFrames = 2;
   m.vertsPerFrame = 4;
   const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
   for (const auto& c : corners)
   {
      m.verts.push_back(Vec3{c[0], c[1], 0});
      m.norms.push_back(Vec3{0, 0, 1});
      // Maps x -1..1 to u 0..1 and turns y over, so the upper left corner (-1, 1) gets (0, 0) and
      // the picture's top row lies along the panel's top edge.
      m.tverts.push_back(Vec2{(c[0] + 1) / 2, (1 - c[1]) / 2});
   }
   // The second material frame's coordinates follow the first's: u runs 0 to 1.5 and v stays as it
   // was. The wrap and clamp cases need the part beyond 1.
   for (const auto& c : corners)
      m.tverts.push_back(Vec2{(c[0] + 1) * 0.75f, (1 - c[1]) / 2});
   // Both triangles run clockwise. 0, 1, 2 is the lower left one and 2, 1, 3 the upper right one,
   // so only the second uses the merging vertex.
   m.indices = {0, 1, 2, 2, 1, 3};
   m.primitives = {Primitive{0, 6, materialWord}};
   // One entry for the last vertex. Once vertex 3 sits on vertex 1 the second triangle is 2, 1, 1,
   // which has no area and draws nothing.
   m.merge = {1};
   s.meshes = {m};
   s.materials = std::move(materials);
   return s;
}

// `detail` is the index of another material in the same list, used as this one's detail map. The
// default -1 means there is none.
Material material(const char* name, uint32_t flags, int32_t detail = -1)
{
   return Material{name, flags, 0, -1, detail, 1, 1};
}

// A grey between black and white, so that blending can be seen to add to it, take from it or mix
// with it. The expected colours of the blended cases are worked out from this value.
const U8 Background = 64;

// Gives each test a folder of small pictures, a running resource manager that searches it, and
// helpers that load a model, draw it and compare pixels. The instances made by a test live until
// TearDown.
class ShapeDrawing : public OpenGLWindowFixture
{
protected:
   void SetUp() override
   {
      OpenGLWindowFixture::SetUp();
      // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
      // be asked for here before anything needs the window.
      if (IsSkipped() || HasFatalFailure())
         return;
      mPreviousDirectory = Platform::getWorkingDirectory();
      Platform::setWorkingDirectory(mFolder.path().c_str());
      writePicture("shapes/red.png", Red, Red);
      // Alpha 128 is 128/255, about 0.502. The blended cases and the snapshots count on this half
      // coverage.
      writePicture("shapes/redHalf.png", {255, 0, 0, 128}, {255, 0, 0, 128});
      writePicture("shapes/stripes.png", Red, Blue);
      writePicture("shapes/base.png", {100, 50, 200, 255}, {100, 50, 200, 255});
      writePicture("shapes/grain.png", {192, 128, 64, 255}, {192, 128, 64, 255});
      writePicture("shapes/a.png", Green, Green);
      writePicture("shapes/b.png", Blue, Blue);
      writePicture("shapes/cube.png", {200, 40, 40, 255}, {200, 40, 40, 255});
      writePicture("shapes/cubeSide.png", {40, 200, 40, 255}, {40, 200, 40, 255});
      // Shows a.png for two frames and then b, which is named without its extension. The animated
      // material test moves past those two frames.
      mFolder.writeFile("shapes/frames.ifl", "a.png 2\nb 0\n");
      ResManager::startUp();
      ResManager::addSearchPath(mFolder.path().c_str(), false);
      registerBitmapResourceTypes();
      registerShapeResourceType();
   }
   void TearDown() override
   {
      if (!IsSkipped())
      {
         // The instances were built from resources of the manager, so they go before it closes.
         // The base TearDown comes last, after everything that drew in its window.
         mInstances.clear();
         ResManager::closeDown();
         Platform::setWorkingDirectory(mPreviousDirectory.c_str());
      }
      OpenGLWindowFixture::TearDown();
   }

   // A 2 x 2 picture: the left column one colour, the right the other.
   void writePicture(const std::string& path, Pixel left, Pixel right)
   {
      GBitmap picture(2, 2, false, GBitmap::RGBA);
      for (U32 y = 0; y < 2; ++y)
         for (U32 x = 0; x < 2; ++x)
            std::copy((x ? right : left).begin(), (x ? right : left).end(), picture.pixelAddress(x, y));
      mFolder.writeFile(path, "");
      FileStream out;
      // A failed ASSERT leaves just this helper, but it marks the test as fatally failed. When
      // SetUp is the caller, the test's body is then not run.
      ASSERT_TRUE(out.openFile((mFolder.path() + "/" + path).c_str(), File::Write));
      ASSERT_TRUE(picture.encodePng(out));
   }

   // Takes the model through a real file: written out, loaded by the resource manager, then made
   // into an instance. The result belongs to mInstances and stays valid as the vector grows, since
   // the vector moves pointers and not instances. Each name should be used once in a test, because
   // it is also the file's name.
   QSShapeInstance* instanceOf(const Shape& model, const std::string& name)
   {
      mFolder.writeFile("shapes/" + name + ".qsf", writeShapeFile(model, 24));
      ResManager::addSearchPath(mFolder.path().c_str(), false);
      ResourceRef shape(ResManager::loadResource(("shapes/" + name + ".qsf").c_str()));
      EXPECT_NE(nullptr, shape.as<QSShape>()) << name;
      // ASSERT cannot be used in a function that returns a value, so the failure is recorded by
      // EXPECT and null goes back. Callers have to check for it before they use the instance.
      if (!shape.as<QSShape>())
         return nullptr;
      mInstances.emplace_back(new QSShapeInstance(shape, true));
      QSMaterialList* materials = mInstances.back()->getMaterialList();
      // A material without a texture would draw in a wrong colour and confuse the pixel checks, so
      // it is reported here by name. Materials flagged as animated are let through, as their name
      // is that of a frame list and not of a picture.
      for (U32 i = 0; i < materials->size(); ++i)
         EXPECT_TRUE(materials->materialTexture(i) || (materials->mFlags[i] & QSMaterialList::IflMaterial))
            << materials->materialName(i) << " in " << shape.object()->path;
      return mInstances.back().get();
   }

   // The instance over the background, x and y from -2 to 2 across the
   // window, z toward the viewer.
   void draw(QSShapeInstance& instance, bool lighting = false)
   {
      // 320 pixels over 4 world units make 80 pixels a unit: the panel covers pixels 80 to 240,
      // pixel 160 is world 0, and pixel (10, 10) lies well outside it.
      glViewport(0, 0, 320, 320);
      glClearColor(Background / 255.0f, Background / 255.0f, Background / 255.0f, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      glOrtho(-2, 2, -2, 2, -10, 10);
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      glEnable(GL_DEPTH_TEST);
      // A second pass over the same surface has equal depth and must still be drawn, which GL_LESS
      // would refuse. Detail maps drawn in separate passes need this.
      glDepthFunc(GL_LEQUAL);
      if (lighting)
         glEnable(GL_LIGHTING);
      else
         glDisable(GL_LIGHTING);
      // Brings the instance up to date with its threads before it is drawn. Values that a test
      // wrote into mMeshObjects have to survive this call, which they do for a panel without
      // sequences.
      instance.animate();
      instance.render();
      glFinish();
      glDisable(GL_LIGHTING);
   }

   // Compares red, green and blue and leaves alpha out, so three values are enough for an expected
   // colour.
   static void expectNear(const Pixel& expected, const Pixel& actual, int tolerance = 2)
   {
      for (size_t c = 0; c < 3; ++c)
         EXPECT_NEAR(expected[c], actual[c], tolerance) << "channel " << c << " of (" << int(actual[0]) << ", "
                                                         << int(actual[1]) << ", " << int(actual[2]) << ")";
   }

   // Destroyed after TearDown has run, by which time the working directory is no longer inside it.
   ScratchFolder mFolder;
   std::string mPreviousDirectory;
   std::vector<std::unique_ptr<QSShapeInstance>> mInstances;
};

// Window pixels: the centre, a point at world (0.67, 0) where the stretched
// coordinates pass u = 1.25, near the upper right corner, and outside.
const S32 Centre = 160;
} // namespace

TEST_F(ShapeDrawing, TheCubeShowsItsTextureAtItsCentre)
{
   QSShapeInstance* cube = instanceOf(ShapeFixtures::texturedCube(24), "cube");
   ASSERT_NE(nullptr, cube);
   GLint depthBits = 0;
   glGetIntegerv(GL_DEPTH_BITS, &depthBits);
   EXPECT_GE(depthBits, 24);
   // Seen from below its z = -1 face, which the engine winds clockwise.
   glViewport(0, 0, 320, 320);
   // Sets up its own frame instead of calling draw(), which loads an identity model view and would
   // drop the half turn made below.
   glClearColor(0, 0, 0, 1);
   glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
   glMatrixMode(GL_PROJECTION);
   glLoadIdentity();
   glOrtho(-2, 2, -2, 2, -10, 10);
   glMatrixMode(GL_MODELVIEW);
   glLoadIdentity();
   // Half a turn about y sends (x, y, z) to (-x, y, -z), so the z = -1 face comes to z = 1,
   // nearest to the viewer.
   glRotatef(180, 0, 1, 0);
   glEnable(GL_DEPTH_TEST);
   glDepthFunc(GL_LEQUAL);
   cube->setCurrentDetail(0);
   cube->render();
   glFinish();
   expectNear({200, 40, 40}, windowPixel(Centre, Centre));
   expectNear(Black, windowPixel(10, 10), 0);
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(ShapeDrawing, MaterialsBlendLightAndWrapAsTheirFlagsSay)
{
   const struct
   {
      const char* name;
      // Flag bits 3 make the texture repeat in both directions; the clamped case leaves them out.
      // 0x4 turns on blending, 0x8 and 0x10 choose its additive and subtractive forms, and 0x20
      // keeps the material at full brightness under lighting.
      Material material;
      S32 matFrame;
      F32 visible;
      F32 fade;
      bool lighting;
      // At pixel 213 the second material frame has u = 1.25. Repeated, that is 0.25, the centre of
      // the left, red column; clamped, it stays at the right edge, which is blue.
      S32 x;
      // Over grey 64 with alpha 0.502, mixing gives red 128 + 32 = 160 and green 32. Adding gives
      // 128 + 64 = 192 and leaves green at 64. Subtracting full red leaves 0 and 64. Lit without a
      // light, red keeps the ambient fifth: 0.2 * 255 = 51.
      Pixel colour;
   } cases[] = {
      {"opaque", material("red.png", 3), 0, 1, 1, false, Centre, Red},
      {"translucent", material("redHalf.png", 3 | 0x4), 0, 1, 1, false, Centre, {160, 32, 32}},
      {"additive", material("redHalf.png", 3 | 0x4 | 0x8), 0, 1, 1, false, Centre, {192, 64, 64}},
      {"subtractive", material("red.png", 3 | 0x4 | 0x10), 0, 1, 1, false, Centre, {0, 64, 64}},
      {"selfIlluminated", material("red.png", 3 | 0x20), 0, 1, 1, true, Centre, Red},
      {"litInTheDark", material("red.png", 3), 0, 1, 1, true, Centre, {51, 0, 0}},
      {"wrapped", material("stripes.png", 3), 1, 1, 1, false, 213, Red},
      {"clamped", material("stripes.png", 0), 1, 1, 1, false, 213, Blue},
      {"halfVisible", material("red.png", 3), 0, 0.5f, 1, false, Centre, {160, 32, 32}},
      {"halfFaded", material("red.png", 3), 0, 1, 0.5f, false, Centre, {160, 32, 32}},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.name);
      QSShapeInstance* instance = instanceOf(panel({c.material}), c.name);
      ASSERT_NE(nullptr, instance);
      // The material frame and visibility are set on the one mesh object, while the fade below
      // belongs to the whole instance. Half of either must give the same colour.
      instance->mMeshObjects[0].matFrame = c.matFrame;
      instance->mMeshObjects[0].visible = c.visible;
      instance->setFadeAlpha(c.fade);
      draw(*instance, c.lighting);
      expectNear(c.colour, windowPixel(c.x, Centre));
      expectNear({Background, Background, Background}, windowPixel(10, 10), 0);
   }
}

TEST_F(ShapeDrawing, AnimatedMaterialsShowTheirCurrentFrame)
{
   Shape model = panel({material("frames.ifl", 0x8000000 | 3)});
   model.names.push_back("frames.ifl");
   // Ties the name just added, the last in the list, to material 0. The sequence below drives this
   // entry through bit 0 of its `ifl` set.
   model.ifls = {Ifl{int32_t(model.names.size() - 1), 0}};
   Sequence show;
   show.name = 3;
   show.keyframes = 2;
   show.duration = 1;
   setBit(show.ifl, 0);
   model.sequences = {show};
   QSShapeInstance* instance = instanceOf(model, "frames");
   ASSERT_NE(nullptr, instance);
   QSThread* thread = instance->addThread();
   ASSERT_NE(nullptr, thread);
   draw(*instance);
   expectNear(Green, windowPixel(Centre, Centre));
   // Past a's two frames at 30 a second.
   instance->advanceTime(0.08f, thread);
   draw(*instance);
   expectNear(Blue, windowPixel(Centre, Centre));
}

TEST_F(ShapeDrawing, AMergeVertexSlidesOntoItsTargetAtIntraDetailZero)
{
   QSShapeInstance* instance = instanceOf(panel({material("red.png", 3)}), "merging");
   ASSERT_NE(nullptr, instance);
   // World (0.8, 0.8): inside the upper right triangle, which collapses.
   for (F32 intra : {1.0f, 0.0f, 1.0f})
   {
      // The closing return to 1 shows that the merge is worked out anew for each draw and does not
      // stay in the vertices.
      instance->setCurrentDetail(0, intra);
      draw(*instance);
      if (intra > 0)
         expectNear(Red, windowPixel(224, 96));
      else
         expectNear({Background, Background, Background}, windowPixel(224, 96), 0);
   }
}

TEST_F(ShapeDrawing, DetailMapModesAgree)
{
   QSShapeInstance* instance =
      instanceOf(panel({material("base.png", 3, 1), material("grain.png", 3)}), "grained");
   ASSERT_NE(nullptr, instance);
   // Detail level 0 has to be one that uses detail maps, otherwise both modes would draw the plain
   // base picture and agree without testing anything.
   ASSERT_EQ(0, instance->getLastDetailMappedLevel());
   const GLCapabilities saved = gGLCapabilities;
   // Without these the first draw could not take the combined path, and the comparison would be of
   // one path with itself.
   ASSERT_TRUE(saved.arbMultitexture && saved.extTextureEnvCombine && saved.maxTextureUnits >= 3);
   // Inside the lower left triangle, away from the merge vertex.
   const S32 x = 120, y = 200;
   const struct
   {
      // The result is base * 2 * detail / 255: red 100 * 2 * 192 / 255 = 151, blue 200 * 2 * 64 /
      // 255 = 100. At intra-detail 0.2 the map has 0.4 of its effect, so red goes 0.4 of the way
      // from 100 to 151, which is 120, and blue from 200 to 160.
      F32 intra;
      Pixel expected;
   } fades[] = {{1.0f, {151, 50, 100}}, {0.2f, {120, 50, 160}}};
   for (const auto& fade : fades)
   {
      SCOPED_TRACE(testing::Message() << "intra-detail " << fade.intra);
      instance->setCurrentDetail(0, fade.intra);
      draw(*instance);
      const Pixel combined = windowPixel(x, y);
      // Switching the capability off in the global makes the same instance draw its detail in a
      // separate pass. It is put back before the checks, so a failing check cannot leave it
      // changed for later tests.
      gGLCapabilities.arbMultitexture = false;
      draw(*instance);
      const Pixel separate = windowPixel(x, y);
      gGLCapabilities = saved;
      expectNear(fade.expected, separate, 3);
      expectNear(separate, combined, 2);
   }
}

TEST_F(ShapeDrawing, SnapshotsTakeTheirAlphaFromBlackAndWhite)
{
   // A rotation that keeps x, sends y to -z and z to +y, which turns the view onto the panel's
   // front.
   Matrix4F camera;
   camera.setColumn(0, Point3F(1, 0, 0));
   camera.setColumn(1, Point3F(0, 0, -1));
   camera.setColumn(2, Point3F(0, 1, 0));
   const struct
   {
      const char* name;
      Material material;
      // For the half transparent red, black shows through as (128, 0, 0) and white as (255, 127,
      // 127). They differ by 127 in each channel, so coverage is 128/255, alpha is 128, and red
      // divided by coverage is 255 again.
      Pixel centre;
      int redTolerance;
   } cases[] = {
      {"opaque", material("red.png", 3), Red, 0},
      {"translucent", material("redHalf.png", 3 | 0x4), {255, 0, 0, 128}, 2},
      // 128 over black, white over white: the colour divided by a coverage
      // of 128/765 is 765, clamped, not wrapped to 253.
      {"additive", material("redHalf.png", 3 | 0x4 | 0x8), {255, 0, 0, 43}, 0},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.name);
      QSShapeInstance* instance = instanceOf(panel({c.material}), std::string("snap") + c.name);
      ASSERT_NE(nullptr, instance);
      // Unusual values for the viewport and clear colour, so that the checks after the loop notice
      // a snapshot that fails to put them back.
      glViewport(3, 4, 100, 120);
      glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
      for (bool high : {false, true})
      {
         // The caller owns the bitmap that snapshot returns.
         std::unique_ptr<GBitmap> bitmap(instance->snapshot(64, 64, true, camera, high));
         ASSERT_NE(nullptr, bitmap);
         ASSERT_EQ(64u, bitmap->getWidth());
         const U8* centre = bitmap->pixelAddress(32, 32);
         // Alpha is compared here too, unlike in expectNear. Red has a tolerance of its own
         // because the clamped and opaque cases must reach 255 exactly.
         for (size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(c.centre[k], centre[k], k == 0 ? c.redTolerance : 2)
               << "channel " << k << (high ? " high quality" : "");
         // Outside the panel the coverage is 0, which leaves nothing to divide the colour by; the
         // pixel must come out as all zeros.
         const U8* corner = bitmap->pixelAddress(2, 2);
         EXPECT_EQ(Pixel({0, 0, 0, 0}), Pixel(corner, corner + 4));
      }
      GLint viewport[4];
      glGetIntegerv(GL_VIEWPORT, viewport);
      EXPECT_EQ(3, viewport[0]);
      EXPECT_EQ(120, viewport[3]);
      GLfloat clear[4];
      glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
      EXPECT_FLOAT_EQ(0.5f, clear[1]);
   }
}
