// Picking on a tile layer: the grid position under a world point, found from
// the pan's start cell like the walks find theirs.
#include "K2D/tiles/k2dTileLayer.h"

#include <cmath>

k2dTileGridShape k2dTileLayer::getGridShape() const
{
   k2dTileGridShape grid;
   const Point2F* box = getWorldBox();
   for (U32 i = 0; i < 4; ++i)
      grid.corners[i] = box[i];
   if (mTiles)
   {
      grid.countX = mTileCountX;
      grid.countY = mTileCountY;
   }
   grid.sizeX = mTileSizeX;
   grid.sizeY = mTileSizeY;
   grid.wrapX = mWrapX;
   grid.wrapY = mWrapY;
   return grid;
}

bool k2dTileLayer::pickTile(const Point2F& world, Point2I& tile) const
{
   const k2dTileGridShape grid = getGridShape();
   if (!grid.walkable())
      return false;
   const k2dTileAxisStart startX = tileAxisStart(mPan.x / grid.sizeX, grid.countX);
   const k2dTileAxisStart startY = tileAxisStart(mPan.y / grid.sizeY, grid.countY);
   // The accepted area starts from the pan's first cell, not from corner 0.
   const Point2F start = grid.corners[0] - (grid.tileAxisX() * startX.frac + grid.tileAxisY() * startY.frac);
   Point2F local;
   (world - start).transformBy(local, getPhysics().getInverseRotationMatrix());
   const Point2F& size = getPhysics().getSize();
   if (!(local.x >= 0.0f && local.x < size.x && local.y >= 0.0f && local.y < size.y))
      return false;
   const S64 columnOffset = S64(local.x / grid.sizeX);
   const S64 rowOffset = S64(local.y / grid.sizeY);
   if (!grid.wrapX && (startX.base + columnOffset < 0 || startX.base + columnOffset >= S64(grid.countX)))
      return false;
   if (!grid.wrapY && (startY.base + rowOffset < 0 || startY.base + rowOffset >= S64(grid.countY)))
      return false;
   tile.x = S32((S64(startX.index) + columnOffset) % S64(grid.countX));
   tile.y = S32((S64(startY.index) + rowOffset) % S64(grid.countY));
   return true;
}
