// The scene object's script methods as scripts call them when they move many
// objects every tick: one call per object over a scene of 10,000, through the
// console's method call (argument texts in, result text out). Each method is
// set beside two floors: an empty native method of the same argument count
// (what the binding layer costs by itself) and the C++ operation alone.
// Target: a method costs at most 1.5 x the sum of its two floors, with no heap
// request per call ("allocsPerCall").
#include "benchConsole.h"
#include "heapAllocationCounter.h"

#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"
#include "K2D/core/k2dScriptMethod.h"
#include "core/stringTable.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

K2D_SCRIPT_METHOD(k2dSceneObject, benchEmptySetter, void, 2, 9, "(...) Does nothing: the binding layer's floor.")
{
   benchmark::DoNotOptimize(object);
   benchmark::DoNotOptimize(args.count());
}

K2D_SCRIPT_METHOD(k2dSceneObject, benchEmptyGetter, const char*, 2, 2, "() Answers \"\": the binding layer's floor.")
{
   benchmark::DoNotOptimize(object);
   return "";
}

namespace
{
const U32 kObjects = 10000;

struct BindingScene
{
   BindingScene()
   {
      ensureSimulationStarted();
      scene = new k2dSceneGraph;
      scene->addToSimulation();
      objects.reserve(kObjects);
      for (U32 i = 0; i < kObjects; ++i)
      {
         auto* object = new k2dSceneObject;
         object->addToSimulation();
         scene->addToScene(object, false);
         object->setPosition(Point2F(F32(i % 100) * 10, F32(i / 100) * 10));
         object->updateSpatialConfig(true);
         objects.push_back(object);
      }
   }
   ~BindingScene() { scene->deleteSelf(); }

   k2dSceneGraph* scene;
   std::vector<k2dSceneObject*> objects;
};

BindingScene& bindingScene()
{
   static BindingScene* scene = new BindingScene;
   return *scene;
}

// Calls method on every object with the texts after it, counting the heap
// requests of the timed loop.
void runCalls(benchmark::State& state, const char* method, std::vector<const char*> texts)
{
   BindingScene& scene = bindingScene();
   std::vector<const char*> argv;
   argv.push_back(StringTable::intern(method));
   argv.push_back("");
   argv.insert(argv.end(), texts.begin(), texts.end());
   // One call first, so that pools and the result buffer are as big as they get.
   for (k2dSceneObject* object : scene.objects)
      Con::executeInterned(object, S32(argv.size()), argv.data());
   uint64_t allocations = 0;
   {
      HeapAllocationCounter counter;
      for (auto _ : state)
         for (k2dSceneObject* object : scene.objects)
            benchmark::DoNotOptimize(Con::executeInterned(object, S32(argv.size()), argv.data()));
      allocations = counter.count();
   }
   const double calls = double(state.iterations()) * kObjects;
   state.counters["allocsPerCall"] = double(allocations) / calls;
   state.counters["nsPerCall"] = benchmark::Counter(calls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The operation alone on every object.
template <class Operation>
void runOperation(benchmark::State& state, Operation operation)
{
   BindingScene& scene = bindingScene();
   uint64_t allocations = 0;
   {
      HeapAllocationCounter counter;
      for (auto _ : state)
         for (k2dSceneObject* object : scene.objects)
            operation(object);
      allocations = counter.count();
   }
   const double calls = double(state.iterations()) * kObjects;
   state.counters["allocsPerCall"] = double(allocations) / calls;
   state.counters["nsPerCall"] = benchmark::Counter(calls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

const Point2F kTriangle[3] = {Point2F(0, 1), Point2F(1, -1), Point2F(-1, -1)};

void BM_SetPositionPair(benchmark::State& state) { runCalls(state, "setPosition", {"12.5 40"}); }
void BM_SetPositionTwo(benchmark::State& state) { runCalls(state, "setPosition", {"12.5", "40"}); }
void BM_GetPosition(benchmark::State& state) { runCalls(state, "getPosition", {}); }
void BM_SetLinearVelocity(benchmark::State& state) { runCalls(state, "setLinearVelocity", {"3 -4"}); }
void BM_SetCollisionPolyCustom(benchmark::State& state)
{
   runCalls(state, "setCollisionPolyCustom", {"3", "0", "1", "1", "-1", "-1", "-1"});
}

void BM_EmptyOne(benchmark::State& state) { runCalls(state, "benchEmptySetter", {"12.5 40"}); }
void BM_EmptyTwo(benchmark::State& state) { runCalls(state, "benchEmptySetter", {"12.5", "40"}); }
void BM_EmptyGetter(benchmark::State& state) { runCalls(state, "benchEmptyGetter", {}); }
void BM_EmptySeven(benchmark::State& state)
{
   runCalls(state, "benchEmptySetter", {"3", "0", "1", "1", "-1", "-1", "-1"});
}

void BM_OperationSetPosition(benchmark::State& state)
{
   runOperation(state, [](k2dSceneObject* object) {
      object->setPosition(Point2F(12.5f, 40));
      object->updateSpatialConfig(true);
   });
}
void BM_OperationGetPosition(benchmark::State& state)
{
   runOperation(state, [](k2dSceneObject* object) { benchmark::DoNotOptimize(object->getPhysics().getPosition()); });
}
void BM_OperationSetLinearVelocity(benchmark::State& state)
{
   runOperation(state, [](k2dSceneObject* object) { object->getPhysics().setLinearVelocity(Point2F(3, -4)); });
}
void BM_OperationSetCollisionPolyCustom(benchmark::State& state)
{
   runOperation(state, [](k2dSceneObject* object) { object->setCollisionPolyCustom(3, kTriangle); });
}
} // namespace

BENCHMARK(BM_SetPositionPair)->Name("BM_ObjectBinding/setPosition/pair")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetPositionTwo)->Name("BM_ObjectBinding/setPosition/twoArguments")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetPosition)->Name("BM_ObjectBinding/getPosition")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetLinearVelocity)->Name("BM_ObjectBinding/setLinearVelocity")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetCollisionPolyCustom)->Name("BM_ObjectBinding/setCollisionPolyCustom")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyOne)->Name("BM_ObjectBinding/empty/oneArgument")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyTwo)->Name("BM_ObjectBinding/empty/twoArguments")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyGetter)->Name("BM_ObjectBinding/empty/getter")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptySeven)->Name("BM_ObjectBinding/empty/sevenArguments")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OperationSetPosition)->Name("BM_ObjectBinding/operation/setPosition")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OperationGetPosition)->Name("BM_ObjectBinding/operation/getPosition")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OperationSetLinearVelocity)->Name("BM_ObjectBinding/operation/setLinearVelocity")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OperationSetCollisionPolyCustom)
   ->Name("BM_ObjectBinding/operation/setCollisionPolyCustom")
   ->Unit(benchmark::kMillisecond);
