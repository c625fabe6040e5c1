// The tile layer: its grid, setting and clearing tiles through its map's
// nodes, the per-tile settings, panning and the editing displays' settings.
#include "K2D/tiles/k2dTileLayer.h"

#include "K2D/sprites/k2dAnimationDatablock.h"
#include "K2D/tiles/k2dActiveTile.h"
#include "K2D/tiles/k2dTileMap.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simManager.h"
#include "math/mathScalar.h"

#include <cmath>

// Keeps a row-major array of tile records, each holding a counted use of a map node and its own
// collision body. Setting a tile takes three steps: beginSetTile checks the position and clears
// it, the caller finds or creates a node, and finishSetTile installs a record and restores the old
// settings. Clearing passes through releaseRecord, which gives the node back and frees or parks
// the record. Releases and resets may run code that changes the grid, so slots are emptied first
// and walks reread them. Separately, integrateObject advances the pan and interpolateTick blends
// it for drawing.
DEFINE_SCRIPT_CLASS(k2dTileLayer);

namespace
{
StringEntry emptyText()
{
   return StringTable::intern("");
}
} // namespace

// What a replaced tile hands on to the tile that takes its place.
struct k2dTileLayer::KeptSettings
{
   bool flipX = false;
   bool flipY = false;
   bool collisionActive = false;
   StringEntry script = nullptr;
   StringEntry customData = nullptr;
   // Filled only when collisionActive is set; otherwise the new tile keeps the shape installTile
   // gives it.
   std::vector<Point2F> polygon;
};

k2dTileLayer::k2dTileLayer()
{
   mLayerFile = emptyText();
   assignCollisionPermissions(false, true);
   assignListsCollisionBodies();
}

k2dTileLayer::~k2dTileLayer()
{
   // The array holds plain pointers, so freeing it alone would leak the records; destroyGrid
   // releases them first.
   destroyGrid();
}

void k2dTileLayer::declareFields()
{
   registerGuardedField(
      "LayerFile", TypeFilename, fieldOffset(&k2dTileLayer::mLayerFile),
      +[](ConsoleObject* object, const char* data) -> bool {
         // Writing the field goes through assignLayerFile, whose answer tells whether the field
         // stores the text itself.
         return static_cast<k2dTileLayer*>(object)->assignLayerFile(data);
      },
      &valueUnchanged);
   Parent::declareFields();
}

bool k2dTileLayer::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // All four start equal, so the first interpolation has no jump from the origin to blend.
   mPreviousPan = mCurrentPan = mRenderPan = mPan;
   if (mLayerFilePending)
      assignLayerFile(mLayerFile);
   return true;
}

void k2dTileLayer::onUnregister()
{
   // The tiles give their nodes back before the parent unregisters the layer.
   clearLayer();
   Parent::onUnregister();
}

k2dTileMap* k2dTileLayer::getTileMap() const
{
   // The unchecked cast holds only while nothing but a k2dTileMap is stored in mTileMap; the
   // result is null for a layer without a map, and callers test for that.
   return static_cast<k2dTileMap*>(mTileMap.get());
}

void k2dTileLayer::setTileMap(k2dTileMap* map)
{
   mTileMap = map;
}

// --- Grid --------------------------------------------------------------------

bool k2dTileLayer::getTile(S32 x, S32 y, cTileRecord*& record) const
{
   // Nulled before the checks, so tileToChange can return the record even after a refusal.
   record = nullptr;
   // The cast turns a negative position into a huge one (-1 becomes 4294967295), so one comparison
   // refuses both sides of the range.
   if (!mTiles || U32(x) >= mTileCountX || U32(y) >= mTileCountY)
      return false;
   // Rows lie one after another: in a grid 10 wide, (3, 2) is index 23.
   record = mTiles[U32(x) + U32(y) * mTileCountX];
   return true;
}

void k2dTileLayer::createLayer(U32 countX, U32 countY, F32 sizeX, F32 sizeY)
{
   destroyGrid();
   // A grid with no cells is 0 x 0: its other count could be anything up to
   // 2^32 - 1 (a file may hold one), and every walk over its columns and rows
   // would then turn that many times over nothing.
   const bool noCells = countX == 0 || countY == 0;
   mTileCountX = noCells ? 0 : countX;
   mTileCountY = noCells ? 0 : countY;
   mTileSizeX = sizeX;
   mTileSizeY = sizeY;
   // The trailing () fills the cells with null, which means empty. A 0 x 0 grid still gets a
   // non-null array, so hasGrid answers true for it.
   mTiles.reset(new cTileRecord*[size_t(mTileCountX) * size_t(mTileCountY)]());
}

void k2dTileLayer::releaseRecord(cTileRecord* record)
{
   if (k2dTileMap* map = getTileMap())
      map->releaseTileNode(record->node);
   // A record that outlives this call must not keep pointing at a node the map may have dropped.
   record->node = nullptr;
   // A body a collision query handed out may still be held by the pass
   // that asked: the map frees it once the pass is over. A layer whose map
   // is going keeps it until its own destruction, which the pass's
   // deferred-destruction scope holds back.
   if (record->queryStamp == 0)
      delete record;
   else if (k2dTileMap* map = getTileMap())
      map->retireTileRecord(record);
   else
      mRetiredRecords.emplace_back(record);
}

void k2dTileLayer::clearTile(S32 x, S32 y)
{
   cTileRecord* record = nullptr;
   if (!getTile(x, y, record) || !record)
      return;
   // The slot is emptied before the release, so code run by the release finds an empty position
   // and cannot release the record a second time.
   mTiles[U32(x) + U32(y) * mTileCountX] = nullptr;
   releaseRecord(record);
}

void k2dTileLayer::clearLayer()
{
   // Releasing an active tile may run code that changes the grid: every
   // position is read afresh.
   for (U32 y = 0; y < mTileCountY; ++y)
      for (U32 x = 0; x < mTileCountX; ++x)
         clearTile(S32(x), S32(y));
}

void k2dTileLayer::destroyGrid()
{
   // Must come before the reset, since clearTile finds the records through mTiles. The counts stay
   // as they were, and getTile refuses positions while the array is null.
   clearLayer();
   mTiles.reset();
}

bool k2dTileLayer::resizeLayer(U32 countX, U32 countY)
{
   if (countX == 0 || countY == 0)
   {
      Con::printWarning("k2dTileLayer::resizeLayer() - There must be at least a single tile in each axis!");
      return false;
   }
   // Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass.
   if (U64(countX) * U64(countY) > MaxCells)
   {
      Con::printWarning("k2dTileLayer::resizeLayer() - Invalid Tile Count [%u/%u]", countX, countY);
      return false;
   }
   // An unchanged size answers false just as a missing grid does, without a warning.
   if (!mTiles || (countX == mTileCountX && countY == mTileCountY))
      return false;
   std::unique_ptr<cTileRecord*[]> resized(new cTileRecord*[size_t(countX) * size_t(countY)]());
   const U32 keptX = std::min(countX, mTileCountX);
   const U32 keptY = std::min(countY, mTileCountY);
   for (U32 y = 0; y < keptY; ++y)
      for (U32 x = 0; x < keptX; ++x)
      {
         resized[x + y * countX] = mTiles[x + y * mTileCountX];
         // A moved record leaves its old slot, so it is never reachable from both grids.
         mTiles[x + y * mTileCountX] = nullptr;
      }
   // The records cut away are released before the new grid goes in; their
   // releases see the old grid, which no longer holds the kept ones.
   std::vector<cTileRecord*> cut;
   // The columns cut away are taken over the full height, then the rows cut away over the kept
   // columns only, so the shared corner is gathered once. From 4 x 3 to 2 x 2 that is 6 slots and
   // then 2, which with the 4 kept make 12.
   for (U32 x = countX; x < mTileCountX; ++x)
      for (U32 y = 0; y < mTileCountY; ++y)
         cut.push_back(mTiles[x + y * mTileCountX]);
   for (U32 y = countY; y < mTileCountY; ++y)
      for (U32 x = 0; x < keptX; ++x)
         cut.push_back(mTiles[x + y * mTileCountX]);
   // Grid and counts change together before the first release, so code run by a release sees the
   // new size and none of the cut records.
   mTiles = std::move(resized);
   mTileCountX = countX;
   mTileCountY = countY;
   for (cTileRecord* record : cut)
      if (record)
         releaseRecord(record);
   return true;
}

bool k2dTileLayer::validTileSize(F32 sizeX, F32 sizeY)
{
   return std::isfinite(sizeX) && std::isfinite(sizeY) && sizeX > 0.0f && sizeY > 0.0f;
}

bool k2dTileLayer::setTileSize(F32 sizeX, F32 sizeY)
{
   if (!validTileSize(sizeX, sizeY))
   {
      Con::printWarning("k2dTileLayer::setTileSize() - Invalid Tile Size [%f/%f]", F64(sizeX), F64(sizeY));
      return false;
   }
   mTileSizeX = sizeX;
   mTileSizeY = sizeY;
   // Each body was given the tile size when it was installed, so existing ones have to be told of
   // the new one.
   if (mTiles)
      for (size_t i = 0, count = size_t(mTileCountX) * mTileCountY; i < count; ++i)
         if (cTileRecord* record = mTiles[i])
            record->physics.setSize(Point2F(sizeX, sizeY));
   return true;
}

// --- Tiles -------------------------------------------------------------------

bool k2dTileLayer::beginSetTile(S32 x, S32 y, const char* method, KeptSettings& kept)
{
   cTileRecord* record = nullptr;
   if (!getTile(x, y, record))
   {
      Con::printWarning("k2dTileLayer::%s() - Invalid Tile Position! (%d, %d)", method, x, y);
      return false;
   }
   if (!getTileMap())
   {
      Con::printWarning("k2dTileLayer::%s() - Layer is not in a Tile Map!", method);
      return false;
   }
   // An empty position hands on interned empty text rather than null, which finishSetTile then
   // passes to the text setters.
   kept.script = kept.customData = emptyText();
   if (record)
   {
      kept.flipX = record->flipX;
      kept.flipY = record->flipY;
      kept.collisionActive = record->collisionActive;
      kept.script = record->script;
      kept.customData = record->customData;
      if (record->collisionActive)
      {
         // Copied out, because clearTile below may delete the record that owns the polygon.
         const Vector<Point2F>& polygon = record->physics.getLocalPolygon();
         kept.polygon.assign(polygon.begin(), polygon.end());
      }
   }
   // From here kept holds the old settings and the position is empty; a caller that then refuses
   // its datablock or frame leaves it empty.
   clearTile(x, y);
   return true;
}

void k2dTileLayer::finishSetTile(S32 x, S32 y, cRootTileNode* node, const KeptSettings& kept)
{
   // Counted before installTile, whose clearTile may give back a use of this same node.
   ++node->useCount;
   installTile(x, y, node);
   // These setters look the record up by position, so they can only run once installTile has put
   // it there.
   setTileFlip(x, y, kept.flipX, kept.flipY);
   setTileCollisionActive(x, y, kept.collisionActive);
   setTileScript(x, y, kept.script);
   setTileCustomData(x, y, kept.customData);
   // Comes last to replace the four-vertex shape from installTile with the old tile's own polygon.
   if (kept.collisionActive)
      setTileCollisionPolyCustom(x, y, U32(kept.polygon.size()), kept.polygon.data());
}

void k2dTileLayer::installTile(S32 x, S32 y, cRootTileNode* node)
{
   clearTile(x, y);
   auto* record = new cTileRecord;
   record->node = node;
   record->script = record->customData = emptyText();
   // Two numbers of at most 11 characters, a space and the terminator need 24 bytes.
   char name[64];
   formatString(name, sizeof(name), "%d %d", x, y);
   record->physics.resetForOwner(this, name);
   record->physics.setAutoMassInertia(false);
   record->physics.setImmovable(true);
   record->physics.setSize(Point2F(mTileSizeX, mTileSizeY));
   record->physics.setCollisionPolyPrimitive(4);
   record->physics.setCollisionDetection(k2dPhysics::DetectPolygon);
   mTiles[U32(x) + U32(y) * mTileCountX] = record;
   // An active node remembers a single layer and position, so it can serve only one tile; static
   // and animation nodes hold no position here and can be shared.
   if (node->nodeType == cRootTileNode::ActiveNode)
   {
      auto* active = static_cast<cActiveTileNode*>(node);
      active->layer = this;
      active->tileX = x;
      active->tileY = y;
   }
}

bool k2dTileLayer::setStaticTile(S32 x, S32 y, const char* imageMapName, U32 frame)
{
   KeptSettings kept;
   if (!beginSetTile(x, y, "setStaticTile", kept))
      return false;
   // A missing object and one of another class both end up as null here, and share the warning
   // below.
   auto* imageMap = dynamic_cast<k2dImageMapDatablock*>(Sim::lookupObject(imageMapName));
   if (!k2dIsDatablockValid(imageMap))
   {
      Con::printWarning("k2dTileLayer::setStaticTile() - k2dImageMapDatablock Datablock is invalid! (%s)",
                        imageMapName);
      return false;
   }
   // The frame is unsigned, so a negative number from a script arrives huge and is refused here.
   // With 4 frames, 0 to 3 pass.
   if (frame >= imageMap->getFrameCount())
   {
      Con::printWarning("k2dTileLayer::setStaticTile() - Invalid Frame selected for k2dImageMapDatablock Datablock! "
                        "(%s, %d)",
                        imageMapName, S32(frame));
      return false;
   }
   k2dTileMap* map = getTileMap();
   // Tiles with the same image map and frame share one node; a new one is made only when the map
   // has none.
   cRootTileNode* node = map->findStaticTileNode(imageMap, frame);
   if (!node)
      node = map->createStaticTileNode(imageMap, frame);
   finishSetTile(x, y, node, kept);
   return true;
}

bool k2dTileLayer::setAnimatedTile(S32 x, S32 y, const char* animationName, bool forceUnique)
{
   KeptSettings kept;
   if (!beginSetTile(x, y, "setAnimatedTile", kept))
      return false;
   auto* animation = dynamic_cast<k2dAnimationDatablock*>(Sim::lookupObject(animationName));
   if (!k2dIsDatablockValid(animation))
   {
      Con::printWarning("k2dTileLayer::setAnimatedTile() - Invalid k2dAnimationDatablock datablock (%s)",
                        animationName);
      return false;
   }
   k2dTileMap* map = getTileMap();
   // Tiles sharing a node also share its animation controller and so its time; forceUnique skips
   // the search to give this tile a node of its own.
   cRootTileNode* node = forceUnique ? nullptr : map->findAnimationTileNode(animation);
   if (!node)
      node = map->createAnimationTileNode(animationName);
   finishSetTile(x, y, node, kept);
   return true;
}

S32 k2dTileLayer::setActiveTile(S32 x, S32 y, const char* className, const char* datablockName)
{
   KeptSettings kept;
   if (!beginSetTile(x, y, "setActiveTile", kept))
      return 0;
   // There is no search for an existing node, as each active tile needs its own.
   cActiveTileNode* node = getTileMap()->createActiveTileNode(className, datablockName);
   if (!node)
   {
      Con::printWarning("k2dTileLayer::setActiveTile() - Couldn't find create ActiveTile!");
      return 0;
   }
   const S32 id = S32(node->activeTile->getId());
   finishSetTile(x, y, node, kept);
   return id;
}

cTileRecord* k2dTileLayer::tileToChange(S32 x, S32 y, const char* method) const
{
   cTileRecord* record = nullptr;
   if (!getTile(x, y, record))
      Con::printWarning("k2dTileLayer::%s() - Invalid Tile Position! (%d, %d)", method, x, y);
   else if (!record)
      Con::printWarning("k2dTileLayer::%s() - Empty Tile Position! (%d, %d)", method, x, y);
   return record;
}

bool k2dTileLayer::setTileScript(S32 x, S32 y, const char* script)
{
   cTileRecord* record = tileToChange(x, y, "setTileScript");
   if (!record)
      return false;
   record->script = StringTable::intern(script, true);
   // The new script counts as not yet raised, even if the old one was.
   record->scriptActioned = false;
   return true;
}

bool k2dTileLayer::setTileCustomData(S32 x, S32 y, const char* data)
{
   cTileRecord* record = tileToChange(x, y, "setTileCustomData");
   if (!record)
      return false;
   record->customData = StringTable::intern(data, true);
   return true;
}

bool k2dTileLayer::setTileFlip(S32 x, S32 y, bool flipX, bool flipY)
{
   cTileRecord* record = tileToChange(x, y, "setTileFlip");
   if (!record)
      return false;
   record->flipX = flipX;
   record->flipY = flipY;
   return true;
}

void k2dTileLayer::resetLayer()
{
   // A reset may delete objects, this layer included; the scope holds their destruction back while
   // the loops still read the layer's members.
   DeferredDestructionScope scope;
   // An active tile's reset may clear or replace tiles: each position is
   // read afresh, and nothing of a record is used after the call.
   for (U32 y = 0; y < mTileCountY; ++y)
      for (U32 x = 0; x < mTileCountX; ++x)
      {
         cTileRecord* record = nullptr;
         if (!getTile(S32(x), S32(y), record) || !record)
            continue;
         record->scriptActioned = false;
         // The node is read only after the null check above. An animation node shared by several
         // tiles is reset once for each of them.
         if (record->node->nodeType == cRootTileNode::AnimationNode)
            static_cast<cAnimationTileNode*>(record->node)->controller.resetAnimationTime();
         else if (record->node->nodeType == cRootTileNode::ActiveNode)
            if (k2dActiveTile* tile = static_cast<cActiveTileNode*>(record->node)->activeTile)
               tile->resetTile();
      }
}

// --- Wrap, pan and editing displays -------------------------------------------

void k2dTileLayer::setWrap(bool wrapX, bool wrapY)
{
   mWrapX = wrapX;
   mWrapY = wrapY;
}

void k2dTileLayer::setPanPosition(F32 x, F32 y)
{
   mPan = Point2F(x, y);
   mPreviousPan = mCurrentPan = mRenderPan = mPan;
}

void k2dTileLayer::setAutoPan(F32 x, F32 y)
{
   mAutoPan = Point2F(x, y);
}

void k2dTileLayer::setAutoPanPolar(F32 degrees, F32 speed)
{
   const F32 radians = degrees * (F32(M_PI) / 180.0f);
   // Measured from negative y towards positive x: 90 degrees at speed 10 gives about (10, 0).
   mAutoPan = Point2F(sinF32(radians) * speed, -cosF32(radians) * speed);
}

void k2dTileLayer::setCursorIconActive(bool active, F32 blinkTime)
{
   mCursorIconActive = active;
   // The countdown starts full with the cursor shown, so the first change hides it after
   // blinkTime.
   mCursorBlinkTime = mCursorBlinkCountdown = blinkTime;
   mCursorShown = true;
}

void k2dTileLayer::setCursorPosition(S32 x, S32 y)
{
   mCursorX = x;
   mCursorY = y;
   // A moved cursor shows at once and stays for a full blink interval, however far the old
   // countdown had run.
   mCursorShown = true;
   mCursorBlinkCountdown = mCursorBlinkTime;
}

bool k2dTileLayer::setTileIcons(const char* imageMapName)
{
   auto* imageMap = dynamic_cast<k2dImageMapDatablock*>(Sim::lookupObject(imageMapName));
   if (!k2dIsDatablockValid(imageMap))
   {
      Con::printWarning("k2dTileLayer::setTileIcons() - k2dImageMapDatablock Datablock is invalid! (%s)", imageMapName);
      return false;
   }
   if (imageMap->getFrameCount() < 2)
   {
      Con::printWarning("k2dTileLayer::setTileIcons() - Invalid Number of Frames available %d; require at least %d! (%s)",
                        S32(imageMap->getFrameCount()), 2, imageMapName);
      return false;
   }
   mTileIcons.set(imageMap);
   return true;
}

void k2dTileLayer::integrateObject(F32 sceneTime, F32 elapsed)
{
   // A rate that counts as zero leaves its axis untouched.
   if (!isZeroF32(mAutoPan.x))
      mPan.x += elapsed * mAutoPan.x;
   if (!isZeroF32(mAutoPan.y))
      mPan.y += elapsed * mAutoPan.y;
   if (mCursorIconActive)
   {
      mCursorBlinkCountdown -= elapsed;
      // Flips at most once per step and drops the overshoot: with a blink time of 0.25, a step of
      // 0.4 flips once and waits 0.25 again. A time of 0 flips at every step with positive
      // elapsed.
      if (mCursorBlinkCountdown <= 0.0f)
      {
         mCursorBlinkCountdown = mCursorBlinkTime;
         mCursorShown = !mCursorShown;
      }
   }
   // The order matters: the old current pan has to be saved before mPan replaces it. Drawing then
   // starts from the previous pan, and interpolateTick moves it on.
   mPreviousPan = mCurrentPan;
   mCurrentPan = mPan;
   mRenderPan = mPreviousPan;
   Parent::integrateObject(sceneTime, elapsed);
}

void k2dTileLayer::interpolateTick(F32 delta)
{
   // delta is the share of the tick still to go: 1 gives the previous pan and 0 the current one.
   // From 10 to 10.5, a delta of 0.25 gives 10.375.
   mRenderPan.x = mCurrentPan.x * (1.0f - delta) + mPreviousPan.x * delta;
   mRenderPan.y = mCurrentPan.y * (1.0f - delta) + mPreviousPan.y * delta;
   Parent::interpolateTick(delta);
}
