// k2dParticleEmitter: one source of particles inside a particle effect. It
// has no place of its own (it emits from its effect's position and area);
// 32 graphs and its settings say what its particles look like, where they
// appear and how they move. It holds its particles in a pool of records that
// grows by blocks and never shrinks. An emitter made on its own has no graphs
// until an effect takes it.
#pragma once

#include "K2D/core/k2dDebugStats.h"
#include "K2D/imageMaps/k2dImageMapDatablock.h"
#include "K2D/particles/k2dGraphDirectory.h"
#include "K2D/particles/k2dGraphField.h"
#include "K2D/particles/k2dParticleNode.h"
#include "K2D/sprites/k2dAnimationController.h"
#include "console/objects/simObject.h"
#include "core/stream.h"
#include "math/point2.h"

class k2dParticleEffect;
struct EnumNameTable;

class k2dParticleEmitter : public SimObject
{
   DECLARE_SCRIPT_CLASS(k2dParticleEmitter, SimObject);

public:
   enum OrientationMode : S32
   {
      OrientAligned = 0,
      OrientFixed = 1,
      OrientRandom = 2
   };
   enum EmitterType : S32
   {
      TypePoint = 0,
      TypeLineX = 1,
      TypeLineY = 2,
      TypeArea = 3
   };

   k2dParticleEmitter();
   ~k2dParticleEmitter() override;

   // Names without letter case; an unknown name gives FIXED and POINT.
   static S32 orientationFromName(const char* name);
   static const char* orientationName(S32 mode);
   static S32 emitterTypeFromName(const char* name);
   static const char* emitterTypeName(S32 type);

   // The first attach to an effect: the parent, the graph directory with
   // every graph's bounds, and the attach defaults of the settings.
   void attachToEffect(k2dParticleEffect* effect);
   // Whether an effect has attached it at some time (it then has graphs).
   bool hasBeenAttached() const { return !mGraphs.isEmpty(); }
   // An attached emitter taken by another effect, or let go (null).
   void setParentEffect(k2dParticleEffect* effect);
   k2dParticleEffect* getParentEffect() const;

   k2dGraphDirectory& graphs() { return mGraphs; }
   const k2dGraphDirectory& graphs() const { return mGraphs; }

   // Copies the settings and the graphs, not the name, visibility, emission
   // state or particles.
   void copyStateTo(SimObject* other) override;

   // --- Settings --------------------------------------------------------
   void setEmitterName(const char* name);
   StringEntry getEmitterName() const { return mEmitterName; }
   // Hiding the emitter drops its particles.
   void setVisible(bool visible);
   bool getVisible() const { return mVisible; }
   void setFixedAspect(bool fixedAspect) { mFixedAspect = fixedAspect; }
   bool getFixedAspect() const { return mFixedAspect; }
   // The angle in degrees and the force direction it gives: 0 points along
   // -y, 90 along +x.
   void setFixedForceAngle(F32 degrees);
   F32 getFixedForceAngle() const { return mFixedForceAngle; }
   const Point2F& getFixedForceDirection() const { return mFixedForceDirection; }
   void setOrientationMode(S32 mode) { mOrientationMode = mode; }
   S32 getOrientationMode() const { return mOrientationMode; }
   void setAlignAngleOffset(F32 degrees) { mAlignAngleOffset = degrees; }
   F32 getAlignAngleOffset() const { return mAlignAngleOffset; }
   void setKeepAligned(bool keepAligned) { mKeepAligned = keepAligned; }
   bool getKeepAligned() const { return mKeepAligned; }
   void setRandomAngleOffset(F32 degrees) { mRandomAngleOffset = degrees; }
   F32 getRandomAngleOffset() const { return mRandomAngleOffset; }
   void setRandomArc(F32 degrees) { mRandomArc = degrees; }
   F32 getRandomArc() const { return mRandomArc; }
   void setFixedAngleOffset(F32 degrees) { mFixedAngleOffset = degrees; }
   F32 getFixedAngleOffset() const { return mFixedAngleOffset; }
   void setEmitterType(S32 type) { mEmitterType = type; }
   S32 getEmitterType() const { return mEmitterType; }

   // A frame of an image map (dropping the particles), or an animation
   // played on the emitter's controller (keeping them). False, with the
   // reason printed where there is one, leaving the emitter as it was.
   bool setImageMap(const char* name, U32 frame);
   bool setAnimationName(const char* name);
   StringEntry getImageMapName() const { return mImageMapName; }
   U32 getFrame() const { return mFrame; }
   k2dImageMapDatablock* getImageMap() const { return mImageMap.validMap(); }
   StringEntry getAnimationName() const { return mAnimationName; }
   bool getUsingAnimation() const { return mUsingAnimation; }
   const k2dAnimationController& getAnimationController() const { return mAnimationController; }

   // The pivot is the particle's position within its quad: (0, 0) the first
   // corner, (0.5, 0.5) the centre.
   void setPivotPoint(const Point2F& pivot);
   const Point2F& getPivotPoint() const { return mPivotPoint; }
   const Point2F* getQuadCorners() const { return mQuadCorners; }

   void setUseEffectEmission(bool use) { mUseEffectEmission = use; }
   bool getUseEffectEmission() const { return mUseEffectEmission; }
   void setLinkEmissionRotation(bool link) { mLinkEmissionRotation = link; }
   bool getLinkEmissionRotation() const { return mLinkEmissionRotation; }
   void setIntenseParticles(bool intense) { mIntenseParticles = intense; }
   bool getIntenseParticles() const { return mIntenseParticles; }
   // Switching drops the particles.
   void setSingleParticle(bool single);
   bool getSingleParticle() const { return mSingleParticle; }
   // Switching converts the live particles' positions between the world and
   // the effect's position.
   void setAttachPositionToEmitter(bool attach);
   bool getAttachPositionToEmitter() const { return mAttachPositionToEmitter; }
   void setAttachRotationToEmitter(bool attach) { mAttachRotationToEmitter = attach; }
   bool getAttachRotationToEmitter() const { return mAttachRotationToEmitter; }
   void setFirstInFrontOrder(bool firstInFront) { mFirstInFrontOrder = firstInFront; }
   bool getFirstInFrontOrder() const { return mFirstInFrontOrder; }
   // GL factor values.
   void setBlending(bool enabled, S32 srcFactor, S32 dstFactor);
   bool getBlendingEnabled() const { return mBlendingEnabled; }
   S32 getSrcBlendFactor() const { return mSrcBlendFactor; }
   S32 getDstBlendFactor() const { return mDstBlendFactor; }
   void setCollisionStatus(bool status) { mCollisionStatus = status; }
   bool getCollisionStatus() const { return mCollisionStatus; }

   // --- Particles ---------------------------------------------------------
   // A pooled record linked in as the newest live particle (the pool grows
   // by a block when no record is free); the caller initialises it.
   k2dParticleNode* takeParticle();
   void dropParticle(k2dParticleNode* particle);
   // Newest first.
   void dropAllParticles();
   U32 getLiveCount() const { return mLiveCount; }
   U32 getPoolCapacity() const { return mPoolBlocks.count() * poolBlockSize; }
   // The list head: its newer link is the oldest particle, its older link
   // the newest; a walk ends back at the head.
   const k2dParticleNode* liveHead() const { return &mLiveHead; }

   // --- Simulation, drawing and collisions --------------------------------
   // One tick of a playing effect: ages, steps and retires the particles,
   // emits new ones and adds the pool's counters to stats.
   void updateEmitter(F32 sceneTime, F32 elapsed, k2dDebugStats& stats);
   // A particle made as emission makes one: the newest, initialised and
   // stepped once without moving.
   k2dParticleNode* createParticle();
   // Emission from the start; with reset the particles go too.
   void restartEmission(bool resetParticles);
   // No more emission; a single particle goes at once.
   void stopEmission();
   bool getEmissionStopped() const { return mEmissionStopped; }
   F32 getEmissionTime() const { return mEmissionTime; }
   // Render positions fraction of the way back to the previous tick.
   void interpolateParticles(F32 fraction);
   void renderParticles();
   // Sweeps each particle over elapsed against the effect's scene and
   // responds as the effect's response mode says; true when any hit.
   bool processCollisions(k2dParticleEffect& effect, F32 elapsed);
   // A crafted file may hold any emission backlog: one update makes at most
   // this many particles.
   static constexpr U32 maxEmissionPerUpdate = 65536;

   static constexpr U32 poolBlockSize = 16;

   // The graphs, by their place in the directory.
   k2dGraphField_BV mParticleLife;
   k2dGraphField_BV mQuantity;
   k2dGraphField_BVL mSizeX;
   k2dGraphField_BVL mSizeY;
   k2dGraphField_BVL mSpeed;
   k2dGraphField_BVL mSpin;
   k2dGraphField_BVL mFixedForce;
   k2dGraphField_BVL mRandomMotion;
   k2dGraphField_BV mEmissionForce;
   k2dGraphField_BV mEmissionAngle;
   k2dGraphField_BV mEmissionArc;
   k2dGraphField_B mRedLife;
   k2dGraphField_B mGreenLife;
   k2dGraphField_B mBlueLife;
   k2dGraphField_B mVisibilityLife;

private:
   // The graphs a step reads at the particle's life fraction.
   struct LifeCurves;
   k2dParticleNode* createParticle(k2dParticleEffect& effect, const LifeCurves& curves);
   void initialiseParticle(k2dParticleNode& particle, k2dParticleEffect& effect, const LifeCurves& curves);
   void stepParticle(k2dParticleNode& particle, const LifeCurves& curves, F32 lifeFraction, F32 elapsed);
   static void placeCorners(k2dParticleNode& particle, const Point2F* quadCorners, const Point2F& position);

   SafeObjectPtr mParentEffect;
   StringEntry mEmitterName;
   Point2F mQuadCorners[4];
   F32 mEmissionTime = 0;
   bool mEmissionStopped = false;
   bool mVisible = true;
   k2dGraphDirectory mGraphs;

   Vector<k2dParticleNode*> mPoolBlocks;
   k2dParticleNode* mFreeHead = nullptr;
   k2dParticleNode mLiveHead;
   U32 mLiveCount = 0;

   bool mFixedAspect = false;
   Point2F mFixedForceDirection;
   F32 mFixedForceAngle = 0;
   S32 mOrientationMode = OrientFixed;
   F32 mAlignAngleOffset = 0;
   bool mKeepAligned = false;
   F32 mRandomAngleOffset = 0;
   F32 mRandomArc = 360;
   F32 mFixedAngleOffset = 0;
   S32 mEmitterType = TypePoint;
   k2dAnimationController mAnimationController;
   k2dImageMapRef mImageMap;
   U32 mFrame = 0;
   StringEntry mImageMapName;
   StringEntry mAnimationName;
   bool mUsingAnimation = false;
   Point2F mPivotPoint;
   bool mUseEffectEmission = true;
   bool mLinkEmissionRotation = false;
   bool mIntenseParticles = false;
   bool mSingleParticle = false;
   bool mAttachPositionToEmitter = false;
   bool mAttachRotationToEmitter = false;
   bool mFirstInFrontOrder = false;
   bool mBlendingEnabled = true;
   S32 mSrcBlendFactor = 0x302;
   S32 mDstBlendFactor = 0x303;
   bool mCollisionStatus = true;

   // --- Files (k2dParticleEmitterStream.cpp) -------------------------------
public:
   // The "2DPE" block: version 3 written, 1 to 3 read. A block is read whole
   // and checked before anything of the emitter changes; then its particles
   // replace the live ones.
   bool loadStream(Stream& stream);
   // Writes nothing, and succeeds, a second time in one save pass.
   bool saveStream(Stream& stream, U32 savePass);
   // An emitter file: one "2DPE" block. Loading needs a parent effect,
   // saving a parent effect in a scene (saving stops the effect).
   bool loadEmitter(const char* fileName);
   bool saveEmitter(const char* fileName);

private:
   struct StreamFields;
   bool readStreamFields(Stream& stream, U32 version, StreamFields& fields) const;
   void applyStreamFields(StreamFields& fields, U32 version);

   U32 mLastSavePass = 1;
};
