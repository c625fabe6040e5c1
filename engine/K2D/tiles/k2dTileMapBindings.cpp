// The script methods of tile maps.
#include "K2D/core/k2dScriptMethod.h"
#include "K2D/core/k2dScriptProperty.h"
#include "K2D/core/k2dTextElements.h"
#include "K2D/tiles/k2dTileLayer.h"
#include "K2D/tiles/k2dTileMap.h"
#include "console/console.h"

// The bounds count the object and the method name too, so 3 to 6 means one to four arguments of
// the script's own. "64 32 1.5 2", "64 32" with "1.5 2", and four separate values all end as
// counts {64, 32} and sizes {1.5, 2}.
K2D_SCRIPT_METHOD(k2dTileMap, createTileLayer, S32, 3, 6,
                  "(countX, countY, sizeX, sizeY) - Creates a tile layer in the map's scene.\n"
                  "The four values may also be given as one argument \"countX countY sizeX sizeY\", or as two "
                  "arguments \"countX countY\" and \"sizeX sizeY\".\n"
                  "@param countX, countY The tiles along each axis\n@param sizeX, sizeY The size of one tile\n"
                  "@return The new layer's id, or 0.")
{
   U32 counts[2] = {};
   F32 sizes[2] = {};
   if (args.count() == 1 && countTextElements(args.text(0)) == 4)
   {
      for (U32 i = 0; i < 2; ++i)
      {
         // A negative count wraps to a huge unsigned one, -1 to 4294967295; judging it is left to
         // the map, which multiplies both counts in 64 bits before comparing with MaxCells.
         counts[i] = U32(getTextElement(args.text(0), i).toInt());
         sizes[i] = getTextElement(args.text(0), 2 + i).toFloat();
      }
   }
   else if (args.count() == 2 && countTextElements(args.text(0)) == 2 && countTextElements(args.text(1)) == 2)
   {
      for (U32 i = 0; i < 2; ++i)
      {
         counts[i] = U32(getTextElement(args.text(0), i).toInt());
         sizes[i] = getTextElement(args.text(1), i).toFloat();
      }
   }
   else if (args.count() == 4)
   {
      for (U32 i = 0; i < 2; ++i)
      {
         counts[i] = U32(args.getInt(S32(i)));
         sizes[i] = args.getFloat(S32(2 + i));
      }
   }
   else
   {
      // Three arguments get here, since the declared bounds let them through, as does a single
      // text without exactly four elements.
      Con::printWarning("k2dTileMap::createTileLayer() - Invalid number of parameters!");
      return 0;
   }
   // Zero counts, bad sizes and a map without a scene are refused in this call, which prints the
   // reason and returns 0.
   return object->createTileLayer(counts[0], counts[1], sizes[0], sizes[1]);
}

K2D_SCRIPT_METHOD(k2dTileMap, addTileLayer, void, 3, 3,
                  "(layer) - Makes the layer one of this map's, taking it from the map it belonged to.\n"
                  "@param layer The k2dTileLayer\n@return No return value.")
{
   auto* layer = args.findObject<k2dTileLayer>(0);
   if (!layer)
   {
      Con::printError("Unable to find layer %s for k2dTileMap::addTileLayer", args.text(0));
      return;
   }
   // Nothing happens if the layer is already this map's. Coming from another map, it is cleared of
   // its tiles on the way; without a scene here, it stays with its old map.
   object->addTileLayer(layer);
}

K2D_SCRIPT_METHOD(k2dTileMap, removeTileLayer, void, 3, 3,
                  "(layer) - Takes one of the map's layers out of it; the layer stays in the scene without tiles "
                  "and without a map.\n@param layer The k2dTileLayer\n@return No return value.")
{
   auto* layer = args.findObject<k2dTileLayer>(0);
   if (!layer)
   {
      Con::printError("Unable to find layer %s for k2dTileMap::removeTileLayer", args.text(0));
      return;
   }
   // A layer of another map is left alone without a message. The last layer moves into the freed
   // slot: removing B from A B C D leaves A D C, so indexes a script holds may now name other
   // layers.
   object->removeTileLayer(layer);
}

K2D_SCRIPT_METHOD(k2dTileMap, deleteAllLayers, void, 2, 2,
                  "() - Deletes every layer of the map.\n@return No return value.")
{
   object->deleteAllLayers();
}

K2D_SCRIPT_METHOD(k2dTileMap, deleteTileLayer, void, 3, 3,
                  "(index) - Deletes the layer at that index; the others keep their order.\n"
                  "@param index The layer's index\n@return No return value.")
{
   // Later layers move down by one: deleting index 1 of A B C puts C at 1. An index of -1 wraps to
   // 4294967295 and fails the map's range check, which prints a warning.
   object->deleteTileLayer(U32(args.getInt(0)));
}

K2D_SCRIPT_METHOD(k2dTileMap, deleteTileLayerId, void, 3, 3,
                  "(id) - Deletes the map's layer of that id.\n@param id The layer's id\n@return No return value.")
{
   // Only this map's own layers are searched, so the id of another map's layer gives a warning and
   // deletes nothing.
   object->deleteTileLayerId(args.getInt(0));
}

K2D_SCRIPT_GETTER(k2dTileMap, getTileLayerCount, S32,
                  "() - Gets the number of the map's layers.\n@return The layer count.",
                  object->getTileLayerCount())

K2D_SCRIPT_METHOD(k2dTileMap, getTileLayer, S32, 3, 3,
                  "(index) - Gets the layer at that index.\n@param index The layer's index\n"
                  "@return The layer's id, or -1.")
{
   return object->getTileLayer(U32(args.getInt(0)));
}

K2D_SCRIPT_METHOD(k2dTileMap, setAllLayersToParent, void, 2, 2,
                  "() - Gives every layer the map's position, size and rotation.\n@return No return value.")
{
   // Each layer gets the map's full size, not a share of it.
   object->setAllLayersToParent();
}

K2D_SCRIPT_METHOD(k2dTileMap, loadTileMapDataBlock, bool, 3, 3,
                  "(datablock) - Takes the k2dSceneObjectDatablock as the map's configuration and loads the tile-map "
                  "file its \"tilemapFile\" field names.\n@param datablock The datablock's name\n"
                  "@return Whether the file was loaded.")
{
   // The datablock is recorded before the file is loaded, so it stays recorded even when the load
   // then fails.
   return object->loadTileMapDataBlock(args.text(0));
}

K2D_SCRIPT_METHOD(k2dTileMap, loadTileMap, bool, 3, 3,
                  "(file) - Replaces every layer of the map with the layers of a tile-map file.\n"
                  "@param file The file\n@return Whether it was loaded.")
{
   // After a false result the former layers are gone too, unless the map had no scene, which is
   // checked before they are deleted.
   return object->loadTileMap(args.text(0));
}

K2D_SCRIPT_METHOD(k2dTileMap, saveTileMap, bool, 3, 3,
                  "(file) - Writes the map with all its layers to a tile-map file.\n@param file The file\n"
                  "@return Whether it was written.")
{
   // A map without layers is refused before the file is opened, so an existing file keeps its
   // content.
   return object->saveTileMap(args.text(0));
}
