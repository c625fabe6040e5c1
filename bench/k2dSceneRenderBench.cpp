// The scene's render at scale. The CPU side: renderView over 50,000 objects of
// a bench class that draws one blended quad each (the shape of a sprite's
// draw), with the view showing all of them or a tenth, on 1 or 32 layers,
// sorting off, "Normal" and "Y Axis", the GL calls reaching do-nothing
// functions through the binding's table; its floor is a bare loop making the
// same calls over the visible objects' corners. The GL side, on the desktop
// (Xvfb with Mesa): a whole frame of N such objects, and of N objects in
// debug mode 1 (two line loops each), beside a bare loop making the same GL
// calls without a scene.
#include "benchConsole.h"
#include "benchStubbedGL.h"
#include "benchWindow.h"

#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"
#include "platform/glBinding.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// The rectangle's corners as one primitive.
inline void rectangle(GLenum mode, const RectF& area)
{
   glBegin(mode);
   glVertex2f(area.point.x, area.point.y);
   glVertex2f(area.point.x + area.extent.x, area.point.y);
   glVertex2f(area.point.x + area.extent.x, area.point.y + area.extent.y);
   glVertex2f(area.point.x, area.point.y + area.extent.y);
   glEnd();
}

// One blended quad over its world clip, as a sprite draws.
class QuadObject : public k2dSceneObject
{
public:
   void renderObject(const RectF& view, const RectF& clip) override
   {
      applyBlendState();
      rectangle(GL_QUADS, getWorldClip());
      k2dSceneObject::renderObject(view, clip);
   }
};

// The floor's draw of one object: the calls QuadObject makes.
inline void drawQuad(const RectF& area, const GLfloat* colour, GLenum source, GLenum destination)
{
   glEnable(GL_BLEND);
   glBlendFunc(source, destination);
   glColor4fv(colour);
   rectangle(GL_QUADS, area);
}

// Debug mode 1's calls for one object: blending off, the box and the clip
// as line loops in their colours.
inline void drawBounds(const RectF& area)
{
   glDisable(GL_BLEND);
   for (const GLubyte shade : {GLubyte(255), GLubyte(128)})
   {
      glColor3ub(0, shade, shade);
      rectangle(GL_LINE_LOOP, area);
   }
}

// A registered scene of count 2 x 2 objects on a grid 3 units apart, its
// layers spread over the given count of layers.
struct QuadScene
{
   explicit QuadScene(U32 count)
   {
      ensureSimulationStarted();
      scene = new k2dSceneGraph;
      scene->addToSimulation();
      side = U32(std::ceil(std::sqrt(F32(count))));
      objects.reserve(count);
      for (U32 i = 0; i < count; ++i)
      {
         auto* object = new QuadObject;
         object->addToSimulation();
         object->setSize(Point2F(2, 2));
         object->setPosition(Point2F(F32(i % side) * 3 + 1, F32(i / side) * 3 + 1));
         object->setBlendColor(ColorF(0.5f, 0.75f, 1, 0.5f));
         scene->addToScene(object, false);
         objects.push_back(object);
      }
   }

   void spreadOverLayers(U32 layers)
   {
      for (size_t i = 0; i < objects.size(); ++i)
         objects[i]->setLayer(S32(i % layers));
   }

   // The view showing the whole grid, or the part of it that holds a tenth.
   RectF view(bool tenth) const
   {
      const F32 extent = F32(side) * 3;
      return tenth ? RectF(0, 0, extent, extent / 10) : RectF(0, 0, extent, extent);
   }

   // The corners of the objects a view shows, for the floors.
   std::vector<RectF> visibleAreas(const RectF& view) const
   {
      std::vector<RectF> areas;
      for (const QuadObject* object : objects)
      {
         RectF clip = object->getWorldClip();
         if (clip.intersectWith(view))
            areas.push_back(object->getWorldClip());
      }
      return areas;
   }

   k2dSceneGraph* scene = nullptr;
   std::vector<QuadObject*> objects;
   U32 side = 0;
};

const U32 CpuObjectCount = 50000;

QuadScene& cpuScene()
{
   static QuadScene scene(CpuObjectCount);
   return scene;
}

// Arguments: the view (0 all, 1 a tenth), the layers (1 or 32), the sorting
// (0 off, 1 "Normal", 2 "Y Axis").
void K2DRenderViewCpu(benchmark::State& state)
{
   QuadScene& quads = cpuScene();
   quads.spreadOverLayers(U32(state.range(1)));
   quads.scene->setUseLayerSorting(state.range(2) != 0);
   for (U32 layer = 0; layer < k2dSceneGraph::LayerCount; ++layer)
      quads.scene->setLayerSortMode(layer, state.range(2) == 2 ? k2dSceneGraph::SortYAxis
                                                                : k2dSceneGraph::SortNormal);
   const RectF view = quads.view(state.range(0) == 1);
   StubbedGL quiet;
   k2dDebugStats stats;
   for (auto _ : state)
      quads.scene->renderView(view, U32(-1), U32(-1), stats);
   state.counters["visible"] = F64(stats.actualRenders);
   state.counters["perVisible"] = benchmark::Counter(F64(stats.actualRenders),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(K2DRenderViewCpu)
   ->ArgNames({"tenth", "layers", "sort"})
   ->ArgsProduct({{0, 1}, {1, 32}, {0, 1, 2}})
   ->Unit(benchmark::kMillisecond);

// The same calls over the visible objects' corners, with the render's
// closing state.
void K2DRenderViewCpuFloor(benchmark::State& state)
{
   QuadScene& quads = cpuScene();
   const std::vector<RectF> areas = quads.visibleAreas(quads.view(state.range(0) == 1));
   const GLfloat colour[4] = {0.5f, 0.75f, 1, 0.5f};
   StubbedGL quiet;
   for (auto _ : state)
   {
      for (const RectF& area : areas)
         drawQuad(area, colour, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDisable(GL_BLEND);
      glColor4f(1, 1, 1, 1);
      benchmark::ClobberMemory();
   }
   state.counters["visible"] = F64(areas.size());
   state.counters["perVisible"] = benchmark::Counter(
      F64(areas.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(K2DRenderViewCpuFloor)->ArgNames({"tenth"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// --- Frames on the desktop ----------------------------------------------

// N objects spread over the window as 2 x 2 quads 3 pixels apart (a grid
// that wraps over itself past 200 x 200 objects), kept per N.
QuadScene& frameScene(U32 count, bool bounds)
{
   static std::vector<std::unique_ptr<QuadScene>> scenes;
   for (const std::unique_ptr<QuadScene>& scene : scenes)
      if (scene->objects.size() == count)
      {
         for (QuadObject* object : scene->objects)
            bounds ? object->setDebugOn(1u << 1) : object->setDebugOff(1u << 1);
         return *scene;
      }
   scenes.emplace_back(new QuadScene(count));
   QuadScene& scene = *scenes.back();
   for (size_t i = 0; i < scene.objects.size(); ++i)
   {
      QuadObject* object = scene.objects[i];
      object->setPosition(Point2F(F32((i % 260) * 3 + 4), F32((i / 260) % 195 * 3 + 4)));
      object->updateSpatialConfig(true);
      if (bounds)
         object->setDebugOn(1u << 1);
   }
   return scene;
}

// Arguments: N, and 1 for debug mode 1 on every object.
void K2DRenderViewFrame(benchmark::State& state)
{
   if (!openBenchWindow())
   {
      state.SkipWithError("no desktop to draw on");
      return;
   }
   QuadScene& quads = frameScene(U32(state.range(0)), state.range(1) != 0);
   const RectF view(0, 0, F32(benchWindowSize.x), F32(benchWindowSize.y));
   k2dDebugStats stats;
   for (auto _ : state)
   {
      beginSceneFrame();
      quads.scene->renderView(view, U32(-1), U32(-1), stats);
      endSceneFrame();
   }
   state.counters["drawn"] = F64(stats.actualRenders);
   state.counters["perObject"] = benchmark::Counter(F64(stats.actualRenders),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(K2DRenderViewFrame)
   ->ArgNames({"objects", "bounds"})
   ->ArgsProduct({{2000, 10000, 40000}, {0, 1}})
   ->Unit(benchmark::kMillisecond);

void K2DRenderViewFrameFloor(benchmark::State& state)
{
   if (!openBenchWindow())
   {
      state.SkipWithError("no desktop to draw on");
      return;
   }
   const bool bounds = state.range(1) != 0;
   QuadScene& quads = frameScene(U32(state.range(0)), bounds);
   const std::vector<RectF> areas =
      quads.visibleAreas(RectF(0, 0, F32(benchWindowSize.x), F32(benchWindowSize.y)));
   const GLfloat colour[4] = {0.5f, 0.75f, 1, 0.5f};
   for (auto _ : state)
   {
      beginSceneFrame();
      for (const RectF& area : areas)
      {
         drawQuad(area, colour, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
         if (bounds)
            drawBounds(area);
      }
      glDisable(GL_BLEND);
      glColor4f(1, 1, 1, 1);
      endSceneFrame();
   }
   state.counters["drawn"] = F64(areas.size());
   state.counters["perObject"] = benchmark::Counter(
      F64(areas.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(K2DRenderViewFrameFloor)
   ->ArgNames({"objects", "bounds"})
   ->ArgsProduct({{2000, 10000, 40000}, {0, 1}})
   ->Unit(benchmark::kMillisecond);
} // namespace
