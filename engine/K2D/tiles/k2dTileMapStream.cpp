// The tile map's stream block "2DTM" (version 2) holding every layer's
// stream in order, and the tile-map files made of the map's scene-object
// block and that block. The layer count comes from a file: it is checked
// against the bytes left before any layer is made, and a refused file leaves
// the map without layers.
#include "K2D/core/k2dFiles.h"
#include "K2D/tiles/k2dTileMap.h"

#include "K2D/core/k2dLoadedObjects.h"
#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObjectDatablock.h"
#include "K2D/physics/k2dStreamBlock.h"
#include "K2D/tiles/k2dTileLayer.h"
#include "console/console.h"
#include "console/objects/simManager.h"
#include "console/scriptPaths.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "core/streamBytesLeft.h"

#include <string>

namespace
{
const k2dStreamBlock mapBlock("k2dTileMap", "2DTM", {{2, false}});

// The fewest bytes a layer's stream takes: the scene object's serial, tag
// and version, then the layer's tag, version and ten header fields.
constexpr U64 minimumLayerBytes = 3 * 4 + 2 * 4 + 8 * 4 + 2;
} // namespace

bool k2dTileMap::saveStream(Stream& stream, U32 savePass, U32 serial)
{
   if (!Parent::saveStream(stream, savePass, serial))
      return false;
   if (k2dStreamBlock::alreadySaved(mMapLastSavePass, savePass))
      return true;
   if (!mapBlock.writeHeader(stream) || !stream.write(U32(mLayers.size())))
      return false;
   const std::vector<k2dTileLayer*> layers = mLayers;
   for (k2dTileLayer* layer : layers)
      if (!layer->saveStream(stream, savePass, serial))
         return false;
   return true;
}

bool k2dTileMap::loadStream(Stream& stream, k2dSceneGraph* scene, const k2dLoadedObjects& loadedObjects, U32 flags)
{
   U32 version = 0;
   if (!Parent::loadStream(stream, scene, loadedObjects, flags) || !mapBlock.readHeader(stream, version))
      return false;
   // Unsigned, as written: a count with its top bit set is a file's fault,
   // not a map of no layers.
   U32 count = 0;
   if (!stream.read(&count))
      return false;
   if (U64(count) * minimumLayerBytes > streamBytesLeft(stream))
   {
      Con::printWarning("k2dTileMap::loadStream() - Invalid Layer Count [%u]!", count);
      return false;
   }
   DeferredDestructionScope deferred;
   SafeObjectPtr alive(this);
   for (U32 i = 0; i < count; ++i)
   {
      auto* layer = new k2dTileLayer;
      layer->setTileMap(this);
      layer->setIsChild(true);
      if (!layer->addToSimulation())
      {
         delete layer;
         return false;
      }
      if (k2dSceneGraph* own = getSceneGraph())
         own->addToScene(layer, true);
      // Joining the scene runs scripts, which may take the layer or the map.
      if (!alive || isDeleted() || !layer->isRegistered() || layer->isDeleted())
         return false;
      watchDeletion(layer);
      mLayers.push_back(layer);
      if (!layer->loadStream(stream, scene, loadedObjects, flags))
         return false;
   }
   return true;
}

bool k2dTileMap::saveTileMap(const char* fileName)
{
   if (mLayers.empty())
   {
      Con::printWarning("k2dTileMap::saveTileMap() - Cannot Save without at least a single Tile Layer!");
      return false;
   }
   k2dSceneGraph* scene = getSceneGraph();
   if (!scene)
   {
      Con::printWarning("k2dTileMap::saveTileMap() - Cannot Save without SceneGraph!");
      return false;
   }
   char path[1024];
   FileStream stream;
   if (!k2dOpenFileToWrite(stream, path, fileName, "k2dTileMap::saveTileMap"))
      return false;
   if (!saveStream(stream, scene->beginSavePass(), 1))
   {
      Con::printWarning("k2dTileMap::saveTileMap() - Could not Save to Stream '%s' for TileMap Save.", path);
      return false;
   }
   return true;
}

bool k2dTileMap::loadTileMap(const char* fileName)
{
   k2dSceneGraph* scene = getSceneGraph();
   if (!scene)
   {
      Con::printWarning("k2dTileMap::loadTileMap() - Cannot Load without SceneGraph!");
      return false;
   }
   DeferredDestructionScope deferred;
   SafeObjectPtr alive(this);
   deleteAllLayers();
   char path[1024];
   Stream* stream = k2dOpenFileToRead(path, fileName);
   if (!stream)
   {
      Con::printWarning("k2dTileMap::loadTileMap() - Could not Open File '%s' for TileMap Load.", path);
      return false;
   }
   const bool loaded = loadStream(*stream, scene, k2dLoadedObjects(), 0);
   ResManager::disposeStream(stream);
   if (!loaded)
   {
      Con::printWarning("k2dTileMap::loadTileMap() - Could not Read from Stream '%s' for TileMap Load.", path);
      // No layer read halfway stays: a refused file leaves the map empty.
      if (alive && !isDeleted())
         deleteAllLayers();
      return false;
   }
   if (!alive || isDeleted())
      return false;
   const std::vector<k2dTileLayer*> layers = mLayers;
   for (size_t i = 0; i < layers.size(); ++i)
   {
      // A layer is where it was unless a script run on the way took layers
      // out: only then is it looked for.
      k2dTileLayer* layer = layers[i];
      if (!(i < mLayers.size() && mLayers[i] == layer) && findLayerIndex(layer) < 0)
         continue;
      layer->resetLayer();
      layer->setEnabled(true);
      layer->setVisible(true);
      layer->setFlags(SimObject::StaticFieldAccess | SimObject::DynamicFieldAccess);
   }
   setLifetime(0);
   return true;
}

bool k2dTileMap::loadTileMapDataBlock(const char* name)
{
   if (!getSceneGraph())
   {
      Con::printWarning("k2dTileMap::loadTileMapDataBlock() - Cannot process without SceneGraph!");
      return false;
   }
   char expanded[1024];
   if (!Con::expandRelativeFilename(expanded, sizeof(expanded), name))
      expanded[0] = 0;
   auto* datablock = dynamic_cast<k2dSceneObjectDatablock*>(Sim::lookupObject(expanded));
   if (!k2dIsDatablockValid(datablock))
   {
      Con::printWarning("k2dTileMap::loadTileMapDataBlock() - Couldn't find TileMap datablock (%s)", expanded);
      return false;
   }
   recordConfigDatablock(datablock);
   const std::string file = datablock->lookupFieldValue(StringTable::intern("tilemapFile"), nullptr);
   return loadTileMap(file.c_str());
}
