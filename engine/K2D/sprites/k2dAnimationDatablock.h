// k2dAnimationDatablock: an animation over an image map's frames: the frame
// numbers in play order, the time of one pass, and the switches for cycling,
// random start, start frame, ping-pong and reverse play. The frame list is
// checked against the map when the datablock is added; one that names no
// valid frame is refused.
#pragma once

#include "K2D/imageMaps/k2dImageMapDatablock.h"
#include "K2D/physics/k2dBaseDatablock.h"
#include "core/tVector.h"

class k2dAnimationDatablock : public k2dBaseDatablock
{
   DECLARE_SCRIPT_CLASS(k2dAnimationDatablock, k2dBaseDatablock);

public:
   k2dAnimationDatablock();
   static void declareFields();

   bool onAdd() override;
   // Rebuilds the list of valid frames; sets the valid flag when it holds one.
   void calculateAnimation();

   // Null when the map was never found or has been deleted.
   k2dImageMapDatablock* getImageMap() const { return static_cast<k2dImageMapDatablock*>(mImageMap.get()); }
   const Vector<S32>& getValidFrames() const { return mValidFrames; }
   F32 getFrameTime() const { return mFrameTime; }

   // Fields.
   StringEntry mImageMapName;
   StringEntry mAnimationFrames;
   F32 mAnimationTime = 1.0f;
   bool mAnimationCycle = true;
   bool mRandomStart = false;
   S32 mStartFrame = 0;
   bool mAnimationPingPong = false;
   bool mAnimationReverse = false;

private:
   SafeObjectPtr mImageMap;
   Vector<S32> mValidFrames;
   F32 mFrameTime = 0;
};
