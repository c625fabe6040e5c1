// The script methods of static sprites.
#include "K2D/core/k2dScriptMethod.h"
#include "K2D/core/k2dScriptProperty.h"
#include "K2D/sprites/k2dSourceRectScript.h"
#include "K2D/sprites/k2dStaticSprite.h"
#include "console/console.h"
#include "platform/platformString.h"

// Gives scripts access to a static sprite by passing converted arguments to its methods. The two
// counts in each declaration are the least and most arguments accepted, and they are two higher
// than the number a script writes: setFrame takes one and declares 3, 3. Checks and warnings come
// from the sprite and the shared source-rectangle helpers, not from here.
K2D_SCRIPT_METHOD(k2dStaticSprite, setImageMap, bool, 3, 4,
                  "(imageMapName, [frame]) - Sets the image map and the frame shown.\n"
                  "@param imageMapName The k2dImageMapDatablock to show\n@param frame The frame (0 by default)\n"
                  "@return Whether the map and frame were taken.")
{
   return object->setImageMap(args.text(0), args.getInt(1, 0));
}

K2D_SCRIPT_METHOD(k2dStaticSprite, setFrame, bool, 3, 3,
                  "(frame) - Sets the frame of the image map shown.\n@param frame The frame number\n"
                  "@return Whether the frame was taken.")
{
   return object->setFrame(args.getInt(0));
}

K2D_SCRIPT_METHOD(k2dStaticSprite, getImageMap, const char*, 2, 2,
                  "() - Gets the image map shown.\n@return The map's name, or an empty string without a valid map.")
{
   k2dImageMapDatablock* map = object->getImageMap();
   // A map without a name also gives an empty string, so the script never receives a null pointer.
   return map && map->getName() ? map->getName() : "";
}

K2D_SCRIPT_GETTER(k2dStaticSprite, getFrame, S32, "() - Gets the frame shown.\n@return The frame number.",
                  object->getFrame())

K2D_SCRIPT_GETTER(k2dStaticSprite, getUseSourceRect, bool,
                  "() - Gets whether a source rectangle is shown in place of the frame.\n@return The option.",
                  object->getUseSourceRect())

K2D_SCRIPT_METHOD(k2dStaticSprite, setUseSourceRect, void, 3, 3,
                  "(bool use) - Sets whether the source rectangle is shown in place of the frame.\n"
                  "@param use Whether to use the source rectangle\n@return No return value.")
{
   k2dSourceRectScript::setUse(object, args.text(0));
}

K2D_SCRIPT_METHOD(k2dStaticSprite, getSpriteSourceRect, const char*, 2, 2,
                  "() - Gets the source rectangle.\n@return \"x y width height\", \"0 0 0 0\" while it is not used.")
{
   // The result follows the option, not the stored rectangle: after setUseSourceRect(false) the
   // sprite still holds its rectangle, but this returns zeros.
   return k2dSourceRectScript::rectText(object);
}

K2D_SCRIPT_METHOD(k2dStaticSprite, setSpriteSourceRect, void, 3, 3,
                  "(\"x y width height\") - Shows a rectangle of the frame's texture page.\n"
                  "@param rect The rectangle in texels; a width or height below 1 turns the option off\n"
                  "@return No return value.")
{
   // Bad texts differ in effect: "0 0 32" has too few numbers and changes nothing, while "0 0 0
   // 16" scans and turns the option off.
   k2dSourceRectScript::setRect(object, args.text(0));
}
