// Script methods of the scene object's drawing state: blending on or off,
// the blend colour and its alpha.
#include "K2D/core/k2dSceneObject.h"
#include "K2D/core/k2dScriptMethod.h"
#include "K2D/core/k2dScriptProperty.h"
#include "K2D/core/k2dTextElements.h"

#include "console/console.h"
#include "console/scriptBinding.h"
#include "platform/platformString.h"

namespace
{
// Three or four numbers, as separate arguments or in the first one; alpha
// is 1 when not given. False, with the message, for any other form.
bool readBlendColour(const ScriptArgs& args, ColorF& colour)
{
   // The number of elements in the first argument tells the two forms apart: "1 0 0" alone has
   // three, while 1, 0, 0 as separate arguments has one in the first and two more arguments after
   // it.
   const U32 elements = countTextElements(args.text(0));
   F32 values[4] = {0, 0, 0, 1};
   // Both tests are needed: ("1 0", 0, 1) has three arguments but two elements in the first, so it
   // matches neither form and is refused instead of being read in part.
   if (args.count() == 1 && (elements == 3 || elements == 4))
   {
      for (U32 i = 0; i < elements; ++i)
         values[i] = getTextElement(args.text(0), i).toFloat();
   }
   else if (elements == 1 && (args.count() == 3 || args.count() == 4))
   {
      for (S32 i = 0; i < args.count(); ++i)
         values[i] = args.getFloat(i);
   }
   else
   {
      // Two separate numbers, or a single text of two or five elements, end up here.
      Con::printWarning("k2dSceneObject::setBlendColour() - Invalid Number of parameters!");
      return false;
   }
   // The only write to colour, so a refused call leaves the caller's value as it was.
   colour = ColorF(values[0], values[1], values[2], values[3]);
   return true;
}

// Shared by both spellings of the getter, so they return the same text.
const char* formatColour(const ColorF& colour)
{
   // Room for the longest floats: "%f" writes up to 39 digits, a point and 6 decimals, which with
   // a sign and a separating space makes 48 characters, four times, plus the terminator.
   const U32 size = 4 * 48 + 1;
   // The text is returned to script, so it is built in the console's result space and not in a
   // local array that would end with this function.
   char* text = Con::reserveResultText(size);
   formatString(text, size, "%f %f %f %f", F64(colour.red), F64(colour.green), F64(colour.blue),
                F64(colour.alpha));
   return text;
}
} // namespace

K2D_SCRIPT_SETTER(k2dSceneObject, setBlendingStatus, bool, "(enabled) Blending on or off.",
                  object->setBlendingEnabled(value))

K2D_SCRIPT_GETTER(k2dSceneObject, getBlendingStatus, bool, "() Whether blending is on.", object->getBlendingEnabled())

K2D_SCRIPT_METHOD(k2dSceneObject, setBlendColour, void, 3, 6,
                  "(red, green, blue, [alpha = 1]) or (\"red green blue [alpha]\") The blend colour, 0-1.")
{
   ColorF colour;
   if (readBlendColour(args, colour))
      object->setBlendColor(colour);
}

K2D_SCRIPT_METHOD(k2dSceneObject, setBlendColor, void, 3, 6,
                  "(red, green, blue, [alpha = 1]) or (\"red green blue [alpha]\") The blend colour, 0-1.")
{
   ColorF colour;
   // A refused colour must not reach the object: the local one holds nothing read from the
   // arguments.
   if (readBlendColour(args, colour))
      object->setBlendColor(colour);
}

K2D_SCRIPT_SETTER(k2dSceneObject, setBlendAlpha, F32, "(alpha) The blend colour's alpha, 0-1.",
                  object->setBlendAlpha(value))

K2D_SCRIPT_GETTER(k2dSceneObject, getBlendColour, const char*, "() \"red green blue alpha\".",
                  formatColour(object->getBlendColor()))

K2D_SCRIPT_GETTER(k2dSceneObject, getBlendColor, const char*, "() \"red green blue alpha\".",
                  formatColour(object->getBlendColor()))

K2D_SCRIPT_GETTER(k2dSceneObject, getBlendAlpha, F32, "() The blend colour's alpha.", object->getBlendColor().alpha)
