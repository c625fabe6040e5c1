// The particle effect at play: playing and stopping, its tick with the life
// modes and the wait for its particles, interpolation, drawing, deleting
// after the particles died out, particle collisions and the fast-forwards.
#include "K2D/particles/k2dParticleEffect.h"

#include "K2D/particles/k2dParticleEmitter.h"
#include "console/console.h"
#include "core/stringTable.h"
#include "console/objects/simManager.h"
#include "math/mathScalar.h"
#include "platform/platformString.h"
#include "platform/profiler.h"

#include <cmath>
#include <limits>

namespace
{
// 2^63, the first step count the fast-forwards' 64-bit counter cannot hold.
constexpr F64 maxFastForwardSteps = F64(std::numeric_limits<S64>::max());
} // namespace

// Shared by playEffect and the fast-forwards, which check for emitters and a scene first. Clearing
// both wait flags cancels a stop still waiting for its particles, along with any deletion that was
// to follow it.
void k2dParticleEffect::startPlaying(bool resetParticles)
{
   mEffectAge = 0.0f;
   for (const EmitterEntry& entry : mEmitters)
      if (k2dParticleEmitter* emitter = resolve(entry))
         emitter->restartEmission(resetParticles);
   mWaitingForParticles = false;
   mKillWhenDone = false;
   mPlaying = true;
   // loadStream makes the same call for an effect it restores as playing, so the two have to stay
   // in step.
   setHaltWhenDeletePending(false);
}

// Both checks come before any change, so a refused call leaves the effect's state alone. An effect
// that is already playing starts again from age 0.
bool k2dParticleEffect::playEffect(bool resetParticles)
{
   if (mEmitters.isEmpty())
   {
      Con::printWarning("k2dParticleEffect::playEffect() - Cannot Play; no emitters!");
      return false;
   }
   if (!getSceneGraph())
   {
      Con::printWarning("k2dParticleEffect::playEffect() - Cannot Play; not in a scene!");
      return false;
   }
   startPlaying(resetParticles);
   return true;
}

void k2dParticleEffect::stopEffect(bool waitForParticles, bool killEffect)
{
   // Stopping a stopped effect does nothing, but a kill has to go on, since the effect must still
   // be deleted.
   if (!mPlaying && !killEffect)
      return;
   // A stopped effect has no particles to wait for: waiting would leave it
   // marked as dying for ever, and a later safe delete would never delete it.
   if (!waitForParticles || !mPlaying)
   {
      stopImmediately(killEffect);
      return;
   }
   for (const EmitterEntry& entry : mEmitters)
      if (k2dParticleEmitter* emitter = resolve(entry))
         emitter->stopEmission();
   // mPlaying stays true here: integrateObject has to keep moving the remaining particles until it
   // counts none, and then makes the real stop.
   mWaitingForParticles = true;
   // The flag is set but not cleared, so a later stop without kill does not call off a deletion
   // already asked for.
   if (killEffect)
      mKillWhenDone = true;
}

void k2dParticleEffect::safeDelete()
{
   // The deletion is already under way: integrateObject carries it out when the last particle is
   // gone.
   if (mKillWhenDone)
      return;
   if (mPlaying)
   {
      stopEffect(true, true);
      return;
   }
   Parent::safeDelete();
}

void k2dParticleEffect::integrateObject(F32 sceneTime, F32 elapsed)
{
   PROFILE_SCOPE(K2D_k2dParticleEffect_integrateObject);
   k2dSceneGraph* scene = getSceneGraph();
   Parent::integrateObject(sceneTime, elapsed);
   // A callback of the object's own tick may have taken it away.
   if (!isRegistered() || getSceneGraph() != scene || !mPlaying)
      return;
   // The age advances before the emitters update, so they work with the age at the end of this
   // tick.
   mEffectAge += elapsed;

   // updateEmitter takes its counters by reference, so an effect without a scene passes a local
   // set that is thrown away.
   k2dDebugStats unused;
   k2dDebugStats& stats = scene ? scene->getDebugStats() : unused;
   U32 liveCount = 0;
   for (const EmitterEntry& entry : mEmitters)
   {
      k2dParticleEmitter* emitter = resolve(entry);
      // A hidden emitter is neither updated nor counted, so its particles do not hold up the wait
      // for the last one.
      if (emitter && emitter->getVisible())
      {
         emitter->updateEmitter(sceneTime, elapsed, stats);
         liveCount += emitter->getLiveCount();
      }
   }

   // An effect already waiting is left out, or the mode would fire again at each tick while the
   // particles die. With an effect time of 2 and ticks of 0.5, the age reaches 2 at the fourth
   // tick and the mode acts there.
   if (!mWaitingForParticles && mLifeMode != LifeInfinite && mEffectTime <= mEffectAge)
   {
      // CYCLE resets the age to 0 through playEffect. KILL passes its kill flag only while the
      // scene's update suppression is not above 0; otherwise it stops the effect and keeps it.
      if (mLifeMode == LifeCycle)
         playEffect(true);
      else if (mLifeMode == LifeKill)
         stopEffect(true, !(scene && scene->getUpdateSuppression() > 0));
      else if (mLifeMode == LifeStop)
         stopEffect(true, false);
   }
   // This stays last because stopImmediately may delete the effect. A KILL or STOP that fires
   // above with no live particles ends in the same tick.
   if (mWaitingForParticles && liveCount == 0)
      stopImmediately(mKillWhenDone);
}

void k2dParticleEffect::interpolateTick(F32 delta)
{
   Parent::interpolateTick(delta);
   static const StringEntry interpolationOff = StringTable::intern("$pref::K2D::disableParticleInterpolation");
   // An unset or empty preference leaves interpolation on.
   const char* off = Con::readInternedGlobal(interpolationOff);
   if (!mPlaying || (off && *off && parseBool(off)))
      return;
   for (const EmitterEntry& entry : mEmitters)
   {
      k2dParticleEmitter* emitter = resolve(entry);
      if (emitter && emitter->getVisible())
         emitter->interpolateParticles(delta);
   }
}

void k2dParticleEffect::renderObject(const RectF& view, const RectF& clip)
{
   if (!mPlaying)
      return;
   // The list is drawn from its end, so the first emitter is drawn last. The test lowers the
   // unsigned index after comparing it, so an empty list draws nothing and index 0 is still
   // reached.
   for (U32 i = mEmitters.count(); i-- > 0;)
   {
      k2dParticleEmitter* emitter = resolve(mEmitters[i]);
      if (emitter && emitter->getVisible())
         emitter->renderParticles();
   }
   Parent::renderObject(view, clip);
}

bool k2dParticleEffect::checkCollisionSend(F32 elapsed, k2dCollisionStatus& status)
{
   if (mUseEffectCollisions)
      return Parent::checkCollisionSend(elapsed, status);
   PROFILE_SCOPE(K2D_k2dParticleEffect_checkCollisionSend);
   status.resolved = false;
   status.collided = false;
   bool anyHit = false;
   for (const EmitterEntry& entry : mEmitters)
   {
      k2dParticleEmitter* emitter = resolve(entry);
      // The call stands left of the "||" so that it runs for each colliding emitter; the other way
      // round, the first hit would skip the rest.
      if (emitter && emitter->getVisible() && emitter->getCollisionStatus())
         anyHit = emitter->processCollisions(*this, elapsed) || anyHit;
   }
   // One callback covers the hits of all emitters, and it comes after the loop, so a script that
   // changes the emitter list does not disturb the walk over it.
   if (anyHit)
      Con::callScriptMethod(this, 1, "onParticleCollision");
   return false;
}

bool k2dParticleEffect::fastForward(const char* caller, const char* timeName, F32 totalTime, F32 timeStep,
                                    const U32* peakLimit, U32& peakCount, F32& peakTime)
{
   if (mEmitters.isEmpty())
   {
      Con::printWarning("k2dParticleEffect::%s() - Cannot Play; no emitters!", caller);
      return false;
   }
   if (!getSceneGraph())
   {
      Con::printWarning("k2dParticleEffect::%s() - Cannot Play; not in a scene!", caller);
      return false;
   }
   // Written as a negation so that NaN, which fails every comparison, is refused too.
   if (!(totalTime >= 0.0f) || std::isinf(totalTime))
   {
      Con::printWarning("k2dParticleEffect::%s() - %s-Time is invalid!", caller, timeName);
      return false;
   }
   // A negative step would never reach the time, and a step too small for
   // the time would need more steps than the count holds.
   const F64 wholeSteps = std::floor(F64(totalTime) / F64(timeStep));
   // A total time of 0 is refused here as well, since a valid step is then larger than the total.
   if (!(timeStep >= kFloatTolerance) || timeStep > totalTime || !(wholeSteps < maxFastForwardSteps))
   {
      Con::printWarning("k2dParticleEffect::%s() - Time-Step is invalid!", caller);
      return false;
   }
   startPlaying(true);

   const S64 steps = S64(wholeSteps);
   // A total of 1 with a step of 0.375 gives two whole steps and a remainder of 0.25. When the
   // step divides the total evenly, the last step runs with no elapsed time.
   const F32 remainder = totalTime - F32(F64(steps) * F64(timeStep));
   k2dDebugStats stats;
   peakCount = 0;
   peakTime = 0.0f;
   F32 time = 0.0f;
   // The emitters read the effect's graphs at age 0 throughout.
   auto step = [&](F32 elapsed) {
      time += elapsed;
      // Cleared for each step, so the result is the count of that step over all emitters and not a
      // running sum. Hidden emitters take part here, unlike in integrateObject.
      stats.usedParticles = 0;
      for (const EmitterEntry& entry : mEmitters)
         if (k2dParticleEmitter* emitter = resolve(entry))
            emitter->updateEmitter(time, elapsed, stats);
      return stats.usedParticles;
   };
   for (S64 i = 0; i < steps; ++i)
   {
      const U32 count = step(timeStep);
      // A tie keeps the earlier time. Skipping these counts before the limit test loses nothing,
      // as the recorded peak never exceeds the limit.
      if (count <= peakCount)
         continue;
      // The count that breaks the limit is not recorded. With a limit of 100 and counts of 40, 90
      // and 120, the run ends at the third step and reports 90 with the time of the second.
      if (peakLimit && count > *peakLimit)
      {
         stopImmediately(false);
         return true;
      }
      peakCount = count;
      peakTime = time;
   }
   const U32 count = step(remainder);
   if (count > peakCount && (!peakLimit || count <= *peakLimit))
   {
      peakCount = count;
      peakTime = time;
   }
   // Only the search has a limit and ends stopped; moveEffectTo leaves the effect playing, with
   // its particles in place and its age at 0.
   if (peakLimit)
      stopImmediately(false);
   return true;
}

bool k2dParticleEffect::moveEffectTo(F32 moveTime, F32 timeStep, U32& peakCount, F32& peakTime)
{
   return fastForward("MoveEffectTo", "Move", moveTime, timeStep, nullptr, peakCount, peakTime);
}

bool k2dParticleEffect::findParticlePeak(F32 searchTime, F32 timeStep, U32 peakLimit, U32& peakCount,
                                         F32& peakTime)
{
   // The limit goes by address because null means no limit, while 0 is a real one that ends the
   // run at the first particle.
   return fastForward("findParticlePeak", "Search", searchTime, timeStep, &peakLimit, peakCount, peakTime);
}
