// Particle files: the load of a scene holding one playing effect whose
// emitter has 10,000 live particles, from a memory stream; "ns/particle" is
// the load's time over the particles it restores (each is made as emission
// makes one, then given its stored fields).
#include "benchConsole.h"

#include "K2D/core/k2dLoadedObjects.h"
#include "K2D/core/k2dSceneGraph.h"
#include "K2D/particles/k2dParticleEffect.h"
#include "K2D/particles/k2dParticleEmitter.h"
#include "core/growingMemStream.h"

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
} // namespace
