// What a chosen collision does to the two bodies: the overlap push-out, the
// advance to the moment of impact and the response modes (an impulse
// exchange, bounce, clamp, sticky, kill and the owner's own), and the contact
// history kept for debugging.
#include "K2D/physics/k2dPhysics.h"

#include "K2D/physics/k2dPhysicsOwner.h"
#include "console/console.h"
#include "math/mathKernels.h"
#include "math/mathScalar.h"
#include "platform/profiler.h"

#include <algorithm>
#include <cmath>

namespace
{
F32 cross(const Point2F& a, const Point2F& b)
{
   return a.x * b.y - a.y * b.x;
}

// The radius the contact tuning counts in: the smaller body's.
F32 pairRadius(const k2dPhysics& a, const k2dPhysics& b)
{
   return std::min(a.getCollisionCircleRadius(), b.getCollisionCircleRadius());
}

// w x r for an angular velocity w in radians per second.
Point2F spinAt(F32 w, const Point2F& r)
{
   return Point2F(-w * r.y, w * r.x);
}

void rigid(k2dCollisionStatus& status, U32 contact, bool onSource, bool onDestination)
{
   k2dPhysics& a = *status.sourcePhysics;
   k2dPhysics& b = *status.destinationPhysics;
   const Point2F rA = status.sourceContacts[contact] - a.getPosition();
   const Point2F rB = status.destinationContacts[contact] - b.getPosition();
   const F32 wA = a.getAngularVelocity() * kPiF32 / 180.0f;
   const F32 wB = b.getAngularVelocity() * kPiF32 / 180.0f;
   const Point2F vA = a.getLinearVelocity();
   const Point2F vB = b.getLinearVelocity();
   const Point2F relative = (vB + spinAt(wB, rB)) - (vA + spinAt(wA, rA));
   const Point2F n = status.normal * -1;
   const F32 vn = dotProduct(relative, n);
   if (vn > 0)
   {
      // The contact point turns away while the body itself still closes on
      // the other: the sweep holds it there, so it gives up its closing
      // speed rather than keep it for ever.
      const F32 closing = dotProduct(vB - vA, n);
      if (onSource && closing < 0 && !a.isImmovableOrMassless())
         a.setLinearVelocity(vA + n * closing);
      return;
   }
   const bool fixedA = a.isImmovableOrMassless();
   const bool fixedB = b.isImmovableOrMassless();
   const F32 mA = fixedA ? 0 : a.getInverseMass();
   const F32 mB = fixedB ? 0 : b.getInverseMass();
   const F32 iA = fixedA ? 0 : a.getInverseInertialMoment();
   const F32 iB = fixedB ? 0 : b.getInverseInertialMoment();
   const F32 crossA = cross(rA, n);
   const F32 crossB = cross(rB, n);
   const F32 k = mA + mB + crossA * crossA * iA + crossB * crossB * iB;
   // Two bodies that neither move nor turn take no impulse.
   if (k <= 0)
      return;
   const F32 j = vn / k;
   Point2F tangent = relative - n * vn;
   const F32 sliding = normalizePoint2FToUnitIfNonZero(tangent);
   // Friction slows the sliding at the contact at most to a stop: it never
   // reverses it, nor throws a body sideways off what rounding leaves of
   // the sliding in a head-on contact.
   const F32 crossTangentA = cross(rA, tangent);
   const F32 crossTangentB = cross(rB, tangent);
   const F32 kTangent = mA + mB + crossTangentA * crossTangentA * iA + crossTangentB * crossTangentB * iB;
   F32 friction = a.getFriction() * j;
   if (kTangent > 0)
      friction = std::max(friction, -sliding / kTangent);
   const F32 restingSpeed =
      k2dContactTuning::RestingForceSteps * std::max(a.getForcedSpeedChange(), b.getForcedSpeedChange());
   const bool resting = -vn < restingSpeed;
   const F32 restitution = resting ? 0.0f : a.getRestitution();
   const Point2F impulse = n * (-(1 + restitution) * j) + tangent * friction;
   if (onSource)
   {
      a.setLinearVelocity(vA - impulse * mA);
      a.setAngularVelocity((wA - cross(rA, impulse) * iA) * 180.0f / kPiF32);
   }
   if (onDestination)
   {
      b.setLinearVelocity(vB + impulse * mB);
      b.setAngularVelocity((wB + cross(rB, impulse) * iB) * 180.0f / kPiF32);
   }
}

// BOUNCE reflects the part of the velocity into the other body, scaled by the
// body's own restitution; CLAMP removes it.
void reflect(k2dPhysics& body, const Point2F& n, bool bounce)
{
   const Point2F v = body.getLinearVelocity();
   const F32 into = dotProduct(v, n);
   if (!(into < 0))
      return;
   if (bounce)
      body.setLinearVelocity((v - n * (2 * into)) * body.getRestitution());
   else
      body.setLinearVelocity(v - n * into);
}

void respond(k2dCollisionStatus& status, S32 mode, U32 contact, bool onSource, bool onDestination)
{
   switch (mode)
   {
   case k2dPhysics::ResponseRigid:
      rigid(status, contact, onSource, onDestination);
      break;
   case k2dPhysics::ResponseBounce:
   case k2dPhysics::ResponseClamp:
      if (onSource)
         reflect(*status.sourcePhysics, status.normal, mode == k2dPhysics::ResponseBounce);
      if (onDestination)
         reflect(*status.destinationPhysics, status.normal * -1, mode == k2dPhysics::ResponseBounce);
      break;
   case k2dPhysics::ResponseSticky:
      if (onSource)
         status.sourcePhysics->clearAll();
      if (onDestination)
         status.destinationPhysics->clearAll();
      break;
   case k2dPhysics::ResponseKill:
      if (onSource && status.sourceObject)
         status.sourceObject->safeDelete();
      if (onDestination && status.destinationObject)
         status.destinationObject->safeDelete();
      break;
   case k2dPhysics::ResponseCustom:
      if (onSource && status.sourceObject)
         status.sourceObject->resolveCustomCollision(status);
      if (onDestination && status.destinationObject)
         status.destinationObject->resolveCustomCollision(status);
      break;
   default:
      return;
   }
   status.resolved = true;
}
} // namespace

void k2dPhysics::resolveCollision(k2dCollisionStatus& status)
{
   if (!status.collided)
      return;
   k2dPhysics& source = *status.sourcePhysics;
   if (status.solveSource)
   {
      source.setPositionTargetOff();
      source.setRotationTargetOff();
   }
   if (source.mContactHistoryEnabled && Con::readBoolVariable("$pref::K2D::contactHistorySolvedOnly", true))
      recordContact(status);
   if (status.overlapped)
   {
      if (status.sourceObject && status.sourceObject->getNoCollisionResponse())
         return;
      resolveOverlap(status);
   }
   else if (status.time > 0)
      source.advanceShortOf(status.time);
   resolveForwardCollision(status);
}

void k2dPhysics::advanceShortOf(F32 time)
{
   const Point2F step = getLinearVelocity() * time;
   Point2F shortfall = step;
   shortfall.normalizeIfNonZero(k2dContactTuning::ImpactShortfall);
   setPosition(getPosition() + step - shortfall);
}

void k2dPhysics::restAgainst(const Point2F& normal, const Point2F& otherVelocity)
{
   const Point2F relative = mLinearVelocity - otherVelocity;
   const F32 closing = dotProduct(relative, normal);
   if (!(closing < 0))
      return;
   const Point2F slide = relative - normal * closing;
   const F32 slideSpeed = slide.length();
   Point2F velocity = mLinearVelocity - normal * closing;
   if (slideSpeed > 0)
      velocity = velocity - slide * (std::min(slideSpeed, -closing * mFriction) / slideSpeed);
   setLinearVelocity(velocity);
}

bool k2dPhysics::sharesOverlap(const k2dCollisionStatus& status)
{
   return status.solveDestination && !status.destinationPhysics->isImmovableOrMassless() &&
          !status.sourcePhysics->isImmovableOrMassless();
}

F32 k2dPhysics::overlapShare(const k2dCollisionStatus& status)
{
   const k2dPhysics& source = *status.sourcePhysics;
   const k2dPhysics& destination = *status.destinationPhysics;
   // The two take their shares of the part pushed apart in a tick each on
   // its own turn. The one that comes second finds the other's share
   // already taken and scales its own to what remains, so that each moves
   // by its share whichever goes first: a pile does not drift towards the
   // bodies that take their turns first.
   const F32 total = source.getInverseMass() + destination.getInverseMass();
   const F32 own = total > 0 ? source.getInverseMass() / total : 1;
   const F32 part = k2dContactTuning::SharedCorrection;
   if (source.mTurnSerial != 0 && destination.mTurnSerial == source.mTurnSerial)
      return own * part / (1 - (1 - own) * part);
   return own * part;
}

namespace
{
// Moves the source out along the overlap by its share of the depth and the
// clearance; a body pushed out of a body that gives way moves no more than a
// bounded step at a time, so that a body squeezed out of one overlap is not
// thrown through another.
void pushSourceOut(k2dCollisionStatus& status, bool shares, F32 clearance, bool bounded)
{
   k2dPhysics& source = *status.sourcePhysics;
   const Point2F apart = status.destinationContacts[0] - status.sourceContacts[0];
   const F32 depth = apart.length();
   // A source that does not share the push takes all of it.
   F32 distance = (shares ? k2dPhysics::overlapShare(status) : 1) * depth + clearance;
   if (bounded)
      distance = std::min(distance, k2dContactTuning::MaxCorrectionPerRadius *
                                       pairRadius(source, *status.destinationPhysics));
   Point2F direction = isZeroF32(depth) ? status.normal : apart;
   if (isZeroF32(depth))
      direction.normalizeIfNonZero(distance);
   else if (depth > 0)
      // The depth is the length of the contacts' difference already.
      normalizePoint2FFromLength(direction, depth, distance);
   source.setPosition(source.getPosition() + direction);
}
} // namespace

void k2dPhysics::resolveOverlap(k2dCollisionStatus& status)
{
   PROFILE_SCOPE(K2D_k2dPhysics_resolveOverlap);
   if (status.solveSource)
   {
      const bool shares = sharesOverlap(status);
      pushSourceOut(status, shares, shares ? k2dContactTuning::Clearance : 0.01f, shares);
   }
   status.resolved = true;
}

void k2dPhysics::separateOverlap(k2dCollisionStatus& status)
{
   const bool shares = sharesOverlap(status);
   pushSourceOut(status, shares, k2dContactTuning::Clearance, shares);
}

void k2dPhysics::liftOutOf(k2dCollisionStatus& status)
{
   pushSourceOut(status, false, k2dContactTuning::Clearance, true);
}

void k2dPhysics::resolveForwardCollision(k2dCollisionStatus& status)
{
   PROFILE_SCOPE(K2D_k2dPhysics_resolveForwardCollision);
   if (status.contactCount == 2)
   {
      status.sourceContacts[0] = (status.sourceContacts[0] + status.sourceContacts[1]) * 0.5f;
      status.destinationContacts[0] = (status.destinationContacts[0] + status.destinationContacts[1]) * 0.5f;
      status.contactCount = 1;
   }
   status.time = std::max(0.0f, status.time);
   if (!status.solveSource && !status.solveDestination)
      return;
   const S32 sourceMode = status.sourcePhysics->getCollisionResponse();
   const S32 destinationMode = status.destinationPhysics->getCollisionResponse();
   for (U32 i = 0; i < status.contactCount; ++i)
   {
      if (sourceMode == destinationMode || status.solveSource != status.solveDestination)
         respond(status, status.solveSource ? sourceMode : destinationMode, i, status.solveSource,
                 status.solveDestination);
      else
      {
         respond(status, sourceMode, i, true, false);
         respond(status, destinationMode, i, false, true);
      }
   }
}

void k2dPhysics::recordContact(const k2dCollisionStatus& status)
{
   k2dPhysics& source = *status.sourcePhysics;
   if (!source.mContactHistoryEnabled)
      return;
   const S32 most = Con::readIntVariable("$pref::K2D::contactHistoryMax", 1);
   Vector<k2dCollisionStatus>& history = source.mContactHistory;
   if (!history.isEmpty() && S32(history.count()) >= most)
      history.eraseAt(0);
   history.pushBack(status);
}
