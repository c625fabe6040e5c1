// The 2-D scene core at scale: one tick of N moving objects (the arena scene
// of bench/physicsScenes.h, contacts off, the edge objects kept in by BOUNCE
// world limits) with the heap requests per tick; spawning objects into a
// scene beside a floor of the records and registrations they are made of;
// and an area query over a view holding a tenth of a scene beside the same
// query over a scene holding only what it finds. bench/physicsCompare.sh sets
// the tick beside Box2D's step over the same bodies.
#include "benchConsole.h"
#include "heapAllocationCounter.h"
#include "k2dBenchScenes.h"
#include "physicsScenes.h"

#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// A registered scene with the arena's bodies as scene objects. Bodies in the
// outer ring of the arena's cells keep to it by BOUNCE world limits. Every
// tenth body rides rigidly on the body before it, beside its right edge.
struct ArenaScene
{
   explicit ArenaScene(unsigned count)
   {
      ensureSimulationStarted();
      const PhysicsScenes::Scene arena = PhysicsScenes::arenaScene(count);
      const unsigned cellsPerSide = unsigned(std::ceil(std::sqrt(float(count))));
      F32 side = 0;
      for (const PhysicsScenes::Wall& wall : arena.walls)
         side = std::max(side, wall.x - wall.halfWidth);
      scene = new k2dSceneGraph;
      scene->addToSimulation();
      objects.reserve(count);
      for (unsigned i = 0; i < count; ++i)
      {
         auto* object = new k2dSceneObject;
         object->addToSimulation();
         shapeObject(*object, arena.bodies[i]);
         const unsigned column = i % cellsPerSide;
         const unsigned row = i / cellsPerSide;
         if (column == 0 || row == 0 || column + 1 == cellsPerSide || row + 1 >= (count + cellsPerSide - 1) / cellsPerSide)
            object->setWorldLimit(k2dSceneObject::LimitBounce, Point2F(0, 0), Point2F(side, side), false);
         scene->addToScene(object, false);
         if (i % 10 == 9)
            object->mount(objects.back(), Point2F(1, 0), 0, false, true, false, false);
         objects.push_back(object);
      }
   }
   ~ArenaScene() { scene->deleteSelf(); }

   k2dSceneGraph* scene;
   std::vector<k2dSceneObject*> objects;
};

void BM_SceneTick(benchmark::State& state)
{
   ArenaScene arena(unsigned(state.range(0)));
   // Reach the steady state: the first ticks fill the reference pool and the
   // reused lists.
   for (int i = 0; i < 8; ++i)
      arena.scene->processTick();
   uint64_t allocations = 0;
   {
      HeapAllocationCounter counter;
      for (auto _ : state)
         arena.scene->processTick();
      allocations = counter.count();
   }
   state.counters["allocsPerTick"] = double(allocations) / double(state.iterations());
   state.counters["nsPerObject"] = benchmark::Counter(double(state.range(0)) * double(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SceneTick)->Name("BM_SceneTick/arena")->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

constexpr int SpawnBatch = 1000;

// New scene objects, registered and added to a scene, with their first
// integration.
void BM_SceneSpawn(benchmark::State& state)
{
   ensureSimulationStarted();
   auto* scene = new k2dSceneGraph;
   scene->addToSimulation();
   std::vector<k2dSceneObject*> spawned(SpawnBatch);
   for (auto _ : state)
   {
      for (int i = 0; i < SpawnBatch; ++i)
      {
         auto* object = new k2dSceneObject;
         object->addToSimulation();
         object->setPosition(Point2F(F32(i % 100) * 12, F32(i / 100) * 12));
         scene->addToScene(object, true);
         spawned[size_t(i)] = object;
      }
      state.PauseTiming();
      for (k2dSceneObject* object : spawned)
         object->deleteSelf();
      state.ResumeTiming();
   }
   scene->deleteSelf();
   state.SetItemsProcessed(state.iterations() * SpawnBatch);
   state.counters["bytesPerObject"] = double(sizeof(k2dSceneObject));
}
BENCHMARK(BM_SceneSpawn)->Unit(benchmark::kMicrosecond);

// The floor of spawning: the five physics records of each object, reset for
// an owner, and as many plain registered objects.
void BM_SceneSpawnFloor(benchmark::State& state)
{
   ensureSimulationStarted();
   struct Records
   {
      k2dPhysics physics[5];
   };
   std::vector<Records*> records(SpawnBatch);
   std::vector<SimObject*> plain(SpawnBatch);
   for (auto _ : state)
   {
      for (int i = 0; i < SpawnBatch; ++i)
      {
         auto* made = new Records;
         for (k2dPhysics& physics : made->physics)
            physics.resetForOwner(nullptr, "");
         records[size_t(i)] = made;
         auto* object = new SimObject;
         object->addToSimulation();
         plain[size_t(i)] = object;
      }
      state.PauseTiming();
      for (int i = 0; i < SpawnBatch; ++i)
      {
         delete records[size_t(i)];
         plain[size_t(i)]->deleteSelf();
      }
      state.ResumeTiming();
   }
   state.SetItemsProcessed(state.iterations() * SpawnBatch);
   state.counters["bytesPerObject"] = double(sizeof(Records) + sizeof(SimObject));
}
BENCHMARK(BM_SceneSpawnFloor)->Unit(benchmark::kMicrosecond);

void countFound(k2dSceneObject*, void* data)
{
   ++*static_cast<U32*>(data);
}

// Objects one to a 20 x 20 cell over a square; the view is the square's
// top-left part holding a tenth of them.
constexpr U32 QueryObjects = 50000;
constexpr F32 QueryCell = 20;

Point2F queryPosition(U32 i)
{
   const U32 perSide = U32(std::ceil(std::sqrt(F32(QueryObjects))));
   return Point2F((F32(i % perSide) + 0.5f) * QueryCell, (F32(i / perSide) + 0.5f) * QueryCell);
}

RectF queryView()
{
   const F32 side = std::ceil(std::sqrt(F32(QueryObjects))) * QueryCell;
   // On cell boundaries, so that every object is wholly inside or outside.
   const F32 viewSide = std::floor(side / std::sqrt(10.0f) / QueryCell) * QueryCell;
   return RectF(0, 0, viewSide, viewSide);
}

void findObjectsBench(benchmark::State& state, bool onlyFound)
{
   ensureSimulationStarted();
   auto* scene = new k2dSceneGraph;
   scene->addToSimulation();
   const RectF view = queryView();
   for (U32 i = 0; i < QueryObjects; ++i)
   {
      const Point2F position = queryPosition(i);
      if (onlyFound && !(position.x < view.point.x + view.extent.x && position.y < view.point.y + view.extent.y))
         continue;
      auto* object = new k2dSceneObject;
      object->addToSimulation();
      object->setPosition(position);
      scene->addToScene(object, false);
   }
   U32 found = 0;
   for (auto _ : state)
   {
      found = 0;
      scene->getContainer().findObjects(view, ~0u, ~0u, false, false, countFound, &found);
      benchmark::DoNotOptimize(found);
   }
   state.counters["found"] = double(found);
   state.counters["sceneObjects"] = double(scene->getSceneObjectCount());
   scene->deleteSelf();
}
BENCHMARK_CAPTURE(findObjectsBench, tenthOf50000, false)->Name("BM_SceneFindObjects/tenthOf50000")
   ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(findObjectsBench, onlyTheFound, true)->Name("BM_SceneFindObjects/onlyTheFound")
   ->Unit(benchmark::kMicrosecond);
} // namespace
