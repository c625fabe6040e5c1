// k2dActiveTile: the base of the live objects a tile layer can hold as tiles,
// and k2dActiveTileDatablock, their configuration datablock. A tile map makes
// each one by class name, resets it, integrates it every scene tick and
// deletes it when its tile goes; subclasses give it behaviour through the
// five virtual operations, which the base implements as doing nothing but its
// "2DAT" stream header.
#pragma once

#include "K2D/core/k2dDebugStats.h"
#include "K2D/physics/k2dBaseDatablock.h"
#include "console/objects/simDataBlockPtr.h"
#include "console/objects/simObject.h"
#include "math/point2.h"
#include "math/rect.h"

class k2dLoadedObjects;
class k2dSceneGraph;
class Stream;

class k2dActiveTileDatablock : public k2dBaseDatablock
{
   DECLARE_SCRIPT_CLASS(k2dActiveTileDatablock, k2dBaseDatablock);

public:
   static void declareFields();
};

class k2dActiveTile : public SimObject
{
   DECLARE_SCRIPT_CLASS(k2dActiveTile, SimObject);

public:
   static void declareFields();

   // Refuses a datablock that is set but no longer valid.
   bool onAdd() override;

   // Puts the tile's dynamic state back to its start.
   virtual void resetTile() {}
   // One scene integration step; times in seconds, as the scene passes them
   // to its objects.
   virtual void integrateTile(F32 sceneTime, F32 elapsed, k2dDebugStats& stats) {}
   // Draws into the tile's quad: corners are its four world corners in the
   // order the layer draws quads (corner 0 takes a frame's top-left).
   virtual void renderTile(const RectF& view, const RectF& clip, const Point2F* corners) {}
   // The "2DAT" block (version 1, no fields). A subclass chains its own block
   // after the base's, each level written once per save pass.
   virtual bool loadStream(Stream& stream, k2dSceneGraph* scene, const k2dLoadedObjects& loadedObjects, U32 flags);
   virtual bool saveStream(Stream& stream, U32 savePass, k2dSceneGraph* scene);

   k2dActiveTileDatablock* getDatablock() const { return mDatablock.get(); }
   // Only before registration: onAdd checks what is set.
   void setDatablock(k2dActiveTileDatablock* datablock) { mDatablock = datablock; }

private:
   SimDataBlockPtr<k2dActiveTileDatablock> mDatablock;
   U32 mLastSavePass = 1;
};
