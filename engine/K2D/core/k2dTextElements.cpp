// Element views over script texts for the 2-D bindings.
#include "K2D/core/k2dTextElements.h"

#include "console/scriptBinding.h"
#include "platform/platformString.h"

namespace
{
bool isSeparator(char c)
{
   return c == ' ' || c == '\t' || c == '\n';
}

// Calls visit(start, length) for each element until it answers false.
template <class Visit>
void forEachElement(const char* text, Visit visit)
{
   if (!text)
      return;
   const char* at = text;
   for (;;)
   {
      while (isSeparator(*at))
         ++at;
      if (!*at)
         return;
      const char* start = at;
      while (*at && !isSeparator(*at))
         ++at;
      if (!visit(start, U32(at - start)))
         return;
   }
}
} // namespace

F32 k2dTextElement::toFloat() const
{
   // A number never runs past the separator that ends its element.
   return isEmpty() ? 0.0f : parseFloat(text);
}

S32 k2dTextElement::toInt() const
{
   return isEmpty() ? 0 : parseInt(text);
}

U32 countTextElements(const char* text)
{
   U32 count = 0;
   forEachElement(text, [&count](const char*, U32) {
      ++count;
      return true;
   });
   return count;
}

k2dTextElement getTextElement(const char* text, U32 index)
{
   k2dTextElement found;
   U32 at = 0;
   forEachElement(text, [&](const char* start, U32 length) {
      if (at++ != index)
         return true;
      found.text = start;
      found.length = length;
      return false;
   });
   return found;
}

Point2F elementsToPoint2F(const char* text, U32 first)
{
   if (countTextElements(text) < first + 2)
      return Point2F(0, 0);
   return Point2F(getTextElement(text, first).toFloat(), getTextElement(text, first + 1).toFloat());
}

Point3F elementsToPoint3F(const char* text, U32 first)
{
   if (countTextElements(text) < first + 3)
      return Point3F(0, 0, 0);
   return Point3F(getTextElement(text, first).toFloat(), getTextElement(text, first + 1).toFloat(),
                  getTextElement(text, first + 2).toFloat());
}

RectI elementsToRectI(const char* text, U32 first)
{
   if (countTextElements(text) < first + 4)
      return RectI(0, 0, 0, 0);
   return RectI(getTextElement(text, first).toInt(), getTextElement(text, first + 1).toInt(),
                getTextElement(text, first + 2).toInt(), getTextElement(text, first + 3).toInt());
}

const char* formatPointResult(const Point2F& point)
{
   // "%f" of any F32 takes at most 47 characters.
   const U32 size = 2 * 48 + 1;
   char* text = Con::reserveResultText(size);
   formatString(text, size, "%f %f", F64(point.x), F64(point.y));
   return text;
}
