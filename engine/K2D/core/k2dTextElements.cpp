// Element views over script texts for the 2-D bindings.
#include "K2D/core/k2dTextElements.h"

#include "console/scriptBinding.h"
#include "platform/platformString.h"

#include <cmath>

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

U32 formatFloatFixed(char* out, U32 size, F32 value)
{
   // An F32 has 24 significant bits and a million is 2^6 x 15625 (14 bits),
   // so the scaled value is exact in an F64 and rounding it to an integer
   // (to even on a tie, as the C library does) gives printf's digits. Values
   // whose millionths don't fit 63 bits, infinities and NaN go through the
   // general formatter.
   const F64 scaled = std::fabs(F64(value)) * 1e6;
   if (!(scaled < 9.0e18) || size < 48)
      return U32(formatString(out, size, "%f", F64(value)));
   const U64 millionths = U64(std::nearbyint(scaled));
   U64 whole = millionths / 1000000;
   U32 fraction = U32(millionths % 1000000);
   char digits[32];
   U32 count = 0;
   do
   {
      digits[count++] = char('0' + whole % 10);
      whole /= 10;
   } while (whole);
   U32 length = 0;
   if (std::signbit(value))
      out[length++] = '-';
   while (count)
      out[length++] = digits[--count];
   out[length++] = '.';
   for (U32 i = 6; i-- > 0;)
   {
      out[length + i] = char('0' + fraction % 10);
      fraction /= 10;
   }
   length += 6;
   out[length] = 0;
   return length;
}

const char* formatPointResult(const Point2F& point)
{
   // "%f" of any F32 takes at most 47 characters.
   const U32 size = 2 * 48 + 1;
   char* text = Con::reserveResultText(size);
   const U32 first = formatFloatFixed(text, size, point.x);
   text[first] = ' ';
   formatFloatFixed(text + first + 1, size - first - 1, point.y);
   return text;
}

bool elementsToColorF(const char* text, ColorF& colour)
{
   const U32 count = countTextElements(text);
   if (count < 3)
      return false;
   colour = ColorF(getTextElement(text, 0).toFloat(), getTextElement(text, 1).toFloat(),
                   getTextElement(text, 2).toFloat(), count > 3 ? getTextElement(text, 3).toFloat() : 1.0f);
   return true;
}
