// The trigger: its flags, the ids its collision hook gathers each tick, the
// comparison of two ticks' sets that raises its callbacks, and its "2DTR"
// block (version 3).
#include "K2D/objects/k2dTrigger.h"

#include "K2D/core/k2dSceneObjectDatablock.h"
#include "K2D/physics/k2dStreamBlock.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/stream.h"
#include "platform/platformString.h"
#include "platform/profiler.h"

// Each tick runs in a fixed order: preIntegrate empties the current one of two id sets,
// onCollision fills it, and postIntegrate compares it with the other set, raises the script
// callbacks and swaps the two. The sets, the index of the current one and the three flags are the
// state these steps share. The stream block and copyStateTo carry the flags but none of the
// gathered ids.
DEFINE_SCRIPT_CLASS(k2dTrigger);

namespace
{
const k2dStreamBlock triggerBlock("k2dTrigger", "2DTR", {{3, false}});
} // namespace

k2dTrigger::k2dTrigger()
{
   // These texts repeat the member initialisers in the header (enter and leave on, stay off), so a
   // default changed in one place must be changed in the other.
   k2dSceneObjectDatablock::setDefaultFieldValue("EnterCallback", "1");
   k2dSceneObjectDatablock::setDefaultFieldValue("StayCallback", "0");
   k2dSceneObjectDatablock::setDefaultFieldValue("LeaveCallback", "1");
}

void k2dTrigger::declareFields()
{
   using This = k2dTrigger;
   registerField("EnterCallback", TypeBool, fieldOffset(&This::mEnterCallback));
   registerField("StayCallback", TypeBool, fieldOffset(&This::mStayCallback));
   registerField("LeaveCallback", TypeBool, fieldOffset(&This::mLeaveCallback));
   Parent::declareFields();
}

bool k2dTrigger::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // Ids reach the sets only through onCollision, so collisions have to be active even though they
   // get no response.
   setCollisionActive(true, true);
   setNoCollisionResponse(true);
   return true;
}

void k2dTrigger::copyStateTo(SimObject* targetObject)
{
   Parent::copyStateTo(targetObject);
   // A target of another class takes the parent's state alone.
   if (auto* target = dynamic_cast<k2dTrigger*>(targetObject))
   {
      target->mEnterCallback = mEnterCallback;
      target->mStayCallback = mStayCallback;
      target->mLeaveCallback = mLeaveCallback;
   }
}

void k2dTrigger::onCollision(const k2dCollisionStatus& status)
{
   PROFILE_SCOPE(K2D_k2dTrigger_onCollision);
   // The trigger can be on either side of the collision, so the other party is whichever side is
   // not this object.
   k2dPhysicsOwner* other = status.destinationObject;
   if (other == static_cast<k2dPhysicsOwner*>(this))
      other = status.sourceObject;
   // A party with no callback object is skipped. Several contacts with one object in a tick leave
   // one entry, as the set ignores an id it already holds.
   if (SimObject* object = other ? other->getPhysicsCallbackObject() : nullptr)
      noteObject(object->getId());
}

void k2dTrigger::resetForTick()
{
   mEntered.clear();
   mStaying.clear();
   mLeft.clear();
   if (mEnterCallback || mStayCallback || mLeaveCallback)
   {
      // Only the current set is emptied, because the other holds the last tick's ids for the
      // comparison. If set 0 was filled last tick, the swap made set 1 current, and set 1 is the
      // one cleared here.
      mSets[mCurrentSet].clear();
      return;
   }
   mSets[0].clear();
   mSets[1].clear();
   mCurrentSet = 0;
}

void k2dTrigger::preIntegrate(F32 sceneTime, F32 elapsed)
{
   Parent::preIntegrate(sceneTime, elapsed);
   resetForTick();
}

void k2dTrigger::postIntegrate(F32 sceneTime, F32 elapsed)
{
   checkCollisions();
   // A callback may have taken the trigger out of the simulation, and the parent's step is then
   // skipped.
   if (isRegistered())
      Parent::postIntegrate(sceneTime, elapsed);
}

bool k2dTrigger::raiseCallbacks(const char* callback, const std::vector<SimId>& objects)
{
   // The longest text, "-2147483648", needs 12 bytes with its terminator.
   char idText[16];
   for (SimId id : objects)
   {
      formatString(idText, sizeof(idText), "%d", S32(id));
      Con::callScriptMethod(this, 2, callback, idText);
      // Tested after every call, so the ids still waiting are dropped once the trigger is gone.
      if (!isRegistered())
         return false;
   }
   return true;
}

void k2dTrigger::checkCollisions()
{
   PROFILE_SCOPE(K2D_k2dTrigger_checkCollisions);
   // A trigger that checks nothing keeps nothing: a flag turned on later
   // finds every object inside entering.
   if (!mEnterCallback && !mStayCallback && !mLeaveCallback)
   {
      resetForTick();
      return;
   }
   const k2dTriggerIdSet& current = mSets[mCurrentSet];
   const k2dTriggerIdSet& previous = mSets[1 - mCurrentSet];
   // With previous {5, 7} and current {7, 9}, 5 has left, 7 stays and 9 has entered. An empty
   // current set means that nothing entered or stayed, so the other branch lists every previous id
   // as left without look-ups.
   if (!current.empty())
   {
      previous.forEach([&](SimId id) {
         if (current.contains(id))
         {
            if (mStayCallback)
               mStaying.push_back(id);
         }
         else if (mLeaveCallback)
            mLeft.push_back(id);
      });
      if (mEnterCallback)
         current.forEach([&](SimId id) {
            if (!previous.contains(id))
               mEntered.push_back(id);
         });
   }
   else if (mLeaveCallback)
      previous.forEach([&](SimId id) { mLeft.push_back(id); });

   // The lists are walked as copies: a callback may run a tick of the scene,
   // which empties them.
   if (mEnterCallback && !mEntered.empty())
   {
      PROFILE_SCOPE(K2D_k2dTrigger_onEnterCallback);
      if (!raiseCallbacks("onEnter", std::vector<SimId>(mEntered)))
         return;
   }
   if (mStayCallback && !mStaying.empty())
   {
      PROFILE_SCOPE(K2D_k2dTrigger_onStayCallback);
      if (!raiseCallbacks("onStay", std::vector<SimId>(mStaying)))
         return;
   }
   if (mLeaveCallback && !mLeft.empty())
   {
      PROFILE_SCOPE(K2D_k2dTrigger_onLeaveCallback);
      if (!raiseCallbacks("onLeave", std::vector<SimId>(mLeft)))
         return;
   }
   // Swapping comes last, since both references above depend on the index: this tick's ids become
   // the previous set, and the older set is emptied by the next reset.
   mCurrentSet = 1 - mCurrentSet;
}

bool k2dTrigger::saveStream(Stream& stream, U32 savePass, U32 serial)
{
   if (!Parent::saveStream(stream, savePass, serial))
      return false;
   if (k2dStreamBlock::alreadySaved(mTriggerLastSavePass, savePass))
      return true;
   // The order enter, stay, leave is the one loadStream reads.
   return triggerBlock.writeHeader(stream) && stream.write(mEnterCallback) && stream.write(mStayCallback) &&
          stream.write(mLeaveCallback);
}

bool k2dTrigger::loadStream(Stream& stream, k2dSceneGraph* scene, const k2dLoadedObjects& loadedObjects, U32 flags)
{
   U32 version = 0;
   if (!Parent::loadStream(stream, scene, loadedObjects, flags) || !triggerBlock.readHeader(stream, version))
      return false;
   // Read into locals first, so that a block cut short leaves the three flags as they were.
   bool enter = false;
   bool stay = false;
   bool leave = false;
   if (!(stream.read(&enter) && stream.read(&stay) && stream.read(&leave)))
   {
      triggerBlock.reportInvalid();
      return false;
   }
   mEnterCallback = enter;
   mStayCallback = stay;
   mLeaveCallback = leave;
   return true;
}
