// The control tree without a canvas: resizing the root of a wide tree and of
// a deep chain whose every control follows by its sizing rules, and the hit
// test from the root down to a leaf.
#include "benchConsole.h"
#include "guiTrees.h"

#include <benchmark/benchmark.h>

namespace
{
void resizeBack(benchmark::State& state, GuiControl* root)
{
   bool grown = false;
   for (auto _ : state)
   {
      grown = !grown;
      root->resize(Point2I(0, 0), grown ? Point2I(4100, 4050) : Point2I(4000, 4000));
   }
}

void ResizeWideTree(benchmark::State& state)
{
   ensureSimulationStarted();
   GuiControl* root = makeWideTree(makeModalProfile());
   resizeBack(state, root);
   root->deleteSelf();
}
BENCHMARK(ResizeWideTree)->Unit(benchmark::kMicrosecond);

void ResizeChain(benchmark::State& state)
{
   ensureSimulationStarted();
   GuiControl* root = makeChain(100, makeModalProfile());
   resizeBack(state, root);
   root->deleteSelf();
}
BENCHMARK(ResizeChain)->Unit(benchmark::kMicrosecond);

void FindHitControlInWideTree(benchmark::State& state)
{
   ensureSimulationStarted();
   GuiControl* root = makeWideTree(makeModalProfile());
   for (auto _ : state)
      benchmark::DoNotOptimize(root->findHitControl(Point2I(1, 1)));
   root->deleteSelf();
}
BENCHMARK(FindHitControlInWideTree)->Unit(benchmark::kNanosecond);
} // namespace
