// The physics record's set-up, shape, mass and material: the collision circle
// and polygon derived from size, scales and flips, and mass and inertia from
// the polygon and the density.
#include "K2D/physics/k2dPhysics.h"

#include "K2D/physics/k2dEnumNames.h"
#include "K2D/physics/k2dPhysicsOwner.h"
#include "K2D/physics/k2dPolygon.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "math/mathScalar.h"
#include "platform/profiler.h"

#include <algorithm>
#include <cmath>

namespace
{
const EnumNameTable::Entry gDetectionEntries[] = {
   {k2dPhysics::DetectFull, "FULL"},
   {k2dPhysics::DetectCircle, "CIRCLE"},
   {k2dPhysics::DetectPolygon, "POLYGON"},
   {k2dPhysics::DetectCustom, "CUSTOM"},
};
const EnumNameTable gDetectionTable = {S32(sizeof(gDetectionEntries) / sizeof(gDetectionEntries[0])),
                                       gDetectionEntries};

const EnumNameTable::Entry gResponseEntries[] = {
   {k2dPhysics::ResponseRigid, "RIGID"},   {k2dPhysics::ResponseBounce, "BOUNCE"},
   {k2dPhysics::ResponseClamp, "CLAMP"},   {k2dPhysics::ResponseSticky, "STICKY"},
   {k2dPhysics::ResponseKill, "KILL"},     {k2dPhysics::ResponseCustom, "CUSTOM"},
};
const EnumNameTable gResponseTable = {S32(sizeof(gResponseEntries) / sizeof(gResponseEntries[0])),
                                      gResponseEntries};

// The name of every unnamed record, interned once.
StringEntry emptyName()
{
   static const StringEntry name = StringTable::intern("", true);
   return name;
}

// A size component at or below zero would make a degenerate body.
F32 sanitisedSizeComponent(F32 value)
{
   return (isZeroF32(value) || value < 0) ? 0.0002f : value;
}
} // namespace

const EnumNameTable& k2dPhysics::collisionDetectionTable()
{
   return gDetectionTable;
}

const EnumNameTable& k2dPhysics::collisionResponseTable()
{
   return gResponseTable;
}

S32 k2dPhysics::collisionDetectionFromText(const char* text)
{
   return k2dEnumValue(gDetectionTable, text, DetectModeCount);
}

S32 k2dPhysics::collisionResponseFromText(const char* text)
{
   return k2dEnumValue(gResponseTable, text, ResponseModeCount);
}

const char* k2dPhysics::collisionDetectionText(S32 mode)
{
   return k2dEnumName(gDetectionTable, mode);
}

const char* k2dPhysics::collisionResponseText(S32 mode)
{
   return k2dEnumName(gResponseTable, mode);
}

k2dPhysics::k2dPhysics()
{
   const k2dBodyDef def;
   mName = emptyName();
   mCollisionMaxIterations = def.collisionMaxIterations;
   mCollisionDetection = def.collisionDetection;
   mCollisionResponse = def.collisionResponse;
   mCollisionCircleSuperscribed = def.collisionCircleSuperscribed;
   mCollisionCircleScale = def.collisionCircleScale;
   mCollisionPolyScale = def.collisionPolyScale;
   mPhysicsSuppress = def.physicsSuppress;
   mForwardMovementOnly = def.forwardMovementOnly;
   mDensity = def.material.density;
   mFriction = def.material.friction;
   mRestitution = def.material.restitution;
   mForceScale = def.material.forceScale;
   mAutoMassInertia = def.material.autoMassInertia;
   mImmovable = def.material.immovable;
   mMinLinearVelocity = def.minLinearVelocity;
   mMinAngularVelocity = def.minAngularVelocity;
   mMaxLinearVelocity = def.maxLinearVelocity;
   mMaxAngularVelocity = def.maxAngularVelocity;
   // Mass and inertia are stored as given, not computed from the density:
   // there is no polygon yet, and the reset for an owner builds one.
   setMass(def.material.mass);
   setInertialMoment(def.material.inertialMoment);
   setDamping(def.material.damping);
   setConstantForce(def.constantForce, def.constantForceGravitic);
   setAutoRotation(def.autoRotation);
   setPosition(def.position);
   setRotation(def.rotation);
   setLinearVelocity(def.linearVelocity);
   setAngularVelocity(def.angularVelocity);
   setSize(def.size);
}

k2dPhysics::k2dPhysics(k2dPhysicsOwner* owner) : k2dPhysics(readyRecord())
{
   mOwner = owner;
}

const k2dPhysics& k2dPhysics::readyRecord()
{
   // Made once and kept for the program's life: the settings of every
   // record reset for an owner, its box, mass and inertia among them, are
   // worked out here and copied from then on.
   static const k2dPhysics* const ready = [] {
      auto* made = new k2dPhysics;
      made->resetForOwner(nullptr, "");
      return made;
   }();
   return *ready;
}

void k2dPhysics::resetForOwner(k2dPhysicsOwner* owner, const char* name)
{
   mOwner = owner;
   const k2dBodyDef def;
   setName(name);
   setPhysicsSuppress(def.physicsSuppress);
   mPositionTargetActive = false;
   mRotationTargetActive = false;
   mMinLinearVelocity = def.minLinearVelocity;
   mMinAngularVelocity = def.minAngularVelocity;
   mMaxLinearVelocity = def.maxLinearVelocity;
   mMaxAngularVelocity = def.maxAngularVelocity;
   clearAll();
   mFriction = def.material.friction;
   mRestitution = def.material.restitution;
   mForceScale = def.material.forceScale;
   setDamping(def.material.damping);
   setPosition(def.position);
   setAutoRotation(def.autoRotation);
   setRotation(def.rotation);
   resetInterpolationPosition();
   resetInterpolationRotation();
   setConstantForce(def.constantForce, def.constantForceGravitic);
   setCollisionPolyPrimitive(k2dBodyDef::BoxVertexCount);
   mInitialised = true;
}

void k2dPhysics::setName(const char* name)
{
   // Nearly every record is unnamed: the empty name is looked up only once.
   mName = name && *name ? StringTable::intern(name, true) : emptyName();
}

void k2dPhysics::setSize(const Point2F& size)
{
   mSize = Point2F(sanitisedSizeComponent(size.x), sanitisedSizeComponent(size.y));
   mHalfSize = mSize * 0.5f;
   mChanged = true;
   generateCollisionCircle();
   generateCollisionPoly();
}

void k2dPhysics::setCollisionPolyScale(const Point2F& scale)
{
   mCollisionPolyScale = scale;
   generateCollisionPoly();
}

void k2dPhysics::setCollisionCircleScale(F32 scale)
{
   mCollisionCircleScale = scale;
   generateCollisionCircle();
}

void k2dPhysics::setCollisionCircleSuperscribed(bool superscribed)
{
   mCollisionCircleSuperscribed = superscribed;
   generateCollisionCircle();
   mChanged = true;
}

void k2dPhysics::generateCollisionCircle()
{
   PROFILE_SCOPE(K2D_k2dPhysics_generateCollisionCircle);
   F32 factor = mCollisionCircleScale;
   if (mCollisionCircleSuperscribed)
   {
      const F32 ratio = std::min(mHalfSize.x, mHalfSize.y) / std::max(mHalfSize.x, mHalfSize.y);
      factor = std::sqrt(ratio * ratio + 1) * mCollisionCircleScale;
   }
   mCollisionCircleRadius = std::max(mHalfSize.x * factor, mHalfSize.y * factor);
   mChanged = true;
}

void k2dPhysics::generateCollisionPoly()
{
   PROFILE_SCOPE(K2D_k2dPhysics_generateCollisionPoly);
   const U32 count = mLocalPolygon.count();
   if (count == 0)
      return;
   const bool flipX = mOwner && mOwner->getFlipX();
   const bool flipY = mOwner && mOwner->getFlipY();
   const F32 scaleX = mHalfSize.x * mCollisionPolyScale.x * (flipX ? -1.0f : 1.0f);
   const F32 scaleY = mHalfSize.y * mCollisionPolyScale.y * (flipY ? -1.0f : 1.0f);
   if (mCollisionPolygon.count() != count)
      mCollisionPolygon.setCount(count);
   // Mirroring in one axis alone turns the polygon inside out: reversing the
   // order keeps its turns positive, which detection relies on.
   const bool reverse = flipX != flipY;
   for (U32 i = 0; i < count; ++i)
   {
      const Point2F& local = mLocalPolygon[i];
      mCollisionPolygon[reverse ? count - 1 - i : i] = Point2F(local.x * scaleX, local.y * scaleY);
   }
   mTurnedPolygonStale = true;
   calculateMassInertia();
}

bool k2dPhysics::setCollisionPolyPrimitive(U32 count)
{
   if (count > MaxPolygonVertices)
   {
      Con::printWarning(
         "k2dPhysics::setCollisionPolyPrimitive() - Cannot generate a %u edged collision polygon.  Maximum is %u!",
         count, MaxPolygonVertices);
      return false;
   }
   mLocalPolygon.setCount(count);
   if (count == 1)
      mLocalPolygon[0] = Point2F(0, 0);
   else if (count == k2dBodyDef::BoxVertexCount)
      std::copy(k2dBodyDef::boxVertices(), k2dBodyDef::boxVertices() + count, mLocalPolygon.begin());
   else
   {
      for (U32 k = 0; k < count; ++k)
      {
         const F32 angle = F32(2 * k + 3) * kPiF32 / F32(count);
         mLocalPolygon[k] = Point2F(std::cos(angle), std::sin(angle));
      }
   }
   generateCollisionPoly();
   return true;
}

bool k2dPhysics::setCollisionPolyCustom(U32 count, const Point2F* vertices)
{
   if (count > MaxPolygonVertices)
   {
      Con::printWarning(
         "k2dPhysics::setCollisionPolyCustom() - Cannot generate a %u edged collision polygon.  Maximum is %u!", count,
         MaxPolygonVertices);
      return false;
   }
   bool positive = false;
   if (!isPolygonConvex(count, vertices, positive))
   {
      Con::printWarning("k2dPhysics::setCollisionPolyCustom() - Polygon is not convex!  Defaulting to Quad! (%s)",
                        mName);
      return setCollisionPolyPrimitive(4);
   }
   // setCount always resizes the storage: a polygon of the same count keeps it.
   if (mLocalPolygon.count() != count)
      mLocalPolygon.setCount(count);
   std::copy(vertices, vertices + count, mLocalPolygon.begin());
   if (!positive)
      std::reverse(mLocalPolygon.begin(), mLocalPolygon.end());
   generateCollisionPoly();
   return true;
}

void k2dPhysics::calculateMassInertia()
{
   if (!mAutoMassInertia)
      return;
   const U32 count = mCollisionPolygon.count();
   if (mDensity <= 0 || count == 0)
   {
      setMass(0);
      setInertialMoment(0);
      return;
   }
   const Point2F* v = mCollisionPolygon.address();
   F32 mass;
   if (count <= 2)
      mass = 5 * mDensity;
   else
   {
      F32 doubleArea = 0;
      for (U32 i = 0, before = count - 1; i < count; before = i++)
      {
         const Point2F& current = v[i];
         const Point2F& previous = v[before];
         doubleArea += std::fabs(current.y * previous.x - current.x * previous.y);
      }
      mass = doubleArea * mDensity * 0.5f;
   }
   setMass(mass);

   F32 inertia = 0;
   if (count > 1)
   {
      F32 sumCross = 0;
      F32 sumWeighted = 0;
      for (U32 i = 0, before = count - 1; i < count; before = i++)
      {
         const Point2F& a = v[i];
         const Point2F& b = v[before];
         const F32 cross = std::fabs(a.y * b.x - b.y * a.x);
         sumCross += cross;
         sumWeighted += cross * ((a.x * b.x + b.y * a.y) + (a.y * a.y + a.x * a.x) + (b.y * b.y + b.x * b.x));
      }
      // A segment, or a polygon whose edges all run through the centre,
      // encloses no area: it has no moment to turn about.
      if (!isZeroF32(sumCross))
         inertia = sumWeighted / sumCross * (mass / 6);
   }
   setInertialMoment(inertia);
}

bool k2dPhysics::setCollisionDetection(S32 mode)
{
   if (mode < 0 || mode >= DetectModeCount)
   {
      Con::printWarning("k2dPhysics::setCollisionDetection() - Invalid collision-detection mode!");
      return false;
   }
   mCollisionDetection = mode;
   mChanged = true;
   return true;
}

bool k2dPhysics::setCollisionResponse(S32 mode)
{
   if (mode < 0 || mode >= ResponseModeCount)
   {
      Con::printWarning("k2dPhysics::setCollisionResponse() - Invalid collision-response mode!");
      return false;
   }
   mCollisionResponse = mode;
   return true;
}

void k2dPhysics::setDensity(F32 density)
{
   mDensity = density;
   calculateMassInertia();
}

void k2dPhysics::setMass(F32 mass)
{
   mMass = mass;
   mInverseMass = isZeroF32(mass) ? 0 : 1 / mass;
}

void k2dPhysics::setInertialMoment(F32 inertia)
{
   mInertialMoment = inertia;
   mInverseInertialMoment = isZeroF32(inertia) ? 0 : 1 / inertia;
}

void k2dPhysics::setDamping(F32 damping)
{
   mDamping = damping;
   mDampingActive = !isZeroF32(damping);
}

void k2dPhysics::setImmovable(bool immovable)
{
   mImmovable = immovable;
   if (immovable)
      clearAll();
}

void k2dPhysics::setPhysicsSuppress(bool suppress)
{
   mPhysicsSuppress = suppress;
   if (suppress)
      clearAll();
}

void k2dPhysics::setConstantForce(const Point2F& force, bool gravitic)
{
   mConstantForce = force;
   mConstantForceGravitic = gravitic;
   mConstantForceActive = !isZeroF32(force.lengthSquared());
}

void k2dPhysics::setAutoRotation(F32 degreesPerSecond)
{
   mAutoRotation = degreesPerSecond;
   mAutoRotationActive = !isZeroF32(degreesPerSecond);
}

bool k2dPhysics::isAtRest() const
{
   return isZeroF32(mLinearVelocity.lengthSquared()) && isZeroF32(mAngularVelocity);
}

void k2dPhysics::setPosition(const Point2F& position)
{
   mPosition = position;
   mChanged = true;
   if (mPositionTargetActive && !mPositionTargetBusy)
      checkPositionTarget(0);
}

void k2dPhysics::setRotation(F32 degrees)
{
   mRotation = std::fmod(degrees, 360.0f);
   rebuildRotationMatrices(mRotation);
   mChanged = true;
   if (mRotationTargetActive && !mRotationTargetBusy)
      checkRotationTarget(0, 0);
}

void k2dPhysics::rebuildRotationMatrices(F32 degrees)
{
   if (isZeroF32(degrees))
      mRotationMatrix.setIdentity();
   else
      mRotationMatrix.setRotation(degrees < 0 ? degrees + 360 : degrees);
   const Matrix2F& m = mRotationMatrix;
   mInverseRotationMatrix = Matrix2F(m.m0, m.m2, m.m1, m.m3);
   mTurnedPolygonStale = true;
}

void k2dPhysics::updateTurnedPolygonBounds() const
{
   const Matrix2F& m = mRotationMatrix;
   Point2F low(0, 0);
   Point2F high(0, 0);
   for (U32 i = 0; i < mCollisionPolygon.count(); ++i)
   {
      const Point2F turned = m.multiplyPoint(mCollisionPolygon[i]);
      if (i == 0)
         low = high = turned;
      low = Point2F(std::min(low.x, turned.x), std::min(low.y, turned.y));
      high = Point2F(std::max(high.x, turned.x), std::max(high.y, turned.y));
   }
   mTurnedPolygonMin = low;
   mTurnedPolygonMax = high;
   mTurnedPolygonStale = false;
}
