// The script methods of A* paths: searching again, and the path's steps,
// distance, node positions and the positions and headings along it.
#include "K2D/astar/pathAStar2d.h"
#include "K2D/core/k2dScriptMethod.h"
#include "K2D/core/k2dScriptProperty.h"
#include "K2D/core/k2dTextElements.h"
#include "console/console.h"

#include <string>

// Both texts are counted before either point is written, so a failure leaves both outputs as they
// were. Elements after the second are not refused.
bool readPathEndPoints(const char* startText, const char* destinationText, Point2F& start, Point2F& destination)
{
   if (countTextElements(startText) < 2 || countTextElements(destinationText) < 2)
   {
      Con::printWarning("pathGrid2d::calculate( sX / sy , dX dY ) - Invalid number of parameters!");
      return false;
   }
   start = elementsToPoint2F(startText, 0);
   destination = elementsToPoint2F(destinationText, 0);
   return true;
}

// The argument limits count two entries ahead of the script's own arguments, so 4 to 6 means two
// points and up to two flags. The flags come in the order cutCorners, optimise.
K2D_SCRIPT_METHOD(pathAStar2d, calculate, bool, 4, 6,
                  "find(startX / startY, destX / destY) - creates a path")
{
   Point2F start;
   Point2F destination;
   if (!readPathEndPoints(args.text(0), args.text(1), start, destination))
      return false;
   return object->calculate(start, destination, args.getBool(2), args.getBool(3));
}

K2D_SCRIPT_METHOD(pathAStar2d, clear, bool, 2, 2, "() - Clear Path")
{
   return object->clear();
}

// This is the number of segments, one less than the number of nodes, and 0 on an empty path.
K2D_SCRIPT_GETTER(pathAStar2d, getSteps, S32, "() - Steps in Path", object->getSteps())

K2D_SCRIPT_GETTER(pathAStar2d, getDistance, F32, "() - Distance of Path", object->getDistance())

namespace
{
// Scripts get the text "false" in place of a point, so they have to test for it before they read
// coordinates.
const char* positionResult(bool found, const Point2F& world)
{
   return found ? formatPointResult(world) : "false";
}

// Cuts off the fraction, so 359.9 becomes 359. Headings lie in [0, 360), which leaves -1 free to
// mean that there is none.
S32 angleResult(bool found, F32 degrees)
{
   return found ? S32(degrees) : -1;
}
} // namespace

// The argument is passed on as a world distance along the path, not as a node index.
K2D_SCRIPT_METHOD(pathAStar2d, getSplineAngle, S32, 3, 3, "( step ) - Angle at Path Step")
{
   F32 degrees = 0;
   const bool found = object->getSplineAngle(args.getFloat(0), degrees);
   return angleResult(found, degrees);
}

K2D_SCRIPT_METHOD(pathAStar2d, getLinearAngle, S32, 3, 3, "( step ) - Angle at Path Step")
{
   F32 degrees = 0;
   const bool found = object->getLinearAngle(args.getFloat(0), degrees);
   return angleResult(found, degrees);
}

// Here too the argument is one distance from the start of the path; locate splits it into a node
// and a fraction.
K2D_SCRIPT_METHOD(pathAStar2d, getSplineWorld, const char*, 3, 3, "( distance ) - coord at path step + subStep")
{
   Point2F world;
   const bool found = object->getSplineWorld(args.getFloat(0), world);
   return positionResult(found, world);
}

K2D_SCRIPT_METHOD(pathAStar2d, getLinearWorld, const char*, 3, 3, "( distance ) - coord at path step + subStep")
{
   Point2F world;
   const bool found = object->getLinearWorld(args.getFloat(0), world);
   return positionResult(found, world);
}

K2D_SCRIPT_METHOD(pathAStar2d, getNodeWorldCoords, const char*, 3, 3,
                  "(nodeIndex) -- returns the world Coordinates of a node")
{
   const S32 index = args.getInt(0);
   // The cast turns a negative index into a very large one, so it fails the same test. The size
   // test is needed for an empty path, where mSteps is 0 and index 0 would pass the first
   // comparison.
   if (U32(index) > object->getSteps() || U32(index) >= object->getNodes().size())
   {
      Con::printError("pathAStark2d::getNodeWorldCoords() -- node (%i) does not exist!", index);
      return "InvalidNode";
   }
   return formatPointResult(object->nodeWorld(U32(index)));
}

K2D_SCRIPT_METHOD(pathAStar2d, getPathCoordsList, const char*, 2, 2,
                  "returns a list of all node coordinates in world space")
{
   std::string list;
   char point[128];
   for (U32 i = 0; i < object->getSteps(); ++i)
   {
      const Point2F world = object->nodeWorld(i);
      const U32 length = formatFloatFixed(point, sizeof(point), world.x);
      // The space overwrites the terminator of the x text and y is written right behind it. With
      // an x text of 3 characters, the space is at index 3 and y starts at 4 with 124 bytes left.
      point[length] = ' ';
      formatFloatFixed(point + length + 1, U32(sizeof(point) - length - 1), world.y);
      if (!list.empty())
         list += ' ';
      list += point;
   }
   // The list is a local string, so its text has to be copied before it is returned.
   return Con::copyResultText(list.c_str());
}
