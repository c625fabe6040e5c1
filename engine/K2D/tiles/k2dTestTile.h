// k2dTestTile: a sample active tile that fills its cell with a flat colour
// whose brightness cycles once a second from a random offset, and
// k2dTestTileDatablock, its datablock class.
#pragma once

#include "K2D/tiles/k2dActiveTile.h"
#include "math/color.h"

class k2dTestTileDatablock : public k2dActiveTileDatablock
{
   DECLARE_SCRIPT_CLASS(k2dTestTileDatablock, k2dActiveTileDatablock);

public:
   static void declareFields();
};

class k2dTestTile : public k2dActiveTile
{
   DECLARE_SCRIPT_CLASS(k2dTestTile, k2dActiveTile);

public:
   static void declareFields();

   // A datablock that is set must be a valid k2dTestTileDatablock.
   bool onAdd() override;

   // Phase 0, and a new offset and colour from the general generator.
   void resetTile() override;
   void integrateTile(F32 sceneTime, F32 elapsed, k2dDebugStats& stats) override;
   void renderTile(const RectF& view, const RectF& clip, const Point2F* corners) override;
   // After the base block, a "2DAT" block of its own holding the phase; the
   // offset and colour are drawn anew at every reset.
   bool loadStream(Stream& stream, k2dSceneGraph* scene, const k2dLoadedObjects& loadedObjects, U32 flags) override;
   bool saveStream(Stream& stream, U32 savePass, k2dSceneGraph* scene) override;

   F32 getPhase() const { return mPhase; }
   F32 getOffset() const { return mOffset; }
   const ColorF& getColour() const { return mColour; }
   // The brightness the next draw uses, in [0, 1).
   F32 getIntensity() const;

private:
   F32 mPhase = 0;
   F32 mOffset = 0;
   ColorF mColour = ColorF(1, 1, 1, 1);
   U32 mTestTileLastSavePass = 1;
};
