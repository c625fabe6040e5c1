// The tile layer's collision shapes: each tile's own body settings, and one
// polygon over the whole layer spread across the tiles it covers.
#include "K2D/tiles/k2dTileCollisionShapes.h"
#include "K2D/tiles/k2dTileLayer.h"
#include "console/console.h"

// Changes the collision settings of tiles, one at a time or across the whole grid. The per-tile
// setters look their record up through tileToChange, check the values and only then hand them to
// the record's physics body, so a refused call leaves the tile as it was. The whole-layer polygon
// takes the opposite route: it is mapped into each cell's own space, clipped there and stored
// through those same setters.
bool k2dTileLayer::setTileCollisionActive(S32 x, S32 y, bool active)
{
   cTileRecord* record = tileToChange(x, y, "setTileCollisionActive");
   if (!record)
      return false;
   record->collisionActive = active;
   return true;
}

bool k2dTileLayer::setTileCollisionPolyPrimitive(S32 x, S32 y, U32 vertexCount)
{
   cTileRecord* record = tileToChange(x, y, "setTileCollisionPolyPrimitive");
   if (!record)
      return false;
   if (vertexCount == 0)
   {
      Con::printWarning("k2dTileLayer::setTileCollisionPolyPrimitive() - Invalid Polygon Edge Count '%d' (>1).",
                        S32(vertexCount));
      return false;
   }
   if (vertexCount > k2dPhysics::MaxPolygonVertices)
   {
      Con::printWarning("k2dTileLayer::setTileCollisionPolyPrimitive() - Cannot generate a %d edged collision "
                        "polygon.  Maximum is %d!",
                        S32(vertexCount), S32(k2dPhysics::MaxPolygonVertices));
      return false;
   }
   return record->physics.setCollisionPolyPrimitive(vertexCount);
}

bool k2dTileLayer::setTileCollisionPolyCustom(S32 x, S32 y, U32 vertexCount, const Point2F* vertices)
{
   cTileRecord* record = tileToChange(x, y, "setTileCollisionPolyCustom");
   if (!record)
      return false;
   for (U32 i = 0; i < vertexCount; ++i)
   {
      const Point2F& vertex = vertices[i];
      // The test asks for "inside" and negates it, so a NaN coordinate, which fails every
      // comparison, is refused as well. The edges -1 and 1 themselves pass.
      if (!(vertex.x >= -1.0f && vertex.x <= 1.0f && vertex.y >= -1.0f && vertex.y <= 1.0f))
      {
         Con::printWarning("k2dTileLayer::setTileCollisionPolyCustom() - Invalid Polygon Coordinate range; Must be -1 "
                           "to +1! '(%f,%f)'",
                           F64(vertex.x), F64(vertex.y));
         return false;
      }
   }
   return record->physics.setCollisionPolyCustom(vertexCount, vertices);
}

bool k2dTileLayer::setTileCollisionScale(S32 x, S32 y, F32 scaleX, F32 scaleY)
{
   cTileRecord* record = tileToChange(x, y, "setTileCollisionScale");
   if (!record)
      return false;
   if (!(scaleX > 0.0f && scaleY > 0.0f))
   {
      Con::printWarning("k2dTileLayer::setTileCollisionScale() - Collision Scales must be greater than zero! '%f,%f'.",
                        F64(scaleX), F64(scaleY));
      return false;
   }
   // With the check above, both scales must lie in the range over 0 up to and including 1; 0.5 and
   // 1 pass, 1.5 does not.
   if (scaleX > 1.0f || scaleY > 1.0f)
   {
      Con::printWarning("k2dTileLayer::setTileCollisionScale() - Collision Scales cannot be greater than one! '%f,%f'.",
                        F64(scaleX), F64(scaleY));
      return false;
   }
   record->physics.setCollisionPolyScale(Point2F(scaleX, scaleY));
   return true;
}

void k2dTileLayer::applyPolygonToTile(U32 x, U32 y, U32 count, const Point2F* vertices)
{
   std::vector<Point2F> source(count);
   for (U32 i = 0; i < count; ++i)
      source[i] = layerToTilePoint(x, y, mTileCountX, mTileCountY, vertices[i]);
   std::vector<Point2F> clipped;
   // The rectangle is a corner at -1 and an extent of 2, so it spans -1 to 1 on both axes, the
   // range setTileCollisionPolyCustom accepts. A tile the polygon misses keeps its earlier
   // settings.
   if (clipPolygonToRect(RectF(Point2F(-1, -1), Point2F(2, 2)), count, source.data(), clipped) == 0)
      return;
   setTileCollisionActive(S32(x), S32(y), true);
   setTileCollisionPolyCustom(S32(x), S32(y), U32(clipped.size()), clipped.data());
}

bool k2dTileLayer::setCollisionPolyCustom(U32 count, const Point2F* vertices)
{
   if (!mTiles)
      return true;
   for (U32 x = 0; x < mTileCountX; ++x)
      for (U32 y = 0; y < mTileCountY; ++y)
         applyPolygonToTile(x, y, count, vertices);
   // The result is true whatever happened at single tiles, since applyPolygonToTile reports
   // nothing back.
   return true;
}

bool k2dTileLayer::checkCollisionSend(F32, k2dCollisionStatus&)
{
   return false;
}
