// The physics record's motion: velocities within their limits, forces and
// impulses, damping, the advance over a step, position and rotation targets
// with their callbacks, and the values drawing interpolates between ticks.
#include "K2D/physics/k2dPhysics.h"

#include "K2D/physics/k2dPhysicsOwner.h"
#include "console/console.h"
#include "math/mathScalar.h"
#include "platform/profiler.h"

#include <algorithm>
#include <cmath>

// Forces gather in net totals until updateNetVelocity turns them into velocity and clears them;
// updateGrossVelocity damps the velocity, and updateSpatials turns the body and then moves it.
// While a target is active, that advance also tests whether the step passed it, and the reach
// methods stop, snap and call the script as configured. The interpolation methods keep the
// previous and current tick values apart from the simulated ones and blend them for drawing. A
// minimum velocity is capped by the maximum held at the time of the call, so set the maximum
// first.
void k2dPhysics::setMinLinearVelocity(F32 speed)
{
   mMinLinearVelocity = std::min(speed, mMaxLinearVelocity);
}

void k2dPhysics::setMaxLinearVelocity(F32 speed)
{
   mMaxLinearVelocity = std::max(0.0f, speed);
}

void k2dPhysics::setMinAngularVelocity(F32 speed)
{
   mMinAngularVelocity = std::min(speed, mMaxAngularVelocity);
}

void k2dPhysics::setMaxAngularVelocity(F32 speed)
{
   mMaxAngularVelocity = std::max(0.0f, speed);
}

// Drops the pending force along with the velocity; otherwise the next updateNetVelocity would set
// the body moving again. clearVelocities, by contrast, leaves pending forces in place.
void k2dPhysics::stopLinear()
{
   mLinearVelocity = Point2F(0, 0);
   mNetForce = Point2F(0, 0);
   mLinearMoving = false;
   mNetForceActive = false;
}

void k2dPhysics::stopAngular()
{
   mAngularVelocity = 0;
   mNetAngularForce = 0;
   mAngularMoving = false;
   mNetAngularForceActive = false;
}

void k2dPhysics::clearNet()
{
   mNetForce = Point2F(0, 0);
   mNetAngularForce = 0;
   mNetForceActive = false;
   mNetAngularForceActive = false;
}

void k2dPhysics::clearVelocities()
{
   mLinearVelocity = Point2F(0, 0);
   mAngularVelocity = 0;
   mLinearMoving = false;
   mAngularMoving = false;
}

void k2dPhysics::clearAll()
{
   clearNet();
   clearVelocities();
}

// Adds to the total, so several forces in one step combine. The force scale is applied here and
// not in setNetForce, which takes its argument as final.
void k2dPhysics::addNetForce(const Point2F& force)
{
   if (isImmovableOrMassless())
      return;
   setNetForce(mNetForce + force * mForceScale);
}

void k2dPhysics::setNetForce(const Point2F& force)
{
   // A force within the tolerance is stored as exactly zero, so the flag and the value agree.
   mNetForceActive = force.length() > kFloatTolerance;
   mNetForce = mNetForceActive ? force : Point2F(0, 0);
}

void k2dPhysics::setNetAngularForce(F32 force)
{
   mNetAngularForceActive = !isZeroF32(force);
   mNetAngularForce = mNetAngularForceActive ? force : 0;
}

// Changes the velocity at once instead of waiting for updateNetVelocity, and uses neither mass nor
// elapsed time.
void k2dPhysics::addImpulse(const Point2F& impulse)
{
   if (isImmovableOrMassless())
      return;
   setLinearVelocity(mLinearVelocity + impulse * mForceScale);
}

void k2dPhysics::updateNetVelocity(F32 elapsed)
{
   PROFILE_SCOPE(K2D_k2dPhysics_updateNetVelocity);
   // Reset before the early return, so a step without forces doesn't keep the last step's speed
   // change.
   mForcedSpeedChange = 0;
   if (!mNetForceActive && !mNetAngularForceActive)
      return;
   if (!mPhysicsSuppress)
   {
      if (mNetForceActive)
      {
         const Point2F change = mNetForce * (mInverseMass * elapsed);
         mForcedSpeedChange = change.length();
         setLinearVelocity(mLinearVelocity + change);
      }
      if (mNetAngularForceActive)
         setAngularVelocity(mInverseInertialMoment * elapsed * mNetAngularForce + mAngularVelocity);
   }
   // Forces last for one update, even when suppression kept them from being applied; a lasting
   // push must be added again each step.
   clearNet();
}

void k2dPhysics::updateGrossVelocity(F32 elapsed)
{
   PROFILE_SCOPE(K2D_k2dPhysics_updateGrossVelocity);
   if (!mDampingActive)
      return;
   const F32 k = mDamping * elapsed;
   if (mLinearMoving)
   {
      const F32 speed = mLinearVelocity.length();
      // Scaling by the speed ratio keeps the direction. At speed 10, damping 2 and 0.1 elapsed, k
      // is 0.2 and the new speed 8; a k above 1 stops at 0 instead of reversing.
      const F32 newSpeed = std::max(speed - speed * k, 0.0f);
      setLinearVelocity(mLinearVelocity * (newSpeed / speed));
   }
   if (mAngularMoving)
   {
      const F32 w = mAngularVelocity;
      F32 damped = w - w * k;
      // Damping slows a spin; it never turns it the other way.
      if ((w < 0 && !(damped < 0)) || (w >= 0 && !(damped > 0)))
         damped = 0;
      setAngularVelocity(damped);
   }
}

void k2dPhysics::updateSpatials(F32 elapsed, bool rotationOnly)
{
   PROFILE_SCOPE(K2D_k2dPhysics_updateSpatials);
   if (isImmovableOrMassless())
      return;
   if (mAngularMoving || mAutoRotationActive)
   {
      // Auto rotation replaces the angular velocity while active; the two aren't added.
      const F32 speed = mAutoRotationActive ? mAutoRotation : mAngularVelocity;
      if (mRotationTargetActive)
         checkRotationTarget(speed, elapsed);
      else
         setRotation(mRotation + speed * elapsed);
   }
   if (rotationOnly || !mLinearMoving)
      return;
   if (mForwardMovementOnly)
   {
      // Keeps the speed but points it along the body's own negative y axis, so turning the body
      // steers it. This mode moves without consulting the position target.
      Point2F facing;
      Point2F(0, -mLinearVelocity.length()).transformBy(facing, mRotationMatrix);
      setLinearVelocity(facing);
      setPosition(mPosition + mLinearVelocity * elapsed);
   }
   else if (mPositionTargetActive)
      checkPositionTarget(elapsed);
   else
      setPosition(mPosition + mLinearVelocity * elapsed);
}

void k2dPhysics::setPositionTarget(const Point2F& target, bool autoStop, bool callback, bool snap, F32 margin)
{
   mPositionTargetActive = true;
   mPositionTarget = target;
   mPositionTargetAutoStop = autoStop;
   mPositionTargetCallback = callback;
   mPositionTargetSnap = snap;
   // The sign of the margin is ignored, and the floor leaves some tolerance for rounding in the
   // distance test.
   mPositionTargetMargin = std::max(std::fabs(margin), 0.001f);
}

void k2dPhysics::setRotationTarget(F32 degrees, bool autoStop, bool callback, bool snap, F32 margin)
{
   mRotationTargetActive = true;
   // Brings the target into one turn, since checkRotationTarget compares within it: -90 becomes
   // 270 and 725 becomes 5.
   F32 target = std::fmod(degrees, 360.0f);
   if (target < 0)
      target += 360;
   mRotationTarget = target;
   mRotationTargetAutoStop = autoStop;
   mRotationTargetCallback = callback;
   mRotationTargetSnap = snap;
   mRotationTargetMargin = margin;
}

void k2dPhysics::checkPositionTarget(F32 elapsed)
{
   if (!mPositionTargetActive || mPositionTargetBusy)
      return;
   // While this is set, a nested check returns at once and clipStepToPositionTarget leaves steps
   // whole. It stays set through the script callback.
   mPositionTargetBusy = true;
   bool reached = false;
   if (isZeroF32(elapsed))
      reached = (mPositionTarget - mPosition).length() <= mPositionTargetMargin;
   else
   {
      const Point2F start = mPosition;
      const Point2F end = start + mLinearVelocity * elapsed;
      setPosition(end);
      const Point2F step = end - start;
      // t is the point of the step nearest the target, as a fraction. From (0,0) to (10,0) with
      // the target at (6,1), t is 0.6 and the distance 1, so a margin of 2 counts as reached. The
      // body has already moved the full step, and only snapping brings it back.
      const F32 t = dotProduct(step, mPositionTarget - start) / step.lengthSquared();
      if (t >= 0 && t <= 1)
         reached = ((start + step * t) - mPositionTarget).length() <= mPositionTargetMargin;
   }
   if (reached)
      reachPositionTarget();
   mPositionTargetBusy = false;
}

void k2dPhysics::reachPositionTarget()
{
   // Cleared before the callback, so a new target set by the script remains active.
   mPositionTargetActive = false;
   if (mPositionTargetAutoStop)
      setLinearVelocity(Point2F(0, 0));
   if (mPositionTargetSnap)
      setPosition(mPositionTarget);
   if (mPositionTargetCallback && mOwner)
      if (SimObject* object = mOwner->getPhysicsCallbackObject())
         Con::callScriptMethod(object, 1, "onPositionTarget");
}

// Shortens a step to end at the closest approach to the target, if that lies within the margin.
// Moving at 20 for 0.5 towards a target 5 ahead gives t = 0.5 and returns 0.25. Otherwise the step
// comes back unchanged.
F32 k2dPhysics::clipStepToPositionTarget(F32 step) const
{
   if (!mPositionTargetActive || mPositionTargetBusy)
      return step;
   const Point2F toTarget = mPositionTarget - mPosition;
   if (isZeroF32(step) && toTarget.length() <= mPositionTargetMargin)
      return step;
   const Point2F move = mLinearVelocity * step;
   const F32 moveSquared = move.lengthSquared();
   if (moveSquared <= 0)
      return step;
   const F32 t = dotProduct(move, toTarget) / moveSquared;
   if (t >= 0 && t <= 1 && ((mPosition + move * t) - mPositionTarget).length() <= mPositionTargetMargin)
      return t * step;
   return step;
}

void k2dPhysics::checkRotationTarget(F32 speed, F32 elapsed)
{
   if (!mRotationTargetActive || mRotationTargetBusy)
      return;
   mRotationTargetBusy = true;
   const F32 target = mRotationTarget;
   const F32 margin = mRotationTargetMargin;
   bool reached;
   if (isZeroF32(elapsed) || isZeroF32(speed))
      reached = std::fabs(mRotation - target) <= margin;
   else
   {
      // The range swept is tested from the unwrapped angle, because a turn across 0 covers two
      // pieces. From 350 by 20, turned is 370, so targets from 350 up or 10 down count, each
      // widened by the margin.
      const F32 old = mRotation;
      const F32 delta = speed * elapsed;
      const F32 turned = old + delta;
      setRotation(turned);
      if (std::fabs(delta + margin) >= 360)
         reached = true;
      else if (turned < 0)
         reached = target <= old + margin || target >= turned - margin + 360;
      else if (turned > 360)
         reached = target >= old - margin || target <= turned + margin - 360;
      else
      {
         const F32 low = std::min(old, turned);
         const F32 high = std::max(old, turned);
         reached = target >= low - margin && target <= high + margin;
      }
   }
   if (reached)
      reachRotationTarget();
   mRotationTargetBusy = false;
}

void k2dPhysics::reachRotationTarget()
{
   mRotationTargetActive = false;
   if (mRotationTargetAutoStop)
   {
      // Both sources of spin are stopped, since either one would make updateSpatials go on turning
      // the body.
      setAngularVelocity(0);
      setAutoRotation(0);
   }
   if (mRotationTargetSnap)
      setRotation(mRotationTarget);
   if (mRotationTargetCallback && mOwner)
      if (SimObject* object = mOwner->getPhysicsCallbackObject())
         Con::callScriptMethod(object, 1, "onRotationTarget");
}

// Makes all the drawn values equal to the simulated position, so a jump isn't drawn as a slide
// from the old place.
void k2dPhysics::resetInterpolationPosition()
{
   mPreviousPosition = mCurrentPosition = mRenderPosition = mPosition;
}

void k2dPhysics::resetInterpolationRotation()
{
   mPreviousRotation = mCurrentRotation = mRenderRotation = mRotation;
}

void k2dPhysics::advanceInterpolationPosition()
{
   mPreviousPosition = mRenderPosition = mCurrentPosition;
   mCurrentPosition = mPosition;
}

void k2dPhysics::advanceInterpolationRotation()
{
   shiftInterpolationRotation(mRotation);
}

void k2dPhysics::shiftInterpolationRotation(F32 degrees)
{
   const F32 oldCurrent = mCurrentRotation;
   // Only the previous value is shifted by a turn. Going from 350 to 10 stores -10 as previous, so
   // halfway is 0; from 10 to 350 it stores 370, and halfway is 360.
   mPreviousRotation = mRenderRotation = oldCurrent;
   mCurrentRotation = degrees;
   // The short way round: a turn across 0 interpolates through 0, not back
   // through 180.
   if (oldCurrent - degrees > 180)
      mPreviousRotation = oldCurrent - 360;
   else if (degrees - oldCurrent > 180)
      mPreviousRotation = oldCurrent + 360;
}

// delta is the share of the tick still to be drawn: 1 gives the previous position and 0 the
// current one.
void k2dPhysics::interpolatePosition(F32 delta)
{
   mRenderPosition = mPreviousPosition * delta + mCurrentPosition * (1 - delta);
}

void k2dPhysics::interpolateRotation(F32 delta)
{
   mRenderRotation = std::fmod((1 - delta) * mCurrentRotation + delta * mPreviousRotation, 360.0f);
   // The matrices follow the drawn angle here, while mRotation keeps its simulated value.
   rebuildRotationMatrices(mRenderRotation);
}

// Shifts the tick values and moves the simulated position as well, unlike
// advanceInterpolationPosition, which takes the position already reached.
void k2dPhysics::advanceInterpolationPositionTo(const Point2F& position)
{
   mPreviousPosition = mRenderPosition = mCurrentPosition;
   mCurrentPosition = position;
   setPosition(position);
}

void k2dPhysics::advanceInterpolationRotationTo(F32 degrees)
{
   shiftInterpolationRotation(degrees);
   setRotation(degrees);
}
