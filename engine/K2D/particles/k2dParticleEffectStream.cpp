// The particle effect's stream block "2DPF" (version 2 written, 1 and 2
// read) after its scene-object block, effect files, and the "effectFile"
// field through which a level loads one. The block holds the effect's graphs,
// its emitters' "2DPE" blocks and its play state; it is read whole, its
// emitters made apart from the effect, before anything of the effect
// changes.
#include "K2D/particles/k2dParticleEffect.h"

#include "K2D/core/k2dFiles.h"
#include "K2D/core/k2dLoadedObjects.h"
#include "K2D/core/k2dSceneGraph.h"
#include "K2D/particles/k2dParticleEmitter.h"
#include "K2D/physics/k2dStreamBlock.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/fileStream.h"
#include "core/growingMemStream.h"
#include "core/resManager.h"
#include "core/streamBytesLeft.h"

#include <memory>
#include <vector>

namespace
{
const k2dStreamBlock effectBlock("k2dParticleEffect", "2DPF", {{1, false}, {2, false}});

// The smallest emitter block (a version-1 header, no graphs, empty names,
// an image map and no particles): a count of emitters that cannot fit in the
// bytes left is refused before anything is made for them.
constexpr U32 emitterBlockBytes = 8 + 4 + 1 + 1 + 8 * 4 + 4 + 1 + 1 + 3 * 4 + 4 + 4 + 1 + 3 * 4 + 4 + 2 * 4 + 7 + 1 +
                                  1 + (1 + 4) + 4;

// What the block holds besides its emitters.
struct EffectFields
{
   k2dGraphDirectory::StreamFields graphs;
   bool useEffectCollisions = true;
   bool playing = false;
   F32 effectAge = 0;
   bool waitingForParticles = false;
   bool killWhenDone = false;
   U32 lifeMode = 0;
   F32 effectTime = 0;
};
} // namespace

void k2dParticleEffect::declareFileField()
{
   registerGuardedField(
      "effectFile", TypeFilename, fieldOffset(&k2dParticleEffect::mEffectFile),
      +[](ConsoleObject* object, const char* data) -> bool {
         auto* effect = static_cast<k2dParticleEffect*>(object);
         // An effect declared inside a level joins the scene the level is
         // building before its file is read. No name (as field copies
         // give) names no file.
         auto* loading = k2dCurrentSceneGraph.getAs<k2dSceneGraph>();
         if (!data[0] || (!effect->getSceneGraph() && !loading))
         {
            effect->mEffectFile = StringTable::intern(data, true);
            return false;
         }
         if (!effect->getSceneGraph())
            effect->addToScene(loading);
         effect->loadEffect(data);
         return false;
      },
      &valueUnchanged);
}

bool k2dParticleEffect::saveStream(Stream& stream, U32 savePass, U32 serial)
{
   if (!Parent::saveStream(stream, savePass, serial))
      return false;
   if (k2dStreamBlock::alreadySaved(mLastSavePass, savePass))
      return true;
   if (!effectBlock.writeHeader(stream))
      return false;

   bool ok = mGraphs.saveStream(stream, savePass) && stream.write(mUseEffectCollisions);

   // The count is that of the blocks that follow.
   Vector<k2dParticleEmitter*> emitters;
   for (const EmitterEntry& entry : mEmitters)
      if (k2dParticleEmitter* emitter = resolve(entry))
         emitters.pushBack(emitter);
   ok = ok && stream.write(emitters.count());
   for (U32 i = 0; ok && i < emitters.count(); ++i)
      ok = emitters[i]->saveStream(stream, savePass);

   return ok && stream.write(mPlaying) && stream.write(mEffectAge) && stream.write(mWaitingForParticles) &&
          stream.write(mKillWhenDone) && stream.write(U32(mLifeMode)) && stream.write(mEffectTime);
}

bool k2dParticleEffect::loadStream(Stream& stream, k2dSceneGraph* scene, const k2dLoadedObjects& loadedObjects,
                                   U32 flags)
{
   // Stopping the effect to clear its emitters raises "onStopEffect", which
   // may delete it: it stays in memory until the load is over.
   DeferredDestructionScope scope;
   // The effect's own scene-object settings, put back when its effect block
   // is refused after the scene-object block was applied.
   GrowingMemStream before;
   k2dSceneGraph* ownScene = getSceneGraph();
   const bool kept = ownScene && Parent::saveStream(before, ownScene->beginSavePass(), getStreamSerial());
   if (!Parent::loadStream(stream, scene, loadedObjects, flags))
      return false;
   auto restore = [&]() {
      if (!kept)
         return;
      before.seek(0);
      Parent::loadStream(before, scene, k2dLoadedObjects(), flags);
   };

   U32 version = 0;
   EffectFields f;
   f.useEffectCollisions = mUseEffectCollisions;
   U32 emitterCount = 0;
   bool ok = effectBlock.readHeader(stream, version);
   if (ok)
   {
      ok = mGraphs.readStream(stream, f.graphs) && (version < 2 || stream.read(&f.useEffectCollisions)) &&
           stream.read(&emitterCount) && emitterCount <= streamBytesLeft(stream) / emitterBlockBytes;
      if (!ok)
         effectBlock.reportInvalid();
   }

   // Each emitter block is read into an emitter of its own, attached to
   // this effect for its graphs and particles but not yet listed.
   std::vector<std::unique_ptr<k2dParticleEmitter>> emitters;
   for (U32 i = 0; ok && i < emitterCount; ++i)
   {
      emitters.emplace_back(new k2dParticleEmitter);
      emitters.back()->attachToEffect(this);
      ok = emitters.back()->loadStream(stream);
   }
   if (ok)
   {
      ok = stream.read(&f.playing) && stream.read(&f.effectAge) && stream.read(&f.waitingForParticles) &&
           stream.read(&f.killWhenDone) && stream.read(&f.lifeMode) && stream.read(&f.effectTime) &&
           f.lifeMode <= U32(LifeStop);
      if (!ok)
         effectBlock.reportInvalid();
   }
   if (!ok)
   {
      restore();
      return false;
   }

   const bool registered = isRegistered();
   clearEmitters();
   if (registered && !isRegistered())
      return false;
   mGraphs.applyStream(f.graphs);
   mUseEffectCollisions = f.useEffectCollisions;
   for (U32 i = 0; i < emitters.size(); ++i)
   {
      k2dParticleEmitter* emitter = emitters[i].release();
      emitter->setParentEffect(nullptr);
      ++mNextEmitterNumber;
      if (!emitter->addToSimulation() || !addEmitter(emitter))
      {
         Con::printWarning("k2dParticleEmitter::loadStream - Unable to properly add emitter from disk");
         if (emitter->isRegistered())
            emitter->deleteSelf();
         else
            delete emitter;
         continue;
      }
      if (!emitter->getEmitterName()[0])
      {
         char name[32];
         formatString(name, sizeof(name), "Emitter_%u", i);
         emitter->setEmitterName(name);
      }
   }
   // Stored as saved: an effect saved while playing goes on at its next tick.
   mPlaying = f.playing;
   mEffectAge = f.effectAge;
   mWaitingForParticles = f.waitingForParticles;
   mKillWhenDone = f.killWhenDone;
   mLifeMode = S32(f.lifeMode);
   mEffectTime = f.effectTime;
   // A queued safe delete waits while the effect plays, as after playEffect.
   setHaltWhenDeletePending(!mPlaying);
   return true;
}

void k2dParticleEffect::performPostInit()
{
   playEffect(true);
   Parent::performPostInit();
}

void k2dParticleEffect::stopForSave()
{
   stopImmediately(false);
   for (const EmitterEntry& entry : mEmitters)
      if (k2dParticleEmitter* emitter = resolve(entry))
         emitter->dropAllParticles();
}

bool k2dParticleEffect::saveEffect(const char* fileName)
{
   k2dSceneGraph* scene = getSceneGraph();
   if (!scene)
   {
      Con::printWarning("k2dParticleEffect::saveEffect() - Cannot Save-Effect; not in a scene!");
      return false;
   }
   DeferredDestructionScope scope;
   char path[1024];
   FileStream stream;
   if (!k2dOpenFileToWrite(stream, path, fileName, "k2dParticleEffect::saveEffect"))
      return false;
   stopForSave();
   if (!isRegistered())
      return false;
   if (!saveStream(stream, scene->beginSavePass(), 1) || !stream.flush())
   {
      Con::printWarning("k2dParticleEffect::saveEffect() - Error Saving Effect/Emitter(s)!");
      return false;
   }
   // The file is whole before the callback may read it.
   stream.closeFile();
   Con::callScriptMethod(this, 1, "onEffectSaved");
   return true;
}

bool k2dParticleEffect::loadEffect(const char* fileName)
{
   k2dSceneGraph* scene = getSceneGraph();
   if (!scene)
   {
      Con::printWarning("k2dParticleEffect::loadEffect() - Cannot Load-Effect; not in a scene!");
      return false;
   }
   DeferredDestructionScope scope;
   char path[1024];
   Stream* stream = k2dOpenFileToRead(path, fileName);
   if (!stream)
   {
      Con::printWarning("k2dParticleEffect::loadEffect() - Could not Open File '%s' for Effect Load.", path);
      return false;
   }
   const bool loaded = loadStream(*stream, scene, k2dLoadedObjects(), 0);
   ResManager::disposeStream(stream);
   if (!loaded)
   {
      Con::printWarning("k2dParticleEffect::loadEffect() - Error Loading Effect/Emitter(s) from File '%s'!", path);
      return false;
   }
   setLifetime(0.0f);
   mEffectFile = StringTable::intern(path, true);
   return true;
}
