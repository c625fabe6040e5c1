// The path's followers: attaching and detaching scene objects, and the tick
// that checks each follower for arrival at its node, raises "onReachNode" and
// "onPathFinished", and moves it along its stretch by the path type. The walk
// over the followers is a snapshot: callbacks may detach, delete or attach
// objects, or clear or delete the path, and no follower is skipped, visited
// twice or visited after it was removed.
#include "K2D/paths/k2dPath.h"

#include "console/console.h"
#include "math/mathScalar.h"
#include "platform/platformString.h"

#include <cmath>

namespace
{
F32 lengthOf(const Point2F& vector)
{
   return std::sqrt(vector.x * vector.x + vector.y * vector.y);
}

// Degrees facing along (dx, dy) as followers turn: 0 faces up the y axis.
F32 facingDegrees(F32 dx, F32 dy)
{
   // atan2 takes x first, so the angle is measured from the y axis, and the minus sign turns it
   // the other way: (0, 1) gives 0 and (1, 0) gives -90.
   return -radiansToDegrees(std::atan2(dx, dy));
}
} // namespace

k2dPath::Follower* k2dPath::findFollower(const SimObject* object)
{
   if (!object)
      return nullptr;
   // Id and pointer must both match, so neither a reused id nor a reused address finds a follower
   // on its own.
   for (const auto& follower : mFollowers)
      if (follower->objectId == object->getId() && follower->object.get() == object)
         return follower.get();
   return nullptr;
}

// A start that isn't a valid node doesn't refuse the attach; it only skips the jump to it.
bool k2dPath::attachObject(k2dSceneObject* object, F32 speed, S32 direction, bool orient, S32 start, S32 end,
                           S32 followMode, S32 loopLimit, bool sendToStart)
{
   if (!object)
      return false;
   // Both refusals come first: a refused attach changes nothing.
   if (object == this)
   {
      Con::printWarning("k2dPath::attachObject - Can't attach to self!");
      return false;
   }
   if (object->getAttachedToPath())
      return false;

   if (sendToStart && isValidNode(start))
      object->setPosition(getNode(start).position);
   S32 heading = direction > 0 ? 1 : -1;
   // The first arrival is at the start. When that is also the end, the Reverse case of arrive()
   // flips the heading there, so it is negated beforehand: asked for 1 with start and end 0, the
   // follower begins with -1, flips to 1 and goes on to node 1.
   if (start == end && followMode == Reverse)
      heading = -heading;

   object->setAttachedToPath(this);
   k2dPhysics& physics = object->getPhysics();
   physics.setConstantForce(Point2F(0, 0), physics.getConstantForceGravitic());
   physics.setLinearVelocity(Point2F(0, 0));
   watchDeletion(object);

   auto follower = std::make_unique<Follower>();
   follower->object = object;
   follower->objectId = object->getId();
   follower->source = follower->destination = follower->start = start;
   follower->end = end;
   follower->speed = speed;
   follower->direction = follower->currentDirection = heading;
   follower->orient = orient;
   follower->loopLimit = loopLimit;
   follower->followMode = followMode;
   mFollowers.push_back(std::move(follower));
   return true;
}

// Takes the follower out of the list; index must be below its size, and later followers move down
// by one. During a walk the follower is kept in mRetiredFollowers, because a snapshot may still
// hold its raw pointer and read its detached flag. Outside a walk it is freed on return.
void k2dPath::removeFollowerAt(U32 index)
{
   std::unique_ptr<Follower> follower = std::move(mFollowers[index]);
   mFollowers.erase(mFollowers.begin() + index);
   follower->detached = true;
   if (mWalkDepth > 0)
      mRetiredFollowers.push_back(std::move(follower));
}

void k2dPath::detachObject(k2dSceneObject* object)
{
   for (U32 i = 0; i < mFollowers.size(); ++i)
   {
      // A follower whose object is gone yields null as well, so a null argument must not match it.
      if (mFollowers[i]->getObject() != object || !object)
         continue;
      object->getPhysics().setLinearVelocity(Point2F(0, 0));
      if (object->getAttachedToPath() == this)
         object->setAttachedToPath(nullptr);
      unwatchDeletion(object);
      removeFollowerAt(i);
      return;
   }
}

void k2dPath::detachAll()
{
   // Each pass removes the last follower, even one whose object is gone, so the loop ends and no
   // index shifts.
   while (!mFollowers.empty())
   {
      if (k2dSceneObject* object = mFollowers.back()->getObject())
      {
         object->getPhysics().setLinearVelocity(Point2F(0, 0));
         if (object->getAttachedToPath() == this)
            object->setAttachedToPath(nullptr);
         unwatchDeletion(object);
      }
      removeFollowerAt(U32(mFollowers.size() - 1));
   }
}

void k2dPath::onWatchedDeleted(SimObject* object)
{
   // The stored id picks the follower, so the match doesn't depend on getObject() still returning
   // an object that is being deleted.
   for (U32 i = 0; i < mFollowers.size(); ++i)
      if (mFollowers[i]->objectId == object->getId())
      {
         removeFollowerAt(i);
         break;
      }
   Parent::onWatchedDeleted(object);
}

// Brings indices that no longer name a node back into range, since the tick looks nodes up without
// checking. With three nodes left, a start of 4 becomes 0, while an end, source or destination of
// 4 becomes 2.
void k2dPath::validateFollowers()
{
   if (mNodes.empty())
   {
      Con::printWarning("k2dPath has no nodes. Detaching all objects.");
      detachAll();
      return;
   }
   const S32 last = getNodeCount() - 1;
   for (const auto& follower : mFollowers)
   {
      if (!isValidNode(follower->start))
         follower->start = 0;
      if (!isValidNode(follower->end))
         follower->end = last;
      if (!isValidNode(follower->source))
         follower->source = last;
      if (!isValidNode(follower->destination))
         follower->destination = last;
   }
}

void k2dPath::placeOnNode(Follower& follower, S32 node)
{
   k2dSceneObject* object = follower.getObject();
   if (!object)
      return;
   const Node& place = getNode(node);
   object->setPosition(place.position);
   if (follower.orient)
      object->setRotation(place.rotation);
}

void k2dPath::resetFollower(Follower& follower)
{
   placeOnNode(follower, follower.start);
   follower.distance = 0;
   follower.loopCount = 0;
   // As after an attach, the start is also the next destination, so the next arrival is there.
   follower.source = follower.destination = follower.start;
   follower.currentDirection = follower.direction;
   follower.finished = false;
}

void k2dPath::preIntegrate(F32 sceneTime, F32 elapsed)
{
   Parent::preIntegrate(sceneTime, elapsed);
   if (mFollowers.empty())
      return;
   // A nested walk (a callback that ticks the scene again) takes its own
   // snapshot; the outermost one frees what was detached meanwhile.
   std::vector<Follower*> nestedSnapshot;
   std::vector<Follower*>& snapshot = mWalkDepth == 0 ? mWalkSnapshot : nestedSnapshot;
   snapshot.clear();
   for (const auto& follower : mFollowers)
      snapshot.push_back(follower.get());
   ++mWalkDepth;
   for (Follower* follower : snapshot)
   {
      // A callback may have unregistered the path. Leaving by break still reaches the decrement of
      // mWalkDepth, without which retired followers would pile up.
      if (!isRegistered())
         break;
      if (!follower->detached && follower->getObject() && !advanceFollower(*follower, elapsed))
         break;
   }
   if (--mWalkDepth == 0)
   {
      mRetiredFollowers.clear();
      mWalkSnapshot.clear();
   }
}

// Returns false only when the path is no longer registered, which ends the walk; a detached or
// finished follower returns true so that the others still get their turn.
bool k2dPath::advanceFollower(Follower& follower, F32 elapsed)
{
   k2dSceneObject* object = follower.getObject();
   if (!follower.finished)
   {
      const Point2F offset = getNode(follower.destination).position - object->getPhysics().getPosition();
      // Arrival is judged before moving, by the straight distance left, on curves too: speed 10
      // over 0.1 covers 1, so 0.8 left arrives and 1.5 doesn't. An equal distance doesn't count,
      // so speed 0 doesn't arrive even on the node.
      if (follower.speed * elapsed > lengthOf(offset))
      {
         if (!arrive(follower))
            return false;
         if (follower.detached || !(object = follower.getObject()))
            return true;
      }
   }
   if (follower.finished)
   {
      // A finished follower stays attached and is held at rest on each tick until it is reset or
      // detached.
      object->getPhysics().setLinearVelocity(Point2F(0, 0));
      return true;
   }
   moveFollower(follower, *object, elapsed);
   return isRegistered();
}

// Settles the follower's next stretch before raising the script event and doesn't touch the
// follower afterwards, because the callback may detach it; the caller checks for that.
bool k2dPath::arrive(Follower& follower)
{
   follower.distance = 0;
   const S32 last = getNodeCount() - 1;
   const S32 effectiveEnd = follower.end == -1 ? last : follower.end;
   const char* reachedEnd = "0";
   if (follower.destination == effectiveEnd)
   {
      // Arriving at a start that is also the end counts too: with both 0 and a limit of 2, the
      // follower goes round once. A limit of 0 or less sets no end.
      ++follower.loopCount;
      if (follower.loopLimit > 0 && follower.loopCount >= follower.loopLimit)
      {
         follower.finished = true;
         char objectId[16];
         char node[16];
         formatString(objectId, sizeof(objectId), "%d", S32(follower.objectId));
         formatString(node, sizeof(node), "%d", follower.destination);
         Con::callScriptMethod(this, 3, "onPathFinished", objectId, node);
         // The last arrival raises onPathFinished alone, without onReachNode, and leaves source
         // and destination as they were.
         return isRegistered();
      }
      switch (follower.followMode)
      {
      // Going from 0 to 3, arrival at 3 sets heading -1, destination 2, start 3 and end 0; arrival
      // at 0 swaps them back, so the follower shuttles between the two.
      case Reverse:
         follower.currentDirection = -follower.currentDirection;
         follower.source = follower.destination;
         follower.destination = follower.destination + follower.currentDirection;
         // The end becomes the start as the node it resolved to, so that a
         // reset later lands on that node.
         follower.end = follower.start;
         follower.start = effectiveEnd;
         break;
      case Restart:
         // The object jumps to the start, which becomes the source, so onReachNode below names the
         // start node here.
         placeOnNode(follower, follower.start);
         follower.source = follower.start;
         follower.destination = follower.start + follower.currentDirection;
         break;
      default:
         follower.source = follower.destination;
         follower.destination = follower.destination + follower.currentDirection;
         break;
      }
      reachedEnd = "1";
   }
   else
   {
      follower.source = follower.destination;
      follower.destination = follower.destination + follower.currentDirection;
   }
   // Adding the heading may step one past either end of the node list, so the index is wrapped
   // before it is used for a lookup.
   follower.destination = wrapIndex(follower.destination);

   char objectId[16];
   char node[16];
   formatString(objectId, sizeof(objectId), "%d", S32(follower.objectId));
   formatString(node, sizeof(node), "%d", follower.source);
   Con::callScriptMethod(this, 4, "onReachNode", objectId, node, reachedEnd);
   return isRegistered();
}

void k2dPath::moveFollower(Follower& follower, k2dSceneObject& object, F32 elapsed)
{
   k2dPhysics& physics = object.getPhysics();
   const Point2F previous = physics.getPosition();
   switch (mPathType)
   {
   case Linear:
   {
      const Point2F destination = getNode(follower.destination).position;
      Point2F heading = destination - previous;
      const F32 length = lengthOf(heading);
      // Scales the heading to the speed: (3, 4) has length 5, so speed 10 gives (6, 8). On the
      // node itself the length is 0 and can't be divided by.
      physics.setLinearVelocity(length > 0 ? heading * (follower.speed / length) : Point2F(0, 0));
      if (follower.orient)
      {
         // Pointing back from the destination equals the 180 degrees added on curves: travel along
         // positive x gives 90 in both.
         const Point2F away = previous - destination;
         physics.setRotation(facingDegrees(away.x, away.y) - follower.rotationOffset);
      }
      break;
   }
   case Bezier:
   case Catmull:
   {
      follower.distance += follower.speed * elapsed;
      // Backwards, the stretch is the forward one from the destination,
      // run from its end; its length is stored on the destination.
      const bool forward = follower.currentDirection > 0;
      const S32 stretch = forward ? follower.source : follower.destination;
      const Node& stretchNode = getNode(stretch);
      const F32 length = mPathType == Bezier ? stretchNode.bezierLength : stretchNode.catmullLength;
      // A stretch of length 0 is crossed at once.
      F32 t = length > 0 ? std::min(follower.distance / length, 1.0f) : 1.0f;
      // With 20 travelled of a length of 50, t is 0.4 forwards and 0.6 backwards. The cap at 1
      // holds the object at the stretch's end until an arrival is seen.
      if (!forward)
         t = 1.0f - t;
      const CurveControls& controls = cachedControls(stretch);
      const Point2F position = mPathType == Bezier ? controls.bezierAt(t) : controls.catmullAt(t);
      physics.setPosition(position);
      if (follower.orient)
      {
         const Point2F travel = position - previous;
         physics.setRotation(facingDegrees(travel.x, travel.y) + 180.0f - follower.rotationOffset);
      }
      break;
   }
   case Custom:
   {
      char objectId[16];
      char source[64];
      char destination[64];
      const Point2F from = getNode(follower.source).position;
      const Point2F to = getNode(follower.destination).position;
      formatString(objectId, sizeof(objectId), "%d", S32(follower.objectId));
      formatString(source, sizeof(source), "%f %f", from.x, from.y);
      formatString(destination, sizeof(destination), "%f %f", to.x, to.y);
      // Moving the object is left to the script. The call comes last because it may detach or
      // delete the object.
      Con::callScriptMethod(this, 4, "onUpdatePath", objectId, source, destination);
      break;
   }
   default:
      break;
   }
}

void k2dPath::integrateObject(F32 sceneTime, F32 elapsed)
{
   Parent::integrateObject(sceneTime, elapsed);
   const k2dSceneGraph* scene = getSceneGraph();
   // Tested after the parent's step, which may have unregistered the path. Followers go back to
   // their start only while the scene suppresses updates.
   if (!isRegistered() || !scene || scene->getUpdateSuppression() == 0)
      return;
   for (const auto& follower : mFollowers)
      resetFollower(*follower);
}
