// Tile maps, headless:
// - TileMapTick: one tick of a map with 10,000 active tiles (a subclass whose
//   integration does nothing) and 10,000 animation nodes, each with its own
//   controller. Floor: TileMapTickFloor calls an empty virtual function on
//   10,000 objects and advances 10,000 float play times. Target: at most 2x
//   the floor, under 0.5 ms.
// - SetStaticTiles/N: every tile of a filled 1,024 x 1,024 layer set again
//   to a static tile, cycling over N distinct (image map, frame) pairs.
//   Target: 1,000 pairs within 1.2x of a single pair (finding a node to share
//   does not walk the nodes).
#include "k2dBenchGame.h"

#include "K2D/core/k2dSceneGraph.h"
#include "K2D/tiles/k2dActiveTile.h"
#include "K2D/tiles/k2dTileLayer.h"
#include "K2D/tiles/k2dTileMap.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

class k2dBenchIdleTile : public k2dActiveTile
{
   DECLARE_SCRIPT_CLASS(k2dBenchIdleTile, k2dActiveTile);

public:
   void integrateTile(F32, F32, k2dDebugStats&) override {}
};
DEFINE_SCRIPT_CLASS(k2dBenchIdleTile);

namespace
{
// A sheet of 32 x 32 cells of 8 x 8 pixels: 1,024 frames in one image map,
// and a looping animation over 16 of them.
k2dBenchGame& world()
{
   static k2dBenchGame made("img/tiles.png", 256, 256, 8, 8,
                            "$pref::K2D::imageMapFixedMaxTextureSize = 1024;"
                            "datablock k2dImageMapDatablock(BenchTiles) { imageName = \"img/tiles\"; cellWidth = 8;"
                            " cellHeight = 8; };"
                            "datablock k2dAnimationDatablock(BenchTileCycle) { imageMap = BenchTiles;"
                            " animationFrames = \"0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15\"; animationTime = 1; };");
   return made;
}

struct TileScene
{
   TileScene()
   {
      world();
      scene = new k2dSceneGraph;
      scene->addToSimulation();
      map = dynamic_cast<k2dTileMap*>(scene->getGlobalTileMap());
   }
   ~TileScene() { scene->deleteSelf(); }
   k2dTileLayer* layer(U32 countX, U32 countY)
   {
      return dynamic_cast<k2dTileLayer*>(Sim::findObjectById(SimId(map->createTileLayer(countX, countY, 1, 1))));
   }

   k2dSceneGraph* scene = nullptr;
   k2dTileMap* map = nullptr;
};

constexpr U32 TickTileCount = 10000;

void TileMapTick(benchmark::State& state)
{
   TileScene tiles;
   k2dTileLayer* layer = tiles.layer(200, 100);
   for (U32 i = 0; i < TickTileCount; ++i)
   {
      layer->setActiveTile(S32(i % 200), S32(i / 200), "k2dBenchIdleTile", "");
      layer->setAnimatedTile(S32(i % 200), S32(50 + i / 200), "BenchTileCycle", true);
   }
   if (tiles.map->getActiveTileNodes().size() != TickTileCount ||
       tiles.map->getAnimationNodes().size() != TickTileCount)
      state.SkipWithError("the map does not hold the tiles");
   F32 sceneTime = 0;
   for (auto _ : state)
   {
      sceneTime += 0.032f;
      tiles.map->integrateObject(sceneTime, 0.032f);
   }
}
BENCHMARK(TileMapTick)->Unit(benchmark::kMicrosecond);

struct IdleObject
{
   virtual ~IdleObject() = default;
   virtual void integrate(F32, F32) {}
};

void TileMapTickFloor(benchmark::State& state)
{
   std::vector<std::unique_ptr<IdleObject>> objects;
   for (U32 i = 0; i < TickTileCount; ++i)
      objects.push_back(std::make_unique<IdleObject>());
   std::vector<F32> playTimes(TickTileCount, 0.0f);
   F32 sceneTime = 0;
   for (auto _ : state)
   {
      sceneTime += 0.032f;
      for (F32& time : playTimes)
         time += 0.032f;
      for (auto& object : objects)
      {
         benchmark::DoNotOptimize(object.get());
         object->integrate(sceneTime, 0.032f);
      }
      benchmark::DoNotOptimize(playTimes.data());
   }
}
BENCHMARK(TileMapTickFloor)->Unit(benchmark::kMicrosecond);

void SetStaticTiles(benchmark::State& state)
{
   TileScene tiles;
   const U32 side = 1024;
   k2dTileLayer* layer = tiles.layer(side, side);
   const U32 pairs = U32(state.range(0));
   auto setAll = [&] {
      for (U32 y = 0; y < side; ++y)
         for (U32 x = 0; x < side; ++x)
            layer->setStaticTile(S32(x), S32(y), "BenchTiles", (x + y * side) % pairs);
   };
   // Filled once first, so that every timed pass replaces tiles, whichever
   // variant runs first in the process.
   setAll();
   for (auto _ : state)
      setAll();
   if (tiles.map->getTileNodes().size() != pairs)
      state.SkipWithError("the tiles do not share their nodes");
   state.counters["s/tile"] = benchmark::Counter(double(side) * side, benchmark::Counter::kIsIterationInvariantRate |
                                                                        benchmark::Counter::kInvert);
}
BENCHMARK(SetStaticTiles)->Arg(1)->Arg(1000)->Iterations(2)->Unit(benchmark::kMillisecond);
} // namespace
