// Fuzz target: tile-map files. The bytes are loaded with loadTileMap into a
// scene's map. Loaded or refused, the map's nodes count exactly the tiles
// that use them; a refused map is left without layers; a map that loads
// ticks once, is saved when it has layers, and its file loads again with as
// many layers.
#include "tileFuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Fuzz::beginInput();
   {
      k2dSceneGraph* scene = TileFuzz::makeWorld();
      k2dTileMap* map = TileFuzz::tileMapOf(scene);
      map->createTileLayer(2, 2, 1, 1);
      Fuzz::writeScratchFile("fuzzed.tm", data, size);
      const bool loaded = map->loadTileMap(Fuzz::scratchPath("fuzzed.tm").c_str());
      TileFuzz::checkNodeUses(map);
      if (!loaded && map->isRegistered() && map->getTileLayerCount() != 0)
         TileFuzz::fail("was refused, and its map kept layers");
      if (loaded && map->isRegistered())
      {
         scene->processTick();
         TileFuzz::checkNodeUses(map);
         const U32 layers = map->getTileLayerCount();
         if (layers > 0)
         {
            if (!map->saveTileMap(Fuzz::scratchPath("again.tm").c_str()))
               TileFuzz::fail("was read, and the map could not be saved");
            if (!map->loadTileMap(Fuzz::scratchPath("again.tm").c_str()))
               TileFuzz::fail("was read, and the file its map saved was refused");
            if (map->getTileLayerCount() != layers)
               TileFuzz::fail("was read, and its map came back with other layers");
            TileFuzz::checkNodeUses(map);
         }
      }
   }
   Fuzz::removeScratchFile("fuzzed.tm");
   Fuzz::removeScratchFile("again.tm");
   Fuzz::endInput();
   return 0;
}
