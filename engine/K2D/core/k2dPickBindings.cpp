// Script methods of the picks: the scene graph's pickPoint, pickLine,
// pickRect and pickRadius, and the scene object's own point test.
#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"
#include "K2D/core/k2dSceneObjectArguments.h"
#include "K2D/core/k2dScriptMethod.h"
#include "K2D/core/k2dTextElements.h"

#include "console/console.h"

namespace
{
// The arguments every pick takes after its positions.
struct PickFilter
{
   // All bits set, so every group and layer passes unless the script narrows the mask.
   U32 groupMask = ~0u;
   U32 layerMask = ~0u;
   bool includeInvisible = false;
   k2dSceneObject* exclude = nullptr;
};

// The filter from the arguments starting at first; false, with the method's
// warning, when an exclude argument names no scene object.
bool readPickFilter(const ScriptArgs& args, S32 first, const char* method, PickFilter& filter)
{
   // The fallback -1 converts to all bits set, the same as the struct's default, so a script may
   // leave out any filter arguments from the end.
   filter.groupMask = U32(args.getInt(first, -1));
   filter.layerMask = U32(args.getInt(first + 1, -1));
   filter.includeInvisible = args.getBool(first + 2, false);
   // Leaving the exclude argument out is fine, but one that is given and finds nothing fails the
   // whole pick, instead of running it with no object excluded.
   if (!args.has(first + 3))
      return true;
   filter.exclude = args.findObject<k2dSceneObject>(first + 3);
   if (filter.exclude)
      return true;
   Con::printWarning("k2dSceneGraph::%s() - Couldn't find/Invalid object '%s'.", method, args.text(first + 3));
   return false;
}

// The class name is fixed in the text, so this suits only methods of the scene graph.
void warnParameters(const char* method)
{
   Con::printWarning("k2dSceneGraph::%s() - Invalid number of parameters!", method);
}

// Two points as "x1 y1 x2 y2", as "x1 y1", "x2 y2" or as four numbers; first
// is where the filter arguments start. False, with the method's warning,
// for any other form.
bool readTwoPoints(const ScriptArgs& args, const char* method, Point2F& a, Point2F& b, S32& first)
{
   // The number of elements in the first argument tells the forms apart: "0 0 10 5" has four, "0
   // 0" has two and a plain 0 has one.
   const U32 elements = countTextElements(args.text(0));
   if (elements == 4 && args.count() <= 6)
   {
      a = elementsToPoint2F(args.text(0), 0);
      b = elementsToPoint2F(args.text(0), 2);
      first = 1;
      return true;
   }
   // The second text must hold a whole point too; otherwise a mask could be taken for the second
   // point.
   if (elements == 2 && countTextElements(args.text(1)) == 2 && args.count() <= 7)
   {
      a = elementsToPoint2F(args.text(0), 0);
      b = elementsToPoint2F(args.text(1), 0);
      first = 2;
      return true;
   }
   // With 0, 0, 10, 5, 3 the points are (0, 0) and (10, 5), and the filter starts at index 4,
   // making 3 the group mask.
   if (elements == 1 && args.count() >= 4)
   {
      a = Point2F(args.getFloat(0), args.getFloat(1));
      b = Point2F(args.getFloat(2), args.getFloat(3));
      first = 4;
      return true;
   }
   warnParameters(method);
   return false;
}

// The results as "%d " per object; the lists are then cleared.
const char* takePickResults(k2dSceneGraph* scene)
{
   // This refers to the scene's own list, so the ids must be turned into text before the lists are
   // cleared.
   const std::vector<k2dSceneObject*>& found = scene->getPickResults();
   const char* text = formatObjectIdList(found.data(), U32(found.size()));
   scene->clearPickLists();
   return text;
}
} // namespace

K2D_SCRIPT_METHOD(k2dSceneGraph, pickPoint, const char*, 3, 8,
                  "(\"x y\" | x, y [, groupMask, layerMask, showInvisible, excludeObject]) The ids of the objects "
                  "under the point, front first.")
{
   const U32 elements = countTextElements(args.text(0));
   Point2F point;
   S32 first;
   // One text and four filter arguments make five at most; the separate x and y form below can
   // have six.
   if (elements == 2 && args.count() <= 5)
   {
      point = elementsToPoint2F(args.text(0), 0);
      first = 1;
   }
   else if (elements == 1 && args.count() >= 2)
   {
      point = Point2F(args.getFloat(0), args.getFloat(1));
      first = 2;
   }
   else
   {
      // Reached by a first argument of no, three or more elements, or by a count that doesn't fit
      // its form. The empty text returned is also what a script must expect when a pick fails on
      // its filter.
      warnParameters("pickPoint");
      return "";
   }
   PickFilter filter;
   if (!readPickFilter(args, first, "pickPoint", filter))
      return "";
   // The pick leaves its results in the scene, and takePickResults collects and empties them, so
   // the two calls belong together.
   object->pickPoint(point, filter.groupMask, filter.layerMask, filter.includeInvisible, filter.exclude);
   return takePickResults(object);
}

K2D_SCRIPT_METHOD(k2dSceneGraph, pickLine, const char*, 3, 10,
                  "(start, end [, groupMask, layerMask, showInvisible, excludeObject]) The ids of the objects the "
                  "segment crosses, nearest first.")
{
   Point2F start, end;
   S32 first;
   PickFilter filter;
   // The order matters: readTwoPoints sets first, which readPickFilter needs, and a failure skips
   // the filter. Whichever one fails has already printed its warning.
   if (!readTwoPoints(args, "pickLine", start, end, first) || !readPickFilter(args, first, "pickLine", filter))
      return "";
   object->pickLine(start, end, filter.groupMask, filter.layerMask, filter.includeInvisible, filter.exclude);
   return takePickResults(object);
}

K2D_SCRIPT_METHOD(k2dSceneGraph, pickRect, const char*, 3, 10,
                  "(corner, corner [, groupMask, layerMask, showInvisible, excludeObject]) The ids of the objects "
                  "inside the rectangle, front first.")
{
   Point2F cornerA, cornerB;
   S32 first;
   PickFilter filter;
   // Corners take the same three forms as pickLine's points: "0 0 4 4", or "0 0" and "4 4", or 0,
   // 0, 4, 4.
   if (!readTwoPoints(args, "pickRect", cornerA, cornerB, first) || !readPickFilter(args, first, "pickRect", filter))
      return "";
   object->pickRect(cornerA, cornerB, filter.groupMask, filter.layerMask, filter.includeInvisible, filter.exclude);
   return takePickResults(object);
}

K2D_SCRIPT_METHOD(k2dSceneGraph, pickRadius, const char*, 4, 9,
                  "(\"x y\" | x, y, radius [, groupMask, layerMask, showInvisible, excludeObject]) The ids of the "
                  "objects inside the circle, front first.")
{
   const U32 elements = countTextElements(args.text(0));
   Point2F centre;
   F32 radius;
   S32 first;
   // The radius follows the centre in both forms and moves the filter along by one: "5 5", 2
   // starts it at index 2, and 5, 5, 2 at index 3.
   if (elements == 2 && args.count() <= 6)
   {
      centre = elementsToPoint2F(args.text(0), 0);
      radius = args.getFloat(1);
      first = 2;
   }
   else if (elements == 1 && args.count() >= 3)
   {
      centre = Point2F(args.getFloat(0), args.getFloat(1));
      radius = args.getFloat(2);
      first = 3;
   }
   else
   {
      warnParameters("pickRadius");
      return "";
   }
   PickFilter filter;
   if (!readPickFilter(args, first, "pickRadius", filter))
      return "";
   object->pickRadius(centre, radius, filter.groupMask, filter.layerMask, filter.includeInvisible, filter.exclude);
   return takePickResults(object);
}

K2D_SCRIPT_METHOD(k2dSceneObject, getIsPointInObject, bool, 3, 4,
                  "(\"x y\" | x, y) Whether the world point lies within the object's collision shape.")
{
   Point2F point;
   // The object is asked only when the point could be read, so a malformed point gives false, just
   // like a point outside.
   return readOnlyPoint(args, "getIsPointInObject", point) && object->getIsPointInObject(point);
}
