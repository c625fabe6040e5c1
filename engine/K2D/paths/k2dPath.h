// k2dPath: a scene object holding a closed chain of nodes, shaped as straight
// lines, Bezier curves, Catmull-Rom splines or left to script, that moves the
// scene objects attached to it along the chain tick by tick. Nodes and
// followers are written as dynamic fields when a level is written as script
// and restored by performPostInit.
#pragma once

#include "K2D/core/k2dSceneObject.h"

#include <memory>
#include <vector>

struct EnumNameTable;

class k2dPath : public k2dSceneObject
{
   DECLARE_SCRIPT_CLASS(k2dPath, k2dSceneObject);

public:
   enum PathType : S32
   {
      Linear = 0,
      Bezier = 1,
      Catmull = 2,
      Custom = 3
   };
   enum FollowMode : S32
   {
      Wrap = 0,
      Reverse = 1,
      Restart = 2
   };

   struct Node
   {
      Point2F position;
      F32 rotation = 0;
      F32 weight = 0;
      // Lengths of the stretches from this node to the next one.
      F32 bezierLength = 0;
      F32 catmullLength = 0;
   };

   struct Follower
   {
      SafeObjectPtr object;
      SimId objectId = 0;
      S32 source = 0;
      S32 destination = 0;
      S32 start = 0;
      // -1 is the last node.
      S32 end = -1;
      F32 speed = 10;
      S32 direction = 1;
      S32 currentDirection = 1;
      bool orient = true;
      S32 loopCount = 0;
      S32 loopLimit = 0;
      F32 distance = 0;
      S32 followMode = Wrap;
      F32 rotationOffset = 0;
      // Reached its loop limit: reported once, then held still until a
      // setter resets it.
      bool finished = false;
      // Detached while a tick walked the followers; freed after the walk.
      bool detached = false;

      // Only scene objects are attached.
      k2dSceneObject* getObject() const { return static_cast<k2dSceneObject*>(object.get()); }
   };

   k2dPath();
   ~k2dPath() override;
   static void declareFields();

   void onUnregister() override;
   void onWatchedDeleted(SimObject* object) override;
   void preIntegrate(F32 sceneTime, F32 elapsed) override;
   void integrateObject(F32 sceneTime, F32 elapsed) override;
   void writeFieldAssignments(Stream& stream, U32 indent) override;
   void performPostInit() override;
   void setPosition(const Point2F& position) override;
   void setSize(const Point2F& size) override;
   void renderObject(const RectF& view, const RectF& clip) override;

   // Names without letter case; an unknown name gives LINEAR or WRAP.
   static S32 pathTypeFromName(const char* name);
   static const char* pathTypeName(S32 type);
   static S32 followModeFromName(const char* name);
   static const char* followModeName(S32 mode);
   static const EnumNameTable& pathTypeTable();
   static const EnumNameTable& followModeTable();

   void setPathType(S32 type) { mPathType = type; }
   S32 getPathType() const { return mPathType; }

   // --- Nodes ---------------------------------------------------------------
   // Inserts before index, or appends when index is outside the chain;
   // answers the node count.
   S32 addNode(const Point2F& position, F32 rotation, F32 weight, S32 index);
   S32 removeNode(S32 index);
   // Detaches every follower and removes every node.
   void clear();
   S32 getNodeCount() const { return S32(mNodes.size()); }
   bool isValidNode(S32 index) const { return index >= 0 && index < getNodeCount(); }
   // Node 0 for an index outside the chain, all zero without nodes.
   const Node& getNode(S32 index) const;
   // The index taken round the chain.
   S32 wrapIndex(S32 index) const;

   // The four points that shape the stretch from node a to the next one:
   // the ends and the control points of its Bezier curve, or the nodes
   // before, at, after and two after a for its Catmull-Rom spline.
   struct CurveControls
   {
      Point2F p0, p1, p2, p3;
      Point2F bezierAt(F32 t) const;
      Point2F catmullAt(F32 t) const;
   };
   CurveControls bezierControls(S32 a) const;
   CurveControls catmullControls(S32 a) const;
   // The same, kept from one node edit to the next for the followers.
   const CurveControls& cachedControls(S32 a) const;
   // Curve points of the stretch from node a to the next one.
   Point2F bezierPoint(S32 a, F32 t) const;
   Point2F catmullPoint(S32 a, F32 t) const;

   // --- Followers -----------------------------------------------------------
   // Refuses the path itself (with a warning) and an object that follows a
   // path already (silently), before anything moves.
   bool attachObject(k2dSceneObject* object, F32 speed, S32 direction, bool orient, S32 start, S32 end,
                     S32 followMode, S32 loopLimit, bool sendToStart);
   void detachObject(k2dSceneObject* object);
   void detachAll();
   U32 getFollowerCount() const { return U32(mFollowers.size()); }
   const Follower& getFollowerAt(U32 index) const { return *mFollowers[index]; }
   // Null when the object does not follow this path.
   Follower* findFollower(const SimObject* object);
   // Back on the start node, at rest on the stretch, loops and direction
   // as set.
   void resetFollower(Follower& follower);

private:
   void recomputeLengthsAround(S32 index);
   void recomputeAllLengths();
   F32 bezierLength(S32 a) const;
   F32 catmullLength(S32 a) const;
   void updateBounds();
   void validateFollowers();
   void removeFollowerAt(U32 index);
   void placeOnNode(Follower& follower, S32 node);
   // One follower's tick; false when a callback took the path away.
   bool advanceFollower(Follower& follower, F32 elapsed);
   // The follower reached its destination.
   bool arrive(Follower& follower);
   void moveFollower(Follower& follower, k2dSceneObject& object, F32 elapsed);
   void renderNodes() const;
   // Every edit of the nodes drops the followers' curve controls.
   void nodesChanged() { mCachedCurves.clear(); }

   S32 mPathType = Linear;
   S32 mPathModeEnum = Wrap;
   std::vector<Node> mNodes;
   // The controls of each stretch for the path type they were made for.
   mutable std::vector<CurveControls> mCachedCurves;
   mutable S32 mCachedCurveType = Linear;
   std::vector<std::unique_ptr<Follower>> mFollowers;
   // Followers detached while a tick walks them, kept until the walk ends.
   std::vector<std::unique_ptr<Follower>> mRetiredFollowers;
   U32 mWalkDepth = 0;
   std::vector<Follower*> mWalkSnapshot;
};
