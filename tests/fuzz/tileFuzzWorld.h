// What the tile file targets share: a scene whose map can set every kind of
// tile an input may name (the image map "FuzzCells" of four frames and the
// animation "FuzzSpin" over it, made anew for each input as the object world
// is), and the check that a map's nodes count exactly the tiles that use them.
#pragma once

#include "K2D/core/k2dSceneGraph.h"
#include "K2D/tiles/k2dTileLayer.h"
#include "K2D/tiles/k2dTileMap.h"
#include "K2D/tiles/k2dTileNodes.h"
#include "console/console.h"
#include "fuzzEngine.h"
#include "support/imageSheets.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <cstdlib>

namespace TileFuzz
{
[[noreturn]] inline void fail(const char* broken)
{
   std::fprintf(stderr, "a tile file %s\n", broken);
   std::abort();
}

// A scene for one input, with the datablocks tile files name.
inline k2dSceneGraph* makeWorld()
{
   static bool sheetWritten = false;
   if (!sheetWritten)
   {
      // Written again through the scratch files, which the resource manager
      // then knows.
      const std::string made = Fuzz::scratchPath("made.png");
      if (!ImageSheets::writePng(*ImageSheets::grid(128, 32, 32, 32), made))
         fail("target could not write its picture");
      std::ifstream in(made, std::ios::binary);
      const std::vector<char> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      Fuzz::writeScratchFile("cells.png", reinterpret_cast<const uint8_t*>(png.data()), png.size());
      sheetWritten = true;
   }
   Con::evaluateText("$pref::K2D::imageMapFixedMaxTextureSize = 1024;"
                     "datablock k2dImageMapDatablock(FuzzCells) { imageName = \"cells\"; cellWidth = 32;"
                     " cellHeight = 32; };"
                     "datablock k2dAnimationDatablock(FuzzSpin) { imageMap = FuzzCells;"
                     " animationFrames = \"0 1 2 3\"; animationTime = 1; };");
   auto* scene = new k2dSceneGraph;
   if (!scene->addToSimulation())
      fail("target could not make its scene");
   return scene;
}

inline k2dTileMap* tileMapOf(k2dSceneGraph* scene)
{
   auto* map = dynamic_cast<k2dTileMap*>(scene->getGlobalTileMap());
   if (!map)
      fail("target's scene has no tile map");
   return map;
}

// Every node's use count is the number of tiles of the map's layers that
// point to it, and every tile points to one of the map's nodes.
inline void checkNodeUses(k2dTileMap* map)
{
   U64 uses = 0;
   for (const cRootTileNode* node : map->getTileNodes())
   {
      if (node->useCount == 0)
         fail("left a node no tile uses");
      uses += node->useCount;
   }
   U64 tiles = 0;
   for (U32 i = 0; i < map->getTileLayerCount(); ++i)
   {
      auto* layer = map->findLayerById(SimId(map->getTileLayer(i)));
      for (U32 x = 0; layer && x < layer->getTileCountX(); ++x)
         for (U32 y = 0; y < layer->getTileCountY(); ++y)
         {
            cTileRecord* record = nullptr;
            if (layer->getTile(S32(x), S32(y), record) && record)
               ++tiles;
         }
   }
   if (uses != tiles)
      fail("left node uses that differ from the tiles using them");
}
} // namespace TileFuzz
