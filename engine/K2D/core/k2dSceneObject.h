// k2dSceneObject: the base of everything that lives in a 2-D scene. It owns
// the physics record of its body, joins and leaves scenes, takes the scene's
// tick passes, and is deleted safely: a safe delete in a scene waits for the
// start of the scene's next tick.
#pragma once

#include "K2D/core/k2dSceneContainer.h"
#include "K2D/core/k2dSceneGraph.h"
#include "K2D/physics/k2dCollisionStatus.h"
#include "K2D/physics/k2dPhysics.h"
#include "K2D/physics/k2dPhysicsOwner.h"
#include "component/behaviors/behaviorComponent.h"
#include "math/rect.h"

class k2dSceneObject : public BehaviorComponent, public k2dPhysicsOwner, public k2dProcessLink
{
   DECLARE_SCRIPT_CLASS(k2dSceneObject, BehaviorComponent);

public:
   k2dSceneObject();
   ~k2dSceneObject() override;
   static void declareFields();

   bool onAdd() override;
   void onUnregister() override;

   k2dSceneGraph* getSceneGraph() const { return static_cast<k2dSceneGraph*>(mSceneGraph.get()); }
   bool addToScene(k2dSceneGraph* scene);
   bool removeFromScene();

   // Ignored for a child object; outside a scene the object goes at once.
   void safeDelete() override;

   k2dPhysics& getPhysics() { return mPhysics; }
   const k2dPhysics& getPhysics() const { return mPhysics; }

   bool getIsChild() const { return mIsChild; }
   void setIsChild(bool isChild) { mIsChild = isChild; }
   bool getVisible() const { return mVisible; }
   void setVisible(bool visible) { mVisible = visible; }
   bool getPaused() const { return mPaused; }
   void setPaused(bool paused) { mPaused = paused; }
   S32 getLayer() const { return mLayer; }
   S32 getSceneOrder() const { return mSceneOrder; }
   bool getSafeDeletePending() const { return mSafeDeletePending; }
   bool getHaltWhenDeletePending() const { return mHaltWhenDeletePending; }
   bool getIntegratedOnce() const { return mIntegratedOnce; }
   k2dSceneObject* getMountParent() const { return mMountParent.getAs<k2dSceneObject>(); }
   bool getMountOwned() const { return mMountOwned; }

   // The tick passes the scene runs on every object; elapsed is 0 for the
   // placement an object gets when it joins a scene, its first integration,
   // which moves nothing.
   virtual void preIntegrate(F32 sceneTime, F32 elapsed);
   virtual void integrateObject(F32 sceneTime, F32 elapsed);
   virtual void postIntegrate(F32 sceneTime, F32 elapsed);
   // delta is the part of the tick still to come: 0 shows the tick's end.
   virtual void interpolateTick(F32 delta);
   // Forces, damping and the swept advance over one step.
   virtual void updateLocalPhysics(F32 elapsed);
   // Rebuilds the geometry caches after the body changed; full also places
   // the link points again.
   virtual void updateSpatialConfig(bool full);
   void updateWorldClip(const Point2F& position);

   virtual void setPosition(const Point2F& position);
   virtual void setRotation(F32 degrees);
   virtual void setSize(const Point2F& size);

   // The collision test of one step. Collisions between scene objects come
   // with the scene's collision processing; until then nothing is found.
   virtual bool checkCollisionSend(F32 elapsed, k2dCollisionStatus& status);

   void setLifetime(F32 seconds);
   F32 getLifetime() const { return mLifetime; }
   void setUpdateCallback(bool enabled) { mUpdateCallback = enabled; }
   bool getUpdateCallback() const { return mUpdateCallback; }

   void moveTo(const Point2F& target, F32 speed, bool autoStop, bool callback, bool snap, F32 margin);
   void rotateTo(F32 degrees, F32 angularSpeed, bool autoStop, bool callback, bool snap, F32 margin);
   void setForwardSpeed(F32 speed);

   bool getCollisionActiveSend() const { return mCollisionActiveSend; }
   void setCollisionActiveSend(bool active) { mCollisionActiveSend = active; }
   bool sendsCollisions() const { return mCollisionActiveSend && !mCollisionSuppress; }
   bool isRigidlyMounted() const;

   const RectF& getWorldClip() const { return mWorldClip; }

   enum WorldLimitMode : S32
   {
      LimitOff = 0,
      LimitNull = 1,
      LimitRigid = 2,
      LimitBounce = 3,
      LimitClamp = 4,
      LimitSticky = 5,
      LimitKill = 6,
      LimitInvalid = 7
   };
   // "OFF" ... "KILL"; an unknown name reads as LimitInvalid.
   static S32 worldLimitFromText(const char* text);
   static const char* worldLimitText(S32 mode);
   // False, with its message, for an invalid mode or a rectangle too large
   // for the walls around it.
   bool setWorldLimit(S32 mode, const Point2F& minimum, const Point2F& maximum, bool callback);
   void setDefaultWorldLimit();
   S32 getWorldLimitMode() const { return mWorldLimitMode; }
   const Point2F& getWorldLimitMin() const { return mWorldLimitMin; }
   const Point2F& getWorldLimitMax() const { return mWorldLimitMax; }
   bool getWorldLimitCallback() const { return mWorldLimitCallback; }

   // The spatial container's view of the object: its record, the area it is
   // filed by and the flags and masks its queries test.
   k2dContainerEntry& getContainerEntry() { return mContainerEntry; }
   const k2dContainerEntry& getContainerEntry() const { return mContainerEntry; }
   // The world clip rectangle, widened on each axis to the collision
   // circle's diameter under circle or full detection.
   const RectF& getPickArea() const { return mPickArea; }
   bool getQueryable() const { return mQueryable; }
   bool getAlwaysInScope() const { return mAlwaysInScope; }
   U32 getLayerMask() const { return 1u << (U32(mLayer) & 31); }
   S32 getGraphGroup() const { return mGraphGroup; }
   U32 getGraphGroupMask() const { return 1u << (U32(mGraphGroup) & 31); }
   U32 getCollisionGroupMask() const { return mCollisionGroups; }
   U32 getCollisionLayerMask() const { return mCollisionLayers; }
   bool getCollisionSuppress() const { return mCollisionSuppress; }

protected:
   // Unchecked stores of the state the container reads, for the scene's
   // draw-order moves and for subclasses; the checked setters with their
   // messages come with the object's fields.
   void assignLayer(S32 layer) { mLayer = layer & 31; }
   void assignGraphGroup(S32 group) { mGraphGroup = group & 31; }
   void assignCollisionMasks(U32 groups, U32 layers)
   {
      mCollisionGroups = groups;
      mCollisionLayers = layers;
   }
   void assignQueryable(bool queryable) { mQueryable = queryable; }
   // Takes effect when the object next joins a scene.
   void assignAlwaysInScope(bool alwaysInScope) { mAlwaysInScope = alwaysInScope; }

private:
   void updatePickArea();

   k2dContainerEntry mContainerEntry;
   RectF mPickArea;
   bool mQueryable = true;
   bool mAlwaysInScope = false;
   S32 mGraphGroup = 0;
   U32 mCollisionGroups = ~0u;
   U32 mCollisionLayers = ~0u;

public:
   // k2dPhysicsOwner
   SimObject* getPhysicsCallbackObject() override { return this; }
   bool getFlipX() const override { return mFlipX; }
   bool getFlipY() const override { return mFlipY; }
   bool getNoCollisionResponse() const override { return mNoCollisionResponse; }
   bool detectCustomCollision(F32, k2dCollisionStatus&) override { return false; }
   void resolveCustomCollision(k2dCollisionStatus& status) override;

private:
   friend class k2dSceneGraph;

   static bool setSceneGraphField(ConsoleObject* object, const char* data);
   static bool setPausedField(ConsoleObject* object, const char* data);
   static bool setVisibleField(ConsoleObject* object, const char* data);

   void updateForces(F32 elapsed);
   void updateWorldLimit(F32 elapsed);
   // False when a script callback took the object out of its scene.
   bool handleWorldLimit(k2dCollisionStatus& status, const char* side);
   void placeWorldLimitWalls();
   void updateLifetime(F32 elapsed);

   k2dPhysics mPhysics;
   // Immovable boxes just outside the world-limit rectangle: left, right,
   // top, bottom.
   k2dPhysics mWallPhysics[4];
   S32 mWorldLimitMode = LimitOff;
   Point2F mWorldLimitMin;
   Point2F mWorldLimitMax;
   bool mWorldLimitCallback = false;
   Point2F mLocalBox[4];
   Point2F mWorldBox[4];
   RectF mWorldClip;
   F32 mLifetime = 0;
   bool mLifetimeActive = false;
   bool mUpdateCallback = false;
   bool mCollisionActiveSend = false;
   bool mCollisionSuppress = false;
   F32 mMountForce = 0;
   SafeObjectPtr mSceneGraph;
   SafeObjectPtr mMountParent;
   bool mIsChild = false;
   bool mSafeDeletePending = false;
   bool mHaltWhenDeletePending = true;
   bool mIntegratedOnce = false;
   bool mNoCollisionResponse = false;
   bool mVisible = true;
   bool mPaused = false;
   bool mFlipX = false;
   bool mFlipY = false;
   bool mMountOwned = true;
   S32 mLayer = 0;
   S32 mSceneOrder = 0;
};
