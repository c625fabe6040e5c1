// The scene's render in real frames of a 640 x 480 window, driven as a scene
// window drives it: the projection one world unit per pixel over the view
// (y down), GL_MODELVIEW current with the identity, alpha test on (GREATER 0),
// depth test off, and the window's render view with its debug drawing. A test class fills its world clip in its blend colour
// through applyBlendState: layers and sorting, culling, the alpha test, and
// each debug overlay in its colour.
#include "k2dFillObject.h"
#include "pixelColours.h"
#include "openGLWindowFixture.h"

#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"
#include "K2D/paths/k2dPath.h"
#include "K2D/core/k2dRenderView.h"
#include "K2D/physics/k2dCollisionStatus.h"
#include "K2D/window/k2dGLDebugDraw.h"
#include "console/console.h"
#include "console/objects/simManager.h"
#include "platform/glBinding.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
class SceneRenderDrawing : public OpenGLWindowFixture
{
protected:
   SceneRenderDrawing() : OpenGLWindowFixture(GuiWindowSize) {}

   void SetUp() override
   {
      OpenGLWindowFixture::SetUp();
      if (IsSkipped() || HasFatalFailure())
         return;
      Sim::startUp();
      scene = new k2dSceneGraph;
      ASSERT_TRUE(scene->addToSimulation());
      window = new SimObject;
      ASSERT_TRUE(window->addToSimulation());
      windowView.debugDraw = &debugDraw;
   }

   void TearDown() override
   {
      if (!IsSkipped() && scene)
      {
         window->deleteSelf();
         scene->deleteSelf();
         Sim::closeDown();
      }
      OpenGLWindowFixture::TearDown();
   }

   template <class T = FillObject>
   T* add(const Point2F& position, const Point2F& size, S32 layer = 0, const ColorF& colour = ColorF(1, 1, 1, 1))
   {
      T* object = new T;
      EXPECT_TRUE(object->addToSimulation());
      object->setPosition(position);
      object->setSize(size);
      object->setLayer(layer);
      object->setBlendColor(colour);
      scene->addToScene(object, false);
      return object;
   }

   // A frame of the view (0, 0) to (640, 480) on black.
   void renderFrame()
   {
      glViewport(0, 0, GuiWindowSize.x, GuiWindowSize.y);
      glDrawBuffer(GL_BACK);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      glDisable(GL_TEXTURE_2D);
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      glOrtho(0, GuiWindowSize.x, GuiWindowSize.y, 0, 0, 32);
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      glEnable(GL_ALPHA_TEST);
      glAlphaFunc(GL_GREATER, 0);
      glDisable(GL_DEPTH_TEST);
      scene->setWindowBeingRendered(window, &windowView);
      scene->renderView(RectF(0, 0, F32(GuiWindowSize.x), F32(GuiWindowSize.y)), U32(-1), U32(-1), stats);
      scene->clearWindowBeingRendered();
      glDisable(GL_ALPHA_TEST);
      glFinish();
   }

   // Whether the pixel of a world point, or one next to it, has the colour:
   // a one-pixel line along a pixel edge lights either side of it.
   static bool litNear(F32 x, F32 y, const Pixel& colour)
   {
      for (S32 dy = -1; dy <= 1; ++dy)
         for (S32 dx = -1; dx <= 1; ++dx)
            if (windowPixel(S32(std::lround(x)) + dx, S32(std::lround(y)) + dy) == colour)
               return true;
      return false;
   }

   static bool darkAround(F32 x, F32 y)
   {
      for (S32 dy = -1; dy <= 1; ++dy)
         for (S32 dx = -1; dx <= 1; ++dx)
            if (windowPixel(S32(std::lround(x)) + dx, S32(std::lround(y)) + dy) != Black)
               return false;
      return true;
   }

   k2dSceneGraph* scene = nullptr;
   k2dDebugStats stats;
   // The window standing behind the frame: one world unit a pixel from the
   // canvas's corner.
   SimObject* window = nullptr;
   k2dGLDebugDraw debugDraw;
   k2dRenderView windowView;
};

TEST_F(SceneRenderDrawing, TheFrontLayerCoversTheOneBehindIt)
{
   add(Point2F(150, 150), Point2F(100, 100), 1, ColorF(1, 0, 0));
   add(Point2F(200, 200), Point2F(100, 100), 0, ColorF(0, 0, 1));
   renderFrame();
   EXPECT_EQ(Red, windowPixel(110, 110));
   EXPECT_EQ(Blue, windowPixel(190, 190));
   EXPECT_EQ(Blue, windowPixel(240, 240));
   EXPECT_EQ(Black, windowPixel(400, 400));
   // The state the render leaves: blending off, opaque white.
   GLfloat colour[4] = {0, 0, 0, 0};
   glGetFloatv(GL_CURRENT_COLOR, colour);
   EXPECT_FALSE(glIsEnabled(GL_BLEND));
   EXPECT_EQ(1.0f, colour[0] * colour[1] * colour[2] * colour[3]);
   GLint matrixMode = 0;
   glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
   EXPECT_EQ(GL_MODELVIEW, matrixMode);
}

TEST_F(SceneRenderDrawing, ALayerSortedByYDrawsInThatOrder)
{
   struct Case
   {
      const char* mode;
      const Pixel& overlap;
   };
   // The green one lies higher (smaller y) than the yellow one.
   const Case cases[] = {{"-Y Axis", Green}, {"Y Axis", Yellow}};
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.mode);
      scene->clearScene(true);
      scene->assignFieldValue(StringTable::intern("layerSortMode2"), nullptr, c.mode);
      add(Point2F(300, 200), Point2F(80, 80), 2, ColorF(0, 1, 0));
      add(Point2F(320, 230), Point2F(80, 80), 2, ColorF(1, 1, 0));
      renderFrame();
      EXPECT_EQ(c.overlap, windowPixel(310, 220));
      EXPECT_EQ(Green, windowPixel(270, 170));
      EXPECT_EQ(Yellow, windowPixel(350, 260));
   }
}

TEST_F(SceneRenderDrawing, ObjectsOutsideTheViewAreNeitherDrawnNorCounted)
{
   add(Point2F(100, 100), Point2F(40, 40), 0, ColorF(0, 0, 1));
   add(Point2F(800, 100), Point2F(40, 40), 0, ColorF(1, 0, 0));
   // A bar just above the view: its clip ends at y = -2, but its
   // superscribed circle reaches 20 units each way, into the view.
   FillObject* bar = add(Point2F(320, -3), Point2F(40, 2), 0, ColorF(1, 0, 0));
   ASSERT_TRUE(bar->getPhysics().setCollisionDetection(k2dPhysics::DetectCircle));
   bar->getPhysics().markChanged();
   bar->updateSpatialConfig(true);
   renderFrame();
   EXPECT_EQ(Blue, windowPixel(100, 100));
   EXPECT_EQ(2u, stats.potentialRenders);
   EXPECT_EQ(1u, stats.actualRenders);
   EXPECT_FLOAT_EQ(50, stats.renderHitPercentage);
   for (S32 x = 300; x <= 340; x += 10)
      EXPECT_EQ(Black, windowPixel(x, 0)) << x;
}

TEST_F(SceneRenderDrawing, AFullyTransparentObjectLeavesWhatLiesBehind)
{
   add(Point2F(200, 200), Point2F(100, 100), 1, ColorF(0, 0, 1));
   // Written without blending's help: only the alpha test keeps it out.
   FillObject* clear = add(Point2F(200, 200), Point2F(100, 100), 0, ColorF(1, 0, 0, 0));
   clear->setSrcBlendFactor("ONE");
   clear->setDstBlendFactor("ZERO");
   renderFrame();
   EXPECT_EQ(Blue, windowPixel(200, 200));
   clear->setBlendAlpha(1);
   renderFrame();
   EXPECT_EQ(Red, windowPixel(200, 200));
}

// Each debug mode alone on a plain object (which draws only its overlay),
// 100 x 60 at (320, 240), and a pixel it lights in its colour.
TEST_F(SceneRenderDrawing, EachDebugModeDrawsInItsColour)
{
   struct Case
   {
      U32 mode;
      Pixel colour;
      Point2F sample;
   };
   const Case cases[] = {
      // The box's top edge, turned by 30 degrees: the middle of its
      // corners (270.0, 214.0) and (356.6, 264.0) after turning.
      {1, Cyan, Point2F(0, 0)},
      // The clip's left edge near its top, away from the box.
      {1, {0, 128, 128, 255}, Point2F(0, 0)},
      // The link point's cross at the centre.
      {2, Yellow, Point2F(328, 240)},
      // From the object to the parent's link point at (420, 240), and from
      // the parent at (500, 240) to it.
      {3, Red, Point2F(370, 240)},
      {3, {255, 0, 128, 255}, Point2F(460, 240)},
      {4, White, Point2F(320, 100)},
      {5, Green, Point2F(320, 210)},
      {6, Red, Point2F(320, 237)},
      {7, {128, 0, 128, 255}, Point2F(325, 245)},
   };
   for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
   {
      const Case& c = cases[i];
      SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", case " << i);
      scene->clearScene(true);
      k2dSceneObject* object = add<k2dSceneObject>(Point2F(320, 240), Point2F(100, 60));
      Point2F sample = c.sample;
      if (c.mode == 1)
      {
         object->setRotation(30);
         object->updateSpatialConfig(true);
         const RectF& clip = object->getWorldClip();
         // Corner (-50, -30) turned by 30 degrees: (-28.3, -51.0); corner
         // (50, -30): (58.3, -1.0). The clip's left edge is at -58.3.
         sample = i == 0 ? Point2F(320 + 15, 240 - 26) : Point2F(clip.point.x, clip.point.y + 4);
      }
      else if (c.mode == 2)
         object->addLinkPoint(Point2F(0, 0));
      else if (c.mode == 3)
      {
         k2dSceneObject* parent = add<k2dSceneObject>(Point2F(500, 240), Point2F(160, 60));
         ASSERT_GE(object->mount(parent, Point2F(-1, 0), 0, true, false, true, false), 0);
      }
      else if (c.mode == 4)
         ASSERT_TRUE(object->setWorldLimit(k2dSceneObject::LimitClamp, Point2F(100, 100), Point2F(540, 380), false));
      else if (c.mode == 5)
         object->setCollisionActive(true, false);
      else if (c.mode == 6)
      {
         object->setDebugOn(1u << 6);
         k2dCollisionStatus contact;
         contact.collided = contact.overlapped = true;
         contact.sourcePhysics = &object->getPhysics();
         contact.destinationPhysics = &object->getPhysics();
         contact.normal = Point2F(0, -1);
         contact.contactCount = 1;
         contact.sourceContacts[0] = Point2F(320, 240);
         contact.destinationContacts[0] = Point2F(320, 250);
         k2dPhysics::recordContact(contact);
      }
      object->setDebugOn(1u << c.mode);
      renderFrame();
      EXPECT_TRUE(litNear(sample.x, sample.y, c.colour)) << sample.x << " " << sample.y;
      // The object's inside stays dark but for what crosses its centre.
      EXPECT_TRUE(darkAround(300, 225));
   }
}

TEST_F(SceneRenderDrawing, TheScenesDebugModesReachEveryObjectAndTheBannerBitDrawsNone)
{
   k2dSceneObject* first = add<k2dSceneObject>(Point2F(100, 100), Point2F(40, 40));
   add<k2dSceneObject>(Point2F(400, 300), Point2F(40, 40));
   // Unturned, the clip's outline lies over the box's.
   const Pixel clipColour{0, 128, 128, 255};
   scene->setDebugMask(1u << 1);
   renderFrame();
   EXPECT_TRUE(litNear(100, 80, clipColour));
   EXPECT_TRUE(litNear(400, 280, clipColour));

   scene->setDebugMask(1u << 0);
   first->setDebugOn(1u << 0);
   renderFrame();
   for (const Point2F& edge : {Point2F(100, 80), Point2F(80, 100), Point2F(400, 280)})
      EXPECT_TRUE(darkAround(edge.x, edge.y)) << edge.x << " " << edge.y;
}

TEST_F(SceneRenderDrawing, APathWithDebugValueTwoDrawsItsEdgesAndNodeSquaresInCyan)
{
   k2dPath* path = add<k2dPath>(Point2F(0, 0), Point2F(10, 10));
   for (const Point2F& node : {Point2F(100, 100), Point2F(300, 100), Point2F(300, 300)})
      path->addNode(node, 0, 10, -1);
   renderFrame();
   EXPECT_TRUE(darkAround(200, 200));
   EXPECT_TRUE(darkAround(98, 100));

   // The closing edge from node 2 back to node 0 crosses the path's box; the
   // node squares reach 2 beyond its sides.
   path->setDebugOn(2);
   renderFrame();
   EXPECT_TRUE(litNear(200, 200, Cyan));
   // Columns the box's own outline (debug value 2 draws it too) never lights.
   EXPECT_TRUE(windowPixel(97, 101) == Cyan || windowPixel(98, 101) == Cyan);
   EXPECT_TRUE(windowPixel(301, 299) == Cyan || windowPixel(302, 299) == Cyan);
   EXPECT_TRUE(darkAround(150, 250));

   path->setDebugOff(2);
   scene->setDebugMask(2);
   renderFrame();
   EXPECT_TRUE(litNear(200, 200, Cyan));
   scene->setDebugMask(0);
   renderFrame();
   EXPECT_TRUE(darkAround(200, 200));
}

TEST_F(SceneRenderDrawing, ABezierPathsDebugCurvePassesWhereTheCurveSays)
{
   k2dPath* path = add<k2dPath>(Point2F(0, 0), Point2F(10, 10));
   path->addNode(Point2F(100, 100), 0, 50, -1);
   path->addNode(Point2F(300, 100), 0, 50, -1);
   path->setPathType(k2dPath::Bezier);
   path->setDebugOn(2);
   renderFrame();
   // Out along y from node 0, back along the other side from node 1.
   for (const Point2F& t : {Point2F(0, 0.5f), Point2F(0, 0.25f), Point2F(1, 0.5f)})
   {
      const Point2F point = path->bezierPoint(S32(t.x), t.y);
      EXPECT_TRUE(litNear(point.x, point.y, Cyan)) << point.x << " " << point.y;
   }
   EXPECT_TRUE(litNear(200, 137.5f, Cyan));
   EXPECT_TRUE(litNear(200, 62.5f, Cyan));
   EXPECT_TRUE(darkAround(200, 180));
}
} // namespace
