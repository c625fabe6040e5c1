// k2dTrigger: an invisible scene object that reports, tick by tick, which
// objects enter it, stay in it and leave it ("onEnter", "onStay", "onLeave").
// It sends and receives collisions like any object, but none of them is ever
// resolved: its collision hook only gathers the ids of the objects it met.
#pragma once

#include "K2D/core/k2dSceneObject.h"
#include "K2D/objects/k2dTriggerIdSet.h"

#include <vector>

class k2dTrigger : public k2dSceneObject
{
   DECLARE_SCRIPT_CLASS(k2dTrigger, k2dSceneObject);

public:
   k2dTrigger();
   static void declareFields();

   bool onAdd() override;
   void copyStateTo(SimObject* target) override;
   void onCollision(const k2dCollisionStatus& status) override;
   void preIntegrate(F32 sceneTime, F32 elapsed) override;
   void postIntegrate(F32 sceneTime, F32 elapsed) override;
   // The "2DTR" block after the scene object's: version 3.
   bool saveStream(Stream& stream, U32 savePass, U32 serial) override;
   bool loadStream(Stream& stream, k2dSceneGraph* scene, const k2dLoadedObjects& loadedObjects, U32 flags) override;

   void setEnterCallback(bool enabled) { mEnterCallback = enabled; }
   void setStayCallback(bool enabled) { mStayCallback = enabled; }
   void setLeaveCallback(bool enabled) { mLeaveCallback = enabled; }
   bool getEnterCallback() const { return mEnterCallback; }
   bool getStayCallback() const { return mStayCallback; }
   bool getLeaveCallback() const { return mLeaveCallback; }

   // Compares this tick's set with the last one's into the entered, staying
   // and left lists, raises their callbacks, and swaps the sets. A callback
   // that deletes the trigger ends it there.
   void checkCollisions();
   // The per-tick reset of preIntegrate.
   void resetForTick();

   const k2dTriggerIdSet& currentSet() const { return mSets[mCurrentSet]; }
   const k2dTriggerIdSet& previousSet() const { return mSets[1 - mCurrentSet]; }
   const std::vector<SimId>& enteredList() const { return mEntered; }
   const std::vector<SimId>& stayingList() const { return mStaying; }
   const std::vector<SimId>& leftList() const { return mLeft; }
   // What the collision hook does with the other party of a collision.
   void noteObject(SimId id) { mSets[mCurrentSet].insert(id); }

private:
   // False when the callback took the trigger out of the simulation.
   bool raiseCallbacks(const char* callback, const std::vector<SimId>& objects);

   bool mEnterCallback = true;
   bool mStayCallback = false;
   bool mLeaveCallback = true;
   k2dTriggerIdSet mSets[2];
   U32 mCurrentSet = 0;
   std::vector<SimId> mEntered;
   std::vector<SimId> mStaying;
   std::vector<SimId> mLeft;
   U32 mTriggerLastSavePass = 0;
};
