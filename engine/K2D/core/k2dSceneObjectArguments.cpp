// The scene object's argument readers and list results.
#include "K2D/core/k2dSceneObjectArguments.h"

#include "K2D/core/k2dSceneObject.h"
#include "K2D/core/k2dTextElements.h"
#include "console/console.h"
#include "console/scriptBinding.h"
#include "platform/platformString.h"

namespace
{
// Prints nothing itself, so each caller can word its own warning. On false neither point nor
// consumed has been written.
bool scanPointArgument(const ScriptArgs& args, S32 first, Point2F& point, S32& consumed)
{
   const U32 elements = countTextElements(args.text(first));
   if (elements == 2)
   {
      point = elementsToPoint2F(args.text(first), 0);
      consumed = 1;
      return true;
   }
   // A lone number counts as x only when another argument follows it. "3" "4" gives (3, 4) with
   // consumed 2, while a single "3" is refused.
   if (elements == 1 && args.has(first + 1))
   {
      point = Point2F(args.getFloat(first), args.getFloat(first + 1));
      consumed = 2;
      return true;
   }
   return false;
}
} // namespace

bool readPointArgument(const ScriptArgs& args, S32 first, const char* method, Point2F& point, S32& consumed)
{
   if (scanPointArgument(args, first, point, consumed))
      return true;
   Con::printWarning("k2dSceneObject::%s() - Invalid number of parameters!", method);
   return false;
}

bool readOnlyPoint(const ScriptArgs& args, const char* method, Point2F& point)
{
   return readOnlyPointOf(args, "k2dSceneObject", method, point);
}

bool readOnlyPointOf(const ScriptArgs& args, const char* className, const char* method, Point2F& point)
{
   S32 consumed = 0;
   // Comparing consumed with the count refuses trailing arguments: "1 2" "3" scans as a point with
   // consumed 1, but the count is 2. In that case point has already been written although the
   // result is false.
   if (scanPointArgument(args, 0, point, consumed) && consumed == args.count())
      return true;
   Con::printWarning("%s::%s() - Invalid number of parameters!", className, method);
   return false;
}

bool readPairOrSquare(const ScriptArgs& args, const char* method, Point2F& pair)
{
   // The elements in the first argument and the number of arguments choose the form together: "2"
   // gives (2, 2), "2" "3" and "2 3" both give (2, 3), and "2 3" "4" is refused with pair left as
   // it was.
   const U32 elements = countTextElements(args.text(0));
   if (elements == 2 && args.count() == 1)
      pair = elementsToPoint2F(args.text(0), 0);
   else if (elements == 1 && args.count() == 1)
      pair = Point2F(args.getFloat(0), args.getFloat(0));
   else if (elements == 1 && args.count() == 2)
      pair = Point2F(args.getFloat(0), args.getFloat(1));
   else
   {
      Con::printWarning("k2dSceneObject::%s() - Invalid number of parameters!", method);
      return false;
   }
   return true;
}

void readNumberList(const ScriptArgs& args, S32 first, Vector<S32>& numbers)
{
   numbers.clear();
   // The first argument alone decides how the list is read. If it is empty the list stays empty,
   // even when more arguments follow.
   const U32 elements = countTextElements(args.text(first));
   if (elements == 0)
      return;
   // Arguments after a multi-element one are not read: "1 2" "3" gives 1 and 2.
   if (elements > 1)
   {
      // Each element is sought after the one before, so a long list is read
      // in one pass.
      for (k2dTextElement element = getTextElement(args.text(first), 0); !element.isEmpty();
           element = getTextElement(element.text + element.length, 0))
         numbers.pushBack(element.toInt());
      return;
   }
   for (S32 i = first; i < args.count(); ++i)
      numbers.pushBack(args.getInt(i));
}

U32 readBitList(const ScriptArgs& args, S32 highest, Vector<S32>& refused)
{
   Vector<S32> numbers;
   readNumberList(args, 0, numbers);
   refused.clear();
   U32 mask = 0;
   for (S32 number : numbers)
   {
      // highest must not exceed 31, because the shift below works on a 32-bit value. With highest
      // 31, the list "0 3 40" gives mask 1 + 8 = 9 and refuses 40. A repeated valid number just
      // sets the same bit again.
      if (number < 0 || number > highest)
         refused.pushBack(number);
      else
         mask |= 1u << number;
   }
   return mask;
}

bool readBitListArgument(const ScriptArgs& args, const char* className, const char* method, const char* what,
                         S32 highest, U32& mask)
{
   // Tested before the list is read, since readBitList would return 0 both for an empty list and
   // for one whose numbers are all refused.
   if (countTextElements(args.text(0)) == 0)
   {
      Con::printWarning("%s::%s() - Invalid number of parameters!", className, method);
      return false;
   }
   Vector<S32> refused;
   mask = readBitList(args, highest, refused);
   for (S32 number : refused)
      Con::printWarning("%s::%s() - Invalid %s specified (%d); skipped!", className, method, what, number);
   // Refused numbers don't make the call fail. If all of them were refused, the result is still
   // true and mask is 0.
   return true;
}

namespace
{
// "%d " of each of count ids into one result text sized for them at once, so
// that a long list is written in one pass.
template <class IdAt>
const char* formatIds(U32 count, IdAt idAt)
{
   // "%d " of any S32 takes at most 12 characters.
   const U32 widest = 13;
   // The 13 per id is the 12 characters plus a terminator, and the extra 1 leaves room for the
   // empty text when count is 0.
   char* text = Con::reserveResultText(count * widest + 1);
   char* write = text;
   *write = 0;
   // Each id is written over the terminator of the one before, so ids 7 and 12 give "7 12 " with a
   // trailing space.
   for (U32 i = 0; i < count; ++i)
      write += formatString(write, widest, "%d ", idAt(i));
   return text;
}
} // namespace

const char* formatIdList(const Vector<S32>& ids)
{
   return formatIds(ids.count(), [&ids](U32 i) { return ids[i]; });
}

const char* formatObjectIdList(k2dSceneObject* const* objects, U32 count)
{
   // Every one of the first count pointers is dereferenced, so none may be null.
   return formatIds(count, [objects](U32 i) { return S32(objects[i]->getId()); });
}

const char* formatObjectIdList(const Vector<k2dSceneObject*>& objects)
{
   return formatObjectIdList(objects.address(), objects.count());
}

U32 readPolygonArguments(const ScriptArgs& args, S32 countIndex, Point2F* vertices, bool emptyIsEdgeCount)
{
   const S32 count = args.getInt(countIndex);
   // This bound must come before any write, because the loops below fill count entries of
   // vertices. It also keeps 2 * count from overflowing.
   if (count > S32(k2dPhysics::MaxPolygonVertices))
   {
      Con::printWarning(
         "k2dSceneObject::setCollisionPolyCustom() - Cannot generate a %d edged collision polygon.  Maximum is %d!",
         count, S32(k2dPhysics::MaxPolygonVertices));
      return 0;
   }
   if (count <= 0)
   {
      Con::printWarning("k2dSceneObject::setCollisionPolyCustom() - Invalid Polygon Edge Count '%d' (>0).", count);
      return 0;
   }
   const S32 first = countIndex + 1;
   const S32 given = args.count() - first;
   // The first vertex argument selects the form for all of them. For a count of 3, one element
   // means six arguments, two elements mean three "x y" arguments, and otherwise that argument
   // must hold all six numbers.
   const U32 elements = countTextElements(args.text(first));
   if (elements == 1)
   {
      if (given != 2 * count)
      {
         Con::printWarning("k2dSceneObject::setCollisionPolyCustom() - Invalid Custom Polygon Items '%d'; expected '%d'!",
                           given, 2 * count);
         return 0;
      }
      for (S32 i = 0; i < count; ++i)
         vertices[i] = Point2F(args.getFloat(first + 2 * i), args.getFloat(first + 1 + 2 * i));
      return U32(count);
   }
   if (elements == 2)
   {
      if (given != count)
      {
         Con::printWarning("k2dSceneObject::setCollisionPolyCustom() - Invalid Custom Polygon '%d'; expected '%d'!",
                           given, count);
         return 0;
      }
      for (S32 i = 0; i < count; ++i)
      {
         // Only the first vertex was examined when the form was chosen, so each is checked here. A
         // failure at a later vertex leaves the earlier ones already written.
         if (countTextElements(args.text(first + i)) != 2)
         {
            Con::printWarning("k2dSceneObject::setCollisionPolyCustom() - Invalid vertex found at vertex '%d'", i);
            return 0;
         }
         vertices[i] = elementsToPoint2F(args.text(first + i), 0);
      }
      return U32(count);
   }
   if (elements == 0 && emptyIsEdgeCount)
   {
      Con::printWarning("k2dSceneObject::setCollisionPolyCustom() - Invalid Polygon Edge Count '%d' (>0).", 0);
      return 0;
   }
   // Without emptyIsEdgeCount an empty argument is refused here, as 0 never equals 2 * count for a
   // positive count.
   if (elements != U32(2 * count))
   {
      Con::printWarning("k2dSceneObject::setCollisionPolyCustom() - Invalid Custom Polygon Items '%d'; expected '%d'!",
                        S32(elements), 2 * count);
      return 0;
   }
   // Vertex i starts at element 2 * i, so three vertices begin at elements 0, 2 and 4 of the same
   // text.
   for (S32 i = 0; i < count; ++i)
      vertices[i] = elementsToPoint2F(args.text(first), U32(2 * i));
   return U32(count);
}
