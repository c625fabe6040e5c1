// The path grid: its layer and cells, the coordinate conversions, the paths
// it makes and owns, and the arrows that show the last path built.
#include "K2D/astar/pathGrid2d.h"

#include "K2D/astar/pathAStar2d.h"
#include "K2D/objects/k2dShapeVector.h"
#include "K2D/tiles/k2dTileLayer.h"
#include "console/console.h"
#include "console/objects/simManager.h"
#include "math/mathScalar.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cmath>

DEFINE_SCRIPT_CLASS(pathGrid2d);

pathGrid2d::pathGrid2d() = default;

pathGrid2d::~pathGrid2d() = default;

// The paths and arrows belong to the grid, so they are deleted first, while the grid itself has
// not yet gone through its parent's unregistering.
void pathGrid2d::onUnregister()
{
   deleteAllPaths();
   deleteArrows();
   Parent::onUnregister();
}

// A path or arrow can also be deleted by something other than the grid. The lists hold plain
// pointers, so it has to leave them here or they would point to a dead object. An object in
// neither list changes nothing.
void pathGrid2d::onWatchedDeleted(SimObject* object)
{
   for (std::vector<SimObject*>* list : {&mPaths, &mArrows})
      list->erase(std::remove(list->begin(), list->end(), object), list->end());
   Parent::onWatchedDeleted(object);
}

// The object leaves the list and the watch before it is deleted, so its deletion neither comes
// back through onWatchedDeleted nor finds it still listed. The index must be valid.
void pathGrid2d::deleteListed(std::vector<SimObject*>& list, size_t index)
{
   SimObject* object = list[index];
   list.erase(list.begin() + std::ptrdiff_t(index));
   unwatchDeletion(object);
   object->deleteSelf();
}

// --- The layer and the cells ---------------------------------------------------------

bool pathGrid2d::setTileLayer(const char* name)
{
   auto* layer = dynamic_cast<k2dTileLayer*>(Sim::lookupObject(name));
   // An object of another class fails the cast and ends here with the same warning as a name that
   // finds nothing.
   if (!layer)
   {
      Con::printWarning("pathGrid2d::setTileLayer - Couldn't find object '%s'.", name);
      return false;
   }
   return setTileLayer(layer);
}

bool pathGrid2d::setTileLayer(k2dTileLayer* layer)
{
   // Set before initialise, which reaches the layer through this pointer. The layer passed in must
   // not be null.
   mTileLayer = layer;
   if (layer->getTileCountX() == 0 || layer->getTileCountY() == 0)
   {
      Con::printError("Tile Layer Size is invalid");
      return false;
   }
   initialise();
   // Node positions are in the layer's unit space but are turned into world points by the grid's
   // own transform, so the grid has to lie on the layer with the same size, which initialise has
   // just given it.
   mount(layer, Point2F(0, 0), 0, true, true, false, true);
   updateSpatialConfig(true);
   return true;
}

k2dTileLayer* pathGrid2d::getTileLayer() const
{
   return mTileLayer.getAs<k2dTileLayer>();
}

void pathGrid2d::initialise()
{
   k2dTileLayer* layer = getTileLayer();
   if (!layer)
   {
      // Without a layer no cells are left, so a lookup by cell finds nothing in range.
      mCells.resize(0, 0);
      return;
   }
   // The grid keeps to its layer's area, which may have been resized too.
   const Point2F& size = layer->getPhysics().getSize();
   if (size != getPhysics().getSize())
   {
      setSize(size);
      updateSpatialConfig(true);
   }
   const U32 countX = layer->getTileCountX();
   const U32 countY = layer->getTileCountY();
   // The array is resized only when the counts differ; the loop below resets the cells in either
   // case.
   if (countX != mCells.countX() || countY != mCells.countY())
      mCells.resize(countX, countY);
   for (U32 y = 0; y < countY; ++y)
      for (U32 x = 0; x < countX; ++x)
      {
         pathCell& cell = mCells.at(x, y);
         cell.resetSearch();
         cTileRecord* record = nullptr;
         layer->getTile(S32(x), S32(y), record);
         // A tile without a record or without custom data is treated as one with empty text, so
         // that parseInt is not handed a null pointer.
         const char* data = record && record->customData ? record->customData : "";
         pathCellGrid::applyTileValue(cell, parseInt(data));
      }
}

// A missing layer counts as 0 by 0, so cells left from a layer that has gone are dropped too. When
// counts and size still match, nothing is touched, since initialise would go over every cell.
void pathGrid2d::followLayerCounts()
{
   const k2dTileLayer* layer = getTileLayer();
   const U32 countX = layer ? layer->getTileCountX() : 0;
   const U32 countY = layer ? layer->getTileCountY() : 0;
   if (countX != mCells.countX() || countY != mCells.countY() ||
       (layer && layer->getPhysics().getSize() != getPhysics().getSize()))
      initialise();
}

void pathGrid2d::setWeight(S32 x, S32 y, S32 weight)
{
   // Casting to unsigned makes negative coordinates very large, so one comparison covers both
   // ends. Cells off the grid are ignored without a message.
   if (U32(x) >= mCells.countX() || U32(y) >= mCells.countY())
      return;
   pathCellGrid::applyWeight(mCells.at(U32(x), U32(y)), weight);
}

// --- Coordinates -------------------------------------------------------------------

Point2F pathGrid2d::cellToLocal(U32 x, U32 y) const
{
   // Gives the centre of the cell. With 4 columns, column 0 is at 1 / 4 - 1 = -0.75 and column 3
   // at 7 / 4 - 1 = 0.75. The grid must have cells, as the counts are divisors.
   return Point2F(F32(2 * x + 1) / F32(mCells.countX()) - 1, F32(2 * y + 1) / F32(mCells.countY()) - 1);
}

Point2F pathGrid2d::localToWorld(const Point2F& local) const
{
   return getWorldPoint(local);
}

bool pathGrid2d::worldToCell(const Point2F& world, Point2I& cell) const
{
   const k2dTileLayer* layer = getTileLayer();
   return layer && layer->pickTile(world, cell);
}

Point2F pathGrid2d::worldToLocal(const Point2F& world) const
{
   const k2dTileLayer* layer = getTileLayer();
   return layer ? layer->getLocalPoint(world) : getLocalPoint(world);
}

F32 pathGrid2d::heading(const Point2F& from, const Point2F& to)
{
   // The y difference is taken as from minus to, which puts 0 towards negative y. From (0,0) to
   // (-1,0) the arctangent is -90, which the step below turns into 270.
   F32 degrees = std::fmod(radiansToDegrees(atan2F32(to.x - from.x, from.y - to.y)), 360.0f);
   if (degrees < 0)
      degrees += 360.0f;
   return degrees;
}

// --- Paths -----------------------------------------------------------------------------

bool pathGrid2d::requireTileLayer() const
{
   if (getTileLayer())
      return true;
   Con::printWarning("pathGrid2d::createPath( sX / sy , dX dY ) - No tileLayer set!");
   return false;
}

// Returns -1 when no tile layer is set, 0 when the path could not be made or no route was found,
// and otherwise the id of the new path.
S32 pathGrid2d::createPath(const Point2F& start, const Point2F& destination, bool cutCorners, bool optimise)
{
   if (!requireTileLayer())
      return -1;
   if (mDebugDraw)
      deleteArrows();
   auto* path = new pathAStar2d;
   path->setGrid(this);
   path->setNoDiagonal(mNoDiagonal);
   // A child object stays out of the default scene: the grid holds it.
   path->setIsChild(true);
   if (!path->addToSimulation())
   {
      // The path never entered the simulation, so it is deleted directly; once registered, it has
      // to go through deleteSelf.
      delete path;
      return 0;
   }
   const SimId id = path->getId();
   if (!path->calculate(start, destination, cutCorners, optimise) || !isRegistered() || !path->isRegistered())
   {
      if (path->isRegistered())
         path->deleteSelf();
      return 0;
   }
   // Only a path that was found is watched and listed, so a failed one can be deleted above
   // without touching mPaths.
   watchDeletion(path);
   mPaths.push_back(path);
   return S32(id);
}

pathAStar2d* pathGrid2d::getPath(U32 index) const
{
   if (index >= mPaths.size())
   {
      Con::printWarning("pathGrid2d::getPath( index ) - Invalid Path '%d'! Currently '%d' Paths available.", S32(index),
                        S32(mPaths.size()));
      return nullptr;
   }
   // The cast holds because createPath is the one place that adds to mPaths, and it adds only
   // pathAStar2d objects.
   return static_cast<pathAStar2d*>(mPaths[index]);
}

bool pathGrid2d::deletePath(U32 index)
{
   // getPath does the range check and prints the warning, so deleteListed gets a valid index.
   if (!getPath(index))
      return false;
   deleteListed(mPaths, index);
   return true;
}

bool pathGrid2d::deletePathId(S32 id)
{
   for (size_t i = 0; i < mPaths.size(); ++i)
      if (mPaths[i]->getId() == SimId(id))
      {
         // Deleting changes the list being walked, so the method returns straight after it.
         deleteListed(mPaths, i);
         return true;
      }
   Con::printWarning("pathGrid2d::deletePathId() - Invalid Path ID! (%d)", id);
   return false;
}

void pathGrid2d::deleteAllPaths()
{
   // The size is read again on each round, so the loop stays right if a deletion takes other
   // entries out of the list. Going from the back moves no other entries.
   while (!mPaths.empty())
      deleteListed(mPaths, mPaths.size() - 1);
}

// --- Debug arrows ------------------------------------------------------------------------

void pathGrid2d::setDebugDraw(bool debugDraw)
{
   // Switching drawing off removes the arrows at once; switching it on shows none until a path is
   // next built.
   if (mDebugDraw && !debugDraw)
      deleteArrows();
   mDebugDraw = debugDraw;
}

void pathGrid2d::clearSymbols()
{
   if (mDebugDraw)
      deleteArrows();
}

void pathGrid2d::deleteArrows()
{
   while (!mArrows.empty())
      deleteListed(mArrows, mArrows.size() - 1);
}

k2dShapeVector* pathGrid2d::getArrow(U32 index) const
{
   // An index out of range gives null without a message, unlike getPath.
   return index < mArrows.size() ? static_cast<k2dShapeVector*>(mArrows[index]) : nullptr;
}

void pathGrid2d::addArrow(const pathNode& node)
{
   const k2dTileLayer* layer = getTileLayer();
   if (!layer)
      return;
   auto* arrow = new k2dShapeVector;
   arrow->setIsChild(true);
   if (!arrow->addToSimulation())
   {
      delete arrow;
      return;
   }
   watchDeletion(arrow);
   mArrows.push_back(arrow);
   // The arrow joins a scene only if the grid is in one.
   if (k2dSceneGraph* scene = getSceneGraph())
      scene->addToScene(arrow, false);
   // A triangle pointing to its local -y, turned along the path.
   arrow->setPolyCustom(3, "0 -1 1 1 -1 1");
   // A quarter of a tile wide and half a tile long: tiles of 8 by 8 give arrows of 2 by 4.
   arrow->setSize(Point2F(layer->getTileSizeX() * 0.25f, layer->getTileSizeY() * 0.5f));
   arrow->setLineColour(ColorF(0, 0, 255, 0.5f));
   arrow->setFillColour(ColorF(0, 0, 255, 0.25f));
   arrow->setFillMode(true);
   // Heading 0 points to negative y, as the unturned triangle does, so the angle needs no offset.
   arrow->setRotation(node.angle);
   // The node's position is already in the unit space that the grid shares with its layer, so it
   // serves as the mount offset unchanged.
   arrow->mount(this, node.position, 0, false, true, true, false);
   arrow->updateSpatialConfig(true);
}
