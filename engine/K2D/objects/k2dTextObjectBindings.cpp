// The script methods of text objects: their font sizes.
#include "K2D/core/k2dScriptMethod.h"
#include "K2D/objects/k2dTextObject.h"
#include "console/console.h"

// Lets scripts manage the font sizes of a text object. The methods hand their arguments to the
// object's own functions, which do the checking and warn on failure; the last one first works out
// a pixel size from screen, camera and character heights. The counts given to the macro are two
// more than the script's own arguments, which args numbers from 0.
K2D_SCRIPT_METHOD(k2dTextObject, addFontSize, bool, 3, 3,
                  "(S32 fontSize) Adds a font size of the object's face. With no font sizes nothing is rendered.\n"
                  "@param fontSize The size in pixels\n@return Whether the size was made.")
{
   return object->addFontSize(args.getInt(0));
}

K2D_SCRIPT_METHOD(k2dTextObject, removeFontSize, void, 3, 3,
                  "(S32 fontSize) Removes a font size. With no font sizes nothing is rendered.\n"
                  "@param fontSize The size in pixels\n@return No return value.")
{
   object->removeFontSize(args.getInt(0));
}

K2D_SCRIPT_METHOD(k2dTextObject, removeAllFontSizes, void, 2, 2,
                  "() Removes every font size. With no font sizes nothing is rendered.\n@return No return value.")
{
   object->removeAllFontSizes();
}

K2D_SCRIPT_METHOD(k2dTextObject, addAutoFontSize, bool, 5, 5,
                  "(S32 screenHeight, F32 cameraHeight, F32 characterHeight) Adds the font size a character of "
                  "that height takes on a screen of that height through a camera of that height. With no font "
                  "sizes nothing is rendered.\n"
                  "@param screenHeight The screen's height in pixels\n@param cameraHeight The camera's height in "
                  "world units\n@param characterHeight The character's height in world units\n"
                  "@return Whether the size was made.")
{
   const S32 screenHeight = args.getInt(0);
   const F32 cameraHeight = args.getFloat(1);
   const F32 characterHeight = args.getFloat(2);
   // Written as a negated comparison so that NaN is refused along with zero and negative heights.
   if (screenHeight <= 0 || !(cameraHeight > 0) || !(characterHeight > 0))
   {
      Con::printError("k2dTextObject::addAutoFontSize() - invalid screenHeight, cameraHeight or characterHeight");
      return false;
   }
   // The character's share of the camera's height, applied to the screen: 6 units through a camera
   // of 96 on 768 pixels give 48.
   const F32 size = characterHeight / cameraHeight * F32(screenHeight);
   // A size beyond any glyph sheet is refused by addFontSize as it stands.
   return object->addFontSize(size < F32(k2dTextObject::LargestFontSize + 1) ? S32(size)
                                                                               : k2dTextObject::LargestFontSize + 1);
}
