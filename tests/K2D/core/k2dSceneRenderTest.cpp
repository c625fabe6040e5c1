// The scene's render without a display: the binding's calls aimed at a
// recorder. Which objects a view draws and in what order (layers back to
// front, each layer by its sort mode), the render counters, the quad-batch
// flushes, the GL state left behind, the debug overlay's order and colours,
// and "onUpdateScene" deleting what the render was about to use.
#include "K2D/core/k2dRenderView.h"
#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"
#include "K2D/support/k2dSceneJoin.h"
#include "K2D/window/k2dGLDebugDraw.h"
#include "console/console.h"
#include "console/objects/simManager.h"
#include "platform/glBinding.h"
#include "platform/platformString.h"
#include "support/simTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The GL calls of state and colour as text ("glColor3ub 0 255 255"), and how
// many vertices went between glBegin and glEnd.
class StateRecorder
{
public:
   StateRecorder()
   {
      saved = gGLTable;
      current = this;
      gGLTable.glEnableCall = [](GLenum cap) { note("glEnable", {double(cap)}); };
      gGLTable.glDisableCall = [](GLenum cap) { note("glDisable", {double(cap)}); };
      gGLTable.glBlendFuncCall = [](GLenum s, GLenum d) { note("glBlendFunc", {double(s), double(d)}); };
      gGLTable.glColor4fCall = [](GLfloat r, GLfloat g, GLfloat b, GLfloat a) { note("glColor4f", {r, g, b, a}); };
      gGLTable.glColor4fvCall = [](const GLfloat* c) { note("glColor4fv", {c[0], c[1], c[2], c[3]}); };
      gGLTable.glColor3fCall = [](GLfloat r, GLfloat g, GLfloat b) { note("glColor3f", {r, g, b}); };
      gGLTable.glColor3ubCall = [](GLubyte r, GLubyte g, GLubyte b) { note("glColor3ub", {double(r), double(g), double(b)}); };
      gGLTable.glBeginCall = [](GLenum) { ++current->vertexRuns; };
      gGLTable.glEndCall = [] {};
      gGLTable.glVertex2fCall = [](GLfloat, GLfloat) { ++current->vertices; };
   }
   ~StateRecorder()
   {
      gGLTable = saved;
      current = nullptr;
   }
   StateRecorder(const StateRecorder&) = delete;
   StateRecorder& operator=(const StateRecorder&) = delete;

   // The colour calls only, in order.
   std::vector<std::string> colours() const
   {
      std::vector<std::string> result;
      for (const std::string& call : calls)
         if (call.rfind("glColor", 0) == 0)
            result.push_back(call);
      return result;
   }

   std::vector<std::string> calls;
   int vertexRuns = 0;
   int vertices = 0;

private:
   static void note(const char* name, std::vector<double> args)
   {
      std::string text = name;
      for (double value : args)
      {
         char number[32];
         formatString(number, sizeof(number), " %g", value);
         text += number;
      }
      current->calls.push_back(text);
   }

   static StateRecorder* current;
   GLTable saved;
};
StateRecorder* StateRecorder::current = nullptr;

// Notes each object it is asked to draw, with the clip it was given, and
// draws nothing else.
class RenderProbe : public k2dSceneObject
{
public:
   void renderObject(const RectF&, const RectF& clip) override
   {
      drawn.push_back(this);
      lastClip = clip;
   }
   bool drawsThroughQuadBatch() const override { return batched; }

   static std::vector<RenderProbe*> drawn;
   RectF lastClip;
   bool batched = false;
};
std::vector<RenderProbe*> RenderProbe::drawn;

// The flush every test binary shares once registered: it only counts.
U32 gFlushes = 0;
void countFlush()
{
   ++gFlushes;
}

class K2DSceneRender : public SimTest
{
public:
   void SetUp() override
   {
      SimTest::SetUp();
      scene = new k2dSceneGraph;
      ASSERT_TRUE(scene->addToSimulationWithName("RenderTestScene"));
      RenderProbe::drawn.clear();
      static bool flushRegistered = false;
      if (!flushRegistered)
         k2dSceneGraph::registerLayerFlush(countFlush);
      flushRegistered = true;
      gFlushes = 0;
   }
   void TearDown() override
   {
      if (Sim::findObjectById(sceneId))
         scene->deleteSelf();
      Con::evaluateText("function RenderTestScene::onUpdateScene(%this) {}");
      SimTest::TearDown();
   }

   template <class T = RenderProbe>
   T* add(const Point2F& position, S32 layer = 0, const Point2F& size = Point2F(10, 10))
   {
      T* object = joinScene<T>(*scene, position, size, layer);
      sceneId = scene->getId();
      return object;
   }

   void render(const RectF& view = RectF(0, 0, 100, 100))
   {
      sceneId = scene->getId();
      scene->renderView(view, U32(-1), U32(-1), stats);
   }

   k2dSceneGraph* scene = nullptr;
   SimId sceneId = 0;
   k2dDebugStats stats;
   StateRecorder gl;
};

TEST_F(K2DSceneRender, LayersDrawFromTheBackToTheFront)
{
   RenderProbe* front = add(Point2F(50, 50), 0);
   RenderProbe* back = add(Point2F(50, 50), 31);
   RenderProbe* middle = add(Point2F(50, 50), 5);
   render();
   EXPECT_EQ((std::vector<RenderProbe*>{back, middle, front}), RenderProbe::drawn);
   EXPECT_EQ(3u, stats.actualRenders);
}

TEST_F(K2DSceneRender, EachLayerIsSortedByItsOwnMode)
{
   struct Case
   {
      const char* mode;
      // Drawn first to last, by the order the three were added in.
      std::vector<int> order;
      // The first object's sort point.
      Point2F sortPoint;
   };
   // Added in this order: at (30, 10), (10, 30), (20, 20), each 10 x 10.
   const Case cases[] = {
      {"Normal", {0, 1, 2}, Point2F(0, 0)},   {"Y Axis", {0, 2, 1}, Point2F(0, 0)},
      {"-Y Axis", {1, 2, 0}, Point2F(0, 0)},  {"X Axis", {1, 2, 0}, Point2F(0, 0)},
      {"-X Axis", {0, 2, 1}, Point2F(0, 0)},
      // The first object's key moves to 10 + 1 x 5 x 3 = 25: between the others.
      {"y axis", {2, 0, 1}, Point2F(0, 3)},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.mode);
      scene->clearScene(true);
      scene->assignFieldValue(StringTable::intern("layerSortMode7"), nullptr, c.mode);
      RenderProbe* objects[3] = {add(Point2F(30, 10), 7), add(Point2F(10, 30), 7), add(Point2F(20, 20), 7)};
      objects[0]->setSortPoint(c.sortPoint);
      RenderProbe::drawn.clear();
      render();
      std::vector<RenderProbe*> expected;
      for (int index : c.order)
         expected.push_back(objects[index]);
      EXPECT_EQ(expected, RenderProbe::drawn);
      EXPECT_EQ(3u, stats.sortedObjects);
   }
}

TEST_F(K2DSceneRender, WithoutSortingNothingIsCountedAsSorted)
{
   scene->setUseLayerSorting(false);
   add(Point2F(30, 10));
   add(Point2F(10, 30));
   render();
   EXPECT_EQ(2u, RenderProbe::drawn.size());
   EXPECT_EQ(0u, stats.sortedObjects);
}

TEST_F(K2DSceneRender, OnlyObjectsWhoseClipMeetsTheViewAreDrawnAndCounted)
{
   RenderProbe* inside = add(Point2F(50, 50));
   RenderProbe* edge = add(Point2F(98, 50));
   add(Point2F(300, 300));
   RenderProbe* hidden = add(Point2F(20, 20));
   hidden->setVisible(false);
   // A thin bar above the view: its clip ends at y = -2, but the circle
   // around it reaches 10 units each way, into the view.
   RenderProbe* bar = add(Point2F(50, -3), 0, Point2F(20, 2));
   ASSERT_TRUE(bar->getPhysics().setCollisionDetection(k2dPhysics::DetectCircle));
   bar->getPhysics().markChanged();
   bar->updateSpatialConfig(true);

   render();

   EXPECT_EQ((std::vector<RenderProbe*>{inside, edge}), RenderProbe::drawn);
   EXPECT_EQ(3u, stats.potentialRenders);
   EXPECT_EQ(2u, stats.actualRenders);
   EXPECT_FLOAT_EQ(100.0f / 3 * 2, stats.renderHitPercentage);
   // The clip passed is the part of the object the view shows.
   EXPECT_FLOAT_EQ(93, edge->lastClip.point.x);
   EXPECT_FLOAT_EQ(7, edge->lastClip.extent.x);
   EXPECT_FLOAT_EQ(10, edge->lastClip.extent.y);
}

TEST_F(K2DSceneRender, AnEmptyViewCountsAHundredPercentAndLeavesTheStateAlone)
{
   add(Point2F(300, 300));
   stats.potentialRenders = 7;
   render();
   EXPECT_EQ(0u, stats.potentialRenders);
   EXPECT_FLOAT_EQ(100, stats.renderHitPercentage);
   EXPECT_TRUE(gl.calls.empty());
   EXPECT_EQ(0u, gFlushes);
}

TEST_F(K2DSceneRender, BatchesAreFlushedAfterEachLayerAndBeforeEachObjectDrawingOnItsOwn)
{
   // Layer 3: two batched objects; layer 1: one batched, one on its own.
   add(Point2F(10, 10), 3)->batched = true;
   add(Point2F(30, 10), 3)->batched = true;
   add(Point2F(10, 30), 1)->batched = true;
   add(Point2F(30, 30), 1);
   render();
   EXPECT_EQ(3u, gFlushes);
}

TEST_F(K2DSceneRender, ObjectsSetTheirOwnBlendingAndTheRenderEndsOpaqueWhiteUnblended)
{
   k2dSceneObject* blended = add<k2dSceneObject>(Point2F(20, 20));
   blended->setBlendColor(ColorF(1, 0.5f, 0.25f, 0.75f));
   k2dSceneObject* plain = add<k2dSceneObject>(Point2F(60, 60));
   plain->setBlendingEnabled(false);

   blended->applyBlendState();
   plain->applyBlendState();
   EXPECT_EQ((std::vector<std::string>{"glEnable 3042", "glBlendFunc 770 771", "glColor4fv 1 0.5 0.25 0.75",
                                       "glDisable 3042", "glColor4f 1 1 1 1"}),
             gl.calls);

   gl.calls.clear();
   render();
   ASSERT_GE(gl.calls.size(), 2u);
   EXPECT_EQ("glDisable 3042", gl.calls[gl.calls.size() - 2]);
   EXPECT_EQ("glColor4f 1 1 1 1", gl.calls.back());
}

TEST_F(K2DSceneRender, TheOverlayDrawsEachModeInItsColourAndOrder)
{
   k2dSceneObject* parent = add<k2dSceneObject>(Point2F(50, 50));
   k2dSceneObject* object = add<k2dSceneObject>(Point2F(40, 40));
   ASSERT_GE(object->mount(parent, Point2F(1, 1), 0, true, false, true, true), 0);
   object->addLinkPoint(Point2F(0, 0));
   object->setCollisionActive(true, false);
   ASSERT_TRUE(object->setWorldLimit(k2dSceneObject::LimitClamp, Point2F(0, 0), Point2F(100, 100), false));
   object->setDebugOn(0xfe);
   // The collision shape is drawn through the debug drawing of the window
   // drawing the scene.
   auto* window = new SimObject;
   ASSERT_TRUE(window->addToSimulation());
   k2dGLDebugDraw debugDraw;
   k2dRenderView view;
   view.debugDraw = &debugDraw;
   scene->setWindowBeingRendered(window, &view);

   gl.calls.clear();
   object->renderObject(RectF(0, 0, 100, 100), RectF(0, 0, 100, 100));
   scene->clearWindowBeingRendered();
   window->deleteSelf();

   // Bounds, sort point, collision shape (green edges, yellow squares
   // outlined in green at its four corners), link points, mount, limit.
   std::vector<std::string> expected = {"glColor3ub 0 255 255", "glColor3ub 0 128 128", "glColor3ub 128 0 128",
                                        "glColor3f 0 1 0"};
   for (int corner = 0; corner < 4; ++corner)
   {
      expected.push_back("glColor3f 1 1 0");
      expected.push_back("glColor3f 0 1 0");
   }
   for (const char* colour : {"glColor3ub 255 255 0", "glColor3ub 255 0 0", "glColor3ub 255 0 128",
                              "glColor3ub 255 255 255"})
      expected.push_back(colour);
   EXPECT_EQ(expected, gl.colours());
   EXPECT_EQ("glDisable 3042", gl.calls.front());
   EXPECT_TRUE(object->getPhysics().getContactHistoryEnabled());
}

TEST_F(K2DSceneRender, TheOverlayFollowsTheScenesModesAndDrawsNothingForTheBannerBit)
{
   k2dSceneObject* object = add<k2dSceneObject>(Point2F(40, 40));
   struct Case
   {
      U32 objectMask;
      U32 sceneMask;
      bool draws;
   };
   const Case cases[] = {{0, 0, false}, {1, 0, false}, {0, 1, false}, {0, 2, true}, {2, 0, true}, {1, 1 << 4, false}};
   for (const Case& c : cases)
   {
      SCOPED_TRACE(testing::Message() << c.objectMask << " " << c.sceneMask);
      object->setDebugOff(0xff);
      object->setDebugOn(c.objectMask);
      scene->setDebugMask(c.sceneMask);
      gl.calls.clear();
      gl.vertices = 0;
      object->renderObject(RectF(0, 0, 100, 100), RectF(0, 0, 100, 100));
      // Mode 4 has nothing to draw without a world limit.
      EXPECT_EQ(c.draws, gl.vertices > 0);
   }
   // The scene's contact-history mode keeps the object's history until it
   // is switched off again.
   scene->setDebugMask(1 << 6);
   object->renderObject(RectF(0, 0, 100, 100), RectF(0, 0, 100, 100));
   EXPECT_TRUE(object->getPhysics().getContactHistoryEnabled());
   scene->setDebugMask(0);
   object->renderObject(RectF(0, 0, 100, 100), RectF(0, 0, 100, 100));
   EXPECT_FALSE(object->getPhysics().getContactHistoryEnabled());
}

TEST_F(K2DSceneRender, OnUpdateSceneComesOncePerRenderEvenWithNothingInView)
{
   Con::evaluateText("function RenderTestScene::onUpdateScene(%this) { $K2DRenderTest::updates++; }");
   Con::writeVariable("$K2DRenderTest::updates", "0");
   render();
   render();
   EXPECT_STREQ("2", Con::readVariable("$K2DRenderTest::updates"));
}

TEST_F(K2DSceneRender, OnUpdateSceneDeletingWhatTheRenderUsesStopsItOrDropsTheObject)
{
   Con::evaluateText("function RenderTestScene::onUpdateScene(%this) {"
                     "  if (isObject($K2DRenderTest::victim)) $K2DRenderTest::victim.delete(); }");
   struct Case
   {
      const char* victim;
      // Drawn of the two objects in view, the first of which is deleted in
      // the "object" case.
      size_t drawn;
   };
   const Case cases[] = {{"scene", 0}, {"window", 0}, {"object", 1}, {"nothing", 2}};
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.victim);
      if (!Sim::findObjectById(sceneId))
      {
         scene = new k2dSceneGraph;
         ASSERT_TRUE(scene->addToSimulationWithName("RenderTestScene"));
      }
      scene->clearScene(true);
      RenderProbe* first = add(Point2F(20, 20));
      RenderProbe* second = add(Point2F(60, 60));
      auto* window = new SimObject;
      ASSERT_TRUE(window->addToSimulation());
      scene->setWindowBeingRendered(window, nullptr);
      const std::string victim = c.victim;
      const char* victimId = victim == "scene"    ? scene->idText()
                             : victim == "window" ? window->idText()
                             : victim == "object" ? first->idText()
                                                  : "";
      Con::writeVariable("$K2DRenderTest::victim", victimId);
      RenderProbe::drawn.clear();
      render();
      ASSERT_EQ(c.drawn, RenderProbe::drawn.size());
      if (c.drawn == 1)
      {
         EXPECT_EQ(second, RenderProbe::drawn.front());
      }
      if (Sim::findObjectById(sceneId))
         scene->clearWindowBeingRendered();
      if (victim != "window")
         window->deleteSelf();
   }
   Con::writeVariable("$K2DRenderTest::victim", "");
}
} // namespace
