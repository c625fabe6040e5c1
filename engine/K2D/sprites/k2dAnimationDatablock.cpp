// The animation datablock: its fields, the frame list checked against the
// image map, and the add that refuses an animation without a usable map or
// without a valid frame.
#include "K2D/sprites/k2dAnimationDatablock.h"

#include "K2D/core/k2dTextElements.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simManager.h"

// Turns the script's frame list and image map name into the checked list that a controller plays.
// onAdd finds the map, then calculateAnimation fills mValidFrames and raises the valid flag, and
// the parent's add runs only if that flag is up. A script can call calculateAnimation again later
// to rebuild the list.
DEFINE_SCRIPT_CLASS_IN_GROUPS(k2dAnimationDatablock, 1, AbstractClassRep::DataBlockClass);

k2dAnimationDatablock::k2dAnimationDatablock()
{
   mImageMapName = StringTable::intern("");
   mAnimationFrames = StringTable::intern("");
}

void k2dAnimationDatablock::declareFields()
{
   Parent::declareFields();
   using This = k2dAnimationDatablock;
   registerField("imageMap", TypeString, fieldOffset(&This::mImageMapName));
   registerField("animationFrames", TypeString, fieldOffset(&This::mAnimationFrames));
   registerField("animationTime", TypeF32, fieldOffset(&This::mAnimationTime));
   registerField("animationCycle", TypeBool, fieldOffset(&This::mAnimationCycle));
   registerField("randomStart", TypeBool, fieldOffset(&This::mRandomStart));
   registerField("startFrame", TypeS32, fieldOffset(&This::mStartFrame));
   registerField("animationPingPong", TypeBool, fieldOffset(&This::mAnimationPingPong));
   registerField("animationReverse", TypeBool, fieldOffset(&This::mAnimationReverse));
}

bool k2dAnimationDatablock::onAdd()
{
   // Cleared first because calculateAnimation only raises the flag; each early return there then
   // makes the add fail.
   setIsValid(false);
   auto* map = dynamic_cast<k2dImageMapDatablock*>(Sim::lookupObject(mImageMapName));
   mImageMap = map;
   if (!k2dIsDatablockValid(map))
   {
      const char* mapName = map && map->getName() ? map->getName() : "UNKNOWN!";
      Con::printWarning("k2dAnimationDatablock::onAdd() - ImageMap Datablock is invalid, cannot create animation! (%s)",
                        mapName);
      mImageMap = nullptr;
      return false;
   }
   calculateAnimation();
   if (!getIsValid())
      return false;
   return Parent::onAdd();
}

void k2dAnimationDatablock::calculateAnimation()
{
   mValidFrames.clear();
   // Works from the map that onAdd found, so a later change to the imageMap field has no effect
   // here, while changes to animationFrames and animationTime do.
   k2dImageMapDatablock* map = getImageMap();
   if (!map)
      return;
   const U32 frameCount = map->getFrameCount();
   const U32 listed = countTextElements(mAnimationFrames);
   if (listed > 0)
   {
      for (U32 i = 0; i < listed; ++i)
      {
         // The unsigned comparison drops negative numbers too. Frames 0, 1 and 9 over a map of
         // four leave 0 and 1, with a message for 9. Order and duplicates are kept, so a frame can
         // be shown more than once.
         const S32 frame = getTextElement(mAnimationFrames, i).toInt();
         if (U32(frame) < frameCount)
            mValidFrames.pushBack(frame);
         else
            Con::printNormal("k2dAnimationDatablock::calculateAnimation() - Skipping invalid frame #%d for animation "
                             "(%s) using imageMap (%s) which only has frame(s) #0 to #%d!",
                             frame, getName() ? getName() : "", map->getName() ? map->getName() : "",
                             S32(frameCount) - 1);
      }
      if (mValidFrames.isEmpty())
      {
         Con::printWarning("k2dAnimationController::calculateAnimation() - Invalid k2dAnimationDatablock datablock "
                           "(%s) - Animation has no valid frames!",
                           getName() ? getName() : "");
         return;
      }
   }
   else
   {
      // With nothing listed, the animation runs through the whole map in order.
      for (U32 frame = 0; frame < frameCount; ++frame)
         mValidFrames.pushBack(S32(frame));
   }
   // A map without frames leaves nothing to play.
   if (mValidFrames.isEmpty())
      return;
   setIsValid(true);
   // The list holds at least one frame here, so the divisor is not zero.
   mFrameTime = mAnimationTime / F32(mValidFrames.count());
}
