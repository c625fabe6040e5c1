// The tile map: its node registry, its layers and its tick.
#include "K2D/tiles/k2dTileMap.h"

#include "K2D/sprites/k2dAnimationDatablock.h"
#include "K2D/tiles/k2dActiveTile.h"
#include "K2D/tiles/k2dTileLayer.h"
#include "console/console.h"
#include "console/objects/simManager.h"
#include "platform/platformString.h"

#include <algorithm>

DEFINE_SCRIPT_CLASS(k2dTileMap);

namespace
{
// Removes the element at slot by moving the last one into it; the moved
// element learns its new slot.
template <class Node, class Slot>
void eraseMovingLast(std::vector<Node*>& nodes, U32 slot, Slot slotOf)
{
   nodes[slot] = nodes.back();
   slotOf(nodes[slot]) = slot;
   nodes.pop_back();
}
} // namespace

k2dTileMap::k2dTileMap()
{
   assignQueryable(false);
   assignCollisionPermissions(false, false);
}

k2dTileMap::~k2dTileMap()
{
   deleteAllLayers();
   // Only nodes whose layers could not let go of them are left.
   while (!mTileNodes.empty())
      freeNode(mTileNodes.back(), true);
   freeRetiredRecords();
}

void k2dTileMap::declareFields()
{
   Parent::declareFields();
}

void k2dTileMap::onUnregister()
{
   deleteAllLayers();
   Parent::onUnregister();
}

// --- Nodes -------------------------------------------------------------------

void k2dTileMap::listNode(cRootTileNode* node)
{
   node->nodeSlot = U32(mTileNodes.size());
   mTileNodes.push_back(node);
}

cStaticTileNode* k2dTileMap::createStaticTileNode(k2dImageMapDatablock* imageMap, U32 frame)
{
   auto* node = new cStaticTileNode;
   node->imageMap.set(imageMap);
   node->frame = frame;
   node->key = k2dTileNodeKey{imageMap, frame};
   listNode(node);
   mNodeIndex.insert(node->key, node);
   return node;
}

cAnimationTileNode* k2dTileMap::createAnimationTileNode(const char* animationName)
{
   auto* node = new cAnimationTileNode;
   node->controller.playAnimation(animationName, false, -1, false);
   node->key = k2dTileNodeKey{node->controller.getAnimation(), 0};
   node->kindSlot = U32(mAnimationNodes.size());
   mAnimationNodes.push_back(node);
   listNode(node);
   if (node->key.datablock)
      mNodeIndex.insert(node->key, node);
   return node;
}

cActiveTileNode* k2dTileMap::createActiveTileNode(const char* className, const char* datablockName)
{
   // The class is checked on its record before anything is made: a name from
   // a script or a file makes nothing but an active tile.
   AbstractClassRep* record = AbstractClassRep::findClassRep(className);
   if (!record || !record->isDerivedFrom(k2dActiveTile::ownClassRep()))
   {
      Con::printWarning("k2dTileMap::createActiveTileNode() - Couldn't create k2dActiveTile class (%s)", className);
      return nullptr;
   }
   k2dActiveTileDatablock* datablock = nullptr;
   if (datablockName && datablockName[0])
   {
      datablock = dynamic_cast<k2dActiveTileDatablock*>(Sim::lookupObject(datablockName));
      if (!datablock)
      {
         Con::printWarning("k2dTileMap::createActiveTileNode() - Invalid k2dActiveTileDatablock datablock (%s)",
                           datablockName);
         return nullptr;
      }
   }
   auto* tile = static_cast<k2dActiveTile*>(record->newObject());
   tile->setDatablock(datablock);
   if (!tile->addToSimulation())
   {
      delete tile;
      Con::printWarning("k2dTileMap::createActiveTileNode() - Couldn't create k2dActiveTile class (%s)", className);
      return nullptr;
   }
   tile->resetTile();
   auto* node = new cActiveTileNode;
   node->activeTile = tile;
   node->kindSlot = U32(mActiveTileNodes.size());
   mActiveTileNodes.push_back(node);
   mActiveTiles.push_back(tile);
   listNode(node);
   watchDeletion(tile);
   return node;
}

cStaticTileNode* k2dTileMap::findStaticTileNode(k2dImageMapDatablock* imageMap, U32 frame) const
{
   cStaticTileNode* first = nullptr;
   if (const std::vector<cRootTileNode*>* candidates = mNodeIndex.find(k2dTileNodeKey{imageMap, frame}))
      for (cRootTileNode* candidate : *candidates)
      {
         auto* node = static_cast<cStaticTileNode*>(candidate);
         if (node->nodeType == cRootTileNode::StaticNode && node->imageMap.validMap() == imageMap &&
             node->frame == frame && (!first || node->nodeSlot < first->nodeSlot))
            first = node;
      }
   return first;
}

cAnimationTileNode* k2dTileMap::findAnimationTileNode(k2dAnimationDatablock* animation) const
{
   cAnimationTileNode* first = nullptr;
   if (const std::vector<cRootTileNode*>* candidates = mNodeIndex.find(k2dTileNodeKey{animation, 0}))
      for (cRootTileNode* candidate : *candidates)
      {
         auto* node = static_cast<cAnimationTileNode*>(candidate);
         if (node->nodeType == cRootTileNode::AnimationNode && node->controller.getAnimation() == animation &&
             (!first || node->nodeSlot < first->nodeSlot))
            first = node;
      }
   return first;
}

void k2dTileMap::releaseTileNode(cRootTileNode* node)
{
   if (node->useCount > 1)
   {
      --node->useCount;
      return;
   }
   node->useCount = 0;
   freeNode(node, true);
}

void k2dTileMap::freeNode(cRootTileNode* node, bool destroyActiveTile)
{
   if (node->key.datablock)
      mNodeIndex.erase(node->key, node);
   k2dActiveTile* tile = nullptr;
   if (node->nodeType == cRootTileNode::AnimationNode)
      eraseMovingLast(mAnimationNodes, node->kindSlot, [](cAnimationTileNode* moved) -> U32& { return moved->kindSlot; });
   else if (node->nodeType == cRootTileNode::ActiveNode)
   {
      mActiveTiles[node->kindSlot] = mActiveTiles.back();
      mActiveTiles.pop_back();
      eraseMovingLast(mActiveTileNodes, node->kindSlot, [](cActiveTileNode* moved) -> U32& { return moved->kindSlot; });
      tile = static_cast<cActiveTileNode*>(node)->activeTile;
      ++mActiveTileReleases;
   }
   eraseMovingLast(mTileNodes, node->nodeSlot, [](cRootTileNode* moved) -> U32& { return moved->nodeSlot; });
   delete node;
   if (tile)
   {
      unwatchDeletion(tile);
      if (destroyActiveTile)
         tile->deleteSelf();
   }
}

void k2dTileMap::onWatchedDeleted(SimObject* object)
{
   // From the last layer, which the map and its scene delete first.
   auto layer = std::find(mLayers.rbegin(), mLayers.rend(), object);
   if (layer != mLayers.rend())
   {
      mLayers.erase(std::next(layer).base());
      return;
   }
   onActiveTileDeleted(object);
}

void k2dTileMap::onActiveTileDeleted(SimObject* object)
{
   auto found = std::find(mActiveTiles.begin(), mActiveTiles.end(), object);
   if (found == mActiveTiles.end())
      return;
   cActiveTileNode* node = mActiveTileNodes[size_t(found - mActiveTiles.begin())];
   node->activeTile = nullptr;
   cTileRecord* record = nullptr;
   if (node->layer && node->layer->getTile(node->tileX, node->tileY, record) && record && record->node == node)
      node->layer->clearTile(node->tileX, node->tileY);
   else
      freeNode(node, false);
}

// --- Layers ------------------------------------------------------------------

S32 k2dTileMap::createTileLayer(U32 countX, U32 countY, F32 sizeX, F32 sizeY)
{
   k2dSceneGraph* scene = getSceneGraph();
   if (!scene)
   {
      Con::printWarning("k2dTileMap::createTileLayer() - Cannot process without SceneGraph!");
      return 0;
   }
   if (countX == 0 || countY == 0 || U64(countX) * U64(countY) > k2dTileLayer::MaxCells)
   {
      Con::printWarning("k2dTileMap::createTileLayer() - Invalid Tile Count [%d/%d]", S32(countX), S32(countY));
      return 0;
   }
   if (!k2dTileLayer::validTileSize(sizeX, sizeY))
   {
      Con::printWarning("k2dTileMap::createTileLayer() - Invalid Tile Size [%f/%f]", F64(sizeX), F64(sizeY));
      return 0;
   }
   DeferredDestructionScope scope;
   auto* layer = new k2dTileLayer;
   layer->setTileMap(this);
   layer->createLayer(countX, countY, sizeX, sizeY);
   layer->setIsChild(true);
   if (!layer->addToSimulation())
   {
      delete layer;
      return 0;
   }
   scene->addToScene(layer, true);
   // The callbacks of joining may have deleted the layer or this map.
   if (!layer->isRegistered())
      return 0;
   if (!isRegistered())
   {
      layer->deleteSelf();
      return 0;
   }
   layer->setLayer(getLayer());
   watchDeletion(layer);
   mLayers.push_back(layer);
   return S32(layer->getId());
}

void k2dTileMap::addTileLayer(k2dTileLayer* layer)
{
   if (layer->getTileMap() == this)
      return;
   k2dSceneGraph* scene = getSceneGraph();
   if (!scene)
   {
      Con::printWarning("k2dTileMap::addTileLayer() - Cannot process without SceneGraph!");
      return;
   }
   DeferredDestructionScope scope;
   if (k2dTileMap* previous = layer->getTileMap())
      previous->removeTileLayer(layer);
   layer->setTileMap(this);
   layer->setIsChild(true);
   watchDeletion(layer);
   mLayers.push_back(layer);
   scene->addToScene(layer, true);
}

void k2dTileMap::removeTileLayer(k2dTileLayer* layer)
{
   const S32 index = findLayerIndex(layer);
   if (layer->getTileMap() != this || index < 0)
      return;
   layer->setIsChild(false);
   unwatchDeletion(layer);
   layer->clearLayer();
   mLayers[U32(index)] = mLayers.back();
   mLayers.pop_back();
   layer->setTileMap(nullptr);
}

void k2dTileMap::deleteTileLayer(U32 index)
{
   if (index >= mLayers.size())
   {
      Con::printWarning("k2dTileMap::deleteTileLayer() - Invalid Tile Layer '%d'!  Currently '%d' Layers available.",
                        S32(index), S32(mLayers.size()));
      return;
   }
   mLayers[index]->deleteSelf();
}

void k2dTileMap::deleteTileLayerId(S32 id)
{
   k2dTileLayer* layer = findLayerById(SimId(id));
   if (!layer)
   {
      Con::printWarning("k2dTileMap::deleteTileLayer() - Invalid TileLayer ID! (%d)", id);
      return;
   }
   deleteTileLayer(U32(findLayerIndex(layer)));
}

void k2dTileMap::deleteAllLayers()
{
   DeferredDestructionScope scope;
   // Each deletion takes its layer out of the list; one whose deletion has to
   // wait (its removal is already under way) is let go here instead. The
   // last layer goes first: the scene's members, the map's deletion watches
   // and a bin's objects are each found from the end a layer joined last, so
   // that thousands of layers go in time that grows with their number, not
   // with its square.
   // A deleted layer lets go of the map at once, not at its destruction,
   // which this scope holds back: its note among the map's would otherwise
   // lie before those of every layer still to go.
   const std::vector<k2dTileLayer*> snapshot = mLayers;
   for (auto layer = snapshot.rbegin(); layer != snapshot.rend(); ++layer)
      if (findLayerIndex(*layer) >= 0)
      {
         (*layer)->deleteSelf();
         if (!(*layer)->isRegistered())
            (*layer)->setTileMap(nullptr);
      }
   while (!mLayers.empty())
      removeTileLayer(mLayers.back());
}

S32 k2dTileMap::getTileLayer(U32 index) const
{
   if (index >= mLayers.size())
   {
      Con::printWarning("k2dTileMap::getTileLayer() - Invalid Tile Layer '%d'!  Currently '%d' Layers available.",
                        S32(index), S32(mLayers.size()));
      return -1;
   }
   return S32(mLayers[index]->getId());
}

k2dTileLayer* k2dTileMap::findLayerById(SimId id) const
{
   for (k2dTileLayer* layer : mLayers)
      if (layer->getId() == id)
         return layer;
   return nullptr;
}

S32 k2dTileMap::findLayerIndex(const k2dTileLayer* layer) const
{
   // From the last layer, which the map deletes first.
   auto found = std::find(mLayers.rbegin(), mLayers.rend(), layer);
   return found == mLayers.rend() ? -1 : S32(mLayers.rend() - found) - 1;
}

void k2dTileMap::setAllLayersToParent()
{
   const Point2F position = getPhysics().getPosition();
   const Point2F size = getPhysics().getSize();
   const F32 rotation = getPhysics().getRotation();
   const std::vector<k2dTileLayer*> snapshot = mLayers;
   for (k2dTileLayer* layer : snapshot)
   {
      layer->setPosition(position);
      layer->setSize(size);
      layer->setRotation(rotation);
   }
}

// --- Retired tiles -------------------------------------------------------------

void k2dTileMap::retireTileRecord(cTileRecord* record)
{
   mRetiredRecords.push_back(record);
}

void k2dTileMap::freeRetiredRecords()
{
   for (cTileRecord* record : mRetiredRecords)
      delete record;
   mRetiredRecords.clear();
}

// --- Tick --------------------------------------------------------------------

void k2dTileMap::integrateObject(F32 sceneTime, F32 elapsed)
{
   Parent::integrateObject(sceneTime, elapsed);
   // No collision pass runs between two objects' integrations.
   freeRetiredRecords();
   setVisible(false);
   for (cAnimationTileNode* node : mAnimationNodes)
      node->controller.updateAnimation(elapsed);
   if (mActiveTileNodes.empty())
      return;

   // Tiles deleted by an integration stay in memory until the scope closes
   // and are skipped; tiles made meanwhile wait for the next tick.
   DeferredDestructionScope scope;
   std::vector<k2dActiveTile*> nestedSnapshot;
   std::vector<k2dActiveTile*>& snapshot = mIntegrating ? nestedSnapshot : mIntegrateSnapshot;
   const bool outermost = !mIntegrating;
   mIntegrating = true;
   snapshot.assign(mActiveTiles.begin(), mActiveTiles.end());
   const U64 releases = mActiveTileReleases;
   k2dSceneGraph* scene = getSceneGraph();
   k2dDebugStats unused;
   k2dDebugStats& stats = scene ? scene->getDebugStats() : unused;
   for (k2dActiveTile* tile : snapshot)
   {
      // A tile let go of meanwhile is on its way out of the simulation.
      if (releases != mActiveTileReleases && (!tile->isRegistered() || tile->isRemoved() || tile->isDeleted()))
         continue;
      tile->integrateTile(sceneTime, elapsed, stats);
   }
   if (outermost)
      mIntegrating = false;
}
