// The particle emitter's data: attaching to an effect with its graphs and
// their bounds, the settings and what switching them does to the particles,
// the particle pool, and copying one emitter's state into another.
#include "K2D/particles/k2dParticleEmitter.h"

#include "K2D/particles/k2dParticleEffect.h"
#include "K2D/physics/k2dBaseDatablock.h"
#include "K2D/physics/k2dEnumNames.h"
#include "console/console.h"
#include "console/objects/simManager.h"
#include "math/mathScalar.h"

// Holds an emitter's settings and the pool its particles live in. Attaching to an effect registers
// the graphs, gives them their bounds and resets most settings; before that the graph directory is
// empty and a state copy moves no graphs. Each pool record is either on a free stack or in a ring
// of live particles ordered by age, and both use the same link fields. Hiding the emitter, setting
// an image map or setting single particle mode sends the live particles back to the free stack.
DEFINE_SCRIPT_CLASS(k2dParticleEmitter);

namespace
{
const EnumNameTable::Entry orientationEntries[] = {
   {k2dParticleEmitter::OrientAligned, "ALIGNED"},
   {k2dParticleEmitter::OrientFixed, "FIXED"},
   {k2dParticleEmitter::OrientRandom, "RANDOM"},
};
const EnumNameTable orientationTable = {S32(sizeof(orientationEntries) / sizeof(orientationEntries[0])),
                                        orientationEntries};

const EnumNameTable::Entry emitterTypeEntries[] = {
   {k2dParticleEmitter::TypePoint, "POINT"},
   {k2dParticleEmitter::TypeLineX, "LINEX"},
   {k2dParticleEmitter::TypeLineY, "LINEY"},
   {k2dParticleEmitter::TypeArea, "AREA"},
};
const EnumNameTable emitterTypeTable = {S32(sizeof(emitterTypeEntries) / sizeof(emitterTypeEntries[0])),
                                        emitterTypeEntries};

// Bounds of the base and variation graphs read at the effect's age, and of
// the life graphs read at a particle's life fraction.
constexpr F32 emitterEffectTimeRange = 1000.0f;
constexpr F32 lifeTimeRange = 1.0f;

// The variation has 0 as both its lower bound and its default, so untouched graphs add no
// variation. For quantity, the base runs from 0 to 1000 with a default of 10 and the variation
// from 0 to 2000.
void setBaseVariation(k2dGraphField& base, k2dGraphField& variation, F32 minBase, F32 maxBase, F32 defaultBase,
                      F32 maxVariation)
{
   base.setBounds(emitterEffectTimeRange, minBase, maxBase, defaultBase);
   variation.setBounds(emitterEffectTimeRange, 0.0f, maxVariation, 0.0f);
}

void setLifeMultiplier(k2dGraphField& life)
{
   life.setBounds(lifeTimeRange, -100.0f, 100.0f, 1.0f);
}
} // namespace

k2dParticleEmitter::k2dParticleEmitter() : mGraphs("k2dParticleEmitter")
{
   mEmitterName = StringTable::intern("");
   mImageMapName = StringTable::intern("");
   mAnimationName = StringTable::intern("");
   // An empty ring is the head linked to itself, so takeParticle and dropParticle never meet a
   // null neighbour and need no case for an empty list.
   mLiveHead.newer = mLiveHead.older = &mLiveHead;
}

k2dParticleEmitter::~k2dParticleEmitter()
{
   dropAllParticles();
   // Particles belong to their blocks, not to the lists, so only the block pointers are deleted.
   for (k2dParticleNode* block : mPoolBlocks)
      delete[] block;
}

S32 k2dParticleEmitter::orientationFromName(const char* name)
{
   return k2dEnumValue(orientationTable, name, OrientFixed);
}

const char* k2dParticleEmitter::orientationName(S32 mode)
{
   return k2dEnumName(orientationTable, mode);
}

S32 k2dParticleEmitter::emitterTypeFromName(const char* name)
{
   return k2dEnumValue(emitterTypeTable, name, TypePoint);
}

const char* k2dParticleEmitter::emitterTypeName(S32 type)
{
   return k2dEnumName(emitterTypeTable, type);
}

// Puts most settings back to their defaults, so an emitter that should keep them changes hands
// through setParentEffect instead. Name, visibility and collision status are left alone.
void k2dParticleEmitter::attachToEffect(k2dParticleEffect* effect)
{
   mParentEffect = effect;

   mGraphs.clear();
   // The directory points at this object's own graph members. The order of these calls matters:
   // copyStateTo pairs the graphs of two emitters by index, not by name.
   mGraphs.add("particlelife_base", &mParticleLife.base);
   mGraphs.add("particlelife_var", &mParticleLife.variation);
   mGraphs.add("quantity_base", &mQuantity.base);
   mGraphs.add("quantity_var", &mQuantity.variation);
   mGraphs.add("sizex_base", &mSizeX.base);
   mGraphs.add("sizex_var", &mSizeX.variation);
   mGraphs.add("sizex_life", &mSizeX.life);
   mGraphs.add("sizey_base", &mSizeY.base);
   mGraphs.add("sizey_var", &mSizeY.variation);
   mGraphs.add("sizey_life", &mSizeY.life);
   mGraphs.add("speed_base", &mSpeed.base);
   mGraphs.add("speed_var", &mSpeed.variation);
   mGraphs.add("speed_life", &mSpeed.life);
   mGraphs.add("spin_base", &mSpin.base);
   mGraphs.add("spin_var", &mSpin.variation);
   mGraphs.add("spin_life", &mSpin.life);
   mGraphs.add("fixedforce_base", &mFixedForce.base);
   mGraphs.add("fixedforce_var", &mFixedForce.variation);
   mGraphs.add("fixedforce_life", &mFixedForce.life);
   mGraphs.add("randommotion_base", &mRandomMotion.base);
   mGraphs.add("randommotion_var", &mRandomMotion.variation);
   mGraphs.add("randommotion_life", &mRandomMotion.life);
   mGraphs.add("emissionforce_base", &mEmissionForce.base);
   mGraphs.add("emissionforce_var", &mEmissionForce.variation);
   mGraphs.add("emissionangle_base", &mEmissionAngle.base);
   mGraphs.add("emissionangle_var", &mEmissionAngle.variation);
   mGraphs.add("emissionarc_base", &mEmissionArc.base);
   mGraphs.add("emissionarc_var", &mEmissionArc.variation);
   mGraphs.add("red_life", &mRedLife.graph);
   mGraphs.add("green_life", &mGreenLife.graph);
   mGraphs.add("blue_life", &mBlueLife.graph);
   mGraphs.add("visibility_life", &mVisibilityLife.graph);

   setBaseVariation(mParticleLife.base, mParticleLife.variation, 0.0f, 1000.0f, 2.0f, 2000.0f);
   setBaseVariation(mQuantity.base, mQuantity.variation, 0.0f, 1000.0f, 10.0f, 2000.0f);
   setBaseVariation(mSizeX.base, mSizeX.variation, 0.0f, 1000.0f, 2.0f, 2000.0f);
   setLifeMultiplier(mSizeX.life);
   setBaseVariation(mSizeY.base, mSizeY.variation, 0.0f, 1000.0f, 2.0f, 2000.0f);
   setLifeMultiplier(mSizeY.life);
   setBaseVariation(mSpeed.base, mSpeed.variation, 0.0f, 1000.0f, 10.0f, 2000.0f);
   setLifeMultiplier(mSpeed.life);
   setBaseVariation(mSpin.base, mSpin.variation, -3600.0f, 3600.0f, 0.0f, 2000.0f);
   setLifeMultiplier(mSpin.life);
   setBaseVariation(mFixedForce.base, mFixedForce.variation, -1000.0f, 1000.0f, 0.0f, 2000.0f);
   setLifeMultiplier(mFixedForce.life);
   setBaseVariation(mRandomMotion.base, mRandomMotion.variation, 0.0f, 1000.0f, 0.0f, 2000.0f);
   setLifeMultiplier(mRandomMotion.life);
   setBaseVariation(mEmissionForce.base, mEmissionForce.variation, -1000.0f, 1000.0f, 5.0f, 2000.0f);
   setBaseVariation(mEmissionAngle.base, mEmissionAngle.variation, -3600.0f, 3600.0f, 0.0f, 720.0f);
   setBaseVariation(mEmissionArc.base, mEmissionArc.variation, 0.0f, 360.0f, 360.0f, 720.0f);
   // Colour channels and visibility have a single graph each, over the particle's life; the
   // default of 1 in all four means white and fully visible.
   for (k2dGraphField_B* colour : {&mRedLife, &mGreenLife, &mBlueLife, &mVisibilityLife})
      colour->graph.setBounds(lifeTimeRange, 0.0f, 1.0f, 1.0f);

   mFixedAspect = true;
   setFixedForceAngle(0.0f);
   mOrientationMode = OrientFixed;
   mAlignAngleOffset = 0.0f;
   mKeepAligned = false;
   mRandomAngleOffset = 0.0f;
   mRandomArc = 360.0f;
   mFixedAngleOffset = 0.0f;
   mEmitterType = TypePoint;
   mImageMap.set(nullptr);
   mUsingAnimation = false;
   setPivotPoint(Point2F(0.5f, 0.5f));
   mUseEffectEmission = true;
   mLinkEmissionRotation = false;
   mIntenseParticles = false;
   mSingleParticle = false;
   mAttachPositionToEmitter = false;
   mAttachRotationToEmitter = false;
   mFirstInFrontOrder = false;
   mBlendingEnabled = true;
   mSrcBlendFactor = 0x302;
   mDstBlendFactor = 0x303;
}

void k2dParticleEmitter::setParentEffect(k2dParticleEffect* effect)
{
   mParentEffect = effect;
}

k2dParticleEffect* k2dParticleEmitter::getParentEffect() const
{
   return mParentEffect.getAs<k2dParticleEffect>();
}

void k2dParticleEmitter::copyStateTo(SimObject* other)
{
   auto* target = dynamic_cast<k2dParticleEmitter*>(other);
   if (!target || target == this)
      return;
   target->mFixedAspect = mFixedAspect;
   target->mFixedForceDirection = mFixedForceDirection;
   target->mFixedForceAngle = mFixedForceAngle;
   target->mOrientationMode = mOrientationMode;
   target->mAlignAngleOffset = mAlignAngleOffset;
   target->mKeepAligned = mKeepAligned;
   target->mRandomAngleOffset = mRandomAngleOffset;
   target->mRandomArc = mRandomArc;
   target->mFixedAngleOffset = mFixedAngleOffset;
   target->mEmitterType = mEmitterType;
   // setImageMap clears the target's animation flag and setAnimationName sets it. An emitter can
   // hold both names, so the flag is copied after both calls to say which one is in use.
   // setImageMap also drops the target's live particles.
   if (mImageMapName[0])
      target->setImageMap(mImageMapName, mFrame);
   if (mAnimationName[0])
      target->setAnimationName(mAnimationName);
   target->mUsingAnimation = mUsingAnimation;
   target->setPivotPoint(mPivotPoint);
   target->mUseEffectEmission = mUseEffectEmission;
   target->mLinkEmissionRotation = mLinkEmissionRotation;
   target->mIntenseParticles = mIntenseParticles;
   target->mSingleParticle = mSingleParticle;
   target->mAttachPositionToEmitter = mAttachPositionToEmitter;
   target->mAttachRotationToEmitter = mAttachRotationToEmitter;
   target->mFirstInFrontOrder = mFirstInFrontOrder;
   target->mBlendingEnabled = mBlendingEnabled;
   target->mSrcBlendFactor = mSrcBlendFactor;
   target->mDstBlendFactor = mDstBlendFactor;
   target->mCollisionStatus = mCollisionStatus;

   // Stopping at the shorter directory covers an emitter that was never attached: with 32 graphs
   // on one side and none on the other, nothing is copied and no index runs past the end.
   const Vector<k2dGraphDirectory::Entry>& from = mGraphs.entries();
   const Vector<k2dGraphDirectory::Entry>& to = target->mGraphs.entries();
   for (U32 i = 0; i < from.count() && i < to.count(); ++i)
      from[i].graph->copyTo(*to[i].graph);
}

void k2dParticleEmitter::setEmitterName(const char* name)
{
   mEmitterName = StringTable::intern(name ? name : "");
}

void k2dParticleEmitter::setVisible(bool visible)
{
   mVisible = visible;
   if (!visible)
      dropAllParticles();
}

void k2dParticleEmitter::setFixedForceAngle(F32 degrees)
{
   mFixedForceAngle = degrees;
   // The direction is a unit vector that must change together with the angle. 180 degrees gives
   // (0, 1), the opposite of the (0, -1) that 0 gives.
   const F32 radians = degrees * kPiF32 / 180.0f;
   mFixedForceDirection = Point2F(sinF32(radians), -cosF32(radians));
}

bool k2dParticleEmitter::setImageMap(const char* name, U32 frame)
{
   if (!name || !name[0])
      return false;
   auto* map = dynamic_cast<k2dImageMapDatablock*>(Sim::lookupObject(name));
   if (!k2dIsDatablockValid(map))
   {
      Con::printWarning("k2dParticleEmitter::setImageMap() - k2dImageMapDatablock Datablock is invalid! (%s)", name);
      return false;
   }
   // Frames count from 0, so a map with 4 frames takes 0 to 3.
   if (frame >= map->getFrameCount())
   {
      Con::printWarning(
         "k2dParticleEmitter::setImageMap() - Invalid Frame #%d for k2dImageMapDatablock Datablock! (%s)", S32(frame),
         name);
      return false;
   }
   // All checks are done by now; a change made any earlier would outlast a failed call.
   mUsingAnimation = false;
   mImageMapName = StringTable::intern(name);
   mImageMap.set(map);
   mFrame = frame;
   dropAllParticles();
   return true;
}

bool k2dParticleEmitter::setAnimationName(const char* name)
{
   // The controller may refuse the animation, so it is asked before the flag and name change. The
   // image map name and frame stay stored, so mUsingAnimation has to be read to know which of the
   // two is in use.
   if (!mAnimationController.playAnimation(name, false, -1, false))
      return false;
   mUsingAnimation = true;
   mAnimationName = StringTable::intern(name);
   return true;
}

void k2dParticleEmitter::setPivotPoint(const Point2F& pivot)
{
   mPivotPoint = pivot;
   // The corners are those of a unit square moved so that the pivot lies at the origin. A pivot of
   // (0.5, 0.5) gives -0.5 to 0.5 on both axes; (0, 0) gives 0 to 1.
   mQuadCorners[0] = Point2F(-pivot.x, -pivot.y);
   mQuadCorners[1] = Point2F(1.0f - pivot.x, -pivot.y);
   mQuadCorners[2] = Point2F(1.0f - pivot.x, 1.0f - pivot.y);
   mQuadCorners[3] = Point2F(-pivot.x, 1.0f - pivot.y);
}

void k2dParticleEmitter::setSingleParticle(bool single)
{
   mSingleParticle = single;
   dropAllParticles();
}

void k2dParticleEmitter::setAttachPositionToEmitter(bool attach)
{
   // Without this test a second call with the same value would shift the particles by the effect's
   // position again.
   if (attach == mAttachPositionToEmitter)
      return;
   if (k2dParticleEffect* effect = getParentEffect())
   {
      // With the effect at (10, 5), a particle at (12, 5) becomes (2, 0) on attaching, and
      // detaching adds the offset back. Without a parent effect only the flag changes.
      const Point2F offset = effect->getPhysics().getPosition();
      for (k2dParticleNode* particle = mLiveHead.newer; particle != &mLiveHead; particle = particle->newer)
         particle->position = attach ? particle->position - offset : particle->position + offset;
   }
   mAttachPositionToEmitter = attach;
}

void k2dParticleEmitter::setBlending(bool enabled, S32 srcFactor, S32 dstFactor)
{
   mBlendingEnabled = enabled;
   mSrcBlendFactor = srcFactor;
   mDstBlendFactor = dstFactor;
}

k2dParticleNode* k2dParticleEmitter::takeParticle()
{
   // The 17th live particle adds a second block of 16. Blocks are separate allocations that never
   // move, so pointers to live particles stay valid when the pool grows.
   if (!mFreeHead)
   {
      k2dParticleNode* block = new k2dParticleNode[poolBlockSize];
      mPoolBlocks.pushBack(block);
      // The block's first record ends on top of the free stack.
      for (U32 i = poolBlockSize; i-- > 0;)
      {
         block[i].older = mFreeHead;
         mFreeHead = &block[i];
      }
   }
   k2dParticleNode* particle = mFreeHead;
   mFreeHead = particle->older;

   // The head's older link is the newest particle, so the record goes between that one and the
   // head. In an empty list newest is the head itself, and the same writes link both sides.
   k2dParticleNode* newest = mLiveHead.older;
   particle->older = newest;
   particle->newer = &mLiveHead;
   newest->newer = particle;
   mLiveHead.older = particle;
   ++mLiveCount;
   return particle;
}

// The particle must be live. A walk has to fetch its next record before dropping, because newer
// becomes null and older then leads into the free stack.
void k2dParticleEmitter::dropParticle(k2dParticleNode* particle)
{
   particle->older->newer = particle->newer;
   particle->newer->older = particle->older;
   particle->newer = nullptr;
   particle->older = mFreeHead;
   mFreeHead = particle;
   --mLiveCount;
}

void k2dParticleEmitter::dropAllParticles()
{
   // Each drop changes the head's older link, so it is read afresh. With A, B and C live from
   // oldest to newest, C goes first and A ends on top of the free stack, so the next takeParticle
   // returns A.
   while (mLiveHead.older != &mLiveHead)
      dropParticle(mLiveHead.older);
}
