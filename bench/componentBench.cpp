// Engine callbacks on behavior components: one Con::execute per object per
// tick on 1,000 objects, against the same callback on plain script objects.
// The forwarding to behaviors and child components is the difference.
// Saving a group of objects as script text and storing it as a binary record
// and loading it back, at two group sizes: each step is to grow with the
// object count and no faster.
#include "benchConsole.h"
#include "component/behaviors/behaviorComponent.h"
#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/resManager.h"
#include "platform/frameAllocator.h"
#include "support/scratchFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
const U32 ObjectCount = 1000;
const U32 BehaviorsEach = 3;

enum Objects
{
   PlainScriptObjects,
   BehaviorsWithoutTheMethod,
   BehaviorsWithTheMethod
};

const char* objectsLabel(S64 kind)
{
   switch (kind)
   {
   case PlainScriptObjects:
      return "plain script objects";
   case BehaviorsWithoutTheMethod:
      return "3 behaviors, none defines it";
   default:
      return "3 behaviors, each defines it";
   }
}

// The objects of that kind, each of class "Ticker", whose namespace defines
// "onTick" when the object defines it.
std::vector<SimObject*> makeObjects(S64 kind, bool objectDefinesIt)
{
   ensureSimulationStarted();
   if (FrameAllocator::getSize() == 0)
      FrameAllocator::init(3 << 20);
   Con::evaluateText("new BehaviorTemplate(BenchQuiet); new BehaviorTemplate(BenchBusy);"
                     "function BenchQuiet::onOther(%this) {}"
                     "function BenchBusy::onTick(%this, %step) {}");
   Con::evaluateText(objectDefinesIt ? "function Ticker::onTick(%this, %step) {}" : "function Ticker::onOther() {}");
   const char* behavior = kind == BehaviorsWithTheMethod ? "BenchBusy" : "BenchQuiet";
   std::vector<SimObject*> objects;
   for (U32 i = 0; i < ObjectCount; ++i)
   {
      std::string script = kind == PlainScriptObjects ? "return new ScriptObject() { class = \"Ticker\"; };"
                                                      : "$o = new BehaviorComponent() { class = \"Ticker\"; };";
      if (kind != PlainScriptObjects)
      {
         for (U32 b = 0; b < BehaviorsEach; ++b)
            script += std::string("$o.addBehavior(") + behavior + ".createInstance());";
         script += "return $o;";
      }
      objects.push_back(Sim::findObjectById(SimId(std::stoul(Con::evaluateText(script.c_str())))));
   }
   return objects;
}

void deleteObjects(const std::vector<SimObject*>& objects)
{
   for (SimObject* object : objects)
      object->deleteSelf();
   Con::evaluateText("BenchQuiet.delete(); BenchBusy.delete();");
}

// range(0): the objects; range(1): 1 when the object's class defines the
// callback, 0 when nothing does.
void EngineCallbacksPerTick(benchmark::State& state)
{
   const std::vector<SimObject*> objects = makeObjects(state.range(0), state.range(1) != 0);
   for (auto _ : state)
   {
      for (SimObject* object : objects)
         Con::callScriptMethod(object, 2, "onTick", "1");
   }
   state.SetItemsProcessed(state.iterations() * ObjectCount);
   state.SetLabel(std::string(objectsLabel(state.range(0))) + (state.range(1) ? ", object defines it" : ", undefined"));
   deleteObjects(objects);
}
BENCHMARK(EngineCallbacksPerTick)
   ->ArgsProduct({{PlainScriptObjects, BehaviorsWithoutTheMethod, BehaviorsWithTheMethod}, {0, 1}})
   ->Unit(benchmark::kMicrosecond);

// A scratch game folder, the current directory, that the resource manager
// may write into, with its own per-user folder; started once for the run.
// The folder is removed when the run ends.
void ensureFilesStarted()
{
   static ScratchFolder folder;
   static bool started = false;
   if (started)
      return;
   started = true;
   ensureSimulationStarted();
   folder.makeFolder("user");
   setenv("XDG_DATA_HOME", (folder / "user").c_str(), 1);
   if (chdir(folder.path().c_str()) != 0)
      std::abort();
   ResManager::closeDown();
   ResManager::startUp();
   ResManager::setWritableDirectories(folder.path().c_str());
   ResManager::addSearchPath(folder.path().c_str(), true);
}

// The group "BenchLevel" of that many script objects with ten fields each.
void makeLevel(S64 objectCount)
{
   ensureFilesStarted();
   Con::evaluateText("function makeBenchLevel(%count) {"
                     "   %level = new SimGroup(BenchLevel);"
                     "   for (%i = 0; %i < %count; %i++) {"
                     "      %o = new ScriptObject();"
                     "      for (%f = 0; %f < 10; %f++)"
                     "         %o.setFieldValue(\"field\" @ %f, \"value \" @ %i @ \" of \" @ %f);"
                     "      %level.add(%o);"
                     "   }"
                     "}");
   Con::evaluateText(("makeBenchLevel(" + std::to_string(objectCount) + ");").c_str());
}

void deleteLevel()
{
   Con::evaluateText("BenchLevel.delete();");
}

// Runs the script, which answers 1 when it wrote the level, once an iteration.
void writeLevel(benchmark::State& state, const char* script)
{
   makeLevel(state.range(0));
   for (auto _ : state)
   {
      if (Con::evaluateText(script)[0] != '1')
         state.SkipWithError(script);
   }
   state.SetItemsProcessed(state.iterations() * state.range(0));
   deleteLevel();
}

void SaveGroupAsScriptText(benchmark::State& state)
{
   writeLevel(state, "return BenchLevel.save(\"bench/level.cs\");");
}
BENCHMARK(SaveGroupAsScriptText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void StoreGroupAsRecord(benchmark::State& state)
{
   writeLevel(state, "return saveObject(BenchLevel, \"bench/level.bin\");");
}
BENCHMARK(StoreGroupAsRecord)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void LoadGroupFromRecord(benchmark::State& state)
{
   makeLevel(state.range(0));
   Con::evaluateText("saveObject(BenchLevel, \"bench/level.bin\");");
   deleteLevel();
   for (auto _ : state)
   {
      const std::string id = Con::evaluateText("return loadObject(\"bench/level.bin\");");
      state.PauseTiming();
      if (id == "0")
         state.SkipWithError("loadObject failed");
      else
         Con::evaluateText((id + ".delete();").c_str());
      state.ResumeTiming();
   }
   state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(LoadGroupFromRecord)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
} // namespace
