// The scene window's mouse over a scene of 10,000 objects: one mouse move
// with object events (the pick, the enter and leave sets worked out against
// the last event, the pick again) beside its anchor, the two picks of the
// same point alone. The pointer goes back and forth between two points, each
// over four overlapping objects. With argument 0 the objects take no mouse
// events, which leaves the dispatch itself; with 1 they do, and every move
// raises twelve object callbacks (four leaves, four enters, four moves),
// which scripts here leave undefined. Target: at most 1.5 x the anchor.
#include "benchConsole.h"

#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"
#include "K2D/window/k2dSceneWindow.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int ObjectsPerSide = 100;
constexpr F32 Spacing = 10;

// Objects of 12 x 12 units on a 10-unit grid (overlapping their neighbours),
// and a window of 800 x 600 pixels showing all of them.
struct MouseScene
{
   explicit MouseScene(bool listening)
   {
      ensureSimulationStarted();
      scene = new k2dSceneGraph;
      scene->addToSimulation();
      for (int row = 0; row < ObjectsPerSide; ++row)
         for (int column = 0; column < ObjectsPerSide; ++column)
         {
            auto* object = new k2dSceneObject;
            object->addToSimulation();
            object->setSize(Point2F(12, 12));
            object->setPosition(Point2F(F32(column) * Spacing, F32(row) * Spacing));
            object->setUseMouseEvents(listening);
            scene->addToScene(object, false);
         }
      window = new k2dSceneWindow;
      window->setExtent(Point2I(800, 600));
      window->addToSimulation();
      window->setCurrentCameraArea(RectF(-10, -10, 1020, 1020));
      window->setSceneGraph(scene);
      window->setUseWindowMouseEvents(false);
      window->setUseObjectMouseEvents(true);
      window->computeCurrentView();
   }
   ~MouseScene()
   {
      window->deleteSelf();
      scene->deleteSelf();
   }

   // The canvas point over the grid point (column + 0.5, row + 0.5).
   GuiEventInfo eventAt(int column, int row) const
   {
      const Point2F world((F32(column) + 0.5f) * Spacing, (F32(row) + 0.5f) * Spacing);
      const Point2F pixel = window->worldToWindowPoint(world);
      GuiEventInfo event;
      event.mousePoint = Point2I(S32(pixel.x), S32(pixel.y));
      return event;
   }

   // The world point the window gives that event.
   Point2F worldAt(int column, int row) const
   {
      const Point2I pixel = eventAt(column, row).mousePoint;
      return window->windowToWorldPoint(Point2F(F32(pixel.x), F32(pixel.y)));
   }

   k2dSceneGraph* scene;
   k2dSceneWindow* window;
};

void BM_SceneWindowMouseMove(benchmark::State& state)
{
   MouseScene mouse(state.range(0) != 0);
   const GuiEventInfo events[2] = {mouse.eventAt(40, 40), mouse.eventAt(60, 60)};
   int next = 0;
   for (auto _ : state)
   {
      mouse.window->onMouseMove(events[next]);
      next ^= 1;
   }
   state.counters["overObjects"] = F64(mouse.window->getMouseOverCount());
}
BENCHMARK(BM_SceneWindowMouseMove)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_SceneWindowMouseMoveAnchorTwoPicks(benchmark::State& state)
{
   MouseScene mouse(false);
   const Point2F points[2] = {mouse.worldAt(40, 40),
                              mouse.worldAt(60, 60)};
   int next = 0;
   for (auto _ : state)
   {
      for (int pick = 0; pick < 2; ++pick)
      {
         benchmark::DoNotOptimize(mouse.scene->pickPoint(points[next], U32(-1), U32(-1), false, nullptr));
         mouse.scene->clearPickLists();
      }
      next ^= 1;
   }
}
BENCHMARK(BM_SceneWindowMouseMoveAnchorTwoPicks)->Unit(benchmark::kMicrosecond);
} // namespace
