// The animated sprite: its field, the play with its start callback, the tick
// that advances the controller and raises the end and frame callbacks, its
// quad, and its "2DAS" block.
#include "K2D/sprites/k2dAnimatedSprite.h"

#include "K2D/physics/k2dStreamBlock.h"
#include "K2D/sprites/k2dStaticSprite.h"
#include "console/console.h"
#include "core/stream.h"
#include "console/consoleTypes.h"
#include "platform/platformString.h"

// Plays an animation through a controller and turns its progress into script callbacks. A play
// hands the name to the controller and raises the start callback; each tick then either reports
// the end once or advances the controller; drawing takes the current frame's coordinates and
// texture from it. One flag, shared by play, tick and stream, records whether the end was
// reported.
DEFINE_SCRIPT_CLASS(k2dAnimatedSprite);

namespace
{
const k2dStreamBlock animatedSpriteBlock("k2dAnimatedSprite", "2DAS", {{4, false}});
} // namespace

k2dAnimatedSprite::k2dAnimatedSprite()
{
   mFieldStandName = StringTable::intern("");
}

k2dAnimatedSprite::~k2dAnimatedSprite() = default;

void k2dAnimatedSprite::declareFields()
{
   registerGuardedField(
      "animationName", TypeString, fieldOffset(&k2dAnimatedSprite::mFieldStandName),
      +[](ConsoleObject* object, const char* data) -> bool {
         // Assigning the field plays the animation. Returning false keeps the field's own storage
         // from being written, as the controller holds the name.
         static_cast<k2dAnimatedSprite*>(object)->playAnimation(data, false, -1, false);
         return false;
      },
      +[](ConsoleObject* object, const char*) -> const char* {
         const StringEntry name = static_cast<k2dAnimatedSprite*>(object)->mController.getAnimationName();
         return name ? name : "";
      });
   Parent::declareFields();
}

void k2dAnimatedSprite::copyStateTo(SimObject* other)
{
   Parent::copyStateTo(other);
   // The copy starts the same animation from its own start; the source's current frame and time
   // are not carried over.
   if (auto* target = dynamic_cast<k2dAnimatedSprite*>(other))
      target->playAnimation(mController.getAnimationName(), false, -1, false);
}

bool k2dAnimatedSprite::playAnimation(const char* name, bool autoRestore, S32 frameIndex, bool mergeTime)
{
   // Cleared for each play, so that the new animation's end is reported in its turn.
   mEndReported = false;
   if (!mController.playAnimation(name, autoRestore, frameIndex, mergeTime))
      return false;
   if (isMethod("onAnimationStart"))
      Con::callScriptMethod(this, 1, "onAnimationStart");
   return true;
}

bool k2dAnimatedSprite::stillInScene(k2dSceneGraph* scene) const
{
   return isRegistered() && getSceneGraph() == scene;
}

void k2dAnimatedSprite::integrateObject(F32 sceneTime, F32 elapsed)
{
   Parent::integrateObject(sceneTime, elapsed);
   k2dSceneGraph* scene = getSceneGraph();
   if (!stillInScene(scene))
      return;
   // Checked before the update, so an end reached during one tick is reported in the next.
   if (mController.isFinished())
   {
      if (!mEndReported)
      {
         // Set before the callback, because a script may play another animation from it. Setting
         // it afterwards would undo that play's reset, and the new animation's end would go
         // unreported.
         mEndReported = true;
         Con::callScriptMethod(this, 1, "onAnimationEnd");
      }
      return;
   }
   if (!mController.isPlayable())
      return;
   const bool changed = mController.updateAnimation(elapsed);
   if (mFrameChangeCallback && changed && isMethod("onFrameChange"))
   {
      char index[16];
      formatString(index, sizeof(index), "%d", mController.getCurrentFrame());
      Con::callScriptMethod(this, 2, "onFrameChange", index);
   }
}

bool k2dAnimatedSprite::drawsThroughQuadBatch() const
{
   return !k2dStaticSprite::wantsDebugOverlay(*this);
}

void k2dAnimatedSprite::renderObject(const RectF& view, const RectF& clip)
{
   if (mController.hasFrameToDraw())
   {
      const k2dAnimationFrameCoords& coords = mController.getFrameCoords();
      k2dStaticSprite::addToBatch(*this, coords.left, coords.top, coords.right, coords.bottom,
                                  mController.getPageTexture());
   }
   if (k2dStaticSprite::wantsDebugOverlay(*this))
   {
      // Quads still waiting in the batch are drawn first, so that the overlay lands on top of
      // them.
      k2dSceneGraph::flushLayers();
      Parent::renderObject(view, clip);
   }
}

bool k2dAnimatedSprite::saveStream(Stream& stream, U32 savePass, U32 serial)
{
   if (!Parent::saveStream(stream, savePass, serial))
      return false;
   if (k2dStreamBlock::alreadySaved(mSpriteLastSavePass, savePass))
      return true;
   // loadStream must read in this order: header, end flag, then the controller's block.
   return animatedSpriteBlock.writeHeader(stream) && stream.write(mEndReported) && mController.saveStream(stream, savePass);
}

bool k2dAnimatedSprite::loadStream(Stream& stream, k2dSceneGraph* scene, const k2dLoadedObjects& loadedObjects,
                                   U32 flags)
{
   U32 version = 0;
   if (!Parent::loadStream(stream, scene, loadedObjects, flags) || !animatedSpriteBlock.readHeader(stream, version))
      return false;
   bool endReported = false;
   if (!stream.read(&endReported))
   {
      animatedSpriteBlock.reportInvalid();
      return false;
   }
   if (!mController.loadStream(stream))
      return false;
   // Taken over only once the controller has loaded. The load goes straight to the controller, so
   // no "onAnimationStart" is raised and an end already reported is not raised again.
   mEndReported = endReported;
   return true;
}
