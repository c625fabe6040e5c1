// The layout containers without a canvas: a flowing array of 1,000 children
// built by single adds (each add refreshes every child), one refresh of those
// 1,000, and invalidating a tab book of 50 captioned pages with nothing
// changed.
#include "benchConsole.h"

#include "gui/containers/guiArrayCtrls.h"
#include "gui/containers/guiTabBookCtrl.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
// Returns a registered, empty 640 x 64 array; each caller here ends it with deleteSelf once its
// loop is done.
GuiDynamicCtrlArrayControl* makeArray()
{
   ensureSimulationStarted();
   GuiDynamicCtrlArrayControl* array = new GuiDynamicCtrlArrayControl;
   array->addToSimulation();
   array->resize(Point2I(0, 0), Point2I(640, 64));
   return array;
}

// Takes any control as parent; each child is registered with the simulation before the parent
// receives it.
void addChildren(GuiControl* parent, U32 count)
{
   for (U32 i = 0; i < count; ++i)
   {
      GuiControl* child = new GuiControl;
      child->addToSimulation();
      parent->addObject(child);
   }
}

// As each add refreshes the children present so far, one pass makes 1 + 2 + ... + 1,000 = 500,500
// child placements, so time grows with the square of the count.
void DynamicArrayThousandSingleAdds(benchmark::State& state)
{
   for (auto _ : state)
   {
      GuiDynamicCtrlArrayControl* array = makeArray();
      addChildren(array, 1000);
      // Only the deletion is left out of the time; creating the array and registering the children
      // are counted.
      state.PauseTiming();
      array->deleteSelf();
      state.ResumeTiming();
   }
}
BENCHMARK(DynamicArrayThousandSingleAdds)->Unit(benchmark::kMillisecond);

void DynamicArrayRefreshThousand(benchmark::State& state)
{
   GuiDynamicCtrlArrayControl* array = makeArray();
   // Filled before the loop, so the adds' own refreshes stay untimed.
   addChildren(array, 1000);
   for (auto _ : state)
      array->refresh();
   array->deleteSelf();
}
BENCHMARK(DynamicArrayRefreshThousand)->Unit(benchmark::kMicrosecond);

void TabBookInvalidateFiftyPages(benchmark::State& state)
{
   ensureSimulationStarted();
   GuiTabBookCtrl* book = new GuiTabBookCtrl;
   book->addToSimulation();
   for (U32 i = 0; i < 50; ++i)
   {
      GuiTabPageCtrl* page = new GuiTabPageCtrl;
      // Captions run from "Page 0" to "Page 49", each set before its page is registered and joins
      // the book.
      page->assignFieldValue(StringTable::intern("text"), nullptr, ("Page " + std::to_string(i)).c_str());
      page->addToSimulation();
      book->addObject(page);
   }
   for (auto _ : state)
      book->invalidate();
   book->deleteSelf();
}
BENCHMARK(TabBookInvalidateFiftyPages)->Unit(benchmark::kMicrosecond);
} // namespace
