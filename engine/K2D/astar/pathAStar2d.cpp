// The A* path: running the grid's search, building and thinning the nodes,
// and the positions and headings at a distance along them.
#include "K2D/astar/pathAStar2d.h"

#include "K2D/astar/pathGrid2d.h"
#include "console/console.h"
#include "math/mathScalar.h"

#include <cmath>

DEFINE_SCRIPT_CLASS(pathAStar2d);

pathAStar2d::pathAStar2d() = default;

void pathAStar2d::setGrid(pathGrid2d* grid)
{
   mGrid = grid;
}

pathGrid2d* pathAStar2d::getGrid() const
{
   return mGrid.getAs<pathGrid2d>();
}

// The three fields change together: mSteps is the index of the last node and mDistance the sum of
// the node lengths, and locate and positionAt rely on both matching mNodes.
void pathAStar2d::makeEmpty()
{
   mNodes.clear();
   mSteps = 0;
   mDistance = 0;
}

bool pathAStar2d::calculate(const Point2F& start, const Point2F& destination, bool cutCorners, bool optimise)
{
   pathGrid2d* grid = getGrid();
   if (!grid)
   {
      Con::printWarning("pathAStar2d::calculate() - Path has no grid!");
      return false;
   }
   grid->clearSymbols();
   // A layer resized since the last search is followed before its points
   // are checked; otherwise the cells (and weights set since) stay.
   grid->followLayerCounts();
   pathCellGrid& cells = grid->cells();
   Point2I from;
   Point2I to;
   // The layer picks the cells, so each is also held against the grid's own cell array before at()
   // indexes it below.
   if (!grid->worldToCell(start, from) || !grid->worldToCell(destination, to) || !cells.contains(from.x, from.y) ||
       !cells.contains(to.x, to.y))
   {
      Con::printWarning("PathAStar2d::calculate( sX / sY, dX / dY ) - start or end points are not on the grid");
      makeEmpty();
      return false;
   }
   if (!cells.at(U32(from.x), U32(from.y)).walkable || !cells.at(U32(to.x), U32(to.y)).walkable)
   {
      Con::printWarning("PathAStar2d::calculate( sX / sY, dX / dY ) - start or end points are blocked");
      makeEmpty();
      return false;
   }
   mOpenList.clear();
   // Resets the search state of every cell, so that no parent left by an earlier search can enter
   // this one, and reads the tiles' values again.
   grid->initialise();
   // Unlike clearSymbols above, this removes the arrows even when debug drawing is off.
   grid->deleteArrows();
   if (!cells.search(mOpenList, from, to, mNoDiagonal, cutCorners, mExpandedCells))
   {
      makeEmpty();
      return false;
   }
   // The destination goes first here, since the parents are followed backwards from it.
   buildPath(to, from, start, optimise);
   return true;
}

bool pathAStar2d::clear()
{
   pathGrid2d* grid = getGrid();
   if (!grid)
   {
      Con::printWarning("pathAStar2d::clear() - Path has no grid!");
      return false;
   }
   mOpenList.clear();
   grid->initialise();
   grid->deleteArrows();
   return true;
}

// The caller must have a grid, as it is used unchecked. Nodes arrive from the destination back to
// the start, so each goes in at the front and the start ends up at index 0.
void pathAStar2d::insertNode(const pathNode& node)
{
   mNodes.insert(mNodes.begin(), node);
   pathGrid2d* grid = getGrid();
   if (grid->getDebugDraw())
      grid->addArrow(node);
}

void pathAStar2d::buildPath(const Point2I& destination, const Point2I& start, const Point2F& startWorld,
                            bool optimise)
{
   pathGrid2d* grid = getGrid();
   const pathCellGrid& cells = grid->cells();
   makeEmpty();
   // A cell keeps its parent's coordinates as floats, so they are cut back to integers to serve as
   // indices.
   auto parentOf = [&](const Point2I& cell) {
      const Point2F& parent = cells.at(U32(cell.x), U32(cell.y)).parent;
      return Point2I(S32(parent.x), S32(parent.y));
   };
   auto worldOf = [&](const Point2I& cell) { return grid->localToWorld(grid->cellToLocal(U32(cell.x), U32(cell.y))); };

   // With start cell (0,0), destination (2,0) and the parent chain (2,0), (1,0), (0,0), the
   // destination node goes in first, the loop adds (1,0) and stops at (0,0), and the start point's
   // node is added last: three nodes, so mSteps is 2.
   Point2I cell = parentOf(destination);
   Point2F next = worldOf(destination);
   // The last node has no segment ahead, so it takes the heading of the step that reached it and a
   // length of 0.
   insertNode(pathNode{grid->cellToLocal(U32(destination.x), U32(destination.y)),
                       pathGrid2d::heading(worldOf(cell), next), 0});
   // Parents always lead back to the start; the walk is bounded all the same.
   for (size_t walked = 0; !(cell.x == start.x && cell.y == start.y) && cells.contains(cell.x, cell.y) &&
                           walked < size_t(cells.countX()) * cells.countY();
        ++walked)
   {
      const Point2F world = worldOf(cell);
      const F32 length = (next - world).length();
      mDistance += length;
      insertNode(pathNode{grid->cellToLocal(U32(cell.x), U32(cell.y)), pathGrid2d::heading(world, next), length});
      // The walk runs backwards, so this cell is the one the next node found has to point to and
      // measure its length to.
      next = world;
      cell = parentOf(cell);
   }
   // The start cell has no node of its own: the exact start point stands for it.
   const F32 length = (next - startWorld).length();
   mDistance += length;
   insertNode(pathNode{grid->worldToLocal(startWorld), pathGrid2d::heading(startWorld, next), length});
   mSteps = U32(mNodes.size() - 1);
   if (!optimise)
      return;
   // Merging adds up the lengths, so mDistance still holds; only the index of the last node has to
   // be worked out again.
   optimiseNodes(mNodes);
   mSteps = U32(mNodes.size() - 1);
   if (grid->getDebugDraw())
   {
      // insertNode has already drawn an arrow for each node before thinning, so these are replaced
      // by arrows for the nodes that are left.
      grid->deleteArrows();
      for (const pathNode& node : mNodes)
         grid->addArrow(node);
   }
}

void pathAStar2d::optimiseNodes(std::vector<pathNode>& nodes)
{
   size_t i = 0;
   // Stopping two short of the end means i + 1 is never the last node, which therefore cannot be
   // merged away.
   while (i + 2 < nodes.size())
   {
      const F32 here = floorF32(nodes[i].angle + 0.5f);
      const F32 after = floorF32(nodes[i + 1].angle + 0.5f);
      if (std::fabs(here - after) < 5.0f)
      {
         // The kept node takes over the length but keeps its own heading, and i stays put so that
         // it is compared with its new neighbour. Headings 90, 92, 180 and a last node with
         // lengths 4, 4, 6, 0 become 90, 180 and the last node, with lengths 8, 6, 0.
         nodes[i].length += nodes[i + 1].length;
         nodes.erase(nodes.begin() + std::ptrdiff_t(i + 1));
      }
      else
         ++i;
   }
}

// The index is not checked, so callers must keep it below the node count. Positions are stored in
// unit space and converted on each call, whereas the lengths and headings stay as they were when
// the path was built.
Point2F pathAStar2d::nodeWorld(U32 index) const
{
   const pathGrid2d* grid = getGrid();
   return grid ? grid->localToWorld(mNodes[index].position) : mNodes[index].position;
}

bool pathAStar2d::locate(F32 distance, U32& node, F32& fraction) const
{
   if (mNodes.empty())
      return false;
   if (distance > mDistance)
   {
      Con::printWarning("pathAStar2d::getCurrentNode( distance ) - greater than path distance");
      return false;
   }
   F32 before = 0;
   for (U32 i = 0; i < mNodes.size(); ++i)
   {
      const F32 length = mNodes[i].length;
      // With lengths 10, 5 and 0, distance 12 passes node 0 and gives node 1 with fraction (12 -
      // 10) / 5 = 0.4. A distance right on a node belongs to the segment that ends there: 10 gives
      // node 0 with fraction 1.
      if (distance <= before + length)
      {
         node = i;
         // A segment of no length has its whole distance at its start.
         fraction = length > 0 ? (distance - before) / length : 0;
         return true;
      }
      before += length;
   }
   // The lengths summed in path order may fall an ulp short of the distance,
   // summed as the path was built: the end is the last node.
   node = mSteps;
   fraction = 0;
   return true;
}

// The curve passes through its inner points: fraction 0 gives p1 and fraction 1 gives p2, so
// neighbouring segments meet. On one axis, 0, 0, 10, 10 at 0.5 gives 0.5 * (5 + 7.5 - 2.5) = 5.
Point2F pathAStar2d::catmullRom(const Point2F& p0, const Point2F& p1, const Point2F& p2, const Point2F& p3,
                                F32 fraction)
{
   const F32 f = fraction;
   const F32 f2 = f * f;
   const F32 f3 = f2 * f;
   auto axis = [&](F32 a0, F32 a1, F32 a2, F32 a3) {
      return 0.5f * (2 * a1 + (a2 - a0) * f + (2 * a0 - 5 * a1 + 4 * a2 - a3) * f2 + (3 * a1 - a0 - 3 * a2 + a3) * f3);
   };
   return Point2F(axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y));
}

bool pathAStar2d::positionAt(F32 distance, bool spline, Point2F& world) const
{
   U32 node = 0;
   F32 fraction = 0;
   if (!locate(distance, node, fraction))
      return false;
   // The last node has no segment after it, so it is answered before node + 1 is read.
   if (node >= mSteps)
   {
      world = nodeWorld(node);
      return true;
   }
   const Point2F p1 = nodeWorld(node);
   const Point2F p2 = nodeWorld(node + 1);
   if (!spline)
   {
      world = p1 + (p2 - p1) * fraction;
      return true;
   }
   // The spline needs a neighbour on either side; at the two ends of the path the end node is used
   // twice in its place.
   const Point2F p0 = node == 0 ? nodeWorld(0) : nodeWorld(node - 1);
   const Point2F p3 = node + 1 == mSteps ? p2 : nodeWorld(node + 2);
   world = catmullRom(p0, p1, p2, p3, fraction);
   return true;
}

bool pathAStar2d::headingAt(F32 distance, bool spline, F32& degrees) const
{
   // Ten units ahead, or the ten before when the end is nearer.
   F32 from = distance;
   F32 to = distance + 10;
   // On a path of length 50, distance 30 compares the points at 30 and 40, while distance 45
   // compares those at 35 and 45. A distance past the end still fails, because locate refuses it
   // as the second point.
   if (to > mDistance)
   {
      from = distance - 10;
      to = distance;
   }
   Point2F a;
   Point2F b;
   if (!positionAt(from, spline, a) || !positionAt(to, spline, b))
      return false;
   degrees = pathGrid2d::heading(a, b);
   return true;
}

namespace
{
// The scripts' distances: quietly none on an empty path, and never negative.
bool acceptDistance(bool empty, F32 distance)
{
   // The empty path is tested first so that it gives no message, whatever the distance. The upper
   // end is left to locate, which knows the path's length.
   if (empty)
      return false;
   if (distance < 0)
   {
      Con::printWarning("pathAStar2d::getCurrentNode( distance ) - less than zero");
      return false;
   }
   return true;
}
} // namespace

bool pathAStar2d::getLinearWorld(F32 distance, Point2F& world) const
{
   return acceptDistance(mNodes.empty(), distance) && positionAt(distance, false, world);
}

bool pathAStar2d::getSplineWorld(F32 distance, Point2F& world) const
{
   return acceptDistance(mNodes.empty(), distance) && positionAt(distance, true, world);
}

bool pathAStar2d::getLinearAngle(F32 distance, F32& degrees) const
{
   return acceptDistance(mNodes.empty(), distance) && headingAt(distance, false, degrees);
}

bool pathAStar2d::getSplineAngle(F32 distance, F32& degrees) const
{
   return acceptDistance(mNodes.empty(), distance) && headingAt(distance, true, degrees);
}
