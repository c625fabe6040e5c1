// Collision queries on a tile layer: the bodies of the collision-active tiles
// under an area, each placed at its cell once per scene tick.
#include "K2D/tiles/k2dTileLayer.h"

#include "math/mathScalar.h"

// Collects the bodies of the collision-active tiles under an area, after cutting that area to the
// layer's world clip. The returned list is a member that the next call clears, so a caller must
// finish with it first. An aligned layer walks just the queried cells, while a turned one tests
// each walked cell for overlap.
const Vector<k2dPhysics*>& k2dTileLayer::getCollisionPhysicsList(const RectF& area)
{
   mTilePhysicsList.clear();
   k2dTileGridShape grid = getGridShape();
   RectF query = area;
   if (!grid.walkable() || !query.intersectWith(getWorldClip()))
      return mTilePhysicsList;
   k2dSceneGraph* scene = getSceneGraph();
   if (!scene)
      return mTilePhysicsList;
   const U32 serial = scene->getTickSerial();
   const k2dPhysics& layerBody = getPhysics();
   const F32 rotation = layerBody.getRotation();
   const bool aligned = isZeroF32(rotation);
   k2dTileWalk walk;
   if (aligned)
      walk.setAligned(grid, query, mPan);
   else
      walk.setRotated(grid, mPan);
   const k2dTileCellOverlap overlap(query, rotation, layerBody.getRotationMatrix());
   walk.forEachCell([&](const k2dTileCell& cell) {
      cTileRecord* record = recordAt(cell.tileX, cell.tileY);
      if (!record || !record->collisionActive || (!aligned && !overlap.overlaps(cell)))
         return;
      // The stamp holds the tick of the last placing, so a later query in the same tick reuses the
      // body's position and rotation.
      if (record->queryStamp != serial)
      {
         record->queryStamp = serial;
         record->physics.setPosition(walk.cellCentre(cell));
         record->physics.setRotation(aligned ? 0.0f : rotation);
      }
      mTilePhysicsList.pushBack(&record->physics);
   });
   return mTilePhysicsList;
}
