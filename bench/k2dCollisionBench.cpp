// The 2-D scene's tick with collisions between every pair of bodies that
// meet: the shared scenes of bench/physicsScenes.h (bodies dropped into a
// container, and the sparse arena) at 250 to 16,000 bodies, every body
// sending and receiving with the RIGID response and callbacks off. After 60
// warm-up ticks each of at least 300 timed ticks is timed on its own, for the
// mean, median and 99th percentile beside Box2D's step in the anchor; the
// scene's own counters, the heap requests per tick and a hash of every
// position at the end come with them. The script callback cost runs the
// 1,000-body container with an empty "onCollision", one-sided and dual,
// beside a bare loop calling that method with seven ready-made texts. The
// piles of circles, shallow and deep, are poured once each for
// bench/physicsCompare.sh to judge beside Box2D's.
#include "benchConsole.h"
#include "heapAllocationCounter.h"
#include "k2dBenchScenes.h"
#include "physicsScenes.h"

#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"
#include "console/console.h"
#include "core/stringTable.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <sys/resource.h>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
constexpr int WarmUpTicks = 60;
constexpr int TimedTicks = 300;

// FNV-1a over the bits of every body's position.
uint32_t hashPositions(const std::vector<k2dSceneObject*>& bodies)
{
   uint32_t hash = 2166136261u;
   for (const k2dSceneObject* body : bodies)
   {
      const Point2F& position = body->getPhysics().getPosition();
      const float coordinates[2] = {position.x, position.y};
      unsigned char bytes[sizeof(coordinates)];
      std::memcpy(bytes, coordinates, sizeof(bytes));
      for (unsigned char byte : bytes)
         hash = (hash ^ byte) * 16777619u;
   }
   return hash;
}

// A registered scene holding a physics scene's walls (immovable boxes) and
// bodies, all colliding with the RIGID response.
struct CollidingScene
{
   // Walls that only receive, as a game sets up its static walls, take no
   // turn of their own.
   CollidingScene(const PhysicsScenes::Scene& source, bool callbacks, bool wallsSend = true)
   {
      ensureSimulationStarted();
      scene = new k2dSceneGraph;
      scene->addToSimulation();
      // Bins of two bodies across, as a game sizes them for its bodies.
      scene->initialise(2 * source.bodySize, 256, true, true);
      // Gravity accelerates every body alike, whatever its mass.
      scene->setConstantForce(Point2F(0, source.gravity), true);
      for (const PhysicsScenes::Wall& wall : source.walls)
      {
         k2dSceneObject* object = add(callbacks, source);
         object->setSize(Point2F(2 * wall.halfWidth, 2 * wall.halfHeight));
         object->setPosition(Point2F(wall.x, wall.y));
         object->getPhysics().setImmovable(true);
         object->setCollisionActive(wallsSend, true);
         object->updateSpatialConfig(true);
      }
      for (const PhysicsScenes::Body& body : source.bodies)
      {
         k2dSceneObject* object = add(callbacks, source);
         shapeObject(*object, body, source.bodySize);
         object->updateSpatialConfig(true);
         bodies.push_back(object);
      }
   }
   ~CollidingScene() { scene->deleteSelf(); }

   k2dSceneObject* add(bool callbacks, const PhysicsScenes::Scene& source)
   {
      auto* object = new k2dSceneObject;
      object->addToSimulation();
      object->setCollisionActive(true, true);
      object->setCollisionCallback(callbacks);
      k2dPhysics& physics = object->getPhysics();
      physics.setCollisionResponse(k2dPhysics::ResponseRigid);
      physics.setRestitution(source.restitution);
      physics.setFriction(source.friction);
      scene->addToScene(object, false);
      return object;
   }

   uint32_t positionHash() const { return hashPositions(bodies); }

   k2dSceneGraph* scene;
   std::vector<k2dSceneObject*> bodies;
};

// The per-tick counters summed over the timed ticks.
struct CounterSums
{
   double potential = 0, actual = 0, contacts = 0, binSearches = 0, binCollisions = 0;

   void add(const k2dDebugStats& stats)
   {
      potential += stats.potentialCollisions;
      actual += stats.actualCollisions;
      contacts += stats.contacts;
      binSearches += stats.binSearches;
      binCollisions += stats.binCollisions;
   }
};

// Runs the warm-up and the timed ticks, and reports what the tick cost.
void runTicks(benchmark::State& state, CollidingScene& colliding)
{
   for (int i = 0; i < WarmUpTicks; ++i)
      colliding.scene->processTick();
   std::vector<double> tickMicroseconds;
   tickMicroseconds.reserve(size_t(state.max_iterations));
   CounterSums sums;
   const U64 testsBefore = k2dPhysics::getCalculateCollisionCount();
   uint64_t allocations = 0;
   {
      HeapAllocationCounter counter;
      for (auto _ : state)
      {
         const auto start = std::chrono::steady_clock::now();
         colliding.scene->processTick();
         const auto end = std::chrono::steady_clock::now();
         tickMicroseconds.push_back(std::chrono::duration<double, std::micro>(end - start).count());
         sums.add(colliding.scene->getPreviousDebugStats());
      }
      allocations = counter.count();
   }
   const double ticks = double(state.iterations());
   std::vector<double> sorted = tickMicroseconds;
   std::sort(sorted.begin(), sorted.end());
   double total = 0;
   for (double micros : tickMicroseconds)
      total += micros;
   state.counters["meanUs"] = total / ticks;
   state.counters["p50Us"] = sorted[sorted.size() / 2];
   state.counters["p99Us"] = sorted[std::min(sorted.size() - 1, size_t(double(sorted.size()) * 0.99))];
   state.counters["potentialPerTick"] = sums.potential / ticks;
   state.counters["actualPerTick"] = sums.actual / ticks;
   state.counters["contactsPerTick"] = sums.contacts / ticks;
   state.counters["binSearchesPerTick"] = sums.binSearches / ticks;
   state.counters["binCollisionsPerTick"] = sums.binCollisions / ticks;
   state.counters["calculateCollisionPerTick"] =
      double(k2dPhysics::getCalculateCollisionCount() - testsBefore) / ticks;
   state.counters["nsPerPotential"] = sums.potential > 0 ? total * 1000.0 / sums.potential : 0;
   state.counters["allocsPerTick"] = double(allocations) / ticks;
   state.counters["positionHash"] = double(colliding.positionHash());
   state.counters["bodies"] = double(colliding.bodies.size());
}

void collideBench(benchmark::State& state, PhysicsScenes::Scene (*makeScene)(unsigned))
{
   CollidingScene colliding(makeScene(unsigned(state.range(0))), false);
   runTicks(state, colliding);
}

// Where every body of the scene ended.
std::vector<PhysicsScenes::BodyEnd> bodyEnds(const CollidingScene& colliding)
{
   std::vector<PhysicsScenes::BodyEnd> ends;
   for (const k2dSceneObject* body : colliding.bodies)
   {
      const k2dPhysics& physics = body->getPhysics();
      ends.push_back({physics.getPosition().x, physics.getPosition().y, physics.getLinearVelocity().x,
                      physics.getLinearVelocity().y});
   }
   return ends;
}

// Pours a pile for the ticks given, once: the processor time of the ticks
// (in microseconds, returned), the heap requests per tick over the last 100
// and the hash of the positions into the counters, and the bodies' ends
// handed to judge after the tick given.
template <class Judge>
double pourPile(benchmark::State& state, CollidingScene& colliding, int ticks, int judgedAfter, Judge&& judge)
{
   double cpu = 0;
   uint64_t allocations = 0;
   for (auto _ : state)
      for (int tick = 0; tick < ticks; ++tick)
      {
         const double start = PhysicsScenes::threadCpuMicroseconds();
         if (tick < ticks - 100)
            colliding.scene->processTick();
         else
         {
            HeapAllocationCounter counter;
            colliding.scene->processTick();
            allocations += counter.count();
         }
         cpu += PhysicsScenes::threadCpuMicroseconds() - start;
         if (tick + 1 == judgedAfter)
            judge(bodyEnds(colliding));
      }
   state.counters["allocsPerTick"] = double(allocations) / 100.0;
   state.counters["positionHash"] = double(hashPositions(colliding.bodies));
   return cpu;
}

// The pile poured into its box for the whole of its ticks, once: the tick's
// processor time and where the bodies ended, for bench/physicsCompare.sh to
// set beside Box2D's pile.
void pileBench(benchmark::State& state)
{
   const PhysicsScenes::Scene source = PhysicsScenes::pileScene(unsigned(state.range(0)));
   CollidingScene colliding(source, false, false);
   const double cpu = pourPile(state, colliding, PhysicsScenes::PileTicks, 0, [](auto&&) {});
   PhysicsScenes::countPileEnd(state.counters, source, bodyEnds(colliding), cpu);
}

// A deep pile poured for all of its ticks, once: the tick's processor time,
// and the end state with the overlaps halfway and at the end, for
// bench/physicsCompare.sh to set beside Box2D's.
void deepPileBench(benchmark::State& state, const PhysicsScenes::DeepPile* pile)
{
   const PhysicsScenes::Scene source = PhysicsScenes::deepPileScene(*pile);
   CollidingScene colliding(source, false, false);
   const double cpu = pourPile(state, colliding, PhysicsScenes::DeepPileTicks, PhysicsScenes::DeepPileMidTick,
                               [&](const std::vector<PhysicsScenes::BodyEnd>& ends) {
                                  PhysicsScenes::countDeepPileState(state.counters, source, ends, "Mid");
                               });
   PhysicsScenes::countDeepPileState(state.counters, source, bodyEnds(colliding), "");
   state.counters["tickCpuUs"] = cpu / PhysicsScenes::DeepPileTicks;
}

long peakResidentKilobytes()
{
   rusage usage;
   getrusage(RUSAGE_SELF, &usage);
   return usage.ru_maxrss;
}

// Objects stacked at one spot, each sending and receiving collisions with
// the default body and response, for their first ten ticks: the time, how
// far the process's peak memory grew (run it alone for that figure), the
// swept tests made and how many of them the bodies' turned boxes settled.
void stackedBench(benchmark::State& state)
{
   ensureSimulationStarted();
   auto* scene = new k2dSceneGraph;
   scene->addToSimulation();
   std::vector<k2dSceneObject*> objects;
   for (int i = 0; i < state.range(0); ++i)
   {
      auto* object = new k2dSceneObject;
      object->addToSimulation();
      object->setCollisionActive(true, true);
      scene->addToScene(object, false);
      objects.push_back(object);
   }
   const long before = peakResidentKilobytes();
   const U64 testsBefore = k2dPhysics::getCalculateCollisionCount();
   const U64 boxedOutBefore = k2dPhysics::getBoxedOutCount();
   for (auto _ : state)
      for (int tick = 0; tick < 10; ++tick)
         scene->processTick();
   state.counters["peakGrowthMB"] = double(peakResidentKilobytes() - before) / 1024.0;
   state.counters["tests"] = double(k2dPhysics::getCalculateCollisionCount() - testsBefore);
   state.counters["boxedOut"] = double(k2dPhysics::getBoxedOutCount() - boxedOutBefore);
   state.counters["positionHash"] = double(hashPositions(objects));
   scene->deleteSelf();
}

void defineEmptyCallback()
{
   ensureSimulationStarted();
   Con::evaluateText("function k2dSceneObject::onCollision(%this, %other, %mine, %theirs, %time, %normal, %count, "
                     "%contacts) { }");
}

// The 1,000-body container with every object's callback off, on with one
// callback per collision, and on with dual callbacks.
void callbackBench(benchmark::State& state, int mode)
{
   defineEmptyCallback();
   Con::writeBoolVariable("$pref::K2D::dualCollisionCallbacks", mode == 2);
   CollidingScene colliding(PhysicsScenes::droppedScene(1000), mode != 0);
   runTicks(state, colliding);
   state.counters["callbacksPerTick"] = mode == 0 ? 0 : state.counters["actualPerTick"] * double(mode);
   Con::writeVariable("$pref::K2D::dualCollisionCallbacks", "");
}

// The floor of a callback: the same empty method called on the scene's
// objects in turn, with seven texts made before the loop.
void callbackFloorBench(benchmark::State& state)
{
   defineEmptyCallback();
   CollidingScene colliding(PhysicsScenes::droppedScene(1000), true);
   const StringEntry method = StringTable::intern("onCollision");
   const char* argv[] = {method, nullptr, "1234", "", "", "0.012345", "0.000000 -1.000000", "1", "12.345678 -3.456789"};
   size_t next = 0;
   for (auto _ : state)
   {
      Con::executeInterned(colliding.bodies[next], S32(sizeof(argv) / sizeof(argv[0])), argv);
      next = next + 1 == colliding.bodies.size() ? 0 : next + 1;
   }
   state.SetItemsProcessed(state.iterations());
}

const bool gRegistered = [] {
   for (const char* name : {"dropped", "arena"})
   {
      const bool dropped = std::strcmp(name, "dropped") == 0;
      benchmark::RegisterBenchmark((std::string("BM_SceneCollide/") + name).c_str(), collideBench,
                                   dropped ? PhysicsScenes::droppedScene : PhysicsScenes::arenaScene)
         ->Arg(250)->Arg(1000)->Arg(4000)->Arg(16000)->Iterations(TimedTicks)->Unit(benchmark::kMicrosecond);
   }
   benchmark::RegisterBenchmark("BM_SceneStacked", stackedBench)->Arg(2000)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);
   benchmark::RegisterBenchmark("BM_PhysicsPile", pileBench)
      ->Arg(500)->Arg(2000)->Arg(8000)->Iterations(1)->Unit(benchmark::kMillisecond);
   for (const PhysicsScenes::DeepPile& pile : PhysicsScenes::deepPiles())
      benchmark::RegisterBenchmark((std::string("BM_PhysicsDeepPile/") + pile.name).c_str(), deepPileBench, &pile)
         ->Iterations(1)->Unit(benchmark::kMillisecond);
   benchmark::RegisterBenchmark("BM_SceneCallbacks/off", callbackBench, 0)
      ->Iterations(TimedTicks)->Unit(benchmark::kMicrosecond);
   benchmark::RegisterBenchmark("BM_SceneCallbacks/single", callbackBench, 1)
      ->Iterations(TimedTicks)->Unit(benchmark::kMicrosecond);
   benchmark::RegisterBenchmark("BM_SceneCallbacks/dual", callbackBench, 2)
      ->Iterations(TimedTicks)->Unit(benchmark::kMicrosecond);
   benchmark::RegisterBenchmark("BM_SceneCallbackFloor", callbackFloorBench)->Unit(benchmark::kNanosecond);
   return true;
}();
} // namespace
