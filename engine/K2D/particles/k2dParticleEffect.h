// k2dParticleEffect: the scene object that puts particles into a scene. It
// owns an ordered list of emitters, which make, move and draw the particles,
// and 15 effect-wide graphs that scale the emitters' own graphs over the
// effect's age. A life mode says what happens when the effect time has
// passed. The effect owns its emitters: it watches each one, so an emitter
// deleted from outside leaves the list at once, and deletes those still
// listed when it goes.
#pragma once

#include "K2D/core/k2dSceneObject.h"
#include "K2D/particles/k2dGraphDirectory.h"
#include "K2D/particles/k2dGraphField.h"

class k2dParticleEmitter;

class k2dParticleEffect : public k2dSceneObject
{
   DECLARE_SCRIPT_CLASS(k2dParticleEffect, k2dSceneObject);

public:
   enum LifeMode : S32
   {
      LifeInfinite = 0,
      LifeCycle = 1,
      LifeKill = 2,
      LifeStop = 3
   };

   struct EmitterEntry
   {
      SimId id;
      k2dParticleEmitter* emitter;
   };

   k2dParticleEffect();
   ~k2dParticleEffect() override;
   static void declareFields();

   // Names without letter case; an unknown name gives INFINITE.
   static S32 lifeModeFromName(const char* name);
   static const char* lifeModeName(S32 mode);

   k2dGraphDirectory& graphs() { return mGraphs; }
   const k2dGraphDirectory& graphs() const { return mGraphs; }

   // --- Emitters ----------------------------------------------------------
   // Null makes a new emitter, attached to this effect and named
   // "Emitter_<n>" with the next emitter number. A given emitter that has a
   // parent effect is refused (null, with a warning); one made on its own is
   // attached (and named when it has no name); one removed from an effect
   // earlier keeps its graphs, settings and name. The new entry goes last.
   k2dParticleEmitter* addEmitter(k2dParticleEmitter* emitter);
   // False, with a warning, for an id not in the list. Without deleting, the
   // emitter lives on without a parent effect.
   bool removeEmitter(SimId id, bool deleteEmitter);
   void clearEmitters();
   U32 getEmitterCount() const { return mEmitters.count(); }
   // 0, with a warning, for an index out of range.
   SimId getEmitterId(S32 index) const;
   k2dParticleEmitter* getEmitter(U32 index) const { return mEmitters[index].emitter; }
   // The first emitter of that emitter name; -1 when none.
   S32 findEmitterObject(const char* name) const;
   // The entry at from ends at index to; the others keep their order.
   bool moveEmitter(S32 from, S32 to);

   // --- Settings ----------------------------------------------------------
   // The mode with its time: 0 for INFINITE.
   void setEffectLifeMode(S32 mode, F32 time);
   S32 getEffectLifeMode() const { return mLifeMode; }
   F32 getEffectTime() const { return mEffectTime; }
   void setUseEffectCollisions(bool use) { mUseEffectCollisions = use; }
   bool getUseEffectCollisions() const { return mUseEffectCollisions; }
   bool getIsEffectPlaying() const { return mPlaying; }
   F32 getEffectAge() const { return mEffectAge; }

   // --- Playing, ticking and drawing ------------------------------------
   // False, with a warning, without emitters or outside a scene.
   bool playEffect(bool resetParticles);
   // With wait the emitters stop and the effect ends when its particles are
   // gone; without, it ends at once ("onStopEffect"). Kill deletes it after.
   void stopEffect(bool waitForParticles, bool killEffect);
   // Plays from the start and runs the emitters over moveTime in steps of
   // timeStep, leaving the particles of that time; the peak is the largest
   // live count after a step and the time it was reached.
   bool moveEffectTo(F32 moveTime, F32 timeStep, U32& peakCount, F32& peakTime);
   // As moveEffectTo, but stops at once when a step exceeds the peak limit
   // and at the end of the search.
   bool findParticlePeak(F32 searchTime, F32 timeStep, U32 peakLimit, U32& peakCount, F32& peakTime);
   bool getWaitingForParticles() const { return mWaitingForParticles; }
   bool getKillWhenDone() const { return mKillWhenDone; }
   void integrateObject(F32 sceneTime, F32 elapsed) override;
   void interpolateTick(F32 delta) override;
   void renderObject(const RectF& view, const RectF& clip) override;
   // A playing effect lets its particles die out before it goes.
   void safeDelete() override;
   // With effect collisions the effect collides as one object; else its
   // particles collide and the effect reports no collision of its own.
   bool checkCollisionSend(F32 elapsed, k2dCollisionStatus& status) override;

   // Copies the scene object's settings, the life mode, the collision flag,
   // a copy of every emitter and the graphs.
   void copyStateTo(SimObject* other) override;
   void onWatchedDeleted(SimObject* object) override;

   // The graphs, by their place in the directory.
   k2dGraphField_B mParticleLifeScale;
   k2dGraphField_B mQuantityScale;
   k2dGraphField_B mSizeXScale;
   k2dGraphField_B mSizeYScale;
   k2dGraphField_B mSpeedScale;
   k2dGraphField_B mSpinScale;
   k2dGraphField_B mFixedForceScale;
   k2dGraphField_B mRandomMotionScale;
   k2dGraphField_B mVisibilityScale;
   k2dGraphField_BV mEmissionForce;
   k2dGraphField_BV mEmissionAngle;
   k2dGraphField_BV mEmissionArc;

private:
   // Stops at once when playing, dropping every particle; deletes the effect
   // afterwards when kill is set.
   void stopImmediately(bool kill);
   // The listed emitter of the entry, or null when its id no longer resolves
   // to it.
   static k2dParticleEmitter* resolve(const EmitterEntry& entry);
   // Takes the entry out of the list and stops watching its emitter.
   void unlist(U32 index);
   S32 indexOf(const SimObject* emitter) const;
   // The checks and stepping both fast-forwards share; a limit stops the
   // run at the first step whose count exceeds it.
   bool fastForward(const char* caller, const char* timeName, F32 totalTime, F32 timeStep, const U32* peakLimit,
                    U32& peakCount, F32& peakTime);
   // Restarts every emitter and marks the effect playing from age 0.
   void startPlaying(bool resetParticles);

   StringEntry mEffectFile;
   Vector<EmitterEntry> mEmitters;
   bool mPlaying = false;
   F32 mEffectAge = 0;
   F32 mEffectTime = 0;
   bool mGraphsInitialised = false;
   bool mWaitingForParticles = false;
   bool mKillWhenDone = false;
   bool mUseEffectCollisions = true;
   U32 mNextEmitterNumber = 1;
   k2dGraphDirectory mGraphs;
   S32 mLifeMode = LifeInfinite;

   // --- Files (k2dParticleEffectStream.cpp) --------------------------------
public:
   // The "2DSO" block followed by the "2DPF" block, which holds the graphs,
   // every emitter's "2DPE" block and the play state. A block is read whole
   // and checked before the effect changes: a refused one leaves its
   // emitters, graphs and settings as they were.
   bool saveStream(Stream& stream, U32 savePass, U32 serial) override;
   bool loadStream(Stream& stream, k2dSceneGraph* scene, const k2dLoadedObjects& loadedObjects, U32 flags) override;
   // An effect file, from or to a path given as scripts give it. Saving
   // stops the effect, so a file never holds particles.
   bool loadEffect(const char* fileName);
   bool saveEffect(const char* fileName);
   StringEntry getEffectFile() const { return mEffectFile; }
   // Saving an effect or one of its emitters stops the effect at once and
   // drops every particle, so that an effect file never holds any.
   void stopForSave();
   // A level plays its effects once every object of it is in place.
   void performPostInit() override;

private:
   // The "effectFile" field, registered first of the effect's fields.
   static void declareFileField();

   U32 mLastSavePass = 0;
};
