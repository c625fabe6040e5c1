// The script methods of animated sprites.
#include "K2D/core/k2dScriptMethod.h"
#include "K2D/core/k2dScriptProperty.h"
#include "K2D/sprites/k2dAnimatedSprite.h"

namespace
{
// The controller's name can be null, and scripts are given an empty text instead. Both name
// getters below go through here and return the same value.
const char* nameText(StringEntry name)
{
   return name ? name : "";
}
} // namespace

K2D_SCRIPT_METHOD(k2dAnimatedSprite, playAnimation, bool, 3, 6,
                  "(animationName, [autoRestore], [frameIndex], [mergeTime]) - Plays an animation.\n"
                  "@param animationName The k2dAnimationDatablock to play\n"
                  "@param autoRestore Whether to return to the animation played before when this one ends\n"
                  "@param frameIndex The index of the frame list to start at (-1 for the animation's own start)\n"
                  "@param mergeTime Whether to keep the fraction of time played of the animation before\n"
                  "@return Whether the animation started.")
{
   // The defaults make a call with a name alone equal to setAnimation: no return to the earlier
   // animation, index -1 for the animation's own start, and no time carried over.
   // "onAnimationStart", where the script defines it, has already run by the time the result
   // reaches the caller.
   return object->playAnimation(args.text(0), args.getBool(1, false), args.getInt(2, -1), args.getBool(3, false));
}

K2D_SCRIPT_METHOD(k2dAnimatedSprite, setAnimation, bool, 3, 3,
                  "(animationName) - Plays an animation from its own start.\n"
                  "@param animationName The k2dAnimationDatablock to play\n@return Whether the animation started.")
{
   // Goes through the sprite and not directly to the controller, so the end flag is reset and the
   // start callback raised as for playAnimation.
   return object->playAnimation(args.text(0), false, -1, false);
}

// This one goes directly to the controller, so it neither raises "onAnimationStart" nor resets the
// sprite's end flag. The value is a position in the frame list, not a frame number: in a list of
// 4, 7, 9, index 1 means frame 7. getAnimationFrame below hands back the same kind of index.
K2D_SCRIPT_SETTER(k2dAnimatedSprite, setAnimationFrame, S32,
                  "(frameIndex) - Shows an index of the animation's frame list.\n"
                  "@param frameIndex The index into the frame list\n@return No return value.",
                  object->getController().setAnimationFrame(value))

K2D_SCRIPT_SETTER(k2dAnimatedSprite, setFrameChangeCallback, bool,
                  "(bool enabled) - Sets the frame-change callback status.\n"
                  "@param enabled Whether or not to call the onFrameChange callback\n@return No return value.",
                  object->setFrameChangeCallback(value))

K2D_SCRIPT_GETTER(k2dAnimatedSprite, getIsAnimationFinished, bool,
                  "() - Gets whether the animation has finished.\n@return The finished status.",
                  object->getController().isFinished())

K2D_SCRIPT_GETTER(k2dAnimatedSprite, getAnimationName, const char*,
                  "() - Gets the animation playing.\n@return The animation's name.",
                  nameText(object->getController().getAnimationName()))

K2D_SCRIPT_GETTER(k2dAnimatedSprite, getAnimation, const char*,
                  "() - Gets the animation playing.\n@return The animation's name.",
                  nameText(object->getController().getAnimationName()))

K2D_SCRIPT_GETTER(k2dAnimatedSprite, getAnimationFrame, S32,
                  "() - Gets the index of the animation's frame list shown.\n@return The index (not a frame number).",
                  object->getController().getCurrentFrame())

K2D_SCRIPT_GETTER(k2dAnimatedSprite, getAnimationTime, F32,
                  "() - Gets the animation's play time.\n@return The play time in seconds.",
                  F32(object->getController().getAnimationTime()))
