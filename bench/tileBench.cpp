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
// - SaveTileLayerFile, LoadTileLayerFile/N: a 512 x 512 layer of static tiles
//   with their bodies saved to and loaded from its layer file, in bytes/s;
//   the file's tiles cycle over N distinct (image map, frame) pairs. Floor:
//   TileLayerFileFloor writes and reads the same fields one by one through
//   the same file stream into a plain array, making no tiles. Targets: saving
//   at most 2x the floor's write, loading at most 4x its read, and 1,000
//   pairs loading within 1.2x of one.
#include "k2dBenchGame.h"

#include "K2D/core/k2dSceneGraph.h"
#include "K2D/tiles/k2dActiveTile.h"
#include "K2D/tiles/k2dTileLayer.h"
#include "K2D/tiles/k2dTileMap.h"
#include "K2D/tiles/k2dTileNodes.h"
#include "console/scriptFileNames.h"
#include "core/fileStream.h"
#include "core/resManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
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

constexpr U32 FileSide = 512;

// A 512 x 512 layer whose tiles cycle over `pairs` frames of the sheet.
k2dTileLayer* staticLayer(TileScene& tiles, U32 pairs)
{
   k2dTileLayer* layer = tiles.layer(FileSide, FileSide);
   for (U32 y = 0; y < FileSide; ++y)
      for (U32 x = 0; x < FileSide; ++x)
         layer->setStaticTile(S32(x), S32(y), "BenchTiles", (x + y * FileSide) % pairs);
   return layer;
}

U32 fileBytes(const char* name)
{
   Stream* stream = ResManager::openReadStream(name);
   const U32 size = stream ? stream->totalSize() : 0;
   if (stream)
      ResManager::disposeStream(stream);
   return size;
}

void SaveTileLayerFile(benchmark::State& state)
{
   TileScene tiles;
   k2dTileLayer* layer = staticLayer(tiles, 1);
   for (auto _ : state)
      if (!layer->saveTileLayer("./bench-save.tl"))
         state.SkipWithError("the layer could not be saved");
   const U32 bytes = fileBytes("./bench-save.tl");
   state.SetBytesProcessed(S64(state.iterations()) * bytes);
   state.counters["file_bytes"] = F64(bytes);
}
BENCHMARK(SaveTileLayerFile)->Unit(benchmark::kMillisecond);

void LoadTileLayerFile(benchmark::State& state)
{
   TileScene tiles;
   const U32 pairs = U32(state.range(0));
   k2dTileLayer* layer = staticLayer(tiles, pairs);
   if (!layer->saveTileLayer("./bench-load.tl"))
      state.SkipWithError("the layer could not be saved");
   for (auto _ : state)
      if (!layer->loadTileLayer("./bench-load.tl"))
         state.SkipWithError("the layer could not be loaded");
   if (layer->getTileCountX() != FileSide || tiles.map->getTileNodes().size() != pairs)
      state.SkipWithError("the loaded tiles do not share their nodes");
   const U32 bytes = fileBytes("./bench-load.tl");
   state.SetBytesProcessed(S64(state.iterations()) * bytes);
   state.counters["file_bytes"] = F64(bytes);
}
BENCHMARK(LoadTileLayerFile)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond);

// The fields of a stored static tile and its body, in their stored order, as
// plain values.
struct PlainTile
{
   U8 present, nameLength;
   char name[16];
   U32 type, frame;
   U32 bodyTag, bodyVersion, polygonCount;
   F32 polyScale[2], circleScale, constantForce[2], forceScale;
   bool gravitic, suppress;
   F32 position[2], size[2], rotation, autoRotation;
   bool positionTargetActive;
   F32 positionTarget[2];
   bool positionAutoStop, positionCallback, positionSnap;
   F32 positionMargin;
   bool rotationTargetActive;
   F32 rotationTarget;
   bool rotationAutoStop, rotationCallback, rotationSnap;
   F32 rotationMargin;
   bool immovable, autoMassInertia;
   F32 mass, inertia, density, friction, restitution, linearVelocity[2], angularVelocity;
   F32 minLinear, minAngular, maxLinear, maxAngular;
   U32 maxIterations, response, detection;
   bool superscribed;
   F32 polygon[8][2];
   char bodyName[16];
   U8 bodyNameLength, customDataLength, scriptLength;
   bool scriptActioned, collisionActive, flipX, flipY;
};

// Visits the fields from the frame to the body's polygon, one by one, in
// stored order.
template <class Tile, class Field>
bool tileFields(Tile& tile, Field&& field)
{
   return field(tile.frame) && field(tile.bodyTag) && field(tile.bodyVersion) && field(tile.polygonCount) &&
        field(tile.polyScale[0]) && field(tile.polyScale[1]) && field(tile.circleScale) &&
        field(tile.constantForce[0]) && field(tile.constantForce[1]) && field(tile.forceScale) &&
        field(tile.gravitic) && field(tile.suppress) && field(tile.position[0]) && field(tile.position[1]) &&
        field(tile.size[0]) && field(tile.size[1]) && field(tile.rotation) && field(tile.autoRotation) &&
        field(tile.positionTargetActive) && field(tile.positionTarget[0]) && field(tile.positionTarget[1]) &&
        field(tile.positionAutoStop) && field(tile.positionCallback) && field(tile.positionSnap) &&
        field(tile.positionMargin) && field(tile.rotationTargetActive) && field(tile.rotationTarget) &&
        field(tile.rotationAutoStop) && field(tile.rotationCallback) && field(tile.rotationSnap) &&
        field(tile.rotationMargin) && field(tile.immovable) && field(tile.autoMassInertia) && field(tile.mass) &&
        field(tile.inertia) && field(tile.density) && field(tile.friction) && field(tile.restitution) &&
        field(tile.linearVelocity[0]) && field(tile.linearVelocity[1]) && field(tile.angularVelocity) &&
        field(tile.minLinear) && field(tile.minAngular) && field(tile.maxLinear) && field(tile.maxAngular) &&
        field(tile.maxIterations) && field(tile.response) && field(tile.detection) && field(tile.superscribed);
}

bool writePlainTile(Stream& stream, const PlainTile& tile)
{
   auto field = [&](const auto& value) { return stream.write(value); };
   auto text = [&](U8 length, const char* bytes) {
      return stream.write(length) && (length == 0 || stream.writeRaw(length, bytes));
   };
   if (!stream.write(tile.present) || !stream.write(tile.type) || !text(tile.nameLength, tile.name) ||
       !tileFields(tile, field))
      return false;
   for (U32 i = 0; i < tile.polygonCount; ++i)
      if (!stream.write(tile.polygon[i][0]) || !stream.write(tile.polygon[i][1]))
         return false;
   return text(tile.bodyNameLength, tile.bodyName) && text(tile.customDataLength, tile.name) &&
          text(tile.scriptLength, tile.name) && stream.write(tile.scriptActioned) &&
          stream.write(tile.collisionActive) && stream.write(tile.flipX) && stream.write(tile.flipY);
}

bool readPlainTile(Stream& stream, PlainTile& tile)
{
   char buffer[256];
   auto field = [&](auto& value) { return stream.read(&value); };
   auto text = [&](U8& length, char* into) {
      if (!stream.read(&length) || (length != 0 && !stream.readRaw(length, buffer)))
         return false;
      if (into)
         std::memcpy(into, buffer, std::min<size_t>(length, 16));
      return true;
   };
   if (!stream.read(&tile.present) || !stream.read(&tile.type) || !text(tile.nameLength, tile.name) ||
       !tileFields(tile, field) || tile.polygonCount > 8)
      return false;
   for (U32 i = 0; i < tile.polygonCount; ++i)
      if (!stream.read(&tile.polygon[i][0]) || !stream.read(&tile.polygon[i][1]))
         return false;
   return text(tile.bodyNameLength, tile.bodyName) && text(tile.customDataLength, nullptr) &&
          text(tile.scriptLength, nullptr) && stream.read(&tile.scriptActioned) &&
          stream.read(&tile.collisionActive) && stream.read(&tile.flipX) && stream.read(&tile.flipY);
}

// Arg 0 times the write, 1 the read. The floor's tiles carry the polygon
// length of a real static tile's body and a body name as long as its own (a
// tile's body is named after its position), so their bytes match the layer
// file's.
void TileLayerFileFloor(benchmark::State& state)
{
   TileScene tiles;
   k2dTileLayer* layer = tiles.layer(1, 1);
   layer->setStaticTile(0, 0, "BenchTiles", 0);
   cTileRecord* record = nullptr;
   if (!layer->getTile(0, 0, record) || !record)
      state.SkipWithError("no tile to copy");
   PlainTile model{};
   model.present = 1;
   model.nameLength = U8(std::strlen("BenchTiles"));
   std::memcpy(model.name, "BenchTiles", model.nameLength);
   model.type = cRootTileNode::StaticNode;
   model.polygonCount = record ? std::min<U32>(record->physics.getLocalPolygon().count(), 8) : 0;
   std::vector<PlainTile> plain(FileSide * FileSide, model);
   for (U32 y = 0; y < FileSide; ++y)
      for (U32 x = 0; x < FileSide; ++x)
      {
         PlainTile& tile = plain[x + y * FileSide];
         tile.bodyNameLength = U8(std::snprintf(tile.bodyName, sizeof(tile.bodyName), "%u %u", x, y));
      }
   const bool reading = state.range(0) == 1;
   // Named as the layer's save names its file, in the bench's game folder.
   const std::string pathName = scriptFileToWrite("./bench-floor.tl", "TileLayerFileFloor");
   const char* path = pathName.c_str();
   auto writeAll = [&] {
      FileStream stream;
      if (!ResManager::openForWriting(stream, path))
         return false;
      for (const PlainTile& tile : plain)
         if (!writePlainTile(stream, tile))
            return false;
      stream.closeFile();
      return true;
   };
   if (!writeAll())
      state.SkipWithError("the floor file could not be written");
   for (auto _ : state)
   {
      if (!reading)
      {
         if (!writeAll())
            state.SkipWithError("the floor file could not be written");
         continue;
      }
      Stream* stream = ResManager::openReadStream(path);
      bool ok = stream != nullptr;
      for (size_t i = 0; ok && i < plain.size(); ++i)
         ok = readPlainTile(*stream, plain[i]);
      if (stream)
         ResManager::disposeStream(stream);
      if (!ok)
         state.SkipWithError("the floor file could not be read");
      benchmark::DoNotOptimize(plain.data());
   }
   const U32 bytes = fileBytes(path);
   state.SetBytesProcessed(S64(state.iterations()) * bytes);
   state.counters["file_bytes"] = F64(bytes);
}
BENCHMARK(TileLayerFileFloor)->ArgName("read")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
