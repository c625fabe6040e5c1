// The console type "point2FList" over k2dPointList.
#include "K2D/core/k2dPointList.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/scriptBinding.h"
#include "platform/platformString.h"

#include <cstring>

// Converts point lists between memory and script text. Reading appends, so parseValue clears the
// list before it calls this, and a direct caller keeps the points already there. formatValue
// writes the single blanks this reader steps over, but rounds to three decimals, so a list read
// back may differ slightly.
void readPointList(k2dPointList& points, const char* text)
{
   const char* at = text;
   const char* end = text + std::strlen(text);
   while (at < end)
   {
      Point2F point;
      if (scanString(at, "%g %g", &point.x, &point.y) < 2)
         return;
      points.pushBack(point);
      // Skips the pair just read: in "1 2 3 4" the second blank follows the 2, so the next pass
      // starts at the 3.
      const char* firstBlank = std::strchr(at, ' ');
      const char* secondBlank = firstBlank ? std::strchr(firstBlank + 1, ' ') : nullptr;
      if (!secondBlank)
         return;
      at = secondBlank + 1;
   }
}

namespace
{
class ConsoleTypeTypePoint2FVector final : public ConsoleBaseType
{
public:
   ConsoleTypeTypePoint2FVector() : ConsoleBaseType(sizeof(k2dPointList), TypePoint2FVector, "TypePoint2FVector") {}

   void parseValue(void* data, S32 argc, const char** argv, const EnumNameTable*, U32) override
   {
      k2dPointList& points = *static_cast<k2dPointList*>(data);
      points.clear();
      // One argument is a whole list in one text; several are one number each, and an odd last one
      // is dropped, so five values give two points.
      if (argc == 1)
         readPointList(points, argv[0]);
      else if (argc >= 2)
         for (S32 i = 0; i + 1 < argc; i += 2)
            points.pushBack(Point2F(parseFloat(argv[i]), parseFloat(argv[i + 1])));
      else
         Con::printNormal("Vector<Point2F> must be set as { a, b, c, ... } or \"a b c ...\"");
   }

   const char* formatValue(const void* data, const EnumNameTable*, U32) override
   {
      // Handed back to scripts, so the text grows with the list and is never
      // cut: "%.3f" of any F32 takes at most 47 characters.
      const U32 widestNumber = 48;
      const k2dPointList& points = *static_cast<const k2dPointList*>(data);
      // Each point needs at most 96 characters: two numbers of 47 and two blanks. Two points thus
      // reserve 193, with the terminator.
      char* text = Con::reserveResultText(points.count() * 2 * widestNumber + 1);
      char* write = text;
      *write = 0;
      for (const Point2F& point : points)
      {
         if (write != text)
            *write++ = ' ';
         write += formatString(write, 2 * widestNumber, "%.3f %.3f", F64(point.x), F64(point.y));
      }
      return text;
   }

   const char* getTypeName() const override { return "point2FList"; }
};

ConsoleTypeTypePoint2FVector gTypePoint2FVector;
} // namespace
