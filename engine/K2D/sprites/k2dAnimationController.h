// k2dAnimationController: plays one animation datablock by elapsed time. It
// advances a play time, turns it into an index into the animation's frame
// list, handles the ends (wrap, bounce, finish, or a return to the animation
// played before), and keeps the current frame's page texture and texture
// coordinates ready for drawing. The play time is kept in double precision:
// a cycling animation's play time grows for as long as it plays, and single
// precision would stop resolving a 32 ms step after some days.
#pragma once

#include "K2D/imageMaps/k2dImageMapDatablock.h"
#include "K2D/sprites/k2dAnimationDatablock.h"
#include "core/stream.h"
#include "dgl/textureManager.h"
#include "math/rect.h"

// The current frame's texture coordinates on its page, with their width and
// height.
struct k2dAnimationFrameCoords
{
   F32 left = 0;
   F32 top = 0;
   F32 right = 0;
   F32 bottom = 0;
   F32 width = 0;
   F32 height = 0;
};

class k2dAnimationController
{
public:
   k2dAnimationController();
   virtual ~k2dAnimationController();
   k2dAnimationController(const k2dAnimationController&) = delete;
   k2dAnimationController& operator=(const k2dAnimationController&) = delete;

   // What a "2DAC" block holds, read whole before any of it is applied: an
   // owner that must check more of its own block reads into this first.
   struct StreamFields
   {
      bool finished = true;
      bool autoRestore = false;
      StringEntry restoreName = nullptr;
      StringEntry animationName = nullptr;
   };
   static bool readStream(Stream& stream, StreamFields& fields);
   void applyStream(const StreamFields& fields);

   // The "2DAC" block; a saved play starts again through playAnimation.
   virtual bool loadStream(Stream& stream);
   // Writes nothing, and succeeds, a second time in one save pass.
   virtual bool saveStream(Stream& stream, U32 savePass);

   // False, with the reason printed, when the animation can't be played; the
   // controller then plays what it played before.
   bool playAnimation(const char* name, bool autoRestore, S32 frameIndex, bool mergeTime);
   // True when the shown list index changed.
   bool updateAnimation(F32 elapsed);
   void setAnimationFrame(S32 index);
   // The play time back to the start (the end for a reverse animation).
   void resetAnimationTime();

   // Not finished, with an animation that has an image map.
   bool isPlayable() const;
   bool isFinished() const { return mFinished; }
   // An animation whose image map is set: what draws.
   bool hasFrameToDraw() const;
   StringEntry getAnimationName() const { return mAnimationName; }
   k2dAnimationDatablock* getAnimation() const { return static_cast<k2dAnimationDatablock*>(mAnimation.get()); }
   // The list index of the last update.
   S32 getCurrentFrame() const { return mWorkingIndex; }
   F64 getAnimationTime() const { return mPlayTime; }
   bool getAutoRestore() const { return mAutoRestore; }
   StringEntry getRestoreName() const { return mRestoreName; }

   const TextureRef& getPageTexture() const { return mPageTexture; }
   const k2dAnimationFrameCoords& getFrameCoords() const { return mFrameCoords; }
   const RectI& getFrameArea() const { return mFrameArea; }
   // Binds the page texture; needs a current context.
   void bindCurrentFrame() const;

private:
   // The frame of the working index: page texture, coordinates and area.
   void takeFrame();

   // What every update reads and writes comes first, in one cache line.
   F64 mPlayTime = 0;
   SafeObjectPtr mAnimation;
   F32 mWrappedTime = 0;
   F32 mTotalTime = 0;
   F32 mFrameTime = 0;
   S32 mCurrentIndex = -1;
   S32 mWorkingIndex = 0;
   S32 mLastIndex = 0;
   bool mFinished = true;
   bool mBackwards = false;
   bool mAutoRestore = false;

   StringEntry mAnimationName;
   StringEntry mRestoreName;
   k2dImageMapRef mImageMap;
   k2dAnimationFrameCoords mFrameCoords;
   RectI mFrameArea;
   TextureRef mPageTexture;
   S32 mLastInvalidIndex = 0;
   U32 mLastSavePass = 1;
};
