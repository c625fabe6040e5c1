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
#include "platform/numberText.h"
#include "platform/platformString.h"
#include "platform/profiler.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <initializer_list>
#include <limits>

namespace
{
// How many candidates ahead a walk asks for the data its tests will read:
// in a crowd, the candidates' records are far more than the processor's
// caches hold, and waiting for each in turn costs more than the tests.
constexpr size_t PrefetchDistance = 8;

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

bool containsRect(const RectF& outer, const RectF& inner)
{
   return inner.point.x >= outer.point.x && inner.point.y >= outer.point.y &&
          inner.point.x + inner.extent.x <= outer.point.x + outer.extent.x &&
          inner.point.y + inner.extent.y <= outer.point.y + outer.extent.y;
}

k2dSceneObject* sceneObjectOf(k2dPhysicsOwner* owner)
{
   return owner ? owner->getOwnerSceneObject() : nullptr;
}

// The texts of "onCollision", each whole: the numbers are written by the
// "%f" writer that skips the general formatter, since a busy scene raises
// thousands of callbacks a tick.
struct CollisionArgumentTexts
{
   char destination[IntTextSize];
   char time[FixedTextSize];
   char normal[2 * FixedTextSize];
   char contactCount[IntTextSize];
   char contacts[4 * FixedTextSize];
};

// "%f %f ..." of the numbers into text.
void writeFixedList(char* text, std::initializer_list<F32> numbers)
{
   char* write = text;
   *write = 0;
   for (F32 number : numbers)
   {
      if (write != text)
         *write++ = ' ';
      write += formatFixedText(number, write);
   }
}
} // namespace

const Vector<k2dPhysics*>& k2dSceneObject::getCollisionPhysicsList(const RectF&)
{
   return mCollisionPhysicsList;
}

std::vector<k2dSceneObject*> k2dSceneObject::sPotentialColliders;
std::vector<k2dCollisionStatus> k2dSceneObject::sStepCollisions;

bool k2dSceneObject::testPotentialColliders(F32 elapsed, const RectF& sweptArea, bool skipDeletePending,
                                            CandidateChoice choice, k2dCollisionStatus& earliest,
                                            std::vector<k2dCollisionStatus>* all)
{
   PROFILE_SCOPE(K2D_k2dSceneObject_testPotentialColliders);
   bool found = false;
   k2dCollisionStatus status;
   // The time a further collision must come before to replace the earliest
   // kept so far: before it when the first of equal times stays, at the
   // latest at it when the last does. Any time counts until one is kept, and
   // for the choices that keep no single earliest.
   constexpr F32 unbounded = std::numeric_limits<F32>::infinity();
   const auto keptIfEarlierThan = [&]() {
      if (!found || choice == CandidateChoice::All)
         return unbounded;
      return choice == CandidateChoice::LastEarliest ? std::nextafter(earliest.time, unbounded) : earliest.time;
   };
   const size_t candidates = sPotentialColliders.size();
   for (size_t i = 0; i < candidates; ++i)
   {
      // What a test reads of a candidate's own body is asked for ahead (its
      // flags were asked for as the broad phase found it): the record first,
      // its polygon's vertices once the record is there.
      if (i + PrefetchDistance < candidates)
         sPotentialColliders[i + PrefetchDistance]->getPhysics().prefetchForTests();
      if (i + PrefetchDistance / 2 < candidates)
         sPotentialColliders[i + PrefetchDistance / 2]->getPhysics().prefetchPolygonForTests();
      k2dSceneObject* collider = sPotentialColliders[i];
      if (!collider->receivesCollisions())
         continue;
      if (skipDeletePending && collider->mSafeDeletePending)
         continue;
      for (k2dPhysics* body : collider->collisionBodiesWithin(sweptArea))
      {
         status.destinationPhysics = body;
         if (!mPhysics.calculateCollision(elapsed, status, false, keptIfEarlierThan()))
            continue;
         status.destinationObject = collider;
         if (choice == CandidateChoice::Any)
         {
            earliest = status;
            return true;
         }
         if (all)
            all->push_back(status);
         else if (!found || status.time < earliest.time ||
                  (choice == CandidateChoice::LastEarliest && status.time == earliest.time))
         {
            earliest = status;
            collider->prefetchCollisionHandling();
         }
         found = true;
      }
   }
   return found;
}

namespace
{
// The responses a crowded step applies without callbacks: those that only
// change velocities.
bool respondsQuietly(S32 mode)
{
   return mode == k2dPhysics::ResponseRigid || mode == k2dPhysics::ResponseBounce ||
          mode == k2dPhysics::ResponseClamp || mode == k2dPhysics::ResponseSticky;
}
} // namespace

void k2dSceneObject::advanceUpTo(F32 reach, F32 step, const Point2F& blockNormal, const RectF& sweptArea,
                                 const Point2F& down)
{
   if (reach >= step)
   {
      mPhysics.updateSpatials(step, false);
      return;
   }
   mPhysics.updateSpatials(step, true);
   // Stop short of the contact, as the advance to an impact does.
   const Point2F from = mPhysics.getPosition();
   mPhysics.advanceShortOf(std::max(reach, 0.0f));
   k2dSceneGraph* scene = getSceneGraph();
   if (!scene || down == Point2F())
      return;
   // For a body a constant force pulls, the body that held it back is a
   // resting contact: the velocity it kept into that body, which it could
   // not move with, goes, and the friction of that hold slows its sliding.
   // What slide the friction leaves it, on a contact steeper than its
   // friction holds, it moves with for the rest of the step: a body held
   // where it stands would otherwise gather the pull's slide along the
   // contact tick after tick without moving. It is lifted with the pressed
   // ones.
   mPhysics.restAgainst(blockNormal, Point2F(0, 0));
   slideAlongHold(step - std::max(reach, 0.0f), mPhysics.getPosition() - from, blockNormal, sweptArea);
   scene->notePressed(this, down);
}

void k2dSceneObject::slideAlongHold(F32 rest, const Point2F& advanced, const Point2F& heldBy, const RectF& sweptArea)
{
   if (!(rest > 0) || !mPhysics.getLinearMoving())
      return;
   // The area the slide sweeps, from the pick area where the step began:
   // the bodies the step gathered serve unless the slide leaves their area.
   RectF area = k2dSceneContainer::sweptBy(k2dSceneContainer::sweptBy(getPickArea(), advanced),
                                           mPhysics.getLinearVelocity() * rest);
   if (!containsRect(sweptArea, area))
   {
      updateSpatialConfig(false);
      gatherPotentialColliders(rest, area);
   }
   // A body it only grazes, not closing on it, lets it pass; one it lies in
   // and closes on holds it where it stands.
   const Point2F velocity = mPhysics.getLinearVelocity();
   F32 reach = rest;
   Point2F blockNormal;
   k2dCollisionStatus status;
   for (k2dSceneObject* collider : sPotentialColliders)
   {
      if (!collider->takesResponse())
         continue;
      for (k2dPhysics* body : collider->collisionBodiesWithin(area))
      {
         status.destinationPhysics = body;
         if (mPhysics.calculateCollision(rest, status, true, reach) && status.time < reach &&
             dotProduct(velocity, status.normal) < 0)
         {
            reach = status.overlapped ? 0 : status.time;
            blockNormal = status.normal;
         }
      }
   }
   if (reach >= rest)
   {
      mPhysics.setPosition(mPhysics.getPosition() + velocity * rest);
      return;
   }
   // Short of the next contact, which holds it as the first did: held
   // between the two, it stays where it stands.
   if (velocity.length() * reach > k2dContactTuning::ImpactShortfall)
      mPhysics.advanceShortOf(reach);
   mPhysics.restAgainst(blockNormal, Point2F(0, 0));
   const Point2F left = mPhysics.getLinearVelocity();
   if (dotProduct(left, heldBy) < 0)
      mPhysics.setLinearVelocity(Point2F(0, 0));
}

void k2dSceneObject::advanceAmongStill(F32 step)
{
   PROFILE_SCOPE(K2D_k2dSceneObject_advanceAmongStill);
   F32 reach = step;
   Point2F blockNormal;
   const RectF sweptArea = k2dSceneContainer::sweptAreaOf(this, step);
   if (mPhysics.getLinearMoving())
   {
      k2dCollisionStatus status;
      for (k2dSceneObject* collider : sPotentialColliders)
      {
         if (!collider->takesResponse())
            continue;
         for (k2dPhysics* body : collider->collisionBodiesWithin(sweptArea))
         {
            // A body that stands still was tested as it stands already.
            if (!body->getLinearMoving())
               continue;
            status.destinationPhysics = body;
            if (mPhysics.calculateCollision(step, status, true, reach) && !status.overlapped && status.time < reach)
            {
               reach = status.time;
               blockNormal = status.normal;
            }
         }
      }
   }
   // Only a held-back advance asks which way the object is pulled.
   advanceUpTo(reach, step, blockNormal, sweptArea, reach < step ? pullDirection() : Point2F());
   sPotentialColliders.clear();
}

bool k2dSceneObject::settlesCrowdedSteps() const
{
   return mCollisionPhysicsSend && !mPhysics.getPhysicsSuppress() && !mNoCollisionResponse && solvesOwnCollisions() &&
          mPhysics.getCollisionDetection() != k2dPhysics::DetectCustom &&
          respondsQuietly(mPhysics.getCollisionResponse());
}

U32 k2dSceneObject::gatherPotentialColliders(F32 elapsed, RectF& sweptArea)
{
   sPotentialColliders.clear();
   k2dSceneGraph* scene = getSceneGraph();
   if (!scene)
      return 0;
   return scene->getContainer().collectPotentialCollisions(this, elapsed, sPotentialColliders, sweptArea);
}

void k2dSceneObject::finishCrowdedStep(F32 remaining)
{
   PROFILE_SCOPE(K2D_k2dSceneObject_finishCrowdedStep);
   updateSpatialConfig(false);
   RectF sweptArea;
   if (gatherPotentialColliders(remaining, sweptArea) == 0)
   {
      mPhysics.updateSpatials(remaining, false);
      return;
   }
   // Each find's part is worked out once for the walks below: the responses
   // only change velocities, and nothing else runs meanwhile unless the
   // object's own move reaches a target, whose callback may change anything.
   // With a target, each walk works the parts out as it goes.
   enum CrowdedRole : U8
   {
      TakesNoPart,
      GivesWay,
      Fixed,
   };
   const auto roleOf = [](const k2dSceneObject* collider) {
      return !collider->takesResponse()                                         ? TakesNoPart
             : collider->physicsReceives() && collider->solvesOwnCollisions() ? GivesWay
                                                                                : Fixed;
   };
   const bool partsKept = !mPhysics.getPositionTargetActive() && !mPhysics.getRotationTargetActive();
   const auto keepParts = [&]() {
      if (partsKept)
         for (k2dSceneObject* collider : sPotentialColliders)
            collider->mCrowdedRole = roleOf(collider);
   };
   keepParts();
   // Bodies that take part in a response (not suppressed, receiving, not a
   // trigger's), those that give way first and fixed ones last, so that
   // the object never ends up moving into, or lying inside, a fixed body.
   // A visit answers whether to go on.
   const auto eachBody = [&](auto&& visit) {
      for (bool fixedPass : {false, true})
         for (k2dSceneObject* collider : sPotentialColliders)
         {
            const CrowdedRole role = partsKept ? CrowdedRole(collider->mCrowdedRole) : roleOf(collider);
            if (role == TakesNoPart)
               continue;
            const bool gives = role == GivesWay;
            if (gives == fixedPass)
               continue;
            for (k2dPhysics* body : collider->collisionBodiesWithin(sweptArea))
               if (!visit(*body, gives))
                  return;
         }
   };
   // Of the bodies that give way, as many as a body can rest against are
   // settled: a heap of bodies all at one spot costs no more than a pile.
   U32 settled = 0;
   const auto mayGoOn = [&settled](bool givesWay) {
      return !givesWay || ++settled < k2dContactTuning::MaxSettledContacts;
   };

   // Every contact the passes had no turn left for changes the velocities
   // as its response would, without callbacks.
   k2dCollisionStatus status;
   status.sourceObject = this;
   eachBody([&](k2dPhysics& body, bool givesWay) {
      status.destinationPhysics = &body;
      if (!mPhysics.calculateCollision(remaining, status))
         return true;
      status.solveSource = true;
      status.solveDestination = givesWay && respondsQuietly(body.getCollisionResponse());
      k2dPhysics::resolveForwardCollision(status);
      return mayGoOn(givesWay);
   });

   // Then the object moves as far as its new velocity takes it before it
   // would meet a body: bodies it had no way to reach before the responses
   // turned it are found again.
   const RectF turnedArea = k2dSceneContainer::sweptAreaOf(this, remaining);
   if (!containsRect(sweptArea, turnedArea))
   {
      gatherPotentialColliders(remaining, sweptArea);
      keepParts();
   }
   F32 reach = remaining;
   Point2F blockNormal;
   if (mPhysics.getLinearMoving())
      eachBody([&](k2dPhysics& body, bool) {
         status.destinationPhysics = &body;
         if (mPhysics.calculateCollision(remaining, status, true, reach) && !status.overlapped && status.time < reach)
         {
            reach = status.time;
            blockNormal = status.normal;
         }
         return reach > 0;
      });
   const Point2F down = pullDirection();
   advanceUpTo(reach, remaining, blockNormal, sweptArea, down);

   // Last, what overlaps remain are pushed apart; an object a constant
   // force pulls the scene lifts out of them instead, after every object's
   // turn, lowest first.
   if (down != Point2F())
   {
      sPotentialColliders.clear();
      getSceneGraph()->notePressed(this, down);
      return;
   }
   settled = 0;
   eachBody([&](k2dPhysics& body, bool givesWay) {
      status.destinationPhysics = &body;
      if (!mPhysics.calculateCollision(0, status) || !status.overlapped)
         return true;
      status.solveSource = true;
      status.solveDestination = givesWay;
      k2dPhysics::separateOverlap(status);
      return mayGoOn(givesWay);
   });
   sPotentialColliders.clear();
}

void k2dSceneObject::liftOutOfSupports(const Point2F& down)
{
   PROFILE_SCOPE(K2D_k2dSceneObject_liftOutOfSupports);
   updateSpatialConfig(false);
   RectF area;
   if (gatherPotentialColliders(k2dSceneGraph::TickSeconds, area) == 0)
      return;
   const auto depthOf = [&down](const k2dPhysics& body) {
      return dotProduct(body.getPosition(), down);
   };
   // Bodies that take part in a response, each with whether it holds this
   // one up: a fixed body, or one that gives way and lies no higher. (The
   // lift goes lowest first, so those have been lifted already.)
   const auto eachBody = [&](auto&& visit) {
      for (k2dSceneObject* collider : sPotentialColliders)
      {
         if (!collider->takesResponse())
            continue;
         const bool fixed = !collider->physicsReceives() || !collider->solvesOwnCollisions();
         for (k2dPhysics* body : collider->collisionBodiesWithin(area))
            visit(*collider, *body, fixed, fixed || depthOf(*body) >= depthOf(mPhysics));
      }
   };
   k2dCollisionStatus status;
   status.sourceObject = this;
   status.solveSource = true;
   status.solveDestination = false;

   // Out of the deepest overlap with a body below it a bounded step at a
   // time, and out of every fixed body it lies in, round after round.
   bool moved = false;
   for (U32 round = 0; round < k2dContactTuning::LiftRounds; ++round)
   {
      k2dCollisionStatus deepest;
      bool below = false;
      eachBody([&](k2dSceneObject&, k2dPhysics& body, bool fixed, bool holds) {
         status.destinationPhysics = &body;
         if (fixed || !holds || !mPhysics.calculateCollision(0, status) || !status.overlapped)
            return;
         if (!below || status.time < deepest.time)
            deepest = status;
         below = true;
      });
      if (below)
         k2dPhysics::liftOutOf(deepest);
      bool inFixed = false;
      eachBody([&](k2dSceneObject&, k2dPhysics& body, bool fixed, bool) {
         status.destinationPhysics = &body;
         if (!fixed || !mPhysics.calculateCollision(0, status) || !status.overlapped)
            return;
         k2dPhysics::separateOverlap(status);
         inFixed = true;
      });
      if (!below && !inFixed)
         break;
      moved = true;
   }

   // Then, round after round, it closes on none of the bodies that hold it
   // up that it touches, and the friction of that hold slows its sliding on
   // them. What it presses above it is lifted in turn.
   k2dSceneGraph* scene = getSceneGraph();
   for (U32 round = 0; round < k2dContactTuning::LiftRounds; ++round)
      eachBody([&](k2dSceneObject& collider, k2dPhysics& body, bool, bool holds) {
         if (!holds && round > 0)
            return;
         status.destinationPhysics = &body;
         if (!mPhysics.calculateCollision(k2dSceneGraph::TickSeconds, status))
            return;
         const Point2F relative = mPhysics.getLinearVelocity() - body.getLinearVelocity();
         const F32 closing = dotProduct(relative, status.normal);
         const bool touching =
            status.overlapped || (closing < 0 && -closing * status.time <= k2dContactTuning::TouchingGap);
         if (!touching)
            return;
         if (!holds)
         {
            if (collider.settlesCrowdedSteps())
               scene->notePressed(&collider, collider.pullDirection());
            return;
         }
         mPhysics.restAgainst(status.normal, body.getLinearVelocity());
      });
   sPotentialColliders.clear();
   if (moved)
   {
      mPhysics.retargetInterpolationPosition();
      updateSpatialConfig(false);
   }
}

bool k2dSceneObject::checkCollisionSend(F32 elapsed, k2dCollisionStatus& status)
{
   PROFILE_SCOPE(K2D_k2dSceneObject_checkCollisionSend);
   status.resolved = false;
   status.collided = false;
   RectF sweptArea;
   const U32 found = gatherPotentialColliders(elapsed, sweptArea);
   if (found == 0)
      return false;
   getSceneGraph()->getDebugStats().potentialCollisions += found;

   if (mCollisionPhysicsSend && !mPhysics.getPhysicsSuppress() && !mNoCollisionResponse)
   {
      // Only the earliest collision (of equal times the first found) is
      // handled, so it is the only one kept. Without one, the potential
      // colliders stay for the advance that follows.
      k2dCollisionStatus earliest;
      if (!testPotentialColliders(elapsed, sweptArea, false, CandidateChoice::FirstEarliest, earliest, nullptr))
         return false;
      status = earliest;
      status.solveSource = solvesOwnCollisions();
      k2dSceneObject* destination = sceneObjectOf(status.destinationObject);
      status.solveDestination = destination && destination->physicsReceives() && destination->solvesOwnCollisions();
      sPotentialColliders.clear();
      // The bodies of a collision a response settles that a constant force
      // pulls are lifted with the pressed ones: what the response leaves of
      // their closing is held off by the bodies below them.
      if (settlesCrowdedSteps())
      {
         k2dSceneGraph* scene = getSceneGraph();
         scene->notePressed(this, pullDirection());
         if (destination && destination->settlesCrowdedSteps())
            scene->notePressed(destination, destination->pullDirection());
      }
      processCollisionStatus(status);
      return true;
   }
   sStepCollisions.clear();
   k2dCollisionStatus unused;
   testPotentialColliders(elapsed, sweptArea, false, CandidateChoice::All, unused, &sStepCollisions);
   sPotentialColliders.clear();
   if (!sStepCollisions.empty())
      processAllCollisionStatus(sStepCollisions);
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

void k2dSceneObject::processAllCollisionStatus(const std::vector<k2dCollisionStatus>& candidates)
{
   PROFILE_SCOPE(K2D_k2dSceneObject_processAllCollisionStatus);
   // A callback may start another object's step, which fills the lists
   // this may be walking: the walk goes over a copy of its own, one list
   // per depth of nesting, kept from step to step.
   // (A deque, so that a nested step adding its depth moves no list a walk
   // is going over.)
   static std::deque<std::vector<k2dCollisionStatus>> walks;
   static U32 depth = 0;
   if (walks.size() <= depth)
      walks.resize(depth + 1);
   std::vector<k2dCollisionStatus>& records = walks[depth];
   records.assign(candidates.begin(), candidates.end());
   ++depth;
   if (records.size() > 1)
      std::stable_sort(records.begin(), records.end(), earlier);
   k2dSceneGraph* scene = getSceneGraph();
   for (k2dCollisionStatus& record : records)
   {
      if (!isStillIn(scene))
         break;
      k2dSceneObject* destination = sceneObjectOf(record.destinationObject);
      // A destination a callback took away leaves its record behind.
      if (destination && !destination->isStillIn(scene))
         continue;
      record.solveSource = false;
      record.solveDestination = destination && destination->physicsReceives() && destination->solvesOwnCollisions();
      // The response advances the source to the moment of impact, but an
      // object without physics send moves through its whole step from where
      // it stood: the collision must not carry it ahead as well.
      const Point2F position = mPhysics.getPosition();
      processCollisionStatus(record);
      if (isStillIn(scene) && mPhysics.getPosition() != position)
         mPhysics.setPosition(position);
   }
   --depth;
}

void k2dSceneObject::onScriptCollision(const k2dCollisionStatus& status)
{
   PROFILE_SCOPE(K2D_k2dSceneObject_onScriptCollision);
   static const StringEntry method = StringTable::intern("onCollision");
   CollisionArgumentTexts texts;
   SimObject* owner = nullptr;
   if (k2dPhysicsOwner* destinationOwner = status.destinationPhysics ? status.destinationPhysics->getOwner() : nullptr)
      owner = destinationOwner->getPhysicsCallbackObject();
   formatIntText(owner ? S32(owner->getId()) : 0, texts.destination);
   formatFixedText(status.time, texts.time);
   writeFixedList(texts.normal, {status.normal.x, status.normal.y});
   formatIntText(S32(status.contactCount), texts.contactCount);
   const Point2F* contacts = status.sourceContacts;
   if (status.contactCount == 1)
      writeFixedList(texts.contacts, {contacts[0].x, contacts[0].y});
   else if (status.contactCount >= 2)
      writeFixedList(texts.contacts, {contacts[0].x, contacts[0].y, contacts[1].x, contacts[1].y});
   else
      texts.contacts[0] = 0;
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

bool k2dSceneObject::castFirst(F32 elapsed, CandidateChoice choice, k2dCollisionStatus& found)
{
   RectF sweptArea;
   const bool hit = gatherPotentialColliders(elapsed, sweptArea) != 0 &&
                    testPotentialColliders(elapsed, sweptArea, true, choice, found, nullptr);
   sPotentialColliders.clear();
   return hit;
}

bool k2dSceneObject::collidesWithin(F32 elapsed)
{
   k2dCollisionStatus first;
   return castFirst(elapsed, CandidateChoice::Any, first);
}

bool k2dSceneObject::castCollision(F32 elapsed, k2dCollisionStatus& status)
{
   status.collided = false;
   // Of equal times the last found wins.
   k2dCollisionStatus earliest;
   if (!castFirst(elapsed, CandidateChoice::LastEarliest, earliest))
      return false;
   status = earliest;
   return true;
}

bool k2dSceneObject::castCollisionList(F32 elapsed)
{
   mCollisionCandidates.clear();
   RectF sweptArea;
   if (gatherPotentialColliders(elapsed, sweptArea) == 0)
      return false;
   k2dCollisionStatus unused;
   testPotentialColliders(elapsed, sweptArea, false, CandidateChoice::All, unused, &mCollisionCandidates);
   sPotentialColliders.clear();
   std::stable_sort(mCollisionCandidates.begin(), mCollisionCandidates.end(), earlier);
   return !mCollisionCandidates.empty();
}
