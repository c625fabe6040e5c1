// The GL binding's cost: 1,000 cheap GL calls (glColor4ub, and empty
// glDrawArrays) through the table against the same calls straight into
// libGL, and the draws again with the metrics and outline wrappers on. With a
// desktop the calls run in the benchmarks' real context (glBenchContext.h);
// without one they reach libGL's no-context dispatch.
#include "glBenchContext.h"

#include "platform/glBinding.h"
#include "platform/glDebugModes.h"

#include <benchmark/benchmark.h>

void directColourCalls(int count);
void directDrawCalls(int count);

namespace
{
const int Calls = 1000;

void context()
{
   GLBench::ensureContext();
}

void GLBindingColourThroughTable(benchmark::State& state)
{
   context();
   for (auto _ : state)
      for (int i = 0; i < Calls; ++i)
         glColor4ub(GLubyte(i), 2, 3, 255);
   state.SetItemsProcessed(state.iterations() * Calls);
}
BENCHMARK(GLBindingColourThroughTable);

void GLBindingColourDirect(benchmark::State& state)
{
   context();
   for (auto _ : state)
      directColourCalls(Calls);
   state.SetItemsProcessed(state.iterations() * Calls);
}
BENCHMARK(GLBindingColourDirect);

// 0 no wrapper, 1 metrics, 2 outline.
void GLBindingDrawThroughTable(benchmark::State& state)
{
   context();
   GLDebugModes::enableMetrics(state.range(0) == 1);
   GLDebugModes::enableOutline(state.range(0) == 2);
   for (auto _ : state)
      for (int i = 0; i < Calls; ++i)
         glDrawArrays(GL_POINTS, 0, 0);
   GLDebugModes::enableMetrics(false);
   GLDebugModes::enableOutline(false);
   state.SetItemsProcessed(state.iterations() * Calls);
}
BENCHMARK(GLBindingDrawThroughTable)->Arg(0)->Arg(1)->Arg(2);

void GLBindingDrawDirect(benchmark::State& state)
{
   context();
   for (auto _ : state)
      directDrawCalls(Calls);
   state.SetItemsProcessed(state.iterations() * Calls);
}
BENCHMARK(GLBindingDrawDirect);
} // namespace
