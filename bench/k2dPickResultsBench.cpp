// The scene's picks as scripts call them: "pickPoint" and "pickRect" through
// the console on a scene where every object lies under the point and inside
// the rectangle, so each call finds them all and hands back their ids as one
// text; beside each, the same pick called natively, whose results stay in
// the scene. The difference is the binding's share: reading the arguments
// and writing the id list, which should grow in proportion to the objects
// found (target: 10,000 at most 11 times 1,000).
#include "benchConsole.h"

#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace
{
// N objects of 10 x 10 about the origin, spread over the 32 layers.
k2dSceneGraph* crowdedScene(U32 count)
{
   ensureSimulationStarted();
   auto* scene = new k2dSceneGraph;
   scene->addToSimulation();
   for (U32 i = 0; i < count; ++i)
   {
      auto* object = new k2dSceneObject;
      object->addToSimulation();
      object->setSize(Point2F(10, 10));
      object->setPosition(Point2F(F32(i % 7) * 0.1f, F32(i % 5) * 0.1f));
      object->setLayer(S32(i % k2dSceneGraph::LayerCount));
      scene->addToScene(object, false);
   }
   return scene;
}

const Point2F PickPoint(0.3f, 0.2f);
const Point2F CornerA(-1, -1);
const Point2F CornerB(1, 1);

void scriptPickBench(benchmark::State& state, bool rectangle)
{
   k2dSceneGraph* scene = crowdedScene(U32(state.range(0)));
   const char* pointArgv[] = {"pickPoint", "", "0.3 0.2"};
   const char* rectArgv[] = {"pickRect", "", "-1 -1", "1 1"};
   const char** argv = rectangle ? rectArgv : pointArgv;
   const S32 argc = rectangle ? 4 : 3;
   for (auto _ : state)
      benchmark::DoNotOptimize(Con::execute(scene, argc, argv));
   const std::string ids = Con::execute(scene, argc, argv);
   // "%d " per object found.
   state.counters["found"] = double(std::count(ids.begin(), ids.end(), ' '));
   scene->deleteSelf();
}

void nativePickBench(benchmark::State& state, bool rectangle)
{
   k2dSceneGraph* scene = crowdedScene(U32(state.range(0)));
   U32 found = 0;
   for (auto _ : state)
   {
      found = rectangle ? scene->pickRect(CornerA, CornerB, ~0u, ~0u, false, nullptr)
                        : scene->pickPoint(PickPoint, ~0u, ~0u, false, nullptr);
      scene->clearPickLists();
   }
   state.counters["found"] = double(found);
   scene->deleteSelf();
}

BENCHMARK_CAPTURE(scriptPickBench, pickPoint, false)
   ->Name("BM_ScenePickResults/pickPoint")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(nativePickBench, pickPoint, false)
   ->Name("BM_ScenePickResults/nativePickPoint")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(scriptPickBench, pickRect, true)
   ->Name("BM_ScenePickResults/pickRect")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(nativePickBench, pickRect, true)
   ->Name("BM_ScenePickResults/nativePickRect")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
} // namespace
