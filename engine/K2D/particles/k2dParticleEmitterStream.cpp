// The particle emitter's stream block "2DPE" (version 3 written, 1 to 3
// read) with its graphs, settings and live particles, and emitter files. A
// block comes from files made anywhere, so it is read whole into locals and
// checked (every count against the bytes left, every enumerated value
// against its table, the emission time finite and not negative) before the
// emitter changes.
#include "K2D/particles/k2dParticleEmitter.h"

#include "K2D/core/k2dBlendFactors.h"
#include "K2D/core/k2dFiles.h"
#include "K2D/core/k2dSceneGraph.h"
#include "K2D/particles/k2dParticleEffect.h"
#include "K2D/physics/k2dStreamBlock.h"
#include "console/console.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "core/streamBytesLeft.h"

#include <cmath>
#include <vector>

namespace
{
const k2dStreamBlock emitterBlock("k2dParticleEmitter", "2DPE", {{1, true}, {2, false}, {3, false}});

// A stored particle before its controller block: 33 F32 and a four-byte
// colour. A particle count that cannot fit in the bytes left is refused.
constexpr U32 particleBytes = 33 * sizeof(F32) + 4;

// Stops at the first point that fails, so the caller's chain of && ends there too.
bool writePoints(Stream& stream, const Point2F* points, U32 count)
{
   for (U32 i = 0; i < count; ++i)
      if (!k2dWritePoint(stream, points[i]))
         return false;
   return true;
}

bool readPoints(Stream& stream, Point2F* points, U32 count)
{
   for (U32 i = 0; i < count; ++i)
      if (!k2dReadPoint(stream, points[i]))
         return false;
   return true;
}
} // namespace

// What a "2DPE" block holds, read before any of it is applied.
struct k2dParticleEmitter::StreamFields
{
   // One particle as stored, with its fields in stream order. The animation part is filled just
   // for an emitter that uses animation.
   struct Particle
   {
      F32 lifetime, age;
      Point2F position, velocity;
      F32 rotation;
      Point2F corners[4];
      F32 matrix[4];
      Point2F lastSize, size;
      F32 speed, spin, fixedForce, randomMotion;
      F32 baseWidth, baseHeight, baseSpeed, baseSpin, baseFixedForce, baseRandomMotion;
      ColorF color;
      k2dAnimationController::StreamFields animation;
   };

   k2dGraphDirectory::StreamFields graphs;
   char name[256] = {};
   Point2F quadCorners[4];
   F32 emissionTime = 0;
   bool emissionStopped = false;
   bool fixedAspect = false;
   Point2F fixedForceDirection;
   F32 fixedForceAngle = 0;
   U32 orientationMode = 0;
   F32 alignAngleOffset = 0;
   bool keepAligned = false;
   F32 randomAngleOffset = 0;
   F32 randomArc = 0;
   F32 fixedAngleOffset = 0;
   U32 emitterType = 0;
   Point2F pivot;
   bool useEffectEmission = false;
   bool linkEmissionRotation = false;
   bool intenseParticles = false;
   bool singleParticle = false;
   bool attachPosition = false;
   bool attachRotation = false;
   bool firstInFront = false;
   bool blendingEnabled = true;
   U32 srcBlendFactor = 0;
   U32 dstBlendFactor = 0;
   bool collisionStatus = true;
   bool usingAnimation = false;
   k2dAnimationController::StreamFields animation;
   char animationName[256] = {};
   char imageMapName[256] = {};
   U32 frame = 0;
   std::vector<Particle> particles;
};

// Writes the emitter unless this save pass has already done so, in which case it reports success
// and writes nothing. A failed write ends the chain and returns false, leaving whatever was
// written before it in the stream.
bool k2dParticleEmitter::saveStream(Stream& stream, U32 savePass)
{
   if (k2dStreamBlock::alreadySaved(mLastSavePass, savePass))
      return true;
   if (!emitterBlock.writeHeader(stream))
      return false;

   // The order here is the file format and readStreamFields must follow it value for value.
   // mEmissionStopped goes out twice, and the reader takes both into one field, so removing either
   // copy would shift every value after it.
   bool ok = mGraphs.saveStream(stream, savePass) && stream.writeString8(mEmitterName) && writePoints(stream, mQuadCorners, 4) &&
        stream.write(mEmissionTime) && stream.write(mEmissionStopped) && stream.write(mFixedAspect) &&
        k2dWritePoint(stream, mFixedForceDirection) && stream.write(mFixedForceAngle) &&
        stream.write(U32(mOrientationMode)) && stream.write(mAlignAngleOffset) && stream.write(mKeepAligned) &&
        stream.write(mRandomAngleOffset) && stream.write(mRandomArc) && stream.write(mFixedAngleOffset) &&
        stream.write(U32(mEmitterType)) && k2dWritePoint(stream, mPivotPoint) && stream.write(mUseEffectEmission) &&
        stream.write(mLinkEmissionRotation) && stream.write(mIntenseParticles) && stream.write(mSingleParticle) &&
        stream.write(mAttachPositionToEmitter) && stream.write(mAttachRotationToEmitter) &&
        stream.write(mFirstInFrontOrder) && stream.write(mEmissionStopped) && stream.write(mBlendingEnabled) &&
        stream.write(U32(mSrcBlendFactor)) && stream.write(U32(mDstBlendFactor)) && stream.write(mCollisionStatus) &&
        stream.write(mUsingAnimation);
   if (!ok)
      return false;
   // The mUsingAnimation flag just written tells the reader which of the two forms follows: a
   // controller block with the animation's name, or an image map's name with a frame number.
   if (mUsingAnimation)
      ok = mAnimationController.saveStream(stream, savePass) && stream.writeString8(mAnimationName);
   else
      ok = stream.writeString8(mImageMapName) && stream.write(mFrame);
   // The count goes ahead of the particles because the reader checks it against the bytes left
   // before it makes room for them.
   ok = ok && stream.write(mLiveCount);

   // Walks from the oldest particle to the newest. Loading creates particles in file order, so the
   // oldest is also the first one made again.
   for (const k2dParticleNode* p = mLiveHead.newer; ok && p != &mLiveHead; p = p->newer)
   {
      ok = stream.write(p->lifetime) && stream.write(p->age) && k2dWritePoint(stream, p->position) &&
           k2dWritePoint(stream, p->velocity) && stream.write(p->rotation) && writePoints(stream, p->worldCorners, 4) &&
           stream.write(p->matrix.m0) && stream.write(p->matrix.m1) && stream.write(p->matrix.m2) &&
           stream.write(p->matrix.m3) && k2dWritePoint(stream, p->lastSize) && k2dWritePoint(stream, p->size) &&
           stream.write(p->speed) && stream.write(p->spin) && stream.write(p->fixedForce) &&
           stream.write(p->randomMotion) && stream.write(p->baseWidth) && stream.write(p->baseHeight) &&
           stream.write(p->baseSpeed) && stream.write(p->baseSpin) && stream.write(p->baseFixedForce) &&
           stream.write(p->baseRandomMotion) && stream.writeColorF(p->color);
      // Each particle's controller has its own save pass record, so a
      // particle's block is never skipped as written already.
      if (ok && mUsingAnimation)
         ok = const_cast<k2dAnimationController&>(p->animation).saveStream(stream, savePass);
   }
   return ok;
}

// Reads a block into f and leaves the emitter untouched, so a false return costs the caller
// nothing but the stream position. The version decides which values are present; fields that an
// older block lacks keep their defaults in f, and applyStreamFields tests the version again before
// using them.
bool k2dParticleEmitter::readStreamFields(Stream& stream, U32 version, StreamFields& f) const
{
   if (!mGraphs.readStream(stream, f.graphs))
   {
      emitterBlock.reportInvalid();
      return false;
   }
   bool ok = k2dReadName(stream, f.name) && readPoints(stream, f.quadCorners, 4) &&
             stream.read(&f.emissionTime) && stream.read(&f.emissionStopped) && stream.read(&f.fixedAspect) &&
             k2dReadPoint(stream, f.fixedForceDirection) && stream.read(&f.fixedForceAngle) &&
             stream.read(&f.orientationMode) && stream.read(&f.alignAngleOffset) && stream.read(&f.keepAligned) &&
             stream.read(&f.randomAngleOffset) && stream.read(&f.randomArc) && stream.read(&f.fixedAngleOffset) &&
             stream.read(&f.emitterType) && k2dReadPoint(stream, f.pivot) && stream.read(&f.useEffectEmission) &&
             stream.read(&f.linkEmissionRotation) && stream.read(&f.intenseParticles) &&
             stream.read(&f.singleParticle) && stream.read(&f.attachPosition) && stream.read(&f.attachRotation) &&
             stream.read(&f.firstInFront) && stream.read(&f.emissionStopped);
   // Blending entered the format with version 2 and the collision status with version 3. Reading
   // either from an older block would consume bytes that belong to the values after it.
   if (ok && version >= 2)
      ok = stream.read(&f.blendingEnabled) && stream.read(&f.srcBlendFactor) && stream.read(&f.dstBlendFactor);
   if (ok && version >= 3)
      ok = stream.read(&f.collisionStatus);
   ok = ok && stream.read(&f.usingAnimation);
   // A failed controller read returns at once, without this block's own report. The other failures
   // in this function go through emitterBlock.reportInvalid().
   if (ok && f.usingAnimation)
   {
      if (!k2dAnimationController::readStream(stream, f.animation))
         return false;
      ok = k2dReadName(stream, f.animationName);
   }
   else if (ok)
      ok = k2dReadName(stream, f.imageMapName) && stream.read(&f.frame);

   // A time that is not a number or is negative would turn into a particle
   // count no update can reach.
   const bool emissionTimeValid = std::isfinite(f.emissionTime) && f.emissionTime >= 0.0f;
   // A factor passes when its lookup yields a name that is not empty. Version 1 stores no factors,
   // so there is nothing to check and the test passes.
   const bool blendValid = version < 2 || (k2dSrcBlendFactorToName(S32(f.srcBlendFactor))[0] &&
                                           k2dDstBlendFactorToName(S32(f.dstBlendFactor))[0]);
   U32 particleCount = 0;
   // The count is read only after everything before it has passed. Dividing the bytes left avoids
   // the overflow that multiplying a huge count could cause: a particle takes 33 * 4 + 4 = 136
   // bytes, so 1000 bytes left allow 1000 / 136 = 7 particles and a count of 8 is refused. The
   // type and mode are unsigned here, so a negative number stored in a file shows up as a huge one
   // and fails its comparison.
   ok = ok && emissionTimeValid && blendValid && f.emitterType <= TypeArea && f.orientationMode <= OrientRandom &&
        stream.read(&particleCount) && particleCount <= streamBytesLeft(stream) / particleBytes;
   if (!ok)
   {
      emitterBlock.reportInvalid();
      return false;
   }

   // The allocation is bounded by the check above. For an animated emitter that bound leaves out
   // the controller blocks, so the reads below can still run out of data and must be tested one by
   // one.
   f.particles.resize(particleCount);
   for (StreamFields::Particle& p : f.particles)
   {
      ok = stream.read(&p.lifetime) && stream.read(&p.age) && k2dReadPoint(stream, p.position) &&
           k2dReadPoint(stream, p.velocity) && stream.read(&p.rotation) && readPoints(stream, p.corners, 4) &&
           stream.read(&p.matrix[0]) && stream.read(&p.matrix[1]) && stream.read(&p.matrix[2]) &&
           stream.read(&p.matrix[3]) && k2dReadPoint(stream, p.lastSize) && k2dReadPoint(stream, p.size) &&
           stream.read(&p.speed) && stream.read(&p.spin) && stream.read(&p.fixedForce) &&
           stream.read(&p.randomMotion) && stream.read(&p.baseWidth) && stream.read(&p.baseHeight) &&
           stream.read(&p.baseSpeed) && stream.read(&p.baseSpin) && stream.read(&p.baseFixedForce) &&
           stream.read(&p.baseRandomMotion) && stream.readColorF(&p.color);
      if (!ok)
      {
         emitterBlock.reportInvalid();
         return false;
      }
      // Each particle's controller block follows its plain values directly, matching the order in
      // saveStream.
      if (f.usingAnimation && !k2dAnimationController::readStream(stream, p.animation))
         return false;
   }
   return true;
}

// Puts fields that readStreamFields has accepted into the emitter. It has no way to report failure
// and repeats none of the checks, so it must not be given fields that were not read successfully.
// The settings go in before the particles, because creating a particle reads them.
void k2dParticleEmitter::applyStreamFields(StreamFields& f, U32 version)
{
   // The particles alive until now were made under the old settings and are not part of the block,
   // so they go before anything else changes.
   dropAllParticles();
   mGraphs.applyStream(f.graphs);

   mEmitterName = StringTable::intern(f.name);
   for (U32 i = 0; i < 4; ++i)
      mQuadCorners[i] = f.quadCorners[i];
   // This is emission time not yet turned into particles. Restoring it lets updateEmitter carry on
   // from the fraction reached at the save.
   mEmissionTime = f.emissionTime;
   mEmissionStopped = f.emissionStopped;
   mFixedAspect = f.fixedAspect;
   mFixedForceDirection = f.fixedForceDirection;
   mFixedForceAngle = f.fixedForceAngle;
   mOrientationMode = S32(f.orientationMode);
   mAlignAngleOffset = f.alignAngleOffset;
   mKeepAligned = f.keepAligned;
   mRandomAngleOffset = f.randomAngleOffset;
   mRandomArc = f.randomArc;
   mFixedAngleOffset = f.fixedAngleOffset;
   mEmitterType = S32(f.emitterType);
   mPivotPoint = f.pivot;
   mUseEffectEmission = f.useEffectEmission;
   mLinkEmissionRotation = f.linkEmissionRotation;
   mIntenseParticles = f.intenseParticles;
   mSingleParticle = f.singleParticle;
   mAttachPositionToEmitter = f.attachPosition;
   mAttachRotationToEmitter = f.attachRotation;
   mFirstInFrontOrder = f.firstInFront;
   // An older block says nothing about blending or collision, so the emitter keeps the values it
   // already has instead of taking the defaults in f.
   if (version >= 2)
      setBlending(f.blendingEnabled, S32(f.srcBlendFactor), S32(f.dstBlendFactor));
   if (version >= 3)
      mCollisionStatus = f.collisionStatus;

   // This has to be settled before the particle loop: initialiseParticle looks at mUsingAnimation
   // and starts mAnimationName on each particle it makes.
   if (f.usingAnimation)
   {
      mAnimationController.applyStream(f.animation);
      mAnimationName = StringTable::intern(f.animationName);
      mUsingAnimation = true;
   }
   else
   {
      mUsingAnimation = false;
      mFrame = f.frame;
      mImageMapName = StringTable::intern(f.imageMapName);
      // A map this game lacks keeps its name for the next save, and the
      // emitter draws nothing rather than the map it held before.
      if (!setImageMap(f.imageMapName, f.frame))
         mImageMap.set(nullptr);
   }

   for (const StreamFields::Particle& p : f.particles)
   {
      // Made as emission makes a particle (its random draws included), then
      // given what was stored.
      k2dParticleNode* particle = createParticle();
      // createParticle gives null when the emitter has no parent effect, which loadStream does not
      // rule out. The particle is then taken from the pool directly, and its collided flag is
      // cleared here because initialiseParticle, which normally does that, has not run.
      if (!particle)
      {
         particle = takeParticle();
         particle->collided = false;
      }
      particle->lifetime = p.lifetime;
      particle->age = p.age;
      particle->position = p.position;
      particle->velocity = p.velocity;
      particle->rotation = p.rotation;
      for (U32 i = 0; i < 4; ++i)
         particle->worldCorners[i] = p.corners[i];
      // The matrix and lastSize are restored together. stepParticle rebuilds the matrix of a
      // particle that is not kept aligned only when it spins or its size differs from lastSize, so
      // an unspinning particle of constant size goes on being drawn with this stored matrix.
      particle->matrix = Matrix2F(p.matrix[0], p.matrix[1], p.matrix[2], p.matrix[3]);
      particle->lastSize = p.lastSize;
      particle->size = p.size;
      particle->speed = p.speed;
      particle->spin = p.spin;
      particle->fixedForce = p.fixedForce;
      particle->randomMotion = p.randomMotion;
      particle->baseWidth = p.baseWidth;
      particle->baseHeight = p.baseHeight;
      particle->baseSpeed = p.baseSpeed;
      particle->baseSpin = p.baseSpin;
      particle->baseFixedForce = p.baseFixedForce;
      particle->baseRandomMotion = p.baseRandomMotion;
      particle->color = p.color;
      // Drawn where it was saved until its next step moves it on.
      particle->previousTickPosition = p.position;
      particle->currentTickPosition = p.position;
      particle->renderPosition = p.position;
      // Comes after creation, which started the animation from the emitter's settings; the stored
      // playback state then replaces that start.
      if (mUsingAnimation)
         particle->animation.applyStream(p.animation);
   }
}

// Loads in three steps: header, fields, then application. A failure in either of the first two
// returns before the emitter has changed.
bool k2dParticleEmitter::loadStream(Stream& stream)
{
   U32 version = 0;
   if (!emitterBlock.readHeader(stream, version))
      return false;
   StreamFields fields;
   if (!readStreamFields(stream, version, fields))
      return false;
   applyStreamFields(fields, version);
   return true;
}

// Saves this emitter alone to a file. It needs a scene as well as an effect, because the scene
// hands out the save pass number that saveStream checks.
bool k2dParticleEmitter::saveEmitter(const char* fileName)
{
   k2dParticleEffect* effect = getParentEffect();
   k2dSceneGraph* scene = effect ? effect->getSceneGraph() : nullptr;
   if (!scene)
   {
      Con::printWarning("k2dParticleEmitter::saveEmitter() - The emitter is not part of a Scene!");
      return false;
   }
   // Stopping the effect raises "onStopEffect", which may delete the effect
   // and this emitter with it: both stay in memory until the save is over.
   DeferredDestructionScope scope;
   char path[1024];
   FileStream stream;
   // The file is opened before the effect is stopped, so a path that cannot be opened leaves the
   // effect running.
   if (!k2dOpenFileToWrite(stream, path, fileName, "k2dParticleEmitter::saveEmitter"))
      return false;
   effect->stopForSave();
   // The stop callback may have deleted either object. The scope keeps their memory valid, so they
   // can still be asked whether they are registered, but a deleted emitter is not saved.
   if (!effect->isRegistered() || !isRegistered())
      return false;
   // A pass number begun for this save keeps saveStream from taking an earlier save for this one.
   // The flush is part of the test because buffered data may fail to reach the file after every
   // write has succeeded.
   if (!saveStream(stream, scene->beginSavePass()) || !stream.flush())
   {
      Con::printWarning("k2dParticleEmitter::saveEmitter() - Error Saving Emitter!");
      return false;
   }
   return true;
}

// Loads an emitter file into this emitter. Unlike saving, it asks for a parent effect but not for
// a scene, and it does not stop the effect first.
bool k2dParticleEmitter::loadEmitter(const char* fileName)
{
   if (!getParentEffect())
   {
      Con::printWarning("k2dParticleEmitter::loadEmitter() - The emitter is not part of a Scene!");
      return false;
   }
   char path[1024];
   Stream* stream = k2dOpenFileToRead(path, fileName);
   if (!stream)
   {
      Con::printWarning("k2dParticleEmitter::loadEmitter() - Could not Open File '%s' for Emitter Load.", path);
      return false;
   }
   // The result is kept so that the stream is disposed of on success and on failure alike, before
   // either is reported.
   const bool loaded = loadStream(*stream);
   ResManager::disposeStream(stream);
   if (!loaded)
   {
      Con::printWarning("k2dParticleEmitter::loadEmitter() - Error Loading Emitter from File '%s'!", path);
      return false;
   }
   return true;
}
