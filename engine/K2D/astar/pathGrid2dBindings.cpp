// The script methods of path grids: the layer, the debug arrows, diagonal
// moves, weights, and making, finding and deleting paths.
#include "K2D/astar/pathAStar2d.h"
#include "K2D/astar/pathGrid2d.h"
#include "K2D/core/k2dScriptMethod.h"
#include "K2D/core/k2dScriptProperty.h"
#include "K2D/tiles/k2dTileLayer.h"
#include "console/console.h"

// Forwards script calls to a path grid: each method converts its text arguments, hands the work to
// the grid and returns objects as their ids. "Nothing there" differs by method: getTileLayer gives
// 0, getPath gives -1, and createPath gives 0 for no path but -1 without a layer.
K2D_SCRIPT_METHOD(pathGrid2d, getTileLayer, S32, 2, 2, "returns the assigned tile layer")
{
   const k2dTileLayer* layer = object->getTileLayer();
   return layer ? S32(layer->getId()) : 0;
}

// The two counts include two words ahead of the arguments, so 3, 3 takes exactly one, read as
// args.text(0).
K2D_SCRIPT_METHOD(pathGrid2d, setTileLayer, bool, 3, 3, "(layer Name) - Sets the layer")
{
   return object->setTileLayer(args.text(0));
}

K2D_SCRIPT_SETTER(pathGrid2d, setDebugDraw, bool, "(bool) - Sets debug draw flag", object->setDebugDraw(value))

K2D_SCRIPT_METHOD(pathGrid2d, clearSymbols, void, 2, 2, "() -- clears current symbols on map")
{
   object->clearSymbols();
}

// The grid stores the opposite flag: true from script clears noDiagonal, and the search then tries
// eight directions instead of four.
K2D_SCRIPT_SETTER(pathGrid2d, setDiagonalMovement, bool, "(bool) - Enable/Disable diagonal movement",
                  object->setNoDiagonal(!value))

K2D_SCRIPT_METHOD(pathGrid2d, createPath, S32, 6, 8,
                  "(startX / startY, destX / destY, [cut corners?], [optimise?]) - creates a path")
{
   // Tested before the end points are read, so a missing layer gives -1 even when the points are
   // malformed too.
   if (!object->requireTileLayer())
      return -1;
   Point2F start;
   Point2F destination;
   if (!readPathEndPoints(args.text(0), args.text(1), start, destination))
      return 0;
   return object->createPath(start, destination, args.getBool(2), args.getBool(3));
}

K2D_SCRIPT_METHOD(pathGrid2d, deletePath, bool, 3, 3, "(pathIndex) - Deletes a Path.")
{
   return object->deletePath(U32(args.getInt(0)));
}

K2D_SCRIPT_METHOD(pathGrid2d, deletePathId, void, 3, 3, "deletePathId(pathID) - deletes a Path by Id.")
{
   object->deletePathId(args.getInt(0));
}

K2D_SCRIPT_METHOD(pathGrid2d, deleteAllPaths, void, 2, 2, "Deletes all Path(s).")
{
   object->deleteAllPaths();
}

K2D_SCRIPT_GETTER(pathGrid2d, getPathCount, S32, "Returns the number of paths", object->getPathCount())

K2D_SCRIPT_METHOD(pathGrid2d, getPath, S32, 3, 3, "(pathIndex) - Returns Path by Index.")
{
   // A negative index wraps to a huge unsigned one (-1 becomes 4294967295), so getPath's test
   // against the count turns it down.
   const pathAStar2d* path = object->getPath(U32(args.getInt(0)));
   return path ? S32(path->getId()) : -1;
}

K2D_SCRIPT_METHOD(pathGrid2d, setWeight, void, 5, 5,
                  "(weight) - Sets the weight for this tile, from 0 (passable) to 10 (blocked)")
{
   // The arguments are the cell's x, its y, then the weight.
   object->setWeight(args.getInt(0), args.getInt(1), args.getInt(2));
}
