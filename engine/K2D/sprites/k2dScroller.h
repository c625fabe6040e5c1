// k2dScroller: the scene object that fills its oriented box with frame 0 of a
// FULL-mode image map, repeated across and down, and scrolls it at a speed in
// world units per second. The scroll is a texture offset in repeats that
// advances each tick and is interpolated between ticks; the texture's wrap
// mode repeats it. It draws its own quad, so the scene flushes the sprites'
// batch before it.
#pragma once

#include "K2D/core/k2dSceneObject.h"
#include "K2D/imageMaps/k2dImageMapDatablock.h"
#include "math/rect.h"

class k2dScroller : public k2dSceneObject
{
   DECLARE_SCRIPT_CLASS(k2dScroller, k2dSceneObject);

public:
   k2dScroller();
   ~k2dScroller() override;
   static void declareFields();

   bool onAdd() override;
   void copyStateTo(SimObject* other) override;
   void integrateObject(F32 sceneTime, F32 elapsed) override;
   void interpolateTick(F32 delta) override;
   void renderObject(const RectF& view, const RectF& clip) override;
   // The "2DSC" block after the scene object's: version 5 written, 4 and 5
   // read. The scroll offsets are not in it.
   bool saveStream(Stream& stream, U32 savePass, U32 serial) override;
   bool loadStream(Stream& stream, k2dSceneGraph* scene, const k2dLoadedObjects& loadedObjects, U32 flags) override;

   // False, with the reason printed, for a name that is no valid FULL-mode
   // map; the scroller keeps what it had.
   bool setImageMap(const char* name);
   k2dImageMapDatablock* getImageMap() const { return mImageMap.validMap(); }
   // Each value is raised to at least 0.0001, with a warning for one not
   // above 0.
   void setRepeat(F32 x, F32 y);
   F32 getRepeatX() const { return mRepeatX; }
   F32 getRepeatY() const { return mRepeatY; }
   // World units per second.
   void setScroll(F32 x, F32 y);
   F32 getScrollX() const { return mScrollX; }
   F32 getScrollY() const { return mScrollY; }
   // In world units, kept as the part of a repeat they come to.
   void setScrollPosition(F32 x, F32 y);
   void setScrollPositionX(F32 x);
   void setScrollPositionY(F32 y);
   // The offsets in texture repeats.
   F32 getScrollPositionX() const { return mOffsetX; }
   F32 getScrollPositionY() const { return mOffsetY; }
   // The offsets back in world units.
   Point2F getScrollPositionWorld() const;
   // The offset drawn now, as interpolated between ticks.
   F32 getDrawnOffsetX() const { return mDrawnX; }
   F32 getDrawnOffsetY() const { return mDrawnY; }
   // A rectangle of at least 1 x 1 texels turns the option on; null or a
   // smaller one turns it off.
   void setSourceRect(const RectI* rect);
   void setUseSourceRect(bool use) { mUseSourceRect = use; }
   bool getUseSourceRect() const { return mUseSourceRect; }
   const RectI& getSourceRect() const { return mSourceRect; }
   // Whether each axis is clamped rather than repeated for the drawn
   // offsets: only an axis repeated once, not scrolling and at offset 0.
   bool clampsX() const;
   bool clampsY() const;
   // The texture coordinates drawn now: left, top, right, bottom.
   void getDrawnCoords(F32 (&coords)[4]) const;

private:
   void calculateSourceCoords();
   void resetTickOffsets();

   F32 mRepeatX = 1;
   F32 mRepeatY = 1;
   F32 mScrollX = 0;
   F32 mScrollY = 0;
   k2dImageMapRef mImageMap;
   StringEntry mImageMapName;
   F32 mOffsetX = 0;
   F32 mOffsetY = 0;
   F32 mPreviousX = 0;
   F32 mPreviousY = 0;
   F32 mCurrentX = 0;
   F32 mCurrentY = 0;
   F32 mDrawnX = 0;
   F32 mDrawnY = 0;
   bool mUseSourceRect = false;
   F32 mSourceCoords[4] = {0, 0, 1, 1};
   RectI mSourceRect;
   // What the offset fields read: the offsets in world units.
   F32 mFieldStandOffset = 0;
   U32 mScrollerLastSavePass = 0;
};
