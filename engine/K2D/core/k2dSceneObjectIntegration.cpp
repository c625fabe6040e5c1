// The scene object's tick: forces and the swept advance, interpolation
// between ticks, lifetime, the update callback, targets, and the geometry
// caches its scene files it by.
#include "K2D/core/k2dSceneObject.h"
#include "K2D/core/k2dSceneViewer.h"

#include "K2D/physics/k2dCollisionStatus.h"
#include "console/console.h"
#include "math/mathScalar.h"
#include "platform/profiler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// A rigidly mounted object gets its motion from its mount, so forces gathered since the last tick
// are dropped before they can build up.
void k2dSceneObject::preIntegrate(F32, F32)
{
   if (isRigidlyMounted())
   {
      mPhysics.setNetForce(Point2F(0, 0));
      mPhysics.setNetAngularForce(0);
   }
}

// One tick of the object: move, apply the world limit, settle the mount or the interpolation, then
// refresh what depends on the final position. Script callbacks can run along the way, hence the
// checks that the object is still in the same scene.
void k2dSceneObject::integrateObject(F32, F32 elapsed)
{
   k2dSceneGraph* scene = getSceneGraph();
   // The first tick skips the physics, as do ticks while the scene suppresses updates. Mounting,
   // world limit and lifetime go on regardless.
   if (mIntegratedOnce && !(scene && scene->getUpdateSuppression() > 0))
   {
      updateLocalPhysics(elapsed);
      // "onCollision" may have taken the object out of its scene.
      if (!isStillIn(scene))
         return;
   }
   if (mAutoMountRotationActive)
      mMountRotation = std::fmod(elapsed * mAutoMountRotation + mMountRotation, 360.0f);
   if (mWorldLimitMode != LimitOff)
   {
      updateWorldLimit(elapsed);
      // "onWorldLimit" may have taken the object out of its scene.
      if (!isRegistered() || getSceneGraph() != scene)
         return;
   }
   // A mounted object takes its place from its parent in updateMount, so the interpolation is
   // advanced here for free objects alone.
   if (getMountParent())
      updateMount(elapsed, false);
   else
   {
      mPhysics.advanceInterpolationPosition();
      mPhysics.advanceInterpolationRotation();
   }
   mIntegratedOnce = true;
   if (mLifetimeActive)
      updateLifetime(elapsed);
   updateAttachedGui();
   // Comes after everything above that can move the object, so the mount nodes and the scene's
   // bins match the tick's final position. The camera follows after that.
   updateSpatialConfig(true);
   if (k2dSceneViewer* viewer = getCameraMountViewer())
      viewer->followMount(elapsed);
}

void k2dSceneObject::postIntegrate(F32, F32)
{
   if (!mUpdateCallback || !getSceneGraph())
      return;
   PROFILE_SCOPE(K2D_k2dSceneObject_onUpdate);
   Con::callScriptMethod(this, 1, "onUpdate");
}

// Runs between ticks. Only the world box and clip follow the drawn position; the pick area and the
// scene's bins keep what the last tick gave them.
void k2dSceneObject::interpolateTick(F32 delta)
{
   mPhysics.interpolatePosition(delta);
   mPhysics.interpolateRotation(delta);
   updateWorldClip(mPhysics.getRenderPosition());
   updateAttachedGui();
   if (k2dSceneViewer* viewer = getCameraMountViewer())
      viewer->interpolateMount(delta);
}

// Returns false, leaving force untouched, when no constant force is active or the body can't
// respond to one.
bool k2dSceneObject::feltConstantForce(Point2F& force) const
{
   const k2dSceneGraph* scene = getSceneGraph();
   const bool sceneForce = scene && scene->getConstantForceActive();
   if (!(mPhysics.getConstantForceActive() || sceneForce) || mPhysics.isImmovableOrMassless() ||
       mPhysics.getPhysicsSuppress())
      return false;
   const F32 mass = mPhysics.getMass();
   force = Point2F(0, 0);
   // A gravitic force is multiplied by the mass. With mass 2, a gravitic scene force (0, 10) and a
   // plain force (3, 0) of the object's own add up to (3, 20).
   if (sceneForce)
      force = scene->getConstantForce() * (scene->getConstantForceGravitic() ? mass : 1.0f);
   if (mPhysics.getConstantForceActive())
      force = force + mPhysics.getConstantForce() * (mPhysics.getConstantForceGravitic() ? mass : 1.0f);
   return true;
}

Point2F k2dSceneObject::pullDirection() const
{
   Point2F force;
   if (!feltConstantForce(force) || isRigidlyMounted() || isZeroF32(mPhysics.getForceScale()))
      return Point2F(0, 0);
   // One force alone pulls its own way, whatever mass it is scaled by:
   // bodies pulled by the same force share one direction to the last bit,
   // so that they are lifted in one exact order.
   const k2dSceneGraph* scene = getSceneGraph();
   const bool sceneForce = scene && scene->getConstantForceActive();
   // True when exactly one of the two forces is active. When both are, the direction is that of
   // their sum as feltConstantForce made it.
   if (sceneForce != mPhysics.getConstantForceActive())
   {
      const bool gravitic = sceneForce ? scene->getConstantForceGravitic() : mPhysics.getConstantForceGravitic();
      force = sceneForce ? scene->getConstantForce() : mPhysics.getConstantForce();
      // Leaving out the mass also loses its sign, so a negative mass has to turn the direction
      // round here.
      if (gravitic && mPhysics.getMass() < 0)
         force = force * -1.0f;
   }
   force.normalizeToUnitIfNonZero();
   return force;
}

void k2dSceneObject::updateForces(F32 elapsed)
{
   if (isRigidlyMounted())
      return;
   Point2F force;
   // The force scale is applied here and not in feltConstantForce, so pullDirection sees the force
   // without it.
   if (feltConstantForce(force))
      mPhysics.addNetForce(force * mPhysics.getForceScale());
   mPhysics.updateNetVelocity(elapsed);
}

void k2dSceneObject::updateLocalPhysics(F32 elapsed)
{
   PROFILE_SCOPE(K2D_k2dSceneObject_updateLocalPhysics);
   if (k2dSceneGraph* scene = getSceneGraph())
      mPhysics.setTurnSerial(scene->getTickSerial());
   if (sendsCollisions())
   {
      // A body already held by what it would hit keeps the velocity and the
      // forces it had: without a solver, that is what lets bodies rest on
      // one another.
      const Point2F netForce = mPhysics.getNetForce();
      // These four values are what updateForces can change and what is put back below.
      const F32 netAngularForce = mPhysics.getNetAngularForce();
      const Point2F linearVelocity = mPhysics.getLinearVelocity();
      const F32 angularVelocity = mPhysics.getAngularVelocity();
      updateForces(elapsed);
      // Asked after the forces have been applied, because it is often their pull, such as gravity,
      // that would press a resting body into its support.
      if (collidesWithin(elapsed))
      {
         mPhysics.setNetForce(netForce);
         mPhysics.setNetAngularForce(netAngularForce);
         mPhysics.setLinearVelocity(linearVelocity);
         mPhysics.setAngularVelocity(angularVelocity);
      }
   }
   else
      updateForces(elapsed);
   // Has to follow the possible restore above, so that it works from the velocities the object
   // really keeps.
   mPhysics.updateGrossVelocity(elapsed);

   // The part of the tick not yet moved through. With a tick of 0.032 and a hit at 0.010, the next
   // pass sweeps the remaining 0.022.
   F32 remaining = elapsed;
   if (sendsCollisions())
   {
      U32 iterations = mPhysics.getCollisionMaxIterations();
      // Rigid response gets at least three passes, even when the object's own limit is lower.
      if (mPhysics.getCollisionResponse() == k2dPhysics::ResponseRigid && iterations < 3)
         iterations = 3;
      // At least one pass, and the count compared with "at least": a limit
      // of 0 would otherwise let a collision at time 0 hold the tick forever.
      iterations = std::max(iterations, 1u);
      for (U32 pass = 0; pass < iterations && remaining > 0; ++pass)
      {
         // The previous pass may have moved the object, and the next sweep has to start from its
         // current box. Mount nodes can wait for the full refresh in integrateObject.
         updateSpatialConfig(false);
         const F32 step = mPhysics.clipStepToPositionTarget(remaining);
         k2dCollisionStatus status;
         k2dSceneGraph* scene = getSceneGraph();
         const bool handled = checkCollisionSend(step, status);
         if (!isStillIn(scene))
            return;
         // Without a resolved hit the object takes the whole step and the tick's movement ends,
         // even if the step was cut shorter than the time remaining.
         if (!handled || !status.resolved || mPhysics.isImmovableOrMassless())
         {
            if (!handled && settlesCrowdedSteps())
               advanceAmongStill(step);
            else
               mPhysics.updateSpatials(step, false);
            remaining = 0;
            break;
         }
         // A timed hit uses up the time until contact. An overlap uses none, so with a limit of
         // one pass a second is granted to sweep through the time that is left.
         if (!status.overlapped)
         {
            mPhysics.updateSpatials(status.time, true);
            remaining -= status.time;
         }
         else if (iterations == 1)
            iterations = 2;
      }
   }
   if (remaining > 0)
   {
      // Time left after the last pass: the passes ran out while collisions
      // kept coming, so the rest of the step must not carry the object
      // blindly into what it would hit.
      if (sendsCollisions() && settlesCrowdedSteps())
         finishCrowdedStep(remaining);
      else
         mPhysics.updateSpatials(remaining, false);
   }
   updateSpatialConfig(false);
}

void k2dSceneObject::updateSpatialConfig(bool full)
{
   if (full)
      calculateMountNodes(mPhysics.getPosition());
   // Returning here leaves the changed mark set, so an object that is disabled or outside a scene
   // catches up once it qualifies.
   if (!mPhysics.getChanged() || !isEnabled() || !getSceneGraph())
      return;
   PROFILE_SCOPE(K2D_k2dSceneObject_updateSpatialConfig);
   const Point2F& half = mPhysics.getHalfSize();
   // Corners run round the box from (-x, -y). A flip swaps them in pairs: with half size (2, 1),
   // corner 0 moves from (-2, -1) to (2, -1) when mFlipX is set.
   mLocalBox[0] = Point2F(-half.x, -half.y);
   mLocalBox[1] = Point2F(half.x, -half.y);
   mLocalBox[2] = Point2F(half.x, half.y);
   mLocalBox[3] = Point2F(-half.x, half.y);
   if (mFlipX)
   {
      std::swap(mLocalBox[0], mLocalBox[1]);
      std::swap(mLocalBox[2], mLocalBox[3]);
   }
   if (mFlipY)
   {
      std::swap(mLocalBox[0], mLocalBox[3]);
      std::swap(mLocalBox[1], mLocalBox[2]);
   }
   // The order matters: the pick area starts from the world clip, and the bins are checked once
   // both are fresh.
   updateWorldClip(mPhysics.getPosition());
   updatePickArea();
   getSceneGraph()->getContainer().checkSceneObjectBins(this);
   mPhysics.clearChanged();
}

void k2dSceneObject::updatePickArea()
{
   mPickArea = mWorldClip;
   const S32 detection = mPhysics.getCollisionDetection();
   if (detection != k2dPhysics::DetectFull && detection != k2dPhysics::DetectCircle)
      return;
   const F32 diameter = 2 * mPhysics.getCollisionCircleRadius();
   // Widens one axis around its centre. Corner 3 with extent 4 and diameter 10 becomes corner 0
   // with extent 10, and the centre stays at 5.
   auto widen = [diameter](F32& corner, F32& extent) {
      if (extent >= diameter)
         return;
      corner += (extent - diameter) / 2;
      extent = diameter;
   };
   widen(mPickArea.point.x, mPickArea.extent.x);
   widen(mPickArea.point.y, mPickArea.extent.y);
}

void k2dSceneObject::updateWorldClip(const Point2F& position)
{
   PROFILE_SCOPE(K2D_k2dSceneObject_updateWorldClip);
   const Matrix2F& rotation = mPhysics.getRotationMatrix();
   // The turned corners are kept until the rotation or the local box changes in any bit, so an
   // object that merely moves costs four additions. The flag is tested first, so an unfilled cache
   // isn't compared.
   if (!mTurnedBoxHeld || std::memcmp(&rotation, &mTurnedBoxRotation, sizeof(Matrix2F)) != 0 ||
       std::memcmp(mLocalBox, mTurnedBoxFrom, sizeof(mLocalBox)) != 0)
   {
      for (U32 i = 0; i < 4; ++i)
      {
         mLocalBox[i].transformBy(mTurnedBox[i], rotation);
         mTurnedBoxFrom[i] = mLocalBox[i];
      }
      mTurnedBoxRotation = rotation;
      mTurnedBoxHeld = true;
   }
   Point2F minimum(0, 0);
   Point2F maximum(0, 0);
   for (U32 i = 0; i < 4; ++i)
   {
      mWorldBox[i] = mTurnedBox[i] + position;
      // The first corner seeds both bounds. Starting from (0, 0) would stretch the clip to the
      // origin: corners from 5 to 7 would give a minimum of 0.
      minimum = i == 0 ? mWorldBox[i] : Point2F(std::min(minimum.x, mWorldBox[i].x), std::min(minimum.y, mWorldBox[i].y));
      maximum = i == 0 ? mWorldBox[i] : Point2F(std::max(maximum.x, mWorldBox[i].x), std::max(maximum.y, mWorldBox[i].y));
   }
   mWorldClip = RectF(minimum, maximum - minimum);
}

// Resetting the interpolation keeps a jump from being drawn as a slide. The world box and the bins
// aren't touched here, so callers that need them at once call updateSpatialConfig.
void k2dSceneObject::setPosition(const Point2F& position)
{
   mPhysics.setPosition(position);
   mPhysics.resetInterpolationPosition();
   calculateMountNodes(position);
   updateMountedChildren();
}

// Mount nodes are not recalculated here; they follow at the next full updateSpatialConfig.
void k2dSceneObject::setRotation(F32 degrees)
{
   mPhysics.setRotation(degrees);
   mPhysics.resetInterpolationRotation();
}

void k2dSceneObject::setSize(const Point2F& size)
{
   mPhysics.setSize(size);
}

Point2F k2dSceneObject::getLocalPoint(const Point2F& world) const
{
   Point2F local;
   (world - mPhysics.getPosition()).transformBy(local, mPhysics.getInverseRotationMatrix());
   const Point2F& half = mPhysics.getHalfSize();
   return Point2F(local.x / half.x, local.y / half.y);
}

// Scales, turns, then moves. getLocalPoint undoes these steps in the reverse order.
Point2F k2dSceneObject::getWorldPoint(const Point2F& local) const
{
   const Point2F& half = mPhysics.getHalfSize();
   Point2F world;
   Point2F(local.x * half.x, local.y * half.y).transformBy(world, mPhysics.getRotationMatrix());
   return world + mPhysics.getPosition();
}

void k2dSceneObject::setLifetime(F32 seconds)
{
   PROFILE_SCOPE(K2D_k2dSceneObject_setLifetime);
   // Zero or a negative number of seconds switches the lifetime off.
   mLifetimeActive = seconds > 0;
   mLifetime = std::max(seconds, 0.0f);
}

void k2dSceneObject::updateLifetime(F32 elapsed)
{
   setLifetime(mLifetime - elapsed);
   // The exact comparison works because setLifetime clamps at zero: 0.05 left minus a tick of 0.06
   // is stored as 0, not -0.01.
   if (mLifetime == 0)
   {
      setLifetime(0);
      safeDelete();
   }
}

void k2dSceneObject::moveTo(const Point2F& target, F32 speed, bool autoStop, bool callback, bool snap, F32 margin)
{
   mPhysics.setPositionTarget(target, autoStop, callback, snap, margin);
   // Forces already gathered would bend the path away from the target.
   mPhysics.setNetForce(Point2F(0, 0));
   mPhysics.setLinearVelocity(Point2F(0, 0));
   Point2F direction = target - mPhysics.getPosition();
   direction.normalizeToUnitIfNonZero();
   // From (0, 0) to (3, 4) at speed 10 the velocity is (6, 8). An object already on the target has
   // no direction and stays still.
   mPhysics.setLinearVelocity(direction * speed);
}

void k2dSceneObject::rotateTo(F32 degrees, F32 angularSpeed, bool autoStop, bool callback, bool snap, F32 margin)
{
   if (angularSpeed <= 0)
   {
      Con::printWarning("k2dSceneObject::rotateTo() - 'angularSpeed' must be greater than zero!");
      return;
   }
   mPhysics.setRotationTarget(degrees, autoStop, callback, snap, margin);
   mPhysics.setAutoRotation(0);
   mPhysics.setAngularVelocity(0);
   mPhysics.setNetAngularForce(0);
   auto wrap = [](F32 angle) {
      // fmod keeps the sign of the angle, so -90 first stays -90 and is then lifted to 270. Both
      // angles have to lie in one turn for the comparison below.
      const F32 wrapped = std::fmod(angle, 360.0f);
      return wrapped < 0 ? wrapped + 360.0f : wrapped;
   };
   const F32 current = wrap(mPhysics.getRotation());
   const F32 target = wrap(degrees);
   if (current == target)
      return;
   // Picks the shorter way round. From 350 to 10, going down takes 340 degrees and going up 20, so
   // it turns up. An exact half turn goes up from the larger angle and down from the smaller.
   const bool decreasing = current > target ? current - target < target + 360 - current
                                            : !(target - current < current + 360 - target);
   mPhysics.setAngularVelocity(decreasing ? -angularSpeed : angularSpeed);
}

void k2dSceneObject::setForwardSpeed(F32 speed)
{
   if (speed < 0)
   {
      Con::printWarning("k2dSceneObject::setForwardSpeed() - Negative speed is not allowed!");
      return;
   }
   // Outside forward-only movement the call changes nothing.
   if (mPhysics.getForwardMovementOnly())
      mPhysics.setLinearVelocity(Point2F(0, speed));
}
