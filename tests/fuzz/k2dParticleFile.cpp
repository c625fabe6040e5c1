// Fuzz target: particle effect and emitter files. The first operation byte
// chooses: even loads the bytes as an effect file into an effect of a scene
// holding two emitters, odd as an emitter file into the first of them. A
// refused file leaves the effect's graphs, emitters and play state as they
// were; one that loads ticks the scene, is saved and loads again, unless the
// tick ended the effect.
#include "fuzzEngine.h"

#include "K2D/core/k2dSceneGraph.h"
#include "K2D/particles/k2dParticleEffect.h"
#include "K2D/particles/k2dParticleEmitter.h"
#include "core/growingMemStream.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
[[noreturn]] void fail(const char* broken)
{
   std::fprintf(stderr, "a particle file %s\n", broken);
   std::abort();
}

// The effect's own block as it would be saved now (its graphs, emitters
// with their particles, and play state), after its scene-object block: what
// a refused file must not have changed.
std::vector<U8> effectState(k2dParticleEffect* effect)
{
   k2dSceneGraph* scene = effect->getSceneGraph();
   GrowingMemStream objectBlock;
   GrowingMemStream stream;
   if (!effect->k2dSceneObject::saveStream(objectBlock, scene->beginSavePass(), 1) ||
       !effect->saveStream(stream, scene->beginSavePass(), 1))
      fail("left an effect that cannot be saved");
   return std::vector<U8>(stream.data() + objectBlock.totalSize(), stream.data() + stream.totalSize());
}

void loadEffect(k2dSceneGraph* scene, k2dParticleEffect* loading)
{
   const std::vector<U8> before = effectState(loading);
   if (!loading->loadEffect(Fuzz::scratchPath("fuzzed.eff").c_str()))
   {
      if (effectState(loading) != before)
         fail("was refused, yet changed the effect");
      return;
   }
   // A loaded effect may end, and delete itself, on its first tick.
   const SafeObjectPtr held(loading);
   scene->processTick();
   scene->processDeleteRequests(true);
   auto* effect = held.getAs<k2dParticleEffect>();
   if (!effect || effect->getSceneGraph() != scene)
      return;
   if (!effect->saveEffect(Fuzz::scratchPath("again.eff").c_str()))
      fail("was read, and the effect could not be saved");
   if (!effect->loadEffect(Fuzz::scratchPath("again.eff").c_str()))
      fail("was read, and the file its effect saved was refused");
}

void loadEmitter(k2dSceneGraph* scene, k2dParticleEffect* loading)
{
   k2dParticleEmitter* loadingEmitter = loading->getEmitter(0);
   const std::vector<U8> before = effectState(loading);
   if (!loadingEmitter->loadEmitter(Fuzz::scratchPath("fuzzed.eff").c_str()))
   {
      if (effectState(loading) != before)
         fail("was refused as an emitter, yet changed the effect");
      return;
   }
   // The effect may end on its first tick, and its emitters go with it.
   const SafeObjectPtr heldEffect(loading);
   const SafeObjectPtr heldEmitter(loadingEmitter);
   scene->processTick();
   auto* effect = heldEffect.getAs<k2dParticleEffect>();
   auto* emitter = heldEmitter.getAs<k2dParticleEmitter>();
   if (!effect || !emitter || emitter->getParentEffect() != effect || !effect->getSceneGraph())
      return;
   if (!emitter->saveEmitter(Fuzz::scratchPath("again.eff").c_str()))
      fail("was read as an emitter, and the emitter could not be saved");
   if (!emitter->loadEmitter(Fuzz::scratchPath("again.eff").c_str()))
      fail("was read as an emitter, and the file its emitter saved was refused");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Fuzz::beginInput();
   const Fuzz::SplitInput input = Fuzz::splitInput(data, size);
   const bool asEmitter = input.operationCount > 0 && (input.operations[0] & 1);
   Fuzz::writeScratchFile("fuzzed.eff", input.data, input.size);
   {
      auto* scene = new k2dSceneGraph;
      if (!scene->addToSimulation())
         fail("scene could not be made");
      auto* effect = new k2dParticleEffect;
      if (!effect->addToSimulation())
         fail("effect could not be made");
      scene->addToScene(effect, false);
      effect->addEmitter(nullptr);
      effect->addEmitter(nullptr);
      if (asEmitter)
         loadEmitter(scene, effect);
      else
         loadEffect(scene, effect);
   }
   Fuzz::removeScratchFile("fuzzed.eff");
   Fuzz::removeScratchFile("again.eff");
   Fuzz::endInput();
   return 0;
}
