// The object side of collisions: the candidates the container finds over a
// step, the swept tests against their bodies, which collision of the step is
// handled, the order of response, contact history, "onCollision" and the
// collision hooks, and the casts that look ahead without moving anything.
//
// Callbacks run scripts that may delete either object, clear the scene or
// cast again (which refills the candidates): the processing walks its own
// copy of the records and checks both objects before each step that needs
// them.
#include "K2D/core/k2dSceneObject.h"

#include "console/console.h"
#include "core/stringTable.h"
#include "platform/platformString.h"
#include "platform/profiler.h"

#include <algorithm>

namespace
{
void collectCollider(k2dSceneObject* object, void* data)
{
   static_cast<Vector<k2dSceneObject*>*>(data)->pushBack(object);
}

bool earlier(const k2dCollisionStatus& a, const k2dCollisionStatus& b)
{
   return a.time < b.time;
}

// A preference read at each use, by its interned name.
bool readPreference(StringEntry name, bool fallback)
{
   const char* value = Con::readInternedGlobal(name);
   return value && *value ? parseBool(value) : fallback;
}

bool dualCollisionCallbacks()
{
   static const StringEntry name = StringTable::intern("$pref::K2D::dualCollisionCallbacks");
   return readPreference(name, true);
}

bool contactHistorySolvedOnly()
{
   static const StringEntry name = StringTable::intern("$pref::K2D::contactHistorySolvedOnly");
   return readPreference(name, true);
}

k2dSceneObject* sceneObjectOf(k2dPhysicsOwner* owner)
{
   return dynamic_cast<k2dSceneObject*>(owner);
}

// The texts of "onCollision". Each buffer holds its widest possible text
// ("%f" of the largest F32 takes 47 characters), so nothing is ever cut.
struct CollisionArgumentTexts
{
   char destination[16];
   char time[64];
   char normal[128];
   char contactCount[16];
   char contacts[256];
};
} // namespace

const Vector<k2dPhysics*>& k2dSceneObject::getCollisionPhysicsList(const RectF&)
{
   return mCollisionPhysicsList;
}

void k2dSceneObject::testPotentialColliders(F32 elapsed, const RectF& sweptArea, bool skipDeletePending)
{
   mCollisionCandidates.clear();
   k2dCollisionStatus status;
   for (k2dSceneObject* collider : mPotentialColliders)
   {
      if (collider->mCollisionSuppress || !collider->mCollisionActiveReceive)
         continue;
      if (skipDeletePending && collider->mSafeDeletePending)
         continue;
      for (k2dPhysics* body : collider->getCollisionPhysicsList(sweptArea))
      {
         status.destinationPhysics = body;
         if (!mPhysics.calculateCollision(elapsed, status))
            continue;
         status.destinationObject = collider;
         mCollisionCandidates.pushBack(status);
      }
   }
}

bool k2dSceneObject::checkCollisionSend(F32 elapsed, k2dCollisionStatus& status)
{
   PROFILE_SCOPE(K2D_k2dSceneObject_checkCollisionSend);
   status.resolved = false;
   status.collided = false;
   mPotentialColliders.clear();
   k2dSceneGraph* scene = getSceneGraph();
   if (!scene)
      return false;
   RectF sweptArea;
   const U32 found =
      scene->getContainer().findPotentialCollisions(this, elapsed, collectCollider, &mPotentialColliders, sweptArea);
   if (found == 0)
      return false;
   scene->getDebugStats().potentialCollisions += found;
   testPotentialColliders(elapsed, sweptArea, false);

   if (mCollisionPhysicsSend && !mPhysics.getPhysicsSuppress() && !mNoCollisionResponse)
   {
      if (mCollisionCandidates.isEmpty())
         return false;
      // Of equal times the first found wins.
      const k2dCollisionStatus* earliest = &mCollisionCandidates[0];
      for (const k2dCollisionStatus& candidate : mCollisionCandidates)
         if (candidate.time < earliest->time)
            earliest = &candidate;
      status = *earliest;
      status.solveSource = solvesOwnCollisions();
      k2dSceneObject* destination = sceneObjectOf(status.destinationObject);
      status.solveDestination = destination && destination->physicsReceives() && destination->solvesOwnCollisions();
      mPotentialColliders.clear();
      mCollisionCandidates.clear();
      processCollisionStatus(status);
      return true;
   }
   if (!mCollisionCandidates.isEmpty())
      processAllCollisionStatus(mCollisionCandidates);
   return false;
}

void k2dSceneObject::processCollisionStatus(k2dCollisionStatus& status)
{
   PROFILE_SCOPE(K2D_k2dSceneObject_processCollisionStatus);
   k2dSceneGraph* scene = getSceneGraph();
   if (!scene)
      return;
   k2dSceneObject* destination = sceneObjectOf(status.destinationObject);
   k2dDebugStats& stats = scene->getDebugStats();
   stats.contacts += status.contactCount;
   if (status.sourcePhysics->getContactHistoryEnabled() && status.collided && !contactHistorySolvedOnly())
      k2dPhysics::recordContact(status);
   const bool destinationRefusesResponse = destination && destination->mNoCollisionResponse;
   if ((status.solveSource || status.solveDestination) && !mNoCollisionResponse && !destinationRefusesResponse)
   {
      ++stats.actualCollisions;
      k2dPhysics::resolveCollision(status);
   }

   if (mCollisionCallback)
   {
      onScriptCollision(status);
      if (!isStillIn(scene))
         return;
   }
   const bool destinationThere = destination && destination->isStillIn(scene);
   if (destinationThere && destination->mCollisionCallback && dualCollisionCallbacks())
   {
      k2dCollisionStatus mirrored;
      k2dPhysics::mirrorCollisionStatus(status, mirrored);
      destination->onScriptCollision(mirrored);
      if (!isStillIn(scene))
         return;
   }
   onCollision(status);
   if (!isStillIn(scene))
      return;
   if (destination && destination->isStillIn(scene))
      destination->onCollision(status);
}

void k2dSceneObject::processAllCollisionStatus(const Vector<k2dCollisionStatus>& candidates)
{
   PROFILE_SCOPE(K2D_k2dSceneObject_processAllCollisionStatus);
   // A callback's castCollisionList refills the candidates this may be
   // walking, so the walk goes over a copy of its own.
   Vector<k2dCollisionStatus> records(candidates);
   if (records.count() > 1)
      std::stable_sort(records.begin(), records.end(), earlier);
   k2dSceneGraph* scene = getSceneGraph();
   for (k2dCollisionStatus& record : records)
   {
      if (!isStillIn(scene))
         return;
      k2dSceneObject* destination = sceneObjectOf(record.destinationObject);
      // A destination a callback took away leaves its record behind.
      if (destination && !destination->isStillIn(scene))
         continue;
      record.solveSource = false;
      record.solveDestination = destination && destination->physicsReceives() && destination->solvesOwnCollisions();
      processCollisionStatus(record);
   }
}

void k2dSceneObject::onScriptCollision(const k2dCollisionStatus& status)
{
   PROFILE_SCOPE(K2D_k2dSceneObject_onScriptCollision);
   static const StringEntry method = StringTable::intern("onCollision");
   CollisionArgumentTexts texts;
   SimObject* owner = nullptr;
   if (k2dPhysicsOwner* destinationOwner = status.destinationPhysics ? status.destinationPhysics->getOwner() : nullptr)
      owner = destinationOwner->getPhysicsCallbackObject();
   formatString(texts.destination, sizeof(texts.destination), "%d", owner ? S32(owner->getId()) : 0);
   formatString(texts.time, sizeof(texts.time), "%f", double(status.time));
   formatString(texts.normal, sizeof(texts.normal), "%f %f", double(status.normal.x), double(status.normal.y));
   formatString(texts.contactCount, sizeof(texts.contactCount), "%d", S32(status.contactCount));
   texts.contacts[0] = 0;
   if (status.contactCount == 1)
      formatString(texts.contacts, sizeof(texts.contacts), "%f %f", double(status.sourceContacts[0].x),
                   double(status.sourceContacts[0].y));
   else if (status.contactCount >= 2)
      formatString(texts.contacts, sizeof(texts.contacts), "%f %f %f %f", double(status.sourceContacts[0].x),
                   double(status.sourceContacts[0].y), double(status.sourceContacts[1].x),
                   double(status.sourceContacts[1].y));
   const char* argv[] = {
      method,
      nullptr,
      texts.destination,
      status.sourcePhysics ? status.sourcePhysics->getName() : "",
      status.destinationPhysics ? status.destinationPhysics->getName() : "",
      texts.time,
      texts.normal,
      texts.contactCount,
      texts.contacts,
   };
   Con::executeInterned(this, S32(countOf(argv)), argv);
}

bool k2dSceneObject::castCollision(F32 elapsed, k2dCollisionStatus& status)
{
   status.collided = false;
   mPotentialColliders.clear();
   k2dSceneGraph* scene = getSceneGraph();
   if (!scene)
      return false;
   RectF sweptArea;
   if (scene->getContainer().findPotentialCollisions(this, elapsed, collectCollider, &mPotentialColliders,
                                                     sweptArea) == 0)
      return false;
   testPotentialColliders(elapsed, sweptArea, true);
   // Of equal times the last found wins.
   const k2dCollisionStatus* earliest = nullptr;
   for (const k2dCollisionStatus& candidate : mCollisionCandidates)
      if (!earliest || candidate.time <= earliest->time)
         earliest = &candidate;
   if (earliest)
      status = *earliest;
   mPotentialColliders.clear();
   mCollisionCandidates.clear();
   return earliest != nullptr;
}

bool k2dSceneObject::castCollisionList(F32 elapsed)
{
   mPotentialColliders.clear();
   mCollisionCandidates.clear();
   k2dSceneGraph* scene = getSceneGraph();
   if (!scene)
      return false;
   RectF sweptArea;
   if (scene->getContainer().findPotentialCollisions(this, elapsed, collectCollider, &mPotentialColliders,
                                                     sweptArea) == 0)
      return false;
   testPotentialColliders(elapsed, sweptArea, false);
   mPotentialColliders.clear();
   std::stable_sort(mCollisionCandidates.begin(), mCollisionCandidates.end(), earlier);
   return !mCollisionCandidates.isEmpty();
}
