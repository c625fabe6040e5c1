// The script methods of scrollers. Pairs are given as one argument "x y" or
// as two arguments; the scroll offsets are set in world units and read in
// texture repeats.
#include "K2D/core/k2dSceneObjectArguments.h"
#include "K2D/core/k2dScriptMethod.h"
#include "K2D/core/k2dScriptProperty.h"
#include "K2D/core/k2dUtility.h"
#include "K2D/sprites/k2dScroller.h"
#include "K2D/sprites/k2dSourceRectScript.h"
#include "K2D/sprites/k2dStaticSprite.h"
#include "console/console.h"
#include "platform/platformString.h"

// Gives scripts access to a scroller, mostly by handing the arguments to one of its methods and
// returning the result. Limits, warnings and unit conversion lie in those methods, so they apply
// alike to calls from script and from code. Single-axis setters for repeat and speed go through
// the two-axis method with the other axis's present value, while the offsets have a method for
// each axis. The source rectangle calls go through a helper that is given the scroller.
K2D_SCRIPT_METHOD(k2dScroller, setImageMap, bool, 3, 3,
                  "(imageMapName) - Sets the FULL-mode image map scrolled.\n@param imageMapName The map\n"
                  "@return Whether the map was taken.")
{
   return object->setImageMap(args.text(0));
}

K2D_SCRIPT_METHOD(k2dScroller, getImageMap, const char*, 2, 2,
                  "() - Gets the image map scrolled.\n@return The map's name, or an empty string without a valid map.")
{
   k2dImageMapDatablock* map = object->getImageMap();
   // A missing map and a map without a name give the same empty string, so a script cannot tell
   // the two apart here.
   return map && map->getName() ? map->getName() : "";
}

// The other axis is passed back as read. It was limited when it was set, so it does not change and
// causes no second warning.
K2D_SCRIPT_SETTER(k2dScroller, setRepeatX, F32,
                  "(repeatX) - Sets how often the image repeats across.\n@param repeatX Above 0\n"
                  "@return No return value.",
                  object->setRepeat(value, object->getRepeatY()))

K2D_SCRIPT_SETTER(k2dScroller, setRepeatY, F32,
                  "(repeatY) - Sets how often the image repeats down.\n@param repeatY Above 0\n"
                  "@return No return value.",
                  object->setRepeat(object->getRepeatX(), value))

K2D_SCRIPT_GETTER(k2dScroller, getRepeatX, F32, "() - Gets how often the image repeats across.\n@return The repeat.",
                  object->getRepeatX())

K2D_SCRIPT_GETTER(k2dScroller, getRepeatY, F32, "() - Gets how often the image repeats down.\n@return The repeat.",
                  object->getRepeatY())

K2D_SCRIPT_METHOD(k2dScroller, setRepeat, void, 3, 4,
                  "(\"x y\" | x, y) - Sets how often the image repeats across and down.\n"
                  "@param x,y The repeats, above 0\n@return No return value.")
{
   Point2F pair;
   // The pair is used only when the arguments could be read as one; otherwise the scroller keeps
   // its repeats.
   if (readOnlyPointOf(args, "k2dScroller", "setRepeat", pair))
      object->setRepeat(pair.x, pair.y);
}

// Setting one speed goes through setScroll, which drops the kept tick values of both axes, so the
// other axis also draws at its latest offset until the next tick.
K2D_SCRIPT_SETTER(k2dScroller, setScrollX, F32,
                  "(speed) - Sets the speed across.\n@param speed World units per second\n@return No return value.",
                  object->setScroll(value, object->getScrollY()))

K2D_SCRIPT_SETTER(k2dScroller, setScrollY, F32,
                  "(speed) - Sets the speed down.\n@param speed World units per second\n@return No return value.",
                  object->setScroll(object->getScrollX(), value))

K2D_SCRIPT_GETTER(k2dScroller, getScrollX, F32, "() - Gets the speed across.\n@return World units per second.",
                  object->getScrollX())

K2D_SCRIPT_GETTER(k2dScroller, getScrollY, F32, "() - Gets the speed down.\n@return World units per second.",
                  object->getScrollY())

K2D_SCRIPT_METHOD(k2dScroller, setScroll, void, 3, 4,
                  "(\"x y\" | x, y) - Sets the speeds across and down.\n@param x,y World units per second\n"
                  "@return No return value.")
{
   Point2F pair;
   // Both speeds change in one call, so the tick values are reset once rather than twice as with
   // the two single setters.
   if (readOnlyPointOf(args, "k2dScroller", "setScroll", pair))
      object->setScroll(pair.x, pair.y);
}

K2D_SCRIPT_METHOD(k2dScroller, setScrollPolar, void, 4, 4,
                  "(angle, speed) - Sets the speeds from a direction and a speed.\n"
                  "@param angle Degrees, 0 scrolling up\n@param speed World units per second\n"
                  "@return No return value.")
{
   // The angle and speed are turned into a speed for each axis, and both replace what was set
   // before. The scroller keeps only these two speeds, not the angle.
   const Point2F speeds = k2dPolarVector(args.getFloat(0), args.getFloat(1));
   object->setScroll(speeds.x, speeds.y);
}

// What is set here does not read back as the same number: with size 50 and repeat 2, setting 30
// makes getScrollPositionX return 0.2, the part of a repeat it comes to. The getters return the
// offset of the latest tick, not the interpolated one being drawn.
K2D_SCRIPT_SETTER(k2dScroller, setScrollPositionX, F32,
                  "(x) - Sets the scroll offset across.\n@param x The offset in world units\n@return No return value.",
                  object->setScrollPositionX(value))

K2D_SCRIPT_SETTER(k2dScroller, setScrollPositionY, F32,
                  "(y) - Sets the scroll offset down.\n@param y The offset in world units\n@return No return value.",
                  object->setScrollPositionY(value))

K2D_SCRIPT_GETTER(k2dScroller, getScrollPositionX, F32,
                  "() - Gets the scroll offset across.\n@return The offset in texture repeats.",
                  object->getScrollPositionX())

K2D_SCRIPT_GETTER(k2dScroller, getScrollPositionY, F32,
                  "() - Gets the scroll offset down.\n@return The offset in texture repeats.",
                  object->getScrollPositionY())

K2D_SCRIPT_METHOD(k2dScroller, setScrollPosition, void, 3, 4,
                  "(\"x y\" | x, y) - Sets the scroll offsets.\n@param x,y The offsets in world units\n"
                  "@return No return value.")
{
   Point2F pair;
   // Whole repeats are dropped on both axes, and drawing jumps straight to the new offsets without
   // interpolating from the old ones. The object's size must be set first, since the conversion
   // divides by it.
   if (readOnlyPointOf(args, "k2dScroller", "setScrollPosition", pair))
      object->setScrollPosition(pair.x, pair.y);
}

// The scroller's setSourceRect changes this flag too, so it can differ from what setUseSourceRect
// last asked for.
K2D_SCRIPT_GETTER(k2dScroller, getUseSourceRect, bool,
                  "() - Gets whether a source rectangle is shown in place of the frame.\n@return The option.",
                  object->getUseSourceRect())

K2D_SCRIPT_METHOD(k2dScroller, setUseSourceRect, void, 3, 3,
                  "(bool use) - Sets whether the source rectangle is shown in place of the frame.\n"
                  "@param use Whether to use the source rectangle\n@return No return value.")
{
   // The argument goes on as text; the helper reads it and works on the scroller.
   k2dSourceRectScript::setUse(object, args.text(0));
}

K2D_SCRIPT_METHOD(k2dScroller, getSpriteSourceRect, const char*, 2, 2,
                  "() - Gets the source rectangle.\n@return \"x y width height\", \"0 0 0 0\" while it is not used.")
{
   // The text comes from the helper rather than straight from getSourceRect, which would return
   // the stored rectangle whether or not the option is on.
   return k2dSourceRectScript::rectText(object);
}

K2D_SCRIPT_METHOD(k2dScroller, setSpriteSourceRect, void, 3, 3,
                  "(\"x y width height\") - Shows a rectangle of the map's texture page in place of the frame.\n"
                  "@param rect The rectangle in texels; a width or height below 1 turns the option off\n"
                  "@return No return value.")
{
   // The four numbers stay one string, so a script must quote them: the limit of 3 above leaves
   // room for a single argument.
   k2dSourceRectScript::setRect(object, args.text(0));
}
