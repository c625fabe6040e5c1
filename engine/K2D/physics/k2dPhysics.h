// k2dPhysics: the physical state of one 2-D collision body (shape, material,
// velocities with their limits, forces, targets and the values drawing
// interpolates between ticks), its swept collision tests against another
// body, the collision responses, the contact history and the "2DPM" stream
// block. It is a plain record, not a script object: scene objects embed one,
// tile maps keep one per tile, picks build a temporary one.
//
// The owner calls the steps of a tick in this order: updateNetVelocity,
// updateGrossVelocity, the collision loop (calculateCollision, then
// resolveCollision for the chosen status), updateSpatials; between ticks the
// interpolation operations.
//
// Arithmetic is 32-bit float throughout (nothing is promoted to double, and
// the build uses no fast-math option); a value counts as zero when it is
// within 0.0001 of it (isZeroF32), and angles keep the sign fmodf gives them.
#pragma once

#include "K2D/physics/k2dBodyDef.h"
#include "K2D/physics/k2dCollisionStatus.h"
#include "core/stringTable.h"
#include "core/tVector.h"
#include "math/mathScalar.h"
#include "math/matrix2.h"
#include "math/point2.h"
#include "platform/types.h"

#include <cmath>
#include <limits>

class k2dDebugDraw;
class k2dPhysicsOwner;
class Stream;
struct EnumNameTable;

class k2dPhysics : public k2dCollisionModes
{
public:
   static constexpr U32 MaxPolygonVertices = 64;

   // "FULL", "CIRCLE", "POLYGON", "CUSTOM" and "RIGID" ... "CUSTOM", matched
   // without letter case. An unknown text gives DetectModeCount or
   // ResponseModeCount (which the setters refuse); an unknown value "".
   static const EnumNameTable& collisionDetectionTable();
   static const EnumNameTable& collisionResponseTable();
   static S32 collisionDetectionFromText(const char* text);
   static S32 collisionResponseFromText(const char* text);
   static const char* collisionDetectionText(S32 mode);
   static const char* collisionResponseText(S32 mode);

   k2dPhysics();
   // A record made ready for its owner in one go, as a new record given
   // resetForOwner(owner, "") is, for an owner that may itself be being
   // made: the owner is not asked for anything, its flips among them (a new
   // owner has none).
   explicit k2dPhysics(k2dPhysicsOwner* owner);
   virtual ~k2dPhysics() = default;
   k2dPhysics(const k2dPhysics&) = default;
   k2dPhysics& operator=(const k2dPhysics&) = default;

   // Set-up for an owner (null for bare records): velocities, limits, forces,
   // material, position and rotation back to the body definition's, the
   // 4-vertex box; density, auto mass/inertia and immovable are kept.
   void resetForOwner(k2dPhysicsOwner* owner, const char* name);
   bool isInitialised() const { return mInitialised; }
   k2dPhysicsOwner* getOwner() const { return mOwner; }
   StringEntry getName() const { return mName; }
   // The name as given, interned with its letter case ("" for null).
   void setName(const char* name);

   // The owner reads and clears it to re-file its spatial entry.
   bool getChanged() const { return mChanged; }
   void clearChanged() { mChanged = false; }
   void markChanged() { mChanged = true; }

   // Shape.
   void setSize(const Point2F& size);
   const Point2F& getSize() const { return mSize; }
   const Point2F& getHalfSize() const { return mHalfSize; }
   void setCollisionPolyScale(const Point2F& scale);
   const Point2F& getCollisionPolyScale() const { return mCollisionPolyScale; }
   void setCollisionCircleScale(F32 scale);
   F32 getCollisionCircleScale() const { return mCollisionCircleScale; }
   void setCollisionCircleSuperscribed(bool superscribed);
   bool getCollisionCircleSuperscribed() const { return mCollisionCircleSuperscribed; }
   F32 getCollisionCircleRadius() const { return mCollisionCircleRadius; }
   // False (with a message) for more than 64 vertices; the record is then
   // unchanged.
   bool setCollisionPolyPrimitive(U32 count);
   // Vertices in unit space (-1..1). More than 64 is refused; a polygon that
   // is not convex is replaced by the 4-vertex box (with a message, and the
   // result true); clockwise vertices are stored reversed.
   bool setCollisionPolyCustom(U32 count, const Point2F* vertices);
   const Vector<Point2F>& getLocalPolygon() const { return mLocalPolygon; }
   const Vector<Point2F>& getCollisionPolygon() const { return mCollisionPolygon; }
   // The box around the collision polygon as the rotation turns it, about
   // the position, so that a test learns where a body lies without turning
   // its vertices. It is worked out when first asked for after the polygon
   // or the rotation changed: a body only ever tested by its circle, turning
   // every tick, never turns its vertices for it.
   // Whether that box holds: a polygon of three vertices or more.
   bool getTurnedPolygonBoxed() const { return mCollisionPolygon.count() >= 3; }
   const Point2F& getTurnedPolygonMin() const
   {
      refreshTurnedPolygonBounds();
      return mTurnedPolygonMin;
   }
   const Point2F& getTurnedPolygonMax() const
   {
      refreshTurnedPolygonBounds();
      return mTurnedPolygonMax;
   }
   void generateCollisionCircle();
   void generateCollisionPoly();
   void calculateMassInertia();

   // Material and modes.
   bool setCollisionDetection(S32 mode);
   S32 getCollisionDetection() const { return mCollisionDetection; }
   bool setCollisionResponse(S32 mode);
   S32 getCollisionResponse() const { return mCollisionResponse; }
   void setCollisionMaxIterations(U32 count) { mCollisionMaxIterations = count; }
   U32 getCollisionMaxIterations() const { return mCollisionMaxIterations; }
   void setFriction(F32 friction) { mFriction = friction; }
   F32 getFriction() const { return mFriction; }
   void setRestitution(F32 restitution) { mRestitution = restitution; }
   F32 getRestitution() const { return mRestitution; }
   void setForceScale(F32 scale) { mForceScale = scale; }
   F32 getForceScale() const { return mForceScale; }
   // No recalculation here: the next shape or density change does it.
   void setAutoMassInertia(bool automatic) { mAutoMassInertia = automatic; }
   bool getAutoMassInertia() const { return mAutoMassInertia; }
   void setForwardMovementOnly(bool forwardOnly) { mForwardMovementOnly = forwardOnly; }
   bool getForwardMovementOnly() const { return mForwardMovementOnly; }
   void setDensity(F32 density);
   F32 getDensity() const { return mDensity; }
   void setMass(F32 mass);
   F32 getMass() const { return mMass; }
   F32 getInverseMass() const { return mInverseMass; }
   void setInertialMoment(F32 inertia);
   F32 getInertialMoment() const { return mInertialMoment; }
   F32 getInverseInertialMoment() const { return mInverseInertialMoment; }
   void setDamping(F32 damping);
   F32 getDamping() const { return mDamping; }
   void setImmovable(bool immovable);
   bool getImmovable() const { return mImmovable; }
   void setPhysicsSuppress(bool suppress);
   bool getPhysicsSuppress() const { return mPhysicsSuppress; }
   void setConstantForce(const Point2F& force, bool gravitic);
   const Point2F& getConstantForce() const { return mConstantForce; }
   bool getConstantForceActive() const { return mConstantForceActive; }
   bool getConstantForceGravitic() const { return mConstantForceGravitic; }
   void setAutoRotation(F32 degreesPerSecond);
   F32 getAutoRotation() const { return mAutoRotation; }
   bool getAutoRotationActive() const { return mAutoRotationActive; }
   bool isImmovableOrMassless() const { return mImmovable || isZeroF32(mMass); }
   bool isAtRest() const;

   // Position and rotation. setRotation stores fmodf(degrees, 360), keeping
   // the sign; the matrices are those of the angle in [0, 360).
   void setPosition(const Point2F& position);
   const Point2F& getPosition() const { return mPosition; }
   void setRotation(F32 degrees);
   F32 getRotation() const { return mRotation; }
   const Matrix2F& getRotationMatrix() const { return mRotationMatrix; }
   const Matrix2F& getInverseRotationMatrix() const { return mInverseRotationMatrix; }

   // Velocities and their limits.
   // A velocity beyond the maximum speed is scaled down to it, one below
   // the minimum becomes none; a body moves when its speed is above the
   // tolerance. Inline: a crowded scene's responses set velocities many
   // times a tick.
   void setLinearVelocity(const Point2F& velocity)
   {
      Point2F v = velocity;
      // The speed of the velocity kept: a velocity within the limits is
      // kept as given, and its speed is the one already measured.
      F32 speed = v.length();
      if (speed > mMaxLinearVelocity)
      {
         v = v * (mMaxLinearVelocity / speed);
         speed = v.length();
      }
      else if (speed < mMinLinearVelocity)
      {
         v = Point2F(0, 0);
         speed = 0;
      }
      mLinearMoving = speed > kFloatTolerance;
      mLinearVelocity = mLinearMoving ? v : Point2F(0, 0);
   }
   const Point2F& getLinearVelocity() const { return mLinearVelocity; }
   // Clamped to the maximum turning speed, none below the minimum.
   void setAngularVelocity(F32 degreesPerSecond)
   {
      F32 w = degreesPerSecond;
      if (std::fabs(w) > mMaxAngularVelocity)
         w = w < 0 ? -mMaxAngularVelocity : mMaxAngularVelocity;
      else if (std::fabs(w) < mMinAngularVelocity)
         w = 0;
      mAngularMoving = !isZeroF32(w);
      mAngularVelocity = mAngularMoving ? w : 0;
   }
   F32 getAngularVelocity() const { return mAngularVelocity; }
   void setMinLinearVelocity(F32 speed);
   void setMaxLinearVelocity(F32 speed);
   void setMinAngularVelocity(F32 speed);
   void setMaxAngularVelocity(F32 speed);
   F32 getMinLinearVelocity() const { return mMinLinearVelocity; }
   F32 getMaxLinearVelocity() const { return mMaxLinearVelocity; }
   F32 getMinAngularVelocity() const { return mMinAngularVelocity; }
   F32 getMaxAngularVelocity() const { return mMaxAngularVelocity; }
   bool getLinearMoving() const { return mLinearMoving; }
   bool getAngularMoving() const { return mAngularMoving; }
   void stopLinear();
   void stopAngular();
   void clearNet();
   void clearVelocities();
   void clearAll();

   // Forces and impulses.
   void addNetForce(const Point2F& force);
   void setNetForce(const Point2F& force);
   void setNetAngularForce(F32 force);
   const Point2F& getNetForce() const { return mNetForce; }
   F32 getNetAngularForce() const { return mNetAngularForce; }
   bool getNetForceActive() const { return mNetForceActive; }
   bool getNetAngularForceActive() const { return mNetAngularForceActive; }
   // Changes the velocity directly: the mass does not divide an impulse.
   void addImpulse(const Point2F& impulse);

   // The steps of a tick.
   void updateNetVelocity(F32 elapsed);
   // The speed the net force gave the body in the last velocity update (0
   // when no force acted): how fast a body held up by another closes on it
   // from one step to the next.
   F32 getForcedSpeedChange() const { return mForcedSpeedChange; }
   // The serial of the scene tick in which the owner last took its turn (0
   // before its first): of two bodies that share an overlap, the one whose
   // partner's turn in this tick is already over finds the partner's share
   // taken.
   void setTurnSerial(U32 serial) { mTurnSerial = serial; }
   void updateGrossVelocity(F32 elapsed);
   F32 clipStepToPositionTarget(F32 step) const;
   void updateSpatials(F32 elapsed, bool rotationOnly);

   // Targets.
   void setPositionTarget(const Point2F& target, bool autoStop, bool callback, bool snap, F32 margin);
   void setRotationTarget(F32 degrees, bool autoStop, bool callback, bool snap, F32 margin);
   void setPositionTargetOff() { mPositionTargetActive = false; }
   void setRotationTargetOff() { mRotationTargetActive = false; }
   bool getPositionTargetActive() const { return mPositionTargetActive; }
   bool getRotationTargetActive() const { return mRotationTargetActive; }
   const Point2F& getPositionTarget() const { return mPositionTarget; }
   F32 getPositionTargetMargin() const { return mPositionTargetMargin; }
   F32 getRotationTarget() const { return mRotationTarget; }
   F32 getRotationTargetMargin() const { return mRotationTargetMargin; }
   void checkPositionTarget(F32 elapsed);
   void checkRotationTarget(F32 speed, F32 elapsed);

   // Interpolation between ticks.
   void resetInterpolationPosition();
   void resetInterpolationRotation();
   void advanceInterpolationPosition();
   // The position moved after the tick's advance became the tick's end:
   // the position between ticks runs to it.
   void retargetInterpolationPosition() { mCurrentPosition = mPosition; }
   void advanceInterpolationRotation();
   void interpolatePosition(F32 delta);
   void interpolateRotation(F32 delta);
   void advanceInterpolationPositionTo(const Point2F& position);
   void advanceInterpolationRotationTo(F32 degrees);
   const Point2F& getPreviousPosition() const { return mPreviousPosition; }
   const Point2F& getCurrentPosition() const { return mCurrentPosition; }
   const Point2F& getRenderPosition() const { return mRenderPosition; }
   F32 getPreviousRotation() const { return mPreviousRotation; }
   F32 getCurrentRotation() const { return mCurrentRotation; }
   F32 getRenderRotation() const { return mRenderRotation; }

   // Collision detection: this record is the source, status.destinationPhysics
   // the destination (status.sourcePhysics is set to this record). Both move
   // with their velocities over the step, unless the destination is taken as
   // still where it stands. A caller that only wants a collision earlier
   // than a time (the earliest it has found so far) gives that bound: a
   // test may then answer false as soon as it knows the pair's time can't
   // be below it, without finishing.
   bool calculateCollision(F32 elapsed, k2dCollisionStatus& status, bool destinationStill = false,
                           F32 earlierThan = std::numeric_limits<F32>::infinity());
   // Asks the processor for what a swept test against this record reads,
   // ahead of the test: the record first, its polygon's vertices in a
   // second call once the record is there. Hints that change nothing.
   void prefetchForTests() const
   {
      const char* record = reinterpret_cast<const char*>(this);
      __builtin_prefetch(record);
      __builtin_prefetch(record + 64);
      __builtin_prefetch(record + 128);
      __builtin_prefetch(&mRotationMatrix);
   }
   void prefetchPolygonForTests() const { __builtin_prefetch(mCollisionPolygon.address()); }
   // How many swept tests the program has made, for benchmarks.
   static U64 getCalculateCollisionCount() { return sCalculateCollisionCount; }
   // How many polygon-against-polygon tests went as far as the contact
   // points (the tests that a bound cut short are not among them).
   static U64 getContactSearchCount();
   // How many polygon tests the bodies' turned boxes settled before the
   // test began: pairs that can't come before the bound given.
   static U64 getBoxedOutCount();
   // The status as the destination sees it.
   static void mirrorCollisionStatus(const k2dCollisionStatus& status, k2dCollisionStatus& mirrored);
   // A segment against this body's shape: the entry time along it (0..1)
   // and the normal at the entry.
   bool castLine(const Point2F& start, const Point2F& end, Point2F& normal, F32& time) const;

   // Collision response.
   static void resolveCollision(k2dCollisionStatus& status);
   // Moves the body as its velocity takes it in the time given, stopping
   // short of where that ends by the impact shortfall.
   void advanceShortOf(F32 time);
   // Rests the body against a contact of that normal with a body moving at
   // the velocity given: the velocity it closes on that body with goes, and
   // the friction of the hold slows its sliding along it by as much as that
   // pressing allows.
   void restAgainst(const Point2F& normal, const Point2F& otherVelocity);
   static void resolveOverlap(k2dCollisionStatus& status);
   // Whether the source shares an overlap's push-out with a destination
   // that gives way too.
   static bool sharesOverlap(const k2dCollisionStatus& status);
   // The part of an overlap's push-out that a source sharing it (above)
   // takes: its share by mass of the part two bodies push apart in a tick
   // (scaled to what remains when the other's turn in this tick is over).
   // Asked only of a source that shares the push: one that doesn't takes
   // all of it, which its caller applies without asking.
   static F32 overlapShare(const k2dCollisionStatus& status);
   // Pushes the source out of an overlap by its share, leaving only the
   // contact clearance, without any other response.
   static void separateOverlap(k2dCollisionStatus& status);
   // Moves the source out of an overlap with a body that holds still,
   // leaving the contact clearance, a bounded step at a time.
   static void liftOutOf(k2dCollisionStatus& status);
   static void resolveForwardCollision(k2dCollisionStatus& status);
   static void recordContact(const k2dCollisionStatus& status);

   // The contact history, oldest first.
   void setContactHistoryEnabled(bool enabled) { mContactHistoryEnabled = enabled; }
   bool getContactHistoryEnabled() const { return mContactHistoryEnabled; }
   const Vector<k2dCollisionStatus>& getContactHistory() const { return mContactHistory; }
   void clearContactHistory() { mContactHistory.clear(); }

   // Debug drawings in world coordinates, through the drawing given.
   void drawCollisionShape(k2dDebugDraw& draw) const;
   void drawContactHistory(k2dDebugDraw& draw) const;

   // The "2DPM" block. saveStream writes nothing again in the pass that last
   // wrote it; loadStream reads versions 2 to 5 and applies nothing unless
   // the whole block is sound.
   virtual bool loadStream(Stream& stream);
   virtual bool saveStream(Stream& stream, U32 savePass);
   U32 getLastSavePass() const { return mLastSavePass; }
   // loadStream in two steps, for an owner whose own block holds this one
   // and applies nothing until all of its block was read: the block read
   // whole and checked (with loadStream's messages), then applied.
   struct StreamFields;
   bool readStream(Stream& stream, StreamFields& fields);
   void applyStream(const StreamFields& fields);

private:
   // A new record reset for no owner: what a record made for an owner
   // starts as.
   static const k2dPhysics& readyRecord();
   bool readStreamFields(Stream& stream, U32 version, StreamFields& fields);
   void applyStreamFields(const StreamFields& fields, U32 version);

   void rebuildRotationMatrices(F32 degrees);
   void refreshTurnedPolygonBounds() const
   {
      if (mTurnedPolygonStale)
         updateTurnedPolygonBounds();
   }
   void updateTurnedPolygonBounds() const;
   // Previous = current, current = degrees, the previous shifted by a turn
   // when that is the shorter way.
   void shiftInterpolationRotation(F32 degrees);
   void reachPositionTarget();
   void reachRotationTarget();

   static U64 sCalculateCollisionCount;

   // The settings a body definition gives, and what derives from them, are
   // set by the constructor from the default definition. What the swept
   // tests and the responses read of every body a step meets comes first,
   // in the record's first two cache lines: a crowded scene reads it of each
   // neighbour many times a tick.
   bool mInitialised = false;
   bool mChanged = true;
   bool mLinearMoving;
   bool mAngularMoving;
   bool mImmovable;
   bool mPhysicsSuppress;
   mutable bool mTurnedPolygonStale = true;
   k2dPhysicsOwner* mOwner = nullptr;
   S32 mCollisionDetection;
   S32 mCollisionResponse;
   Point2F mPosition;
   Point2F mLinearVelocity;
   mutable Point2F mTurnedPolygonMin;
   mutable Point2F mTurnedPolygonMax;
   F32 mCollisionCircleRadius;
   F32 mAngularVelocity;
   F32 mInverseMass;
   F32 mInverseInertialMoment;
   F32 mMass;
   F32 mForcedSpeedChange = 0;
   U32 mTurnSerial = 0;
   F32 mMinLinearVelocity;
   F32 mMaxLinearVelocity;
   F32 mMinAngularVelocity;
   F32 mMaxAngularVelocity;
   StringEntry mName;
   Vector<Point2F> mLocalPolygon;
   Vector<Point2F> mCollisionPolygon;
   U32 mCollisionMaxIterations;
   bool mCollisionCircleSuperscribed;
   Point2F mSize;
   F32 mCollisionCircleScale;
   Point2F mCollisionPolyScale;
   Point2F mConstantForce;
   bool mConstantForceActive;
   bool mConstantForceGravitic;
   bool mForwardMovementOnly;
   F32 mRotation;
   F32 mAutoRotation;
   bool mAutoRotationActive;
   F32 mDensity;
   F32 mInertialMoment;
   F32 mFriction;
   F32 mRestitution;
   F32 mForceScale;
   F32 mDamping;
   bool mDampingActive;
   bool mAutoMassInertia;
   Point2F mPreviousPosition;
   Point2F mCurrentPosition;
   Point2F mRenderPosition;
   F32 mPreviousRotation = 0;
   F32 mCurrentRotation = 0;
   F32 mRenderRotation = 0;
   bool mPositionTargetActive = false;
   Point2F mPositionTarget;
   bool mPositionTargetAutoStop = false;
   bool mPositionTargetCallback = false;
   bool mPositionTargetSnap = false;
   F32 mPositionTargetMargin = 0.001f;
   bool mRotationTargetActive = false;
   F32 mRotationTarget = 0;
   bool mRotationTargetAutoStop = false;
   bool mRotationTargetCallback = false;
   bool mRotationTargetSnap = false;
   F32 mRotationTargetMargin = 0;
   Matrix2F mRotationMatrix;
   Matrix2F mInverseRotationMatrix;
   Point2F mNetForce;
   F32 mNetAngularForce = 0;
   bool mNetForceActive = false;
   bool mNetAngularForceActive = false;
   bool mPositionTargetBusy = false;
   bool mRotationTargetBusy = false;
   Point2F mHalfSize;
   Vector<k2dCollisionStatus> mContactHistory;
   bool mContactHistoryEnabled = false;
   U32 mLastSavePass = 1;
};
