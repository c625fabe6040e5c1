// pathGrid2d: a grid of path cells laid over one tile layer, one cell per
// tile, whose walkable flags and weights come from the tiles' custom data
// ("10" blocks a cell, "1" to "9" add cost). It mounts itself on its layer so
// that its unit space is the layer's, makes and owns the paths it finds
// (pathAStar2d) and, with debug drawing on, shows the last path built as
// arrows. One grid serves one search at a time: the cells hold its state.
#pragma once

#include "K2D/astar/pathSearch.h"
#include "K2D/core/k2dSceneObject.h"

#include <vector>

class k2dShapeVector;
class k2dTileLayer;
class pathAStar2d;
struct pathNode;

class pathGrid2d : public k2dSceneObject
{
   DECLARE_SCRIPT_CLASS(pathGrid2d, k2dSceneObject);

public:
   pathGrid2d();
   ~pathGrid2d() override;

   void onUnregister() override;
   void onWatchedDeleted(SimObject* object) override;

   // --- The layer and the cells ------------------------------------------------
   // False, with its message, for a name that finds no tile layer, or a
   // layer without tiles (which stays assigned).
   bool setTileLayer(const char* name);
   bool setTileLayer(k2dTileLayer* layer);
   // Null when none was given or it was deleted.
   k2dTileLayer* getTileLayer() const;
   // Takes the layer's counts again (sizing the cells to them), resets every
   // cell's search state and reads its cost from its tile.
   void initialise();
   // Sizes the cells again when the layer's counts changed since, which also
   // initialises them; otherwise leaves them as they are.
   void followLayerCounts();
   void setWeight(S32 x, S32 y, S32 weight);
   pathCellGrid& cells() { return mCells; }
   const pathCellGrid& cells() const { return mCells; }

   // --- Coordinates --------------------------------------------------------------
   // A cell's centre in the layer's unit space.
   Point2F cellToLocal(U32 x, U32 y) const;
   Point2F localToWorld(const Point2F& local) const;
   // The tile under a world point; false when it is on none.
   bool worldToCell(const Point2F& world, Point2I& cell) const;
   // The layer's unit-space point of a world point (the grid's own when the
   // layer is gone).
   Point2F worldToLocal(const Point2F& world) const;
   // Degrees in [0, 360) from a to b: 0 towards negative y, 90 towards
   // positive x.
   static F32 heading(const Point2F& from, const Point2F& to);

   // --- Paths --------------------------------------------------------------------
   void setNoDiagonal(bool noDiagonal) { mNoDiagonal = noDiagonal; }
   bool getNoDiagonal() const { return mNoDiagonal; }
   // False, with createPath's message, without a layer.
   bool requireTileLayer() const;
   // The new path's id; 0 when no path was found; -1 without a layer.
   S32 createPath(const Point2F& start, const Point2F& destination, bool cutCorners, bool optimise);
   U32 getPathCount() const { return U32(mPaths.size()); }
   // Null, with the getPath message, for an index not below the count.
   pathAStar2d* getPath(U32 index) const;
   bool deletePath(U32 index);
   bool deletePathId(S32 id);
   void deleteAllPaths();

   // --- Debug arrows -------------------------------------------------------------
   // Switching it off removes the arrows.
   void setDebugDraw(bool debugDraw);
   bool getDebugDraw() const { return mDebugDraw; }
   void clearSymbols();
   // Whether debug drawing is on or not.
   void deleteArrows();
   // An arrow on the node, turned along it.
   void addArrow(const pathNode& node);
   U32 getArrowCount() const { return U32(mArrows.size()); }
   k2dShapeVector* getArrow(U32 index) const;

private:
   // Out of the list and unwatched, then deleted.
   void deleteListed(std::vector<SimObject*>& list, size_t index);

   pathCellGrid mCells;
   SafeObjectPtr mTileLayer;
   // Paths and arrows are watched: one deleted elsewhere leaves its list.
   std::vector<SimObject*> mPaths;
   std::vector<SimObject*> mArrows;
   bool mDebugDraw = false;
   bool mNoDiagonal = false;
};
