// Scene files and copies: a 10,000-object scene written to and read from a
// memory stream (MB/s and bytes per object) beside a floor that writes and
// reads the same fields one by one through the same stream with no object
// made or looked up (targets: saving at most 2 x the floor, loading at most
// 4 x, as loading also makes, registers and adds every object); a file of
// 20,000 objects each mounted to the one before (target: at most 4 s); a file
// of 20,000 objects at one spot, all in one bin, loaded and cleared, and a
// tile map of 6,000 layers read again as loadTileMap does, its layers
// deleted first (targets: within 2 x the time of a tenth as many, times
// ten: time in proportion to the objects or layers); and clones
// of a default object, with and without a configuration datablock, beside
// one save and one load of its own block (target: a clone at most 2 x that).
#include "benchConsole.h"

#include "K2D/core/k2dLoadedObjects.h"
#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"
#include "K2D/tiles/k2dTileMap.h"
#include "core/growingMemStream.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr unsigned sceneObjects = 10000;

// A scene of objects spread over a square, or all at one spot (in one bin),
// each a little different.
k2dSceneGraph* makeScene(unsigned count, bool atOneSpot = false)
{
   ensureSimulationStarted();
   auto* scene = new k2dSceneGraph;
   scene->addToSimulation();
   for (unsigned i = 0; i < count; ++i)
   {
      auto* object = new k2dSceneObject;
      object->addToSimulation();
      object->setPosition(atOneSpot ? Point2F(10, 10) : Point2F(F32(i % 100) * 12, F32(i / 100) * 12));
      object->setLayer(S32(i % 32));
      object->getPhysics().setLinearVelocity(Point2F(F32(i % 7), -F32(i % 5)));
      scene->addToScene(object, false);
   }
   return scene;
}

void reportBytes(benchmark::State& state, U32 bytes, unsigned objects)
{
   state.SetBytesProcessed(S64(state.iterations()) * bytes);
   state.counters["bytesPerObject"] = F64(bytes) / objects;
}

void BM_SceneFileSave(benchmark::State& state)
{
   k2dSceneGraph* scene = makeScene(sceneObjects);
   GrowingMemStream stream;
   for (auto _ : state)
   {
      stream.clear();
      if (!scene->saveStream(stream, scene->beginSavePass(), 1))
         state.SkipWithError("the scene could not be saved");
   }
   reportBytes(state, stream.totalSize(), sceneObjects);
   scene->deleteSelf();
}
BENCHMARK(BM_SceneFileSave)->Unit(benchmark::kMillisecond);

void BM_SceneFileLoad(benchmark::State& state)
{
   k2dSceneGraph* scene = makeScene(sceneObjects);
   GrowingMemStream stream;
   scene->saveStream(stream, scene->beginSavePass(), 1);
   for (auto _ : state)
   {
      // The objects the load would replace are deleted outside the timing
      // (a load deletes what the scene holds as it starts).
      state.PauseTiming();
      scene->clearScene(true);
      scene->processDeleteRequests(true);
      state.ResumeTiming();
      stream.seek(0);
      k2dLoadedObjects loaded;
      if (!scene->loadStream(stream, scene, loaded, 0))
         state.SkipWithError("the scene could not be loaded");
   }
   reportBytes(state, stream.totalSize(), sceneObjects);
   scene->deleteSelf();
}
BENCHMARK(BM_SceneFileLoad)->Unit(benchmark::kMillisecond);

// A scene file of objects each mounted to the one before (the chain a level
// of linked parts makes), loaded whole: in time linear in the objects, each
// mount naming its parent by serial.
void BM_SceneFileLoadChain(benchmark::State& state)
{
   const unsigned count = unsigned(state.range(0));
   k2dSceneGraph* scene = makeScene(count);
   Vector<k2dSceneObject*> objects;
   scene->getSceneObjectList(objects);
   k2dSceneObject* previous = nullptr;
   for (k2dSceneObject* object : objects)
   {
      if (previous)
         object->mount(previous, Point2F(0, 0), 0, true, false, true, true);
      previous = object;
   }
   GrowingMemStream stream;
   scene->saveStream(stream, scene->beginSavePass(), 1);
   U64 examined = 0;
   for (auto _ : state)
   {
      state.PauseTiming();
      scene->clearScene(true);
      scene->processDeleteRequests(true);
      state.ResumeTiming();
      stream.seek(0);
      k2dLoadedObjects loaded;
      if (!scene->loadStream(stream, scene, loaded, 0))
         state.SkipWithError("the scene could not be loaded");
      examined = loaded.getEntriesExamined();
   }
   reportBytes(state, stream.totalSize(), count);
   state.counters["entriesExamined"] = F64(examined);
   scene->deleteSelf();
}
BENCHMARK(BM_SceneFileLoadChain)->Arg(20000)->Iterations(3)->Unit(benchmark::kMillisecond);

// A scene file of range(0) objects at one spot, filed in one bin: loaded,
// then cleared (both timed: the load files each object in front of the
// others, the clearing takes the last filed out first).
void BM_SceneFileLoadOneBin(benchmark::State& state)
{
   const unsigned count = unsigned(state.range(0));
   k2dSceneGraph* scene = makeScene(count, true);
   GrowingMemStream stream;
   scene->saveStream(stream, scene->beginSavePass(), 1);
   for (auto _ : state)
   {
      stream.seek(0);
      k2dLoadedObjects loaded;
      if (!scene->loadStream(stream, scene, loaded, 0))
         state.SkipWithError("the scene could not be loaded");
      scene->clearScene(true);
      scene->processDeleteRequests(true);
   }
   reportBytes(state, stream.totalSize(), count);
   scene->deleteSelf();
}
BENCHMARK(BM_SceneFileLoadOneBin)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// A tile map of range(0) layers of one tile each, read again from its own
// stream as loadTileMap reads a file: every layer it has deleted, then the
// stream's layers made.
void BM_TileMapReload(benchmark::State& state)
{
   const unsigned count = unsigned(state.range(0));
   ensureSimulationStarted();
   auto* scene = new k2dSceneGraph;
   scene->addToSimulation();
   auto* map = static_cast<k2dTileMap*>(scene->getGlobalTileMap());
   for (unsigned i = 0; i < count; ++i)
      map->createTileLayer(1, 1, 1, 1);
   GrowingMemStream stream;
   map->saveStream(stream, scene->beginSavePass(), 1);
   for (auto _ : state)
   {
      map->deleteAllLayers();
      stream.seek(0);
      k2dLoadedObjects loaded;
      if (!map->loadStream(stream, scene, loaded, 0) || map->getTileLayerCount() != count)
         state.SkipWithError("the tile map could not be read");
   }
   reportBytes(state, stream.totalSize(), count);
   scene->deleteSelf();
}
BENCHMARK(BM_TileMapReload)->Arg(600)->Arg(6000)->Unit(benchmark::kMillisecond);

// The floor: the fields of each object's block (the scene object's and its
// physics record's, of the same types and in the same order) written and read
// one by one, from and into plain values.
struct FloorRecord
{
   U32 words[32];
   F32 numbers[48];
   bool flags[32];
   U8 color[4];
};

// How many of each kind one object's block holds.
constexpr unsigned floorWords = 17;
constexpr unsigned floorNumbers = 46;
constexpr unsigned floorFlags = 29;

void writeFloorRecord(Stream& stream, const FloorRecord& record)
{
   for (unsigned i = 0; i < floorWords; ++i)
      stream.write(record.words[i]);
   for (unsigned i = 0; i < floorNumbers; ++i)
      stream.write(record.numbers[i]);
   for (unsigned i = 0; i < floorFlags; ++i)
      stream.write(record.flags[i]);
   stream.writeRaw(4, record.color);
   stream.writeString8("k2dSceneObject");
   stream.writeString8("");
}

void readFloorRecord(Stream& stream, FloorRecord& record)
{
   char name[256];
   for (unsigned i = 0; i < floorWords; ++i)
      stream.read(&record.words[i]);
   for (unsigned i = 0; i < floorNumbers; ++i)
      stream.read(&record.numbers[i]);
   for (unsigned i = 0; i < floorFlags; ++i)
      stream.read(&record.flags[i]);
   stream.readExactly(4, record.color);
   stream.readString8(name);
   stream.readString8(name);
}

std::vector<FloorRecord> floorRecords()
{
   std::vector<FloorRecord> records(sceneObjects);
   for (unsigned i = 0; i < sceneObjects; ++i)
   {
      FloorRecord& record = records[i];
      for (U32& word : record.words)
         word = i;
      for (F32& number : record.numbers)
         number = F32(i);
      for (bool& flag : record.flags)
         flag = (i & 1) != 0;
   }
   return records;
}

void BM_SceneFileSaveFloor(benchmark::State& state)
{
   const std::vector<FloorRecord> records = floorRecords();
   GrowingMemStream stream;
   for (auto _ : state)
   {
      stream.clear();
      for (const FloorRecord& record : records)
         writeFloorRecord(stream, record);
   }
   reportBytes(state, stream.totalSize(), sceneObjects);
}
BENCHMARK(BM_SceneFileSaveFloor)->Unit(benchmark::kMillisecond);

void BM_SceneFileLoadFloor(benchmark::State& state)
{
   std::vector<FloorRecord> records = floorRecords();
   GrowingMemStream stream;
   for (const FloorRecord& record : records)
      writeFloorRecord(stream, record);
   for (auto _ : state)
   {
      stream.seek(0);
      for (FloorRecord& record : records)
         readFloorRecord(stream, record);
      benchmark::DoNotOptimize(records.data());
   }
   reportBytes(state, stream.totalSize(), sceneObjects);
}
BENCHMARK(BM_SceneFileLoadFloor)->Unit(benchmark::kMillisecond);

// Clones of a default object, its fields copied too or not (range 0), with a
// configuration datablock or without (range 1).
void BM_SceneObjectClone(benchmark::State& state)
{
   const bool copyFields = state.range(0) != 0;
   const bool configured = state.range(1) != 0;
   k2dSceneGraph* scene = makeScene(1);
   k2dSceneObject* source = scene->getSceneObject(0);
   if (configured)
   {
      Con::evaluateText("datablock k2dSceneObjectDatablock(CloneBenchConfig) { Size = \"20 30\"; Layer = 3; };");
      source->setConfigDatablock("CloneBenchConfig");
      if (source->getLayer() != 3)
      {
         state.SkipWithError("no configuration datablock class");
         scene->deleteSelf();
         return;
      }
   }
   // Clones are deleted a hundred at a time, outside the timing, so the scene
   // holds at most a hundred: every object leaving a scene searches the
   // scene's list of safe pointers to it, which grows with the objects.
   std::vector<k2dSceneObject*> clones;
   clones.reserve(100);
   for (auto _ : state)
   {
      clones.push_back(source->clone(copyFields));
      if (clones.size() == 100)
      {
         state.PauseTiming();
         for (k2dSceneObject* clone : clones)
            clone->deleteSelf();
         clones.clear();
         state.ResumeTiming();
      }
   }
   for (k2dSceneObject* clone : clones)
      clone->deleteSelf();
   state.SetItemsProcessed(state.iterations());
   scene->deleteSelf();
}
BENCHMARK(BM_SceneObjectClone)->ArgNames({"copyFields", "config"})->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1});

// What a clone is measured against: the object's block saved and loaded
// into an object that already exists.
void BM_SceneObjectBlockRoundTrip(benchmark::State& state)
{
   k2dSceneGraph* scene = makeScene(2);
   k2dSceneObject* source = scene->getSceneObject(0);
   k2dSceneObject* target = scene->getSceneObject(1);
   const k2dLoadedObjects none;
   GrowingMemStream stream;
   for (auto _ : state)
   {
      stream.clear();
      source->saveStream(stream, scene->beginSavePass(), 1);
      stream.seek(0);
      target->loadStream(stream, scene, none, 1);
   }
   state.SetItemsProcessed(state.iterations());
   scene->deleteSelf();
}
BENCHMARK(BM_SceneObjectBlockRoundTrip);
} // namespace
