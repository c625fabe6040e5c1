// The timed event queue: 100,000 events posted and run as the clock advances
// in 32 ms steps, from C++ with a trivial event and from script with
// schedule, spread over 10 s or all due at once; and deleting objects while
// many events are queued.
#include "benchConsole.h"
#include "console/console.h"
#include "console/objects/simEvents.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "core/stringTable.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
const U32 EventCount = 100000;
const U32 SpreadMs = 10000;
const U32 StepMs = 32;

class NoOpEvent : public SimEvent
{
public:
   void run(SimObject*) override {}
};

// Spread over 10 s, or all due at the middle of that span.
U32 delayOf(U32 i, bool spread)
{
   return spread ? (i * 7919) % SpreadMs : SpreadMs / 2;
}

void runEverything()
{
   for (U32 elapsed = 0; elapsed <= SpreadMs; elapsed += StepMs)
      Sim::advanceBy(StepMs);
}

// range(0): 1 spread, 0 all due at the same time.
void PostAndRunEvents(benchmark::State& state)
{
   ensureSimulationStarted();
   const bool spread = state.range(0) != 0;
   SimObject* destination = Sim::rootGroup();
   for (auto _ : state)
   {
      const SimTime now = Sim::currentTime();
      for (U32 i = 0; i < EventCount; ++i)
         Sim::queueEvent(destination, new NoOpEvent, now + delayOf(i, spread));
      runEverything();
   }
   state.SetItemsProcessed(state.iterations() * EventCount);
}
BENCHMARK(PostAndRunEvents)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void ScriptScheduleAndRun(benchmark::State& state)
{
   ensureSimulationStarted();
   Con::evaluateText("function benchNothing() {}\n"
                     "function benchScheduleSpread(%count) { for (%i = 0; %i < %count; %i++) "
                     "schedule((%i * 7919) % 10000, 0, benchNothing); }\n"
                     "function benchScheduleTogether(%count) { for (%i = 0; %i < %count; %i++) "
                     "schedule(5000, 0, benchNothing); }",
                     false, "bench.cs");
   const char* poster = state.range(0) != 0 ? "benchScheduleSpread" : "benchScheduleTogether";
   const std::string count = std::to_string(EventCount);
   for (auto _ : state)
   {
      Con::callScriptFunction(2, poster, count.c_str());
      runEverything();
   }
   state.SetItemsProcessed(state.iterations() * EventCount);
}
BENCHMARK(ScriptScheduleAndRun)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// 10,000 objects with an event each are deleted while 100,000 other events
// wait in the queue.
void DeleteObjectsWithQueuedEvents(benchmark::State& state)
{
   ensureSimulationStarted();
   const U32 objectCount = 10000;
   SimObject* root = Sim::rootGroup();
   const SimTime now = Sim::currentTime();
   for (U32 i = 0; i < EventCount; ++i)
      Sim::queueEvent(root, new NoOpEvent, now + 1 + delayOf(i, true));
   for (auto _ : state)
   {
      state.PauseTiming();
      std::vector<SimObject*> objects;
      objects.reserve(objectCount);
      for (U32 i = 0; i < objectCount; ++i)
      {
         SimObject* object = new SimObject;
         object->addToSimulation();
         Sim::rootGroup()->addObject(object);
         Sim::queueEvent(object, new NoOpEvent, now + 1 + delayOf(i, true));
         objects.push_back(object);
      }
      state.ResumeTiming();
      for (auto it = objects.rbegin(); it != objects.rend(); ++it)
         (*it)->deleteSelf();
   }
   state.SetItemsProcessed(state.iterations() * objectCount);
   runEverything();
}
BENCHMARK(DeleteObjectsWithQueuedEvents)->Unit(benchmark::kMillisecond);
} // namespace
