// The animation controller: starting a play, advancing it, the ends of the
// frame list, and its "2DAC" stream block.
#include "K2D/sprites/k2dAnimationController.h"

#include "K2D/physics/k2dStreamBlock.h"
#include "console/console.h"
#include "console/objects/simManager.h"
#include "math/mathScalar.h"
#include "platform/glBinding.h"

#include <cmath>

namespace
{
// Turns elapsed time into a frame of an animation's list and keeps that frame's texture data ready
// to draw. playAnimation checks the datablock, sets up the timing and calls updateAnimation with
// no elapsed time, so the first frame is taken at once. Later updates move mPlayTime, derive
// mWorkingIndex from it, and run takeFrame when the index differs from mCurrentIndex. An update
// that ends a play can itself start another through playAnimation. Loading reads the whole block
// into StreamFields, then starts an unfinished play again.
const k2dStreamBlock controllerBlock("k2dAnimationController", "2DAC", {{1, false}});

// The engine's tolerant float tests, on the double play time.
bool atOrAbove(F64 value, F64 bound)
{
   // Repeated float steps can land a hair short of the bound, so a value within the tolerance
   // counts as having reached it.
   return value > bound || std::fabs(value - bound) < F64(kFloatTolerance);
}

bool atOrBelow(F64 value, F64 bound)
{
   return value < bound || std::fabs(value - bound) < F64(kFloatTolerance);
}

const char* textOf(StringEntry name)
{
   return name ? name : "";
}
} // namespace

k2dAnimationController::k2dAnimationController()
{
   mAnimationName = StringTable::intern("");
   mRestoreName = mAnimationName;
}

k2dAnimationController::~k2dAnimationController() = default;

bool k2dAnimationController::isPlayable() const
{
   const k2dAnimationDatablock* animation = getAnimation();
   return !mFinished && animation && animation->getImageMap();
}

// Unlike isPlayable this ignores mFinished, so a finished animation keeps drawing the frame it
// stopped on.
bool k2dAnimationController::hasFrameToDraw() const
{
   const k2dAnimationDatablock* animation = getAnimation();
   return animation && animation->getImageMap() && mImageMap.get();
}

// All checks come before the first change to a member. The start time then comes from the first
// rule that applies: merged time, frameIndex, random start, the datablock's start frame.
bool k2dAnimationController::playAnimation(const char* name, bool autoRestore, S32 frameIndex, bool mergeTime)
{
   if (!name || !name[0])
      return false;
   auto* animation = dynamic_cast<k2dAnimationDatablock*>(Sim::lookupObject(name));
   if (!k2dIsDatablockValid(animation))
   {
      Con::printWarning("k2dAnimationController::playAnimation() - Invalid k2dAnimationDatablock datablock (%s)", name);
      return false;
   }
   if (animation->getValidFrames().isEmpty())
   {
      Con::printWarning("k2dAnimationController::playAnimation() - Cannot play k2dAnimationDatablock datablock (%s) - "
                        "Animation has no frames!",
                        name);
      return false;
   }
   if (!k2dIsDatablockValid(animation->getImageMap()))
   {
      Con::printWarning("k2dAnimationController::playAnimation() - Animation doesn't have a valid imageMap datablock! "
                        "(%s)",
                        name);
      return false;
   }

   // Stays negative unless a valid animation with a nonzero total is being replaced, so a merge on
   // a first play falls through to the other start rules. At 0.5 of a 2 second animation the
   // fraction is 0.25, which starts a 4 second one at 1.
   F64 mergeFraction = -1;
   if (k2dIsDatablockValid(getAnimation()))
   {
      if (mergeTime && mTotalTime != 0)
         mergeFraction = mPlayTime / F64(mTotalTime);
      // Must be kept before mAnimationName takes the new name below.
      mRestoreName = mAnimationName;
      mImageMap.set(nullptr);
   }

   mAnimationName = StringTable::intern(name);
   mAnimation = animation;
   mImageMap.set(animation->getImageMap());
   mBackwards = animation->mAnimationReverse;
   mLastIndex = S32(animation->getValidFrames().count()) - 1;
   // The empty list was refused above, so the count is not zero: 1 second over four frames gives
   // 0.25 each.
   mFrameTime = animation->mAnimationTime / F32(animation->getValidFrames().count());
   mTotalTime = animation->mAnimationTime;

   if (mergeTime && mergeFraction >= 0)
      mPlayTime = F64(mTotalTime) * mergeFraction;
   else if (frameIndex != -1)
   {
      if (frameIndex < 0 || frameIndex > mLastIndex)
      {
         Con::printWarning("k2dAnimationController::playAnimation() - Specified Start-Frame Invalid! (frame#%d of %d "
                           "in %s)",
                           frameIndex, mLastIndex, name);
         frameIndex = 0;
      }
      mPlayTime = F64(F32(frameIndex) * mFrameTime);
   }
   else if (animation->mRandomStart)
      mPlayTime = F64(randomRangeF32(0.0f, mTotalTime * 0.999f));
   else
   {
      // The correction is written into the datablock itself, so later plays of it start at 0
      // without another warning.
      if (animation->mStartFrame < 0 || animation->mStartFrame > mLastIndex)
      {
         Con::printWarning("k2dAnimationController::playAnimation() - Animation Start-Frame Invalid; Starting at "
                           "frame#0! (frame#%d of %d in %s)",
                           animation->mStartFrame, mLastIndex, name);
         animation->mStartFrame = 0;
      }
      mPlayTime = F64(F32(animation->mStartFrame) * mFrameTime);
   }
   // Mirrors the start time, whichever rule chose it: with a total of 1 and four frames, start
   // frame 1 gives 0.25, which becomes 0.75 and selects index 3.
   if (animation->mAnimationReverse)
      mPlayTime = F64(mTotalTime) - mPlayTime;

   // No valid index equals -1, so the update below takes a frame even if the new index is the same
   // as the old one.
   mCurrentIndex = -1;
   mLastInvalidIndex = 0;
   mAutoRestore = autoRestore;
   mFinished = false;
   updateAnimation(0);
   return true;
}

bool k2dAnimationController::updateAnimation(F32 elapsed)
{
   if (!isPlayable())
      return false;
   const k2dAnimationDatablock* animation = getAnimation();
   const bool pingPong = animation->mAnimationPingPong;
   const F64 total = mTotalTime;

   if (!mBackwards)
   {
      mPlayTime += elapsed;
      if (pingPong && mPlayTime > total)
         mPlayTime = total;
   }
   else
   {
      mPlayTime -= elapsed;
      if (pingPong && mPlayTime < 0)
         mPlayTime = 0;
   }

   if (animation->mAnimationCycle)
   {
      if (mPlayTime < 0)
         mPlayTime += total;
   }
   else
   {
      const bool atEnd = mBackwards ? atOrBelow(mPlayTime, 0) : atOrAbove(mPlayTime, total);
      // A ping-pong still moving in its starting direction has only reached the turn. A forward
      // one reaches its total, comes back, and finishes at 0.
      const bool firstHalfOfBounce = pingPong && mBackwards == animation->mAnimationReverse;
      if (atEnd && !firstHalfOfBounce)
      {
         // Set before the restore, because playAnimation clears it only when it succeeds: a
         // refused restore leaves the controller finished.
         mFinished = true;
         if (mAutoRestore)
         {
            // The play of the restored animation has shown its first frame.
            playAnimation(mRestoreName, false, -1, false);
            return false;
         }
         // Half a frame short of the total: with four frames of 0.25 the time is 0.875, which
         // divides to 3.5 and selects index 3. A time equal to the total would wrap to 0.
         mPlayTime = total - 0.5 * F64(mFrameTime);
      }
   }

   // The remainder of the division, without the general fmod while the time
   // is still inside its first pass.
   mWrappedTime = F32(mPlayTime >= 0 && mPlayTime < total ? mPlayTime : std::fmod(mPlayTime, total));
   // The turning points are chosen directly, since a time equal to the total wraps to 0 and would
   // select the first frame.
   if (pingPong && atOrAbove(mPlayTime, total))
      mWorkingIndex = mLastIndex;
   else if (pingPong && atOrBelow(mPlayTime, 0))
      mWorkingIndex = 0;
   else
   {
      mWorkingIndex = S32(mWrappedTime / mFrameTime);
      // A time just short of the total can round up to it in single
      // precision: that is still the last frame, not one past it.
      if (!pingPong && mWrappedTime >= 0 && mWorkingIndex > mLastIndex)
         mWorkingIndex = mLastIndex;
   }

   if (mWorkingIndex < 0 || mWorkingIndex > mLastIndex)
   {
      if (pingPong)
      {
         mBackwards = mWorkingIndex > mLastIndex;
         mWorkingIndex = mBackwards ? mLastIndex : 0;
      }
      else
      {
         // Reports a bad index once until a different one appears, so a lasting fault doesn't
         // print at every update.
         if (mWorkingIndex != mLastInvalidIndex)
         {
            Con::printWarning("k2dAnimationController::updateAnimation() - Invalid Frame#%d Selected for Animation "
                              "(%s)",
                              mWorkingIndex, textOf(mAnimationName));
            mLastInvalidIndex = mWorkingIndex;
         }
         return false;
      }
   }

   const bool changed = mWorkingIndex != mCurrentIndex;
   if (changed)
      takeFrame();
   mCurrentIndex = mWorkingIndex;

   // The direction turns after the end frame was taken, so that frame is shown and the next update
   // moves away from it.
   if (pingPong)
   {
      if (!mBackwards && atOrAbove(mPlayTime, total))
      {
         mBackwards = true;
         mPlayTime = total;
      }
      else if (mBackwards && atOrBelow(mPlayTime, 0))
      {
         mBackwards = false;
         mPlayTime = 0;
      }
   }
   return changed;
}

void k2dAnimationController::takeFrame()
{
   const k2dImageMapDatablock* map = getAnimation()->getImageMap();
   const U32 frameCount = map->getFrameCount();
   if (frameCount == 0)
      return;
   U32 frame = U32(getAnimation()->getValidFrames()[U32(mWorkingIndex)]);
   // The list was checked when it was built; the clamp keeps the lookup in range if the map has
   // fewer frames by now.
   if (frame >= frameCount)
      frame = frameCount - 1;
   const k2dPackedFrame& record = map->getFrameRecord(frame);
   const TextureRef& page = map->getTexturePage(U32(record.page)).texture;
   if (mPageTexture.entry() != page.entry())
      mPageTexture = page;
   mFrameCoords = {record.texLeft, record.texTop, record.texRight, record.texBottom, record.texWidth, record.texHeight};
   mFrameArea = RectI(record.placedX, record.placedY, record.placedWidth, record.placedHeight);
}

void k2dAnimationController::setAnimationFrame(S32 index)
{
   if (!isPlayable())
   {
      Con::printWarning("k2dAnimationController::setAnimationFrame() - Cannot set frame; animation is finished or is "
                        "invalid!");
      return;
   }
   // The unsigned comparison also catches negative indexes, as -1 becomes 4294967295.
   if (U32(index) > U32(mLastIndex))
   {
      Con::printWarning("k2dAnimationController::setAnimationFrame() - Animation Frame-Index Invalid (frame#%d of %d "
                        "in %s)",
                        index, mLastIndex, textOf(mAnimationName));
      return;
   }
   mPlayTime = F64(mFrameTime * F32(index));
   updateAnimation(0);
}

void k2dAnimationController::resetAnimationTime()
{
   // Moves the time alone: mBackwards and the frame shown stay as they are.
   const k2dAnimationDatablock* animation = getAnimation();
   mPlayTime = animation && animation->mAnimationReverse ? F64(mTotalTime) : 0.0;
}

void k2dAnimationController::bindCurrentFrame() const
{
   glBindTexture(GL_TEXTURE_2D, mPageTexture.glName());
}

bool k2dAnimationController::saveStream(Stream& stream, U32 savePass)
{
   if (k2dStreamBlock::alreadySaved(mLastSavePass, savePass))
      return true;
   // readStream must match this order: finished flag, restore flag, restore name if flagged,
   // animation name. A finished play ends after its flag.
   if (!controllerBlock.writeHeader(stream) || !stream.write(mFinished))
      return false;
   if (mFinished)
      return true;
   if (!stream.write(mAutoRestore))
      return false;
   if (mAutoRestore && !stream.writeString8(textOf(mRestoreName)))
      return false;
   return stream.writeString8(textOf(mAnimationName));
}

bool k2dAnimationController::readStream(Stream& stream, StreamFields& fields)
{
   U32 version = 0;
   if (!controllerBlock.readHeader(stream, version))
      return false;
   bool finished = false;
   bool autoRestore = false;
   char restoreName[256] = {};
   char animationName[256] = {};
   bool ok = stream.read(&finished);
   if (ok && !finished)
      ok = stream.read(&autoRestore) && (!autoRestore || k2dReadName(stream, restoreName)) &&
           k2dReadName(stream, animationName);
   // The caller's fields are filled only past this point, so a block cut short leaves them alone.
   if (!ok)
   {
      controllerBlock.reportInvalid();
      return false;
   }
   fields.finished = finished;
   fields.autoRestore = autoRestore;
   fields.restoreName = StringTable::intern(restoreName);
   fields.animationName = StringTable::intern(animationName);
   return true;
}

void k2dAnimationController::applyStream(const StreamFields& fields)
{
   if (fields.finished)
   {
      mFinished = true;
      return;
   }
   playAnimation(fields.animationName, fields.autoRestore, -1, false);
   // When playAnimation replaces a valid animation it overwrites mRestoreName, so the saved name
   // has to be put in afterwards.
   if (fields.autoRestore)
      mRestoreName = fields.restoreName;
}

bool k2dAnimationController::loadStream(Stream& stream)
{
   StreamFields fields;
   if (!readStream(stream, fields))
      return false;
   applyStream(fields);
   return true;
}
