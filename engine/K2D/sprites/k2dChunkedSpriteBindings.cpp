// The script methods of chunked sprites.
#include "K2D/core/k2dScriptMethod.h"
#include "K2D/core/k2dTextElements.h"
#include "K2D/sprites/k2dChunkedSprite.h"
#include "console/console.h"
#include "platform/platformString.h"

// Passes script calls on to a chunked sprite: arguments arrive as text, are split or parsed here,
// and results go back as a bool or text.
K2D_SCRIPT_METHOD(k2dChunkedSprite, setChunkedImage, bool, 3, 3,
                  "(chunkedImageName) - Sets the chunked image shown.\n"
                  "@param chunkedImageName The k2dChunkedImageDatablock to show\n@return Whether it was taken.")
{
   return object->setChunkedImage(args.text(0));
}

K2D_SCRIPT_METHOD(k2dChunkedSprite, setRepeat, void, 3, 4,
                  "(repeatX, repeatY) or (\"repeatX repeatY\") - Sets how often the image repeats across and down.\n"
                  "@param repeatX The repeats across (1 to 1024)\n@param repeatY The repeats down (1 to 1024)\n"
                  "@return No return value.")
{
   const U32 firstElements = countTextElements(args.text(0));
   // The limits 3 and 4 above count two entries more than args does. "4 2" is one argument of two
   // elements; 4, 2 is two arguments, of which only the first is checked to be a single element. A
   // lone "4" warns and changes nothing.
   if (args.count() == 1 && firstElements == 2)
      object->setRepeat(getTextElement(args.text(0), 0).toInt(), getTextElement(args.text(0), 1).toInt());
   else if (args.count() == 2 && firstElements == 1)
      object->setRepeat(parseInt(args.text(0)), parseInt(args.text(1)));
   else
      Con::printWarning("k2dChunkedSprite::setRepeat() - Invalid number of parameters!");
}

K2D_SCRIPT_METHOD(k2dChunkedSprite, getRepeat, const char*, 2, 2,
                  "() - Gets how often the image repeats.\n@return \"repeatX repeatY\".")
{
   // Two 32-bit integers take at most 11 characters each, so with the space and the terminator 24
   // of the 32 are used.
   char* text = Con::reserveResultText(32);
   formatString(text, 32, "%d %d", object->getRepeatX(), object->getRepeatY());
   return text;
}
