// pathAStar2d: one path found on a path grid. It runs the grid's A* search,
// turns the cells reached into nodes (positions in the layer's unit space,
// headings and segment lengths), can thin out nodes that go on in the same
// direction, and answers the world position and the heading at a distance
// along the path, on its straight segments or on a Catmull-Rom spline
// through its nodes. A grid makes and owns its paths; a path made by a
// script has no grid and stays empty.
#pragma once

#include "K2D/astar/pathOpenList.h"
#include "K2D/core/k2dSceneObject.h"

#include <vector>

class pathGrid2d;

struct pathNode
{
   // In the tile layer's unit space (-1 to 1 across the layer).
   Point2F position;
   // Degrees in [0, 360): 0 towards negative y, 90 towards positive x.
   F32 angle = 0;
   // World distance to the next node; 0 for the last.
   F32 length = 0;
};

class pathAStar2d : public k2dSceneObject
{
   DECLARE_SCRIPT_CLASS(pathAStar2d, k2dSceneObject);

public:
   pathAStar2d();

   void setGrid(pathGrid2d* grid);
   pathGrid2d* getGrid() const;
   void setNoDiagonal(bool noDiagonal) { mNoDiagonal = noDiagonal; }
   bool getNoDiagonal() const { return mNoDiagonal; }

   // Searches from the world point start to the cell of destination. False,
   // with the path left empty, when a point is off the grid or blocked
   // (each with its message) or no route exists (silently).
   bool calculate(const Point2F& start, const Point2F& destination, bool cutCorners, bool optimise);
   // Empties the open list, initialises the grid and removes its arrows;
   // the nodes stay.
   bool clear();

   U32 getSteps() const { return mSteps; }
   F32 getDistance() const { return mDistance; }
   const std::vector<pathNode>& getNodes() const { return mNodes; }
   // The cells the last search took off its open list.
   U32 getExpandedCells() const { return mExpandedCells; }
   // The world position of a node, through the grid.
   Point2F nodeWorld(U32 index) const;

   // The node a distance falls on and the fraction of that node's segment;
   // false, with its message when the distance is out of range, and quietly
   // on an empty path.
   bool locate(F32 distance, U32& node, F32& fraction) const;
   bool getLinearWorld(F32 distance, Point2F& world) const;
   bool getSplineWorld(F32 distance, Point2F& world) const;
   bool getLinearAngle(F32 distance, F32& degrees) const;
   bool getSplineAngle(F32 distance, F32& degrees) const;

   // Merges each node into the one before it while their headings, rounded
   // to whole degrees, differ by less than 5 (no wrap at 0 / 360); the last
   // node stays.
   static void optimiseNodes(std::vector<pathNode>& nodes);
   // The uniform Catmull-Rom point between p1 and p2 at fraction.
   static Point2F catmullRom(const Point2F& p0, const Point2F& p1, const Point2F& p2, const Point2F& p3,
                             F32 fraction);

private:
   // The nodes from the cells' parents, destination back to start, and the
   // start point's own node in front.
   void buildPath(const Point2I& destination, const Point2I& start, const Point2F& startWorld, bool optimise);
   void makeEmpty();
   void insertNode(const pathNode& node);
   bool positionAt(F32 distance, bool spline, Point2F& world) const;
   bool headingAt(F32 distance, bool spline, F32& degrees) const;

   SafeObjectPtr mGrid;
   bool mNoDiagonal = false;
   std::vector<pathNode> mNodes;
   U32 mSteps = 0;
   F32 mDistance = 0;
   pathOpenList mOpenList;
   U32 mExpandedCells = 0;
};

// The start and destination arguments of "createPath" and "calculate", "x y"
// each; false, with the message both print, when either has fewer than two
// elements.
bool readPathEndPoints(const char* startText, const char* destinationText, Point2F& start, Point2F& destination);
