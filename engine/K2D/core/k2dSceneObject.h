// k2dSceneObject: the base of everything that lives in a 2-D scene. It owns
// the physics record of its body, joins and leaves scenes, takes the scene's
// tick passes, and is deleted safely: a safe delete in a scene waits for the
// start of the scene's next tick.
#pragma once

#include "K2D/core/k2dSceneContainer.h"
#include "K2D/core/k2dPointList.h"
#include "K2D/core/k2dSceneGraph.h"
#include "K2D/physics/k2dCollisionStatus.h"
#include "K2D/physics/k2dPhysics.h"
#include "K2D/physics/k2dPhysicsOwner.h"
#include "component/behaviors/behaviorComponent.h"
#include "math/color.h"
#include "math/matrix2.h"
#include "math/rect.h"

#include <vector>

class k2dLoadedObjects;
class k2dSceneObjectGroup;
class k2dSceneViewer;
struct EnumNameTable;

class k2dSceneObject : public BehaviorComponent, public k2dPhysicsOwner, public k2dProcessLink
{
   DECLARE_SCRIPT_CLASS(k2dSceneObject, BehaviorComponent);

public:
   k2dSceneObject();
   ~k2dSceneObject() override;
   static void declareFields();

   bool onAdd() override;
   void onUnregister() override;
   // Also tells the scene's container, whose broad phase keeps a copy.
   void setEnabled(bool enabled) override;
   // Behaviors are made after the object joined the default scene.
   bool defersBehaviorCreation() override { return true; }

   k2dSceneGraph* getSceneGraph() const { return static_cast<k2dSceneGraph*>(mSceneGraph.get()); }
   // The object group the object belongs to; null when none, or when the
   // group was deleted.
   k2dSceneObjectGroup* getObjectGroup() const;
   void setObjectGroup(k2dSceneObjectGroup* group);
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
   U32 getLayerMask() const { return 1u << (U32(mLayer) & 31); }
   S32 getGraphGroup() const { return mGraphGroup; }
   U32 getGraphGroupMask() const { return 1u << (U32(mGraphGroup) & 31); }
   bool getQueryable() const { return mQueryable; }
   bool getAlwaysInScope() const { return mAlwaysInScope; }
   // Subclasses that draw through the shared quad batches say so; the scene
   // flushes the batches before an object that draws on its own.
   virtual bool drawsThroughQuadBatch() const { return false; }
   S32 getSceneOrder() const { return mSceneOrder; }
   bool getSafeDeletePending() const { return mSafeDeletePending; }
   bool getHaltWhenDeletePending() const { return mHaltWhenDeletePending; }
   // Clear while the object has something to finish (a playing particle
   // effect): its queued safe delete then waits and it keeps ticking.
   void setHaltWhenDeletePending(bool halt) { mHaltWhenDeletePending = halt; }
   // The object's area about its position before rotation, flips applied:
   // corner 0 the minimum, corner 1 along x, corner 3 along y.
   const Point2F* getLocalBox() const { return mLocalBox; }
   bool getIntegratedOnce() const { return mIntegratedOnce; }
   k2dSceneObject* getMountParent() const { return mMountParent.getAs<k2dSceneObject>(); }
   // The path that moves the object; null when none, or when it was deleted.
   SimObject* getAttachedToPath() const { return mAttachedToPath.get(); }
   void setAttachedToPath(SimObject* path) { mAttachedToPath = path; }
   bool getMountOwned() const { return mMountOwned; }

   // Checked setters: each refuses a bad value with its message and leaves
   // the object as it was.
   bool setLayer(S32 layer);
   bool setGraphGroup(S32 group);
   void setCollisionActive(bool send, bool receive);
   void setCollisionActiveReceive(bool active);
   void setCollisionPhysics(bool send, bool receive);
   bool getCollisionPhysicsSend() const { return mCollisionPhysicsSend; }
   bool getCollisionPhysicsReceive() const { return mCollisionPhysicsReceive; }
   bool getCollisionActiveReceive() const { return mCollisionActiveReceive; }
   void setCollisionMasks(U32 groups, U32 layers);
   U32 getCollisionGroups() const { return mCollisionGroups; }
   U32 getCollisionLayers() const { return mCollisionLayers; }
   void setCollisionCallback(bool callback) { mCollisionCallback = callback; }
   bool getCollisionCallback() const { return mCollisionCallback; }
   void setCollisionSuppress(bool suppress) { mCollisionSuppress = suppress; }
   bool getCollisionSuppress() const { return mCollisionSuppress; }
   bool setCollisionPolyScale(const Point2F& scale);
   bool setCollisionCircleScale(F32 scale);
   bool setCollisionPolyPrimitive(U32 count);
   virtual bool setCollisionPolyCustom(U32 count, const Point2F* vertices);
   bool setCollisionMaterial(const char* name);
   bool setFriction(F32 friction);
   bool setRestitution(F32 restitution);
   bool setDensity(F32 density);
   bool setDamping(F32 damping);
   // Blend factors by name, without letter case; an unknown name keeps the
   // factor with a message.
   bool setSrcBlendFactor(const char* name);
   bool setDstBlendFactor(const char* name);
   S32 getSrcBlendFactor() const { return mSrcBlendFactor; }
   S32 getDstBlendFactor() const { return mDstBlendFactor; }
   void setBlendingEnabled(bool enabled) { mBlendingEnabled = enabled; }
   bool getBlendingEnabled() const { return mBlendingEnabled; }
   void setBlendColor(const ColorF& color) { mBlendColor = color; }
   const ColorF& getBlendColor() const { return mBlendColor; }
   void setBlendAlpha(F32 alpha) { mBlendColor.alpha = alpha; }
   void setUseMouseEvents(bool use) { mUseMouseEvents = use; }
   bool getUseMouseEvents() const { return mUseMouseEvents; }

   // --- Drawing, mouse and timer ------------------------------------------
   // Draws the object inside the projection the window set, returning with
   // the modelview as it found it. view is the scene's view, clip its
   // overlap with the object's world clip. The base draws the debug overlay;
   // subclasses draw themselves and then call it.
   virtual void renderObject(const RectF& view, const RectF& clip);
   // The object's blending and blend colour, set before it draws.
   void applyBlendState() const;
   // Blending off and the colour opaque white.
   static void resetBlendState();
   // Raises the callback with the modifier mask, the world point and the
   // click count, each as whole text.
   virtual void onMouseEvent(const char* callback, U32 modifiers, const Point2F& world, U32 clickCount);
   // Locked, the object takes every mouse event of its scene's windows;
   // false, with a message, outside a scene.
   bool setMouseLocked(bool locked);
   bool getMouseLocked() const { return mMouseLocked; }
   // "onTimer" every period from now on; a period of 0 ms or less raises
   // it once at each advance of the clock.
   void setTimerOn(S32 periodMs);
   void setTimerOff();
   U32 getTimerEvent() const { return mTimerEvent; }
   void setSortPoint(const Point2F& point) { mSortPoint = point; }
   const Point2F& getSortPoint() const { return mSortPoint; }

   virtual void setFlip(bool flipX, bool flipY);
   void setFlipX(bool flipX) { setFlip(flipX, mFlipY); }
   void setFlipY(bool flipY) { setFlip(mFlipX, flipY); }
   // Corners to position and size, unturned.
   virtual void setArea(const Point2F& cornerA, const Point2F& cornerB);

   // Debug overlay bits 0-7; bit 6 also keeps the body's contact history.
   void setDebugOn(U32 mask);
   void setDebugOff(U32 mask);
   U32 getDebugMask() const { return mDebugMask; }

   // After a level loads: mounts on the object of this scene whose
   // "mountID" the object's "mountToID" names.
   virtual void performPostInit();
   bool shouldWriteField(StringEntry fieldName, const char* value) override;
   void writeFieldAssignments(Stream& stream, U32 indent) override;
   // Applies the fields of the k2dSceneObjectDatablock named that differ
   // from the default configuration's; null, "" or "NONE" takes the
   // configuration away, and a name of anything else changes nothing.
   void setConfigDatablock(const char* name);
   // The configuration last applied; null when none, or when it was deleted.
   SimObject* getConfigDatablock() const { return mConfig.get(); }
   // Records the configuration without applying any of its fields.
   void recordConfigDatablock(SimObject* datablock) { mConfig = datablock; }
   // The object's stream: its "2DSO" block, after which each subclass level
   // chains its own (k2dStreamBlock.h). A level writes itself once per save
   // pass; serial names the object in what it is written to, and a mounted
   // object names its parent by the parent's serial. Loading reads a level
   // whole and checks it before applying anything; a mount parent is looked
   // for among the objects loaded before. flags pass on to the physics block.
   virtual bool saveStream(Stream& stream, U32 savePass, U32 serial);
   virtual bool loadStream(Stream& stream, k2dSceneGraph* scene, const k2dLoadedObjects& loadedObjects, U32 flags);
   U32 getStreamSerial() const { return mStreamSerial; }

   // Copies through the object's stream: copy and clone need the source in
   // a scene, and the copy joins it. copyFields also copies every field.
   virtual bool copy(k2dSceneObject* source, bool copyFields);
   k2dSceneObject* clone(bool copyFields);
   // A registered copy made from the fields and state rather than the stream,
   // with behaviors; enabled unless disable.
   k2dSceneObject* cloneWithBehaviors(bool disable);
   void copyStateTo(SimObject* target) override;
   // The object's stream alone in a file (serial 1), and read back.
   bool saveCopy(const char* fileName);
   bool loadCopy(const char* fileName);

   // --- Link points and mounting ----------------------------------------
   struct LinkPoint
   {
      S32 id;
      // The creator's reference plus one for every child mounted on it.
      S32 references;
      // In the object's unit space: (-1, -1) and (1, 1) are its corners.
      Point2F localOffset;
      Point2F worldPosition;
   };
   S32 addLinkPoint(const Point2F& offset);
   void removeLinkPoint(S32 id);
   void removeAllLinkPoints();
   bool setLinkPoint(S32 id, const Point2F& offset);
   // Null for an id not in the list.
   const LinkPoint* findLinkPoint(S32 id) const;
   U32 getLinkCount() const { return mLinkPoints.count(); }
   const Vector<LinkPoint>& getLinkPoints() const { return mLinkPoints; }
   void calculateMountNodes(const Point2F& position);

   // -1 when refused, with the reason printed; else the link id.
   S32 mount(k2dSceneObject* parent, S32 linkId, F32 force, bool trackRotation, bool sendToMount, bool owned,
             bool inheritAttributes);
   S32 mount(k2dSceneObject* parent, const Point2F& offset, F32 force, bool trackRotation, bool sendToMount,
             bool owned, bool inheritAttributes);
   bool dismount();
   bool getIsMounted() const { return getMountParent() != nullptr; }
   S32 getMountLinkId() const { return mMountLinkId; }
   const Point2F& getMountOffset() const { return mMountOffset; }
   F32 getMountForce() const { return mMountForce; }
   void setMountForce(F32 force) { mMountForce = force; }
   bool getMountTrackRotation() const { return mMountTrackRotation; }
   void setMountTrackRotation(bool track) { mMountTrackRotation = track; }
   void setMountOwned(bool owned) { mMountOwned = owned; }
   bool getMountInheritAttributes() const { return mMountInheritAttributes; }
   void setMountInheritAttributes(bool inherit) { mMountInheritAttributes = inherit; }
   void setMountRotation(F32 degrees);
   F32 getMountRotation() const { return mMountRotation; }
   void setAutoMountRotation(F32 degreesPerSecond);
   F32 getAutoMountRotation() const { return mAutoMountRotation; }
   // Follows the parent's link point: at once when immediate, else as the
   // mount force pulls over elapsed.
   void updateMount(F32 elapsed, bool immediate);
   virtual void onMountParentRemoved(k2dSceneObject* parent);
   void notifyChildrenParentRemoved();
   void updateMountedChildren();
   // Children still mounted on this object, on any link point or on one.
   void getMountedChildren(Vector<k2dSceneObject*>& children) const;
   void getChildrenOfLinkPoint(S32 linkId, Vector<k2dSceneObject*>& children) const;

   // A scene viewer whose camera follows this object from one of its link
   // points.
   void setCameraMountViewer(SimObject* viewer, S32 linkId);
   void clearCameraMountViewer(SimObject* viewer);
   k2dSceneViewer* getCameraMountViewer() const;

   // A control kept over the object in a viewer that shows its scene.
   void attachGui(SimObject* control, SimObject* viewer, bool sizeControl);
   void detachGui();
   void updateAttachedGui();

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
   // A world point in the object's unit space, where its box spans -1 to 1,
   // and back.
   Point2F getLocalPoint(const Point2F& world) const;
   Point2F getWorldPoint(const Point2F& local) const;

   // The collision test of one step: the container's candidates over the
   // swept area, the swept tests against each, then the response and the
   // callbacks. True when the earliest collision was handled in status; an
   // object without physics send (or without collision response) handles
   // every collision of the step and answers false.
   virtual bool checkCollisionSend(F32 elapsed, k2dCollisionStatus& status);
   // One collision: contact counters and history, the response, then
   // "onCollision" and the collision hooks on both sides.
   virtual void processCollisionStatus(k2dCollisionStatus& status);
   // Every collision of a step, earliest first. Walks its own copy, so a
   // callback may cast, delete or clear the scene while it runs.
   virtual void processAllCollisionStatus(const std::vector<k2dCollisionStatus>& candidates);
   // Raises "onCollision" with the record as this object sees it.
   virtual void onScriptCollision(const k2dCollisionStatus& status);
   // The collision hook of subclasses (triggers); the base does nothing.
   virtual void onCollision(const k2dCollisionStatus&) {}
   // Looks ahead over elapsed without moving anything or raising callbacks:
   // the earliest collision (of equal times the last found) ...
   virtual bool castCollision(F32 elapsed, k2dCollisionStatus& status);
   // ... or every collision, sorted by time into the collision candidates,
   // which the caller reads and empties.
   virtual bool castCollisionList(F32 elapsed);
   // Whether castCollision would find anything, without looking further
   // than the first hit.
   bool collidesWithin(F32 elapsed);
   const std::vector<k2dCollisionStatus>& getCollisionCandidates() const { return mCollisionCandidates; }
   // Empties the list and gives its storage back, so that no object keeps
   // room for every body it once met.
   void clearCollisionCandidates() { std::vector<k2dCollisionStatus>().swap(mCollisionCandidates); }
   // The bodies other objects test against within the area; by default the
   // object's own. A class that lists other bodies says so at construction
   // (assignListsCollisionBodies): the swept tests ask it for its list only
   // then.
   virtual const Vector<k2dPhysics*>& getCollisionPhysicsList(const RectF& area);

   // Whether the world point lies within the collision shape of the current
   // detection mode (never under CUSTOM detection).
   virtual bool getIsPointInObject(const Point2F& point) const;

   void setLifetime(F32 seconds);
   F32 getLifetime() const { return mLifetime; }
   void setUpdateCallback(bool enabled) { mUpdateCallback = enabled; }
   bool getUpdateCallback() const { return mUpdateCallback; }

   void moveTo(const Point2F& target, F32 speed, bool autoStop, bool callback, bool snap, F32 margin);
   void rotateTo(F32 degrees, F32 angularSpeed, bool autoStop, bool callback, bool snap, F32 margin);
   void setForwardSpeed(F32 speed);

   bool getCollisionActiveSend() const { return mCollisionActiveSend; }
   void setCollisionActiveSend(bool active);
   bool sendsCollisions() const { return mCollisionActiveSend && !mCollisionSuppress; }
   bool isRigidlyMounted() const { return getMountParent() && isZeroF32(mMountForce); }

   const RectF& getWorldClip() const { return mWorldClip; }
   RectF worldClipBounds() const { return mWorldClip; }
   // The oriented box's corners as drawn, corner 0 at the local (-1, -1).
   const Point2F* getWorldBox() const { return mWorldBox; }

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
   static const EnumNameTable& worldLimitTable();
   // False, with its message, for an invalid mode or a rectangle too large
   // for the walls around it.
   static bool worldLimitAreaAllowed(S32 mode, const Point2F& minimum, const Point2F& maximum);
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
   // Asks the processor for the line a step's tests read of the object
   // first, as the broad phase finds it: a hint that changes nothing.
   void prefetchAsCandidate() const { __builtin_prefetch(&mCollisionActiveReceive); }
   U32 getCollisionGroupMask() const { return U32(mCollisionGroups); }
   U32 getCollisionLayerMask() const { return U32(mCollisionLayers); }

protected:
   // Unchecked stores of the state the container reads, for the scene's
   // draw-order moves and for subclasses; scripts go through the checked
   // setters, which print why they refuse a value and store through these.
   void assignLayer(S32 layer)
   {
      mLayer = layer & 31;
      noteFilterChanged();
   }
   void assignGraphGroup(S32 group)
   {
      mGraphGroup = group & 31;
      noteFilterChanged();
   }
   // Tells the scene's container that whether the broad phase meets the
   // object may have changed: enabled, deletion, graph group or layer.
   void noteFilterChanged();
   void assignCollisionMasks(U32 groups, U32 layers)
   {
      mCollisionGroups = S32(groups);
      mCollisionLayers = S32(layers);
   }
   void assignQueryable(bool queryable) { mQueryable = queryable; }
   // Takes effect when the object next joins a scene.
   void assignAlwaysInScope(bool alwaysInScope) { mAlwaysInScope = alwaysInScope; }
   // Whether the class's objects may ever send or receive collisions; a
   // class that may not clears them at construction.
   void assignCollisionPermissions(bool send, bool receive)
   {
      mSendCollisionAllowed = send;
      mReceiveCollisionAllowed = receive;
   }
   // For a class whose getCollisionPhysicsList lists other bodies than the
   // object's own.
   void assignListsCollisionBodies() { mListsCollisionBodies = true; }

private:
   void updatePickArea();
   // The swept tests of the step against the potential colliders: every
   // hit appended to all, or (all null) only the earliest kept, the first
   // or the last of equal times, or the first hit alone. A cast leaves out
   // colliders awaiting deletion. True when anything was hit.
   enum class CandidateChoice
   {
      Any,
      All,
      FirstEarliest,
      LastEarliest
   };
   bool testPotentialColliders(F32 elapsed, const RectF& sweptArea, bool skipDeletePending, CandidateChoice choice,
                               k2dCollisionStatus& earliest, std::vector<k2dCollisionStatus>* all);
   // Fills the potential colliders (emptied first) with what the scene's
   // container finds within the step's swept area: how many it found, 0
   // outside a scene.
   U32 gatherPotentialColliders(F32 elapsed, RectF& sweptArea);
   // A cast over the step, colliders awaiting deletion left out: the first
   // hit the choice keeps.
   bool castFirst(F32 elapsed, CandidateChoice choice, k2dCollisionStatus& found);
   // The rest of a step whose collision passes ran out: the object moves
   // only as far as the first body in its way, then what overlaps remain
   // are pushed apart, bodies that give way first, fixed ones last.
   void finishCrowdedStep(F32 remaining);
   // A step in which the swept tests found nothing: the object moves only
   // as far as the moving bodies it was tested against allow where they
   // stand now (one yet to move may be stopped before it gets out of the
   // way). Reads the potential colliders the step's check left.
   void advanceAmongStill(F32 step);
   // Translation over step stopped short of reach (rotation over the whole
   // step); blockNormal is the normal of the collision that set the reach,
   // sweptArea the area of the potential colliders the step gathered, down
   // the object's pull direction (pullDirection) when held back.
   void advanceUpTo(F32 reach, F32 step, const Point2F& blockNormal, const RectF& sweptArea, const Point2F& down);
   // The rest of a step of a pulled body held back after it advanced by
   // that much: it moves with the velocity the hold left it as far as the
   // next body in its way, tested among the potential colliders (gathered
   // again only when the slide leaves their swept area), and rests
   // against that one too.
   void slideAlongHold(F32 rest, const Point2F& advanced, const Point2F& heldBy, const RectF& sweptArea);
   // Moves the object out of the bodies that hold it up (fixed ones, and
   // those no higher along down, its pull direction), takes off the
   // velocity it closes on them with, slowed by the friction of that hold,
   // and notes the bodies above it that it presses for lifting in turn.
   void liftOutOfSupports(const Point2F& down);
   // Whether finishCrowdedStep settles this object's crowded steps.
   bool settlesCrowdedSteps() const;
   bool physicsReceives() const { return mCollisionPhysicsReceive && !mPhysics.getPhysicsSuppress(); }
   // Whether other objects' steps are tested against this one, and whether
   // such a collision also takes a response (a trigger's takes none).
   bool receivesCollisions() const { return !mCollisionSuppress && mCollisionActiveReceive; }
   bool takesResponse() const { return receivesCollisions() && !mNoCollisionResponse; }
   bool solvesOwnCollisions() const { return !isRigidlyMounted() && !mPhysics.isImmovableOrMassless(); }
   // The bodies a swept test meets of the object within the area: its own
   // body, known without reading a list or calling through the class, unless
   // the class lists its bodies itself.
   class CollisionBodies
   {
   public:
      explicit CollisionBodies(k2dPhysics* own) : mOwn(own) {}
      explicit CollisionBodies(const Vector<k2dPhysics*>& listed) : mListed(&listed) {}
      k2dPhysics* const* begin() const { return mListed ? mListed->begin() : &mOwn; }
      k2dPhysics* const* end() const { return mListed ? mListed->end() : &mOwn + 1; }

   private:
      k2dPhysics* mOwn = nullptr;
      const Vector<k2dPhysics*>* mListed = nullptr;
   };
   CollisionBodies collisionBodiesWithin(const RectF& area)
   {
      return mListsCollisionBodies ? CollisionBodies(getCollisionPhysicsList(area)) : CollisionBodies(&mPhysics);
   }
   // Asks the processor for what handling a collision with this object as
   // the destination reads of it first (its kinds and its scene), once a
   // test has kept it as the earliest so far. A hint that changes nothing.
   void prefetchCollisionHandling() const
   {
      __builtin_prefetch(this);
      __builtin_prefetch(static_cast<const k2dPhysicsOwner*>(this));
      __builtin_prefetch(&mSceneGraph);
   }
   // Still registered and in the scene the collision processing began in.
   bool isStillIn(const k2dSceneGraph* scene) const { return isRegistered() && getSceneGraph() == scene; }

   // Scratch lists of every object's step, shared so that their storage is
   // kept from step to step and grows with the largest neighbourhood, not
   // with the number of objects: the container's finds, and the collisions
   // of a step that handles them all. A step's finds stay until the next
   // step or cast.
   static std::vector<k2dSceneObject*> sPotentialColliders;
   static std::vector<k2dCollisionStatus> sStepCollisions;
   // What castCollisionList found, for its caller to read and clear.
   std::vector<k2dCollisionStatus> mCollisionCandidates;
   Vector<k2dPhysics*> mCollisionPhysicsList;
   // The container's record of the object and the area it is filed by: read
   // of the object's own step (the container keeps copies of what its
   // searches test of others).
   k2dContainerEntry mContainerEntry;
   RectF mPickArea;

   // What the broad phase and the collision processing read of every object a
   // step meets, kept together and just before the body, whose first lines
   // the swept tests read: a crowded scene reads it of each neighbour many
   // times a tick. It begins a line of memory (the object is aligned to
   // one), so that it and the body's first fields take three lines, not four.
   alignas(64) bool mSafeDeletePending = false;
   bool mCollisionSuppress = false;
   bool mCollisionActiveReceive = false;
   bool mCollisionPhysicsReceive = true;
   bool mNoCollisionResponse = false;
   bool mCollisionCallback = false;
   // The part the object takes in the crowded step that found it last
   // (a CrowdedRole): worked out once for the step's walks.
   U8 mCrowdedRole = 0;
   // Waiting in its scene's list of pressed objects to be lifted.
   bool mPressedQueued = false;
   bool mListsCollisionBodies = false;
   S32 mLayer = 0;
   S32 mGraphGroup = 0;
   F32 mMountForce = 0;
   SafeObjectPtr mMountParent;
   SafeObjectPtr mSceneGraph;
   // Whether the configuration (else the default one) gives the field that
   // value, so that writing it would say nothing.
   bool configurationHolds(StringEntry fieldName, const char* value) const;

public:
   // k2dPhysicsOwner
   SimObject* getPhysicsCallbackObject() override { return this; }
   bool getFlipX() const override { return mFlipX; }
   bool getFlipY() const override { return mFlipY; }
   bool getNoCollisionResponse() const override { return mNoCollisionResponse; }
   void setNoCollisionResponse(bool noResponse) { mNoCollisionResponse = noResponse; }
   bool detectCustomCollision(F32, k2dCollisionStatus&) override { return false; }
   void resolveCustomCollision(k2dCollisionStatus& status) override;
   k2dSceneObject* getOwnerSceneObject() override { return this; }

private:
   friend class k2dSceneGraph;
   friend class k2dSceneObjectTimerEvent;

   // Removes the record at index, first letting go every child and camera
   // mounted on it.
   void dropLinkPoint(U32 index);
   void refreshLinkPointWorld(LinkPoint& point, const Point2F& position) const;
   // The matrix of the mount angle, built again when the angle changed.
   const Matrix2F& mountMatrix() const;
   void countChild(k2dSceneObject* child, S32 change);
   // Whether any object is mounted on this one now.
   bool hasMountedChildren() const;

   void updateForces(F32 elapsed);
   // The constant force the object feels (the scene's and its own, each
   // times the mass when gravitic, before the force scale), or false when
   // it feels none.
   bool feltConstantForce(Point2F& force) const;
   // The direction the constant forces the object feels pull it, (0, 0)
   // when they pull it nowhere: a pressed object is lifted against it.
   Point2F pullDirection() const;
   void updateWorldLimit(F32 elapsed);
   // False when a script callback took the object out of its scene.
   bool handleWorldLimit(k2dCollisionStatus& status, const char* side);
   void updateLifetime(F32 elapsed);

   k2dPhysics mPhysics;
   // What the object's own turn in a tick reads of it, together just after
   // the body: a scene's passes visit every object each tick, and each visit
   // then reads as few lines of memory as it can.
   bool mIntegratedOnce = false;
   bool mPaused = false;
   bool mFlipX = false;
   bool mFlipY = false;
   bool mMountOwned = true;
   bool mLifetimeActive = false;
   bool mUpdateCallback = false;
   bool mCollisionActiveSend = false;
   bool mCollisionPhysicsSend = true;
   bool mAutoMountRotationActive = false;
   bool mTurnedBoxHeld = false;
   S32 mWorldLimitMode = LimitOff;
   S32 mCollisionGroups = -1;
   S32 mCollisionLayers = -1;
   F32 mMountRotation = 0;
   F32 mAutoMountRotation = 0;
   // The angle the link points turn by, as the mount nodes were last worked
   // out; its matrix (below) is built when a link point is placed, for the
   // angle it was last built for is kept beside it (most objects have no
   // link point).
   F32 mMountAngle = 0;
   Vector<LinkPoint> mLinkPoints;
   SafeObjectPtr mAttachedControl;
   SafeObjectPtr mAttachedViewer;
   SafeObjectPtr mCameraMountViewer;
   Point2F mLocalBox[4];
   Point2F mWorldBox[4];
   RectF mWorldClip;
   // The local box's corners turned by the rotation, kept with the corners
   // and the rotation matrix they came from: an object mostly moves without
   // turning between the refreshes of its world box, which then only adds
   // the position. (Told apart by their bits: the same values turn the same.)
   Point2F mTurnedBox[4];
   Point2F mTurnedBoxFrom[4];
   Matrix2F mTurnedBoxRotation;

   // The rest, read when a script, a file, the drawing or a mount asks.
   Point2F mWorldLimitMin;
   Point2F mWorldLimitMax;
   bool mWorldLimitCallback = false;
   F32 mLifetime = 0;
   bool mSendCollisionAllowed = true;
   bool mReceiveCollisionAllowed = true;
   bool mBlendingEnabled = true;
   S32 mSrcBlendFactor = 0x302;
   S32 mDstBlendFactor = 0x303;
   ColorF mBlendColor = ColorF(1, 1, 1, 1);
   bool mUseMouseEvents = false;
   bool mMouseLocked = false;
   U32 mTimerEvent = 0;
   U32 mDebugMask = 0;
   // Whether the last overlay drew the contact history: the history is
   // dropped when neither the object nor its scene asks for it any more.
   bool mOverlayContactHistory = false;
   Point2F mSortPoint;
   bool mQueryable = true;
   bool mAlwaysInScope = false;
   mutable F32 mMountMatrixAngle = 0;
   mutable Matrix2F mMountMatrix;

   struct MountedChild
   {
      SafeObjectPtr child;
      S32 count;
   };
   // What the fields kept in the body or the link points point at. Never
   // written: each such field's getter reads the body or the link points.
   Point2F mFieldStandPoint;
   F32 mFieldStandNumber = 0;
   S32 mFieldStandInteger = 0;
   bool mFieldStandFlag = false;
   k2dPointList mFieldStandPoints;
   std::vector<MountedChild> mMountedChildren;
   Point2F mMountOffset;
   S32 mMountLinkId = 0;
   bool mMountTrackRotation = true;
   F32 mPreMountRotation = 0;
   bool mMountInheritAttributes = true;

   SafeObjectPtr mAttachedToPath;
   SafeObjectPtr mConfig;
   SafeObjectPtr mObjectGroup;
   S32 mCameraMountLinkId = 0;
   bool mAttachedSizesControl = false;
   bool mIsChild = false;
   bool mHaltWhenDeletePending = true;
   bool mVisible = true;
   S32 mSceneOrder = 0;
   U32 mStreamSerial = 0;
   U32 mLastSavePass = 1;
};
