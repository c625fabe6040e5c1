// What a chosen collision does to the two bodies: the overlap push-out, the
// advance to the moment of impact and the response modes (an impulse
// exchange, bounce, clamp, sticky, kill and the owner's own), and the contact
// history kept for debugging.
#include "K2D/physics/k2dPhysics.h"

#include "K2D/physics/k2dPhysicsOwner.h"
#include "console/console.h"
#include "math/mathScalar.h"
#include "platform/profiler.h"

#include <algorithm>
#include <cmath>

namespace
{
F32 dot(const Point2F& a, const Point2F& b)
{
   return a.x * b.x + a.y * b.y;
}

F32 cross(const Point2F& a, const Point2F& b)
{
   return a.x * b.y - a.y * b.x;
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
   const F32 vn = dot(relative, n);
   if (vn > 0)
      return;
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
   tangent.normalizeToUnitIfNonZero();
   const F32 friction = a.getFriction();
   const F32 restitution = a.getRestitution();
   const Point2F impulse = n * (-(1 + restitution) * j) + tangent * (friction * j);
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
   const F32 into = dot(v, n);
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
   {
      // Stop just short of the contact, so that the next test starts apart.
      const Point2F step = source.getLinearVelocity() * status.time;
      Point2F shortfall = step;
      shortfall.normalizeIfNonZero(0.002f);
      source.setPosition(source.getPosition() + step - shortfall);
   }
   resolveForwardCollision(status);
}

void k2dPhysics::resolveOverlap(k2dCollisionStatus& status)
{
   PROFILE_SCOPE(K2D_k2dPhysics_resolveOverlap);
   const Point2F apart = status.destinationContacts[0] - status.sourceContacts[0];
   Point2F direction = isZeroF32(apart.length()) ? status.normal : apart;
   direction.normalizeIfNonZero(0.01f);
   if (status.solveSource)
   {
      k2dPhysics& source = *status.sourcePhysics;
      source.setPosition(source.getPosition() + apart + direction);
   }
   status.resolved = true;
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
