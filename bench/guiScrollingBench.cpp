// Scrolling and stacking without a canvas: drawing a 100,000-row grid at its
// top and at its last page (each drawn cell counted; the GL binding loaded,
// its calls reaching libGL's no-context dispatch without a desktop), the same
// last page with the default cells into a real frame on a desktop (Xvfb and
// Mesa's llvmpipe), wheel steps down that list, and restacking a vertical
// stack of 1,000 children built by single adds, under suspended updates, and
// after a width change.
#include "benchConsole.h"
#include "glBenchContext.h"

#include "platform/glBinding.h"

#include "gui/containers/guiScrollCtrl.h"
#include "gui/containers/guiStackCtrl.h"
#include "gui/core/guiArrayCtrl.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace
{
// A grid whose cells only count.
class CountingGrid : public GuiArrayCtrl
{
public:
   void drawCell(const Point2I& offset, const Point2I& cell, bool selected, bool mouseOver) override { ++cells; }
   U64 cells = 0;
};

// A 400 x 600 scroll control around 100,000 rows of five 80 x 20 cells.
template <class Grid>
GuiScrollCtrl* makeList(Grid*& grid)
{
   ensureSimulationStarted();
   GuiScrollCtrl* scroll = new GuiScrollCtrl;
   scroll->resize(Point2I(0, 0), Point2I(400, 600));
   scroll->addToSimulation();
   scroll->setBarModes(ScrollBarAlwaysOff, ScrollBarAlwaysOn);
   grid = new Grid;
   grid->addToSimulation();
   scroll->addObject(grid);
   grid->setCellSize(Point2I(80, 20));
   grid->setGridSize(5, 100000);
   scroll->awaken();
   return scroll;
}

void renderList(benchmark::State& state, S32 scrollTo)
{
   GLBench::ensureContext();
   CountingGrid* grid = nullptr;
   GuiScrollCtrl* scroll = makeList(grid);
   scroll->moveContentTo(0, scrollTo);
   const RectI update(0, 0, 400, 600);
   for (auto _ : state)
      scroll->renderControl(Point2I(0, 0), update);
   state.counters["cells"] = benchmark::Counter(F64(grid->cells) / F64(state.iterations()));
   scroll->deleteSelf();
}

void RenderGridAtTop(benchmark::State& state)
{
   renderList(state, 0);
}
BENCHMARK(RenderGridAtTop)->Unit(benchmark::kMicrosecond);

void RenderGridAtLastPage(benchmark::State& state)
{
   renderList(state, INT32_MAX);
}
BENCHMARK(RenderGridAtLastPage)->Unit(benchmark::kMicrosecond);

void RenderDefaultGridFrameAtLastPage(benchmark::State& state)
{
   if (!GLBench::ensureContext())
   {
      state.SkipWithError("no desktop (DISPLAY) for a real frame");
      return;
   }
   GuiArrayCtrl* grid = nullptr;
   GuiScrollCtrl* scroll = makeList(grid);
   scroll->moveContentTo(0, INT32_MAX);
   const RectI update(0, 0, 400, 600);
   for (auto _ : state)
   {
      scroll->renderControl(Point2I(0, 0), update);
      glFinish();
   }
   scroll->deleteSelf();
}
BENCHMARK(RenderDefaultGridFrameAtLastPage)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One wheel step: an arrow step, the content move and the thumbs; back to
// the top after 1,000 of them.
void WheelStepDownTheList(benchmark::State& state)
{
   CountingGrid* grid = nullptr;
   GuiScrollCtrl* scroll = makeList(grid);
   U32 steps = 0;
   for (auto _ : state)
   {
      scroll->stepRegion(GuiScrollCtrl::DownArrow);
      if (++steps == 1000)
      {
         state.PauseTiming();
         scroll->moveContentTo(0, 0);
         steps = 0;
         state.ResumeTiming();
      }
   }
   scroll->deleteSelf();
}
BENCHMARK(WheelStepDownTheList)->Unit(benchmark::kNanosecond);

GuiStackControl* makeStack()
{
   ensureSimulationStarted();
   GuiStackControl* stack = new GuiStackControl;
   stack->addToSimulation();
   stack->resize(Point2I(0, 0), Point2I(200, 24));
   return stack;
}

void addChildren(GuiStackControl* stack, U32 count)
{
   for (U32 i = 0; i < count; ++i)
   {
      GuiControl* child = new GuiControl;
      child->addToSimulation();
      child->resize(Point2I(0, 0), Point2I(100, 10 + S32(i % 7)));
      stack->addObject(child);
   }
}

void StackThousandSingleAdds(benchmark::State& state)
{
   for (auto _ : state)
   {
      GuiStackControl* stack = makeStack();
      addChildren(stack, 1000);
      state.PauseTiming();
      stack->deleteSelf();
      state.ResumeTiming();
   }
}
BENCHMARK(StackThousandSingleAdds)->Unit(benchmark::kMillisecond);

void StackThousandAddsSuspended(benchmark::State& state)
{
   for (auto _ : state)
   {
      state.PauseTiming();
      GuiStackControl* stack = makeStack();
      stack->suspendUpdates(true);
      addChildren(stack, 1000);
      stack->suspendUpdates(false);
      state.ResumeTiming();
      stack->updateStack();
      state.PauseTiming();
      stack->deleteSelf();
      state.ResumeTiming();
   }
}
BENCHMARK(StackThousandAddsSuspended)->Unit(benchmark::kMicrosecond);

void RestackAfterWidthChange(benchmark::State& state)
{
   GuiStackControl* stack = makeStack();
   addChildren(stack, 1000);
   bool wide = false;
   for (auto _ : state)
   {
      wide = !wide;
      stack->resize(stack->getPosition(), Point2I(wide ? 300 : 200, stack->getExtent().y));
   }
   stack->deleteSelf();
}
BENCHMARK(RestackAfterWidthChange)->Unit(benchmark::kMicrosecond);
} // namespace
