// Fuzz target: tile-layer files. The bytes are loaded with loadTileLayer into
// a layer of a scene's map. Loaded or refused, the map's nodes count exactly
// the tiles that use them; a layer that loads ticks once, is saved, and its
// file loads again into another layer with the same grid.
#include "tileFuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Fuzz::beginInput();
   {
      k2dSceneGraph* scene = TileFuzz::makeWorld();
      k2dTileMap* map = TileFuzz::tileMapOf(scene);
      auto* layer = map->findLayerById(SimId(map->createTileLayer(2, 2, 1, 1)));
      if (!layer)
         TileFuzz::fail("target could not make its layer");
      Fuzz::writeScratchFile("fuzzed.tl", data, size);
      const bool loaded = layer->loadTileLayer(Fuzz::scratchPath("fuzzed.tl").c_str());
      TileFuzz::checkNodeUses(map);
      if (loaded)
      {
         scene->processTick();
         TileFuzz::checkNodeUses(map);
         if (!layer->saveTileLayer(Fuzz::scratchPath("again.tl").c_str()))
            TileFuzz::fail("was read, and the layer could not be saved");
         auto* again = map->findLayerById(SimId(map->createTileLayer(1, 1, 1, 1)));
         if (!again || !again->loadTileLayer(Fuzz::scratchPath("again.tl").c_str()))
            TileFuzz::fail("was read, and the file its layer saved was refused");
         if (again->getTileCountX() != layer->getTileCountX() || again->getTileCountY() != layer->getTileCountY())
            TileFuzz::fail("was read, and its layer came back with another grid");
         TileFuzz::checkNodeUses(map);
      }
   }
   Fuzz::removeScratchFile("fuzzed.tl");
   Fuzz::removeScratchFile("again.tl");
   Fuzz::endInput();
   return 0;
}
