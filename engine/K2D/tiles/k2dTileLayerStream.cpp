// The tile layer's stream block "2DTL" (version 3 written, 2 and 3 read), its
// layer files and the "LayerFile" field. A block may come from a file made
// anywhere: its header is checked whole (counts against the grid cap and the
// bytes left, sizes and pans finite) before the grid is replaced, and every
// tile is set through the same setters scripts use, so a loaded layer shares
// its map's nodes exactly as a scripted one does.
#include "K2D/core/k2dFiles.h"
#include "K2D/tiles/k2dTileLayer.h"

#include "K2D/core/k2dLoadedObjects.h"
#include "K2D/core/k2dSceneGraph.h"
#include "K2D/physics/k2dStreamBlock.h"
#include "K2D/tiles/k2dActiveTile.h"
#include "K2D/tiles/k2dTileMap.h"
#include "K2D/tiles/k2dTileNodes.h"
#include "console/console.h"
#include "console/scriptPaths.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "core/streamBytesLeft.h"
#include "core/unicode.h"

#include <cmath>
#include <cstring>

namespace
{
// Turns a layer into a stream block and back, and ties layers to files. Saving writes the header,
// the grid's numbers and then one entry per cell; loading reads them in exactly that order, so a
// field added on one side needs its match and a version test on the other. The file functions wrap
// this pair, and the "LayerFile" field and object copying both end in a file load. Scripts can run
// in the middle of several of these steps, so the code checks that the layer still exists before
// it goes on.
const k2dStreamBlock layerBlock("k2dTileLayer", "2DTL", {{2, true}, {3, false}});

// The first version whose tiles carry custom data.
constexpr U32 customDataVersion = 3;

// The most bytes a string of the block holds.
constexpr U32 maxTextBytes = 255;

// Not deleted by a script that setting a tile or joining a scene ran.
bool stillHere(const SimObject* object)
{
   return !object->isDeleted() && !object->isRemoved();
}

k2dTileMap* tileMapOf(k2dSceneGraph* scene)
{
   // No scene, no global tile map and a global object of another type all give null, so callers
   // need a single test.
   return scene ? dynamic_cast<k2dTileMap*>(scene->getGlobalTileMap()) : nullptr;
}

// A name from the block (image map, animation, class, datablock), which
// names an object found without regard to letter case.
bool readName(Stream& stream, StringEntry& name)
{
   char text[256];
   if (!k2dReadName(stream, text))
      return false;
   name = StringTable::intern(text, false);
   return true;
}

// A tile's script or custom data, which keeps its letter case.
bool readText(Stream& stream, StringEntry& text)
{
   char buffer[256];
   if (!k2dReadName(stream, buffer))
      return false;
   text = StringTable::intern(buffer, true);
   return true;
}

// A text cut, when it must be, at the last whole UTF-8 sequence that fits.
bool writeText(Stream& stream, const char* text, U32 x, U32 y)
{
   if (!text)
      text = "";
   U32 length = U32(std::strlen(text));
   if (length > maxTextBytes)
   {
      // The cut may fall below 255: with 254 one-byte characters followed by a two-byte one the
      // length is 256, and 254 bytes are kept because the 255th would split the last character.
      length = wholeUtf8PrefixLength(text, maxTextBytes);
      Con::printWarning("k2dTileLayer::saveStream() - Tile (%d, %d) text cut to 255 bytes!", S32(x), S32(y));
   }
   // The length goes out as one byte, which is why 255 is the limit. An empty text is that zero
   // byte alone.
   return stream.write(U8(length)) && (length == 0 || stream.writeRaw(length, text));
}

// The name a tile's look is written with, or null when it has none that a
// load could find again.
const char* lookName(const cRootTileNode* node)
{
   const SimObject* named = nullptr;
   switch (node->nodeType)
   {
   case cRootTileNode::StaticNode:
      named = static_cast<const cStaticTileNode*>(node)->imageMap.validMap();
      break;
   case cRootTileNode::AnimationNode:
      named = static_cast<const cAnimationTileNode*>(node)->controller.getAnimation();
      break;
   default:
   {
      const k2dActiveTile* tile = static_cast<const cActiveTileNode*>(node)->activeTile;
      // An active tile is written by its class, as loading makes a new one from the class name and
      // the datablock name.
      return tile ? tile->getClassName() : nullptr;
   }
   }
   // An image map or animation without a name counts as no look, and writeTile then saves the cell
   // as empty.
   return named && named->getName() && named->getName()[0] ? named->getName() : nullptr;
}
} // namespace

// --- The block -------------------------------------------------------------------

bool k2dTileLayer::saveStream(Stream& stream, U32 savePass, U32 serial)
{
   if (!Parent::saveStream(stream, savePass, serial))
      return false;
   // A second call in the same save pass stops here and still succeeds, so the layer's block goes
   // out once per pass.
   if (k2dStreamBlock::alreadySaved(mLayerLastSavePass, savePass))
      return true;
   if (!layerBlock.writeHeader(stream))
      return false;
   // A layer without a grid is written as 0 by 0, whatever its count members hold, and the loops
   // below then write no cells.
   const U32 countX = mTiles ? mTileCountX : 0;
   const U32 countY = mTiles ? mTileCountY : 0;
   if (!(stream.write(countX) && stream.write(countY) && stream.write(mTileSizeX) && stream.write(mTileSizeY) &&
         stream.write(mWrapX) && stream.write(mWrapY) && k2dWritePoint(stream, mPan) &&
         k2dWritePoint(stream, mAutoPan)))
      return false;
   // Cells carry no coordinates, so their order is part of the format: x outside, y inside, as in
   // readTiles. A 2 by 2 grid goes out as (0,0), (0,1), (1,0), (1,1).
   for (U32 x = 0; x < countX; ++x)
      for (U32 y = 0; y < countY; ++y)
         if (!writeTile(stream, x, y, savePass))
            return false;
   return true;
}

bool k2dTileLayer::writeTile(Stream& stream, U32 x, U32 y, U32 savePass)
{
   // In memory the grid lies row by row, unlike in the stream: with 4 columns, tile (1, 2) is at 1
   // + 2 * 4 = 9.
   cTileRecord* record = mTiles[x + y * mTileCountX];
   const char* name = record ? lookName(record->node) : nullptr;
   if (record && !name)
      Con::printWarning("k2dTileLayer::saveStream() - Tile (%d, %d) has no valid look; saved as empty!", S32(x),
                        S32(y));
   // This zero byte is the whole entry of an empty cell, and the smallest entry there is;
   // loadStream's size check counts on that.
   if (!name)
      return stream.write(U8(0));
   const cRootTileNode* node = record->node;
   if (!stream.write(U8(1)) || !stream.write(node->nodeType) || !stream.writeString8(name))
      return false;
   bool written = true;
   switch (node->nodeType)
   {
   case cRootTileNode::StaticNode:
      written = stream.write(static_cast<const cStaticTileNode*>(node)->frame);
      break;
   case cRootTileNode::AnimationNode:
      // True when no other tile shares the node. Loading passes it to setAnimatedTile as the
      // unique flag.
      written = stream.write(node->useCount <= 1);
      break;
   default:
   {
      // The pointer can't be null here: lookName gives no name for a node without an active tile,
      // and such a cell was written as empty above.
      k2dActiveTile* tile = static_cast<const cActiveTileNode*>(node)->activeTile;
      const k2dActiveTileDatablock* datablock = tile->getDatablock();
      written = stream.writeString8(datablock ? datablock->getName() : "") &&
                tile->saveStream(stream, savePass, getSceneGraph());
      break;
   }
   }
   // The part common to all kinds of tile follows the part of its own kind. The chain stops at the
   // first failed write.
   return written && record->physics.saveStream(stream, savePass) && writeText(stream, record->customData, x, y) &&
          writeText(stream, record->script, x, y) && stream.write(record->scriptActioned) &&
          stream.write(record->collisionActive) && stream.write(record->flipX) && stream.write(record->flipY);
}

bool k2dTileLayer::loadStream(Stream& stream, k2dSceneGraph* scene, const k2dLoadedObjects& loadedObjects, U32 flags)
{
   U32 version = 0;
   if (!Parent::loadStream(stream, scene, loadedObjects, flags) || !layerBlock.readHeader(stream, version))
      return false;
   U32 countX = 0;
   U32 countY = 0;
   Point2F size;
   bool wrapX = false;
   bool wrapY = false;
   Point2F pan;
   Point2F autoPan;
   if (!(stream.read(&countX) && stream.read(&countY) && stream.read(&size.x) && stream.read(&size.y) &&
         stream.read(&wrapX) && stream.read(&wrapY) && k2dReadPoint(stream, pan) && k2dReadPoint(stream, autoPan)))
      return false;
   // Every position takes at least its present byte.
   const U64 cells = U64(countX) * U64(countY);
   // The product is taken in 64 bits because 65536 by 65536 would wrap to 0 in 32 bits and pass. A
   // 1000 by 1000 grid with 500 bytes left is refused here, before anything is allocated for it.
   if (cells > MaxCells || cells > streamBytesLeft(stream))
   {
      Con::printWarning("k2dTileLayer::loadStream() - Invalid Tile Count [%u/%u]", countX, countY);
      return false;
   }
   if (!validTileSize(size.x, size.y) || !std::isfinite(pan.x) || !std::isfinite(pan.y) ||
       !std::isfinite(autoPan.x) || !std::isfinite(autoPan.y))
   {
      Con::printWarning("k2dTileLayer::loadStream() - Invalid Tile Size or Pan!");
      return false;
   }
   // Up to here the layer's own grid is untouched. A failure in readTiles, after this point,
   // leaves the new grid filled only as far as the reading got.
   createLayer(countX, countY, size.x, size.y);
   setWrap(wrapX, wrapY);
   setPanPosition(pan.x, pan.y);
   setAutoPan(autoPan.x, autoPan.y);
   return readTiles(stream, version, scene, loadedObjects, flags);
}

bool k2dTileLayer::readTiles(Stream& stream, U32 version, k2dSceneGraph* scene, const k2dLoadedObjects& loadedObjects,
                             U32 flags)
{
   // The setters below may run scripts that delete this layer. The scope puts the destruction off,
   // so that stillHere can still question the object.
   DeferredDestructionScope deferred;
   // The bounds are copied, so a script that changes the grid can't alter how many entries are
   // read from the stream.
   const U32 countX = mTileCountX;
   const U32 countY = mTileCountY;
   for (U32 x = 0; x < countX; ++x)
      for (U32 y = 0; y < countY; ++y)
      {
         bool present = false;
         if (!stream.read(&present))
            return false;
         if (!present)
            continue;
         U32 type = 0;
         StringEntry name = nullptr;
         if (!stream.read(&type) || !readName(stream, name))
            return false;
         const S32 tileX = S32(x);
         const S32 tileY = S32(y);
         switch (type)
         {
         case cRootTileNode::StaticNode:
         {
            U32 frame = 0;
            // Each case reads just what writeTile wrote for its kind. A setter that refuses ends
            // the whole load instead of skipping the tile.
            if (!stream.read(&frame) || !setStaticTile(tileX, tileY, name, frame))
               return false;
            break;
         }
         case cRootTileNode::AnimationNode:
         {
            bool unique = false;
            if (!stream.read(&unique) || !setAnimatedTile(tileX, tileY, name, unique))
               return false;
            break;
         }
         case cRootTileNode::ActiveNode:
         {
            StringEntry datablockName = nullptr;
            if (!readName(stream, datablockName) || !setActiveTile(tileX, tileY, name, datablockName))
               return false;
            break;
         }
         default:
            // An entry of unknown type can't be skipped, because the stream doesn't say how long
            // it is.
            return false;
         }
         // Setting a tile may run scripts that take the grid or the layer away.
         cTileRecord* record = nullptr;
         if (!stillHere(this) || !getTile(tileX, tileY, record) || !record)
            return false;
         if (type == cRootTileNode::ActiveNode)
         {
            k2dActiveTile* tile = static_cast<cActiveTileNode*>(record->node)->activeTile;
            // The record is fetched again after the active tile has loaded, since the earlier
            // pointer may no longer be the cell's record by then.
            if (!tile || !tile->loadStream(stream, scene, loadedObjects, flags) || !getTile(tileX, tileY, record) ||
                !record)
               return false;
         }
         // Version 2 entries hold no custom data, so for them this empty text is what the record
         // gets.
         StringEntry customData = StringTable::intern("");
         StringEntry script = nullptr;
         bool scriptActioned = false;
         bool collisionActive = false;
         bool flipX = false;
         bool flipY = false;
         if (!record->physics.loadStream(stream) ||
             (version >= customDataVersion && !readText(stream, customData)) || !readText(stream, script) ||
             !stream.read(&scriptActioned) || !stream.read(&collisionActive) || !stream.read(&flipX) ||
             !stream.read(&flipY))
            return false;
         record->customData = customData;
         record->script = script;
         // Drawing queues a tile's script only while this is false, so a restored true holds the
         // script back.
         record->scriptActioned = scriptActioned;
         record->collisionActive = collisionActive;
         record->flipX = flipX;
         record->flipY = flipY;
      }
   return true;
}

// --- Layer files -------------------------------------------------------------------

bool k2dTileLayer::saveTileLayer(const char* fileName)
{
   k2dTileMap* map = getTileMap();
   if (!map)
      return false;
   k2dSceneGraph* scene = map->getSceneGraph();
   if (!scene)
   {
      Con::printWarning("k2dTileLayer::saveTileLayer() - Cannot Save without SceneGraph!");
      return false;
   }
   char path[1024];
   FileStream stream;
   if (!k2dOpenFileToWrite(stream, path, fileName, "k2dTileLayer::saveTileLayer"))
      return false;
   // The pass is a fresh one, so an earlier save of this layer doesn't make saveStream leave the
   // block out.
   if (!saveStream(stream, scene->beginSavePass(), 1))
   {
      Con::printWarning("k2dTileMap::saveTileLayer() - Could not Save to Stream '%s' for Tile-Layer Save.", path);
      return false;
   }
   // The file is closed before the callback, so a script can already open the finished file.
   stream.closeFile();
   SafeObjectPtr alive(this);
   Con::callScriptMethod(this, 1, "onLayerSaved");
   // The callback may have deleted this layer, so the member is written only if the held pointer
   // is still set.
   if (alive)
      mLayerFile = StringTable::intern(path, true);
   return true;
}

bool k2dTileLayer::loadTileLayer(const char* fileName)
{
   if (!getTileMap())
   {
      Con::printError("Cannot load tile layer! Layer not in a valid tile map.");
      return false;
   }
   // This comes before the file is opened, so the layer is cleared even when the open then fails.
   clearLayer();
   char path[1024];
   Stream* stream = k2dOpenFileToRead(path, fileName);
   if (!stream)
   {
      Con::printWarning("k2dTileMap::loadTileLayer() - Could not Open File '%s' for Tile-Layer Load.", path);
      return false;
   }
   // The scope inside readTiles ends with that call; this one keeps the object there for the
   // stillHere check further down.
   DeferredDestructionScope deferred;
   const bool loaded = loadStream(*stream, getSceneGraph(), k2dLoadedObjects(), 0);
   // The stream is given back before the result is looked at, so the failing path releases it too.
   ResManager::disposeStream(stream);
   if (!loaded)
   {
      Con::printWarning("k2dTileMap::loadTileLayer() - Could not Read from Stream '%s' for Tile-Layer Load.", path);
      return false;
   }
   if (!stillHere(this))
      return false;
   resetLayer();
   mLayerFile = StringTable::intern(path, true);
   return true;
}

// --- "LayerFile" ---------------------------------------------------------------------

bool k2dTileLayer::assignLayerFile(const char* value)
{
   // A result of true leaves the value to be kept as the field's text; false means this function
   // has settled mLayerFile itself.
   if (!value)
      value = "";
   // A single dash empties the field and cancels a pending load, without touching the tiles.
   if (std::strcmp(value, "-") == 0)
   {
      mLayerFile = StringTable::intern("");
      mLayerFilePending = false;
      return false;
   }
   // While the object is being declared the field only keeps the value; onAdd
   // loads it once the layer is registered.
   if (!isRegistered())
   {
      mLayerFilePending = value[0] != 0;
      return true;
   }
   mLayerFilePending = false;
   // The layer's own scene is asked first and the current scene second. An empty value goes
   // straight to the current one.
   k2dTileMap* map = value[0] ? tileMapOf(getSceneGraph()) : nullptr;
   if (!map)
      map = tileMapOf(k2dCurrentSceneGraph.getAs<k2dSceneGraph>());
   if (!map)
      return true;
   DeferredDestructionScope deferred;
   // The path is kept: loading may end with the field's storage overwritten.
   const StringEntry path = StringTable::intern(value, true);
   destroyGrid();
   // The layer gets a minimal grid of one cell before it joins the map; the file's counts and
   // sizes replace it later.
   createLayer(1, 1, 1.0f, 1.0f);
   // loadTileLayer refuses a layer that has no map, so joining has to come first.
   if (getTileMap() != map)
      map->addTileLayer(this);
   // Joining may run scripts that delete the layer or move it elsewhere, so both are checked
   // before the load.
   if (stillHere(this) && getTileMap() == map)
      loadTileLayer(path);
   return false;
}

void k2dTileLayer::copyStateTo(SimObject* target)
{
   DeferredDestructionScope deferred;
   SafeObjectPtr alive(target);
   Parent::copyStateTo(target);
   // The cast gives null for a target deleted during the parent's copy as well as for one that
   // isn't a tile layer. The target gets its tiles by loading the file named here, so this step
   // doesn't carry over edits that were never saved.
   if (auto* layer = dynamic_cast<k2dTileLayer*>(alive.get()))
      if (layer != this)
         layer->assignLayerFile(mLayerFile ? mLayerFile : "");
}
