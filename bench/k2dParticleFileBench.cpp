// Particle files: the load of a scene holding one playing effect whose
// emitter has 10,000 live particles, from a memory stream; "ns/particle" is
// the load's time over the particles it restores (each is made as emission
// makes one, then given its stored fields). And one graph's "2DGF" block of
// 400,000 keys, in rising and in falling time order (target: the falling
// order within 2 x the rising one).
#include "benchConsole.h"

#include "K2D/core/k2dLoadedObjects.h"
#include "K2D/core/k2dSceneGraph.h"
#include "K2D/particles/k2dParticleEffect.h"
#include "K2D/particles/k2dGraphField.h"
#include "K2D/particles/k2dParticleEmitter.h"
#include "core/growingMemStream.h"
#include "core/memStream.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr unsigned sceneParticles = 10000;

void BM_ParticleSceneLoad(benchmark::State& state)
{
   ensureSimulationStarted();
   auto* scene = new k2dSceneGraph;
   scene->addToSimulation();
   auto* effect = new k2dParticleEffect;
   effect->addToSimulation();
   scene->addToScene(effect, false);
   k2dParticleEmitter* emitter = effect->addEmitter(nullptr);
   effect->playEffect(true);
   for (unsigned i = 0; i < sceneParticles; ++i)
      emitter->createParticle();

   GrowingMemStream stream;
   if (!scene->saveStream(stream, scene->beginSavePass(), 1))
      state.SkipWithError("the scene could not be saved");
   for (auto _ : state)
   {
      stream.seek(0);
      k2dLoadedObjects loaded;
      if (!scene->loadStream(stream, scene, loaded, 0))
         state.SkipWithError("the scene could not be loaded");
      // The objects the load replaced are deleted outside the timing.
      state.PauseTiming();
      scene->processDeleteRequests(true);
      state.ResumeTiming();
   }
   state.SetBytesProcessed(S64(state.iterations()) * stream.totalSize());
   state.counters["ns/particle"] =
      benchmark::Counter(F64(state.iterations()) * sceneParticles * 1e-9,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
   scene->deleteSelf();
}
BENCHMARK(BM_ParticleSceneLoad)->Unit(benchmark::kMillisecond);

// A graph block of range(0) keys, at rising times or (range(1) = 1) at
// falling ones, as a file may hold them.
void BM_GraphKeysLoad(benchmark::State& state)
{
   const U32 count = U32(state.range(0));
   const bool falling = state.range(1) != 0;
   GrowingMemStream stream;
   stream.writeRaw(4, "2DGF");
   stream.write(U32(2));
   for (F32 value : {1.0f, 1.0f, F32(count), 0.0f, 10.0f, 0.0f})
      stream.write(value);
   stream.write(count);
   for (U32 i = 1; i <= count; ++i)
   {
      stream.write(F32(falling ? count + 1 - i : i));
      stream.write(F32(i % 10));
   }
   for (auto _ : state)
   {
      MemStream block(stream.totalSize(), const_cast<U8*>(stream.data()), true, false);
      k2dGraphField graph;
      if (!graph.loadStream(block) || graph.getDataKeyCount() != count + 1)
         state.SkipWithError("the graph did not load whole");
   }
   state.SetBytesProcessed(S64(state.iterations()) * stream.totalSize());
}
BENCHMARK(BM_GraphKeysLoad)->Args({400000, 0})->Args({400000, 1})->Unit(benchmark::kMillisecond);
} // namespace
