// Particle graphs, headless:
// - GraphValue/N: getGraphValue over the time range of a graph of N keys
//   (2 and 16), ten million calls. Floor: GraphValueFloor/N, a bare binary
//   search and linear interpolation over plain arrays of the same keys, in a
//   function called as getGraphValue is.
//   Target: at most 2x the floor, under 20 ns (2 keys) and 30 ns (16 keys).
// - ScriptAddDataKey: 100,000 "addDataKey" calls from script on one emitter
//   graph, each at a later time, as an editor fills a curve. Floor:
//   ScriptEmptyPairFloor, as many script calls of an empty native method of
//   two arguments. Target: at most 1.5x the floor; the difference is the share
//   spent outside the script call.
#include "benchConsole.h"

#include "K2D/core/k2dScriptMethod.h"
#include "K2D/particles/k2dGraphField.h"
#include "K2D/particles/k2dParticleEffect.h"
#include "K2D/particles/k2dParticleEmitter.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// The floor of the script benchmark: a method that does nothing with its two
// arguments, dispatched as every 2-D method is.
K2D_SCRIPT_METHOD(k2dParticleEmitter, benchEmptyPair, void, 4, 4, "(a, b) Does nothing.")
{
   benchmark::DoNotOptimize(object);
   benchmark::DoNotOptimize(args.count());
}

namespace
{
constexpr F32 graphMaxTime = 100.0f;
constexpr int timeSteps = 4096;

k2dGraphField graphOfKeys(int keyCount)
{
   k2dGraphField graph;
   graph.setBounds(graphMaxTime, 0.0f, 1000.0f, 1.0f);
   for (int i = 1; i < keyCount; ++i)
      graph.addDataKey(graphMaxTime * F32(i) / F32(keyCount - 1), F32((i * 37) % 100));
   return graph;
}

// The times the benchmarks sweep: the range and a little beyond.
std::vector<F32> sweepTimes()
{
   std::vector<F32> times(timeSteps);
   for (int i = 0; i < timeSteps; ++i)
      times[size_t(i)] = F32(i) * (graphMaxTime * 1.05f) / F32(timeSteps);
   return times;
}

void GraphValue(benchmark::State& state)
{
   const k2dGraphField graph = graphOfKeys(int(state.range(0)));
   const std::vector<F32> times = sweepTimes();
   size_t step = 0;
   for (auto _ : state)
   {
      benchmark::DoNotOptimize(graph.getGraphValue(times[step]));
      step = (step + 1) & (timeSteps - 1);
   }
   state.SetItemsProcessed(state.iterations());
}
BENCHMARK(GraphValue)->Arg(2)->Arg(16)->Iterations(10000000);

// The floor's reading: called like getGraphValue, as a function of its own.
__attribute__((noinline)) F32 plainReading(const F32* keyTimes, const F32* keyValues, size_t last, F32 time)
{
   if (time >= keyTimes[last])
      return keyValues[last];
   size_t low = 0;
   size_t high = last;
   while (low < high)
   {
      const size_t middle = (low + high) / 2;
      if (keyTimes[middle] < time)
         low = middle + 1;
      else
         high = middle;
   }
   const size_t previous = low ? low - 1 : 0;
   const F32 span = keyTimes[low] - keyTimes[previous];
   const F32 fraction = span > 0 ? (time - keyTimes[previous]) / span : 0;
   return (1 - fraction) * keyValues[previous] + fraction * keyValues[low];
}

void GraphValueFloor(benchmark::State& state)
{
   const k2dGraphField graph = graphOfKeys(int(state.range(0)));
   std::vector<F32> keyTimes;
   std::vector<F32> keyValues;
   for (const k2dGraphField::DataKey& key : graph.getDataKeys())
   {
      keyTimes.push_back(key.time);
      keyValues.push_back(key.value);
   }
   const std::vector<F32> times = sweepTimes();
   const size_t last = keyTimes.size() - 1;
   size_t step = 0;
   for (auto _ : state)
   {
      benchmark::DoNotOptimize(plainReading(keyTimes.data(), keyValues.data(), last, times[step]));
      step = (step + 1) & (timeSteps - 1);
   }
   state.SetItemsProcessed(state.iterations());
}
BENCHMARK(GraphValueFloor)->Arg(2)->Arg(16)->Iterations(10000000);

constexpr int scriptCalls = 100000;

// Runs the loop over a fresh emitter each time, so every run fills an empty
// graph.
void runScriptLoop(benchmark::State& state, const char* call)
{
   ensureSimulationStarted();
   const std::string loop = std::string("function benchParticleLoop(%em) { for (%i = 0; %i < ") +
                            std::to_string(scriptCalls) + "; %i++) %em." + call + "; }";
   Con::evaluateText(loop.c_str());
   for (auto _ : state)
   {
      state.PauseTiming();
      auto* effect = new k2dParticleEffect;
      effect->addToSimulation();
      k2dParticleEmitter* emitter = effect->addEmitter(nullptr);
      emitter->graphs().select("quantity_base");
      const std::string run = "benchParticleLoop(" + std::to_string(emitter->getId()) + ");";
      state.ResumeTiming();
      Con::evaluateText(run.c_str());
      state.PauseTiming();
      if (emitter->graphs().selected()->getDataKeyCount() < 2 && std::string(call).find("addDataKey") == 0)
         state.SkipWithError("addDataKey added nothing");
      effect->deleteSelf();
      state.ResumeTiming();
   }
   state.SetItemsProcessed(state.iterations() * scriptCalls);
}

void ScriptAddDataKey(benchmark::State& state)
{
   runScriptLoop(state, "addDataKey(%i * 0.01, %i)");
}
BENCHMARK(ScriptAddDataKey)->Unit(benchmark::kMillisecond);

void ScriptEmptyPairFloor(benchmark::State& state)
{
   runScriptLoop(state, "benchEmptyPair(%i * 0.01, %i)");
}
BENCHMARK(ScriptEmptyPairFloor)->Unit(benchmark::kMillisecond);
} // namespace
