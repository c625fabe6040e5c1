// The object model's hot paths: making, naming and registering objects with
// dynamic fields and deleting them again (from C++ and from script), finding
// objects by name and by id text, and field access by name.
#include "benchConsole.h"
#include "console/console.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "core/stringTable.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
const U32 ObjectCount = 100000;
const char* const FieldNames[] = {"a", "b", "c", "d", "e"};

std::vector<std::string> objectNames()
{
   std::vector<std::string> names;
   for (U32 i = 0; i < ObjectCount; ++i)
      names.push_back("BenchObject" + std::to_string(i));
   return names;
}

// As a script "new" does: named, five fields, registered, put in the root group.
std::vector<SimObject*> makeObjects(const std::vector<std::string>& names)
{
   StringEntry fields[5];
   for (U32 f = 0; f < 5; ++f)
      fields[f] = StringTable::intern(FieldNames[f], false);
   std::vector<SimObject*> objects;
   objects.reserve(names.size());
   SimGroup* root = Sim::rootGroup();
   for (const std::string& name : names)
   {
      SimObject* object = new SimObject;
      object->assignName(name.c_str());
      for (StringEntry field : fields)
         object->assignFieldValue(field, nullptr, "1");
      object->addToSimulation();
      root->addObject(object);
      objects.push_back(object);
   }
   return objects;
}

void CreateObjectsWithFields(benchmark::State& state)
{
   ensureSimulationStarted();
   const std::vector<std::string> names = objectNames();
   for (auto _ : state)
   {
      std::vector<SimObject*> objects = makeObjects(names);
      state.PauseTiming();
      for (auto it = objects.rbegin(); it != objects.rend(); ++it)
         (*it)->deleteSelf();
      state.ResumeTiming();
   }
   state.SetItemsProcessed(state.iterations() * ObjectCount);
}
BENCHMARK(CreateObjectsWithFields)->Unit(benchmark::kMillisecond);

// range(0): 0 deletes the newest first, 1 the oldest first (each removal then
// shifts the rest of the root group's member array), 2 deletes a group that
// holds them all.
void DeleteObjects(benchmark::State& state)
{
   ensureSimulationStarted();
   const std::vector<std::string> names = objectNames();
   for (auto _ : state)
   {
      state.PauseTiming();
      SimGroup* holder = nullptr;
      std::vector<SimObject*> objects = makeObjects(names);
      if (state.range(0) == 2)
      {
         holder = new SimGroup;
         holder->addToSimulation();
         for (SimObject* object : objects)
            holder->addObject(object);
      }
      state.ResumeTiming();
      if (holder)
         holder->deleteSelf();
      else if (state.range(0) == 0)
         for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            (*it)->deleteSelf();
      else
         for (SimObject* object : objects)
            object->deleteSelf();
   }
   state.SetItemsProcessed(state.iterations() * ObjectCount);
}
BENCHMARK(DeleteObjects)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void ScriptNewObjects(benchmark::State& state)
{
   ensureSimulationStarted();
   Con::evaluateText("function benchMakeObjects(%count) { for (%i = 0; %i < %count; %i++) "
                     "new SimObject(\"O\" @ %i) { a = %i; b = 1; c = 2; d = 3; e = 4; }; }",
                     false, "bench.cs");
   Con::evaluateText("function benchDeleteObjects(%count) { for (%i = %count - 1; %i >= 0; %i--) "
                     "(\"O\" @ %i).delete(); }",
                     false, "bench.cs");
   const std::string count = std::to_string(ObjectCount);
   for (auto _ : state)
   {
      Con::callScriptFunction(2, "benchMakeObjects", count.c_str());
      state.PauseTiming();
      Con::callScriptFunction(2, "benchDeleteObjects", count.c_str());
      state.ResumeTiming();
   }
   state.SetItemsProcessed(state.iterations() * ObjectCount);
}
BENCHMARK(ScriptNewObjects)->Unit(benchmark::kMillisecond);

void ScriptDeleteObjects(benchmark::State& state)
{
   ensureSimulationStarted();
   const std::string count = std::to_string(ObjectCount);
   for (auto _ : state)
   {
      state.PauseTiming();
      Con::callScriptFunction(2, "benchMakeObjects", count.c_str());
      state.ResumeTiming();
      Con::callScriptFunction(2, "benchDeleteObjects", count.c_str());
   }
   state.SetItemsProcessed(state.iterations() * ObjectCount);
}
BENCHMARK(ScriptDeleteObjects)->Unit(benchmark::kMillisecond);

// range(0): 0 by name, 1 by id text.
void LookupObject(benchmark::State& state)
{
   ensureSimulationStarted();
   const std::vector<std::string> names = objectNames();
   std::vector<SimObject*> objects = makeObjects(names);
   // Every object once, in an order unrelated to memory; the texts lie side by
   // side in the order they are read, so reading them costs next to nothing.
   const U32 width = 24;
   std::vector<char> texts(size_t(ObjectCount) * width);
   for (U32 i = 0; i < ObjectCount; ++i)
   {
      const U32 pick = U32((U64(i) * 7919) % ObjectCount);
      const std::string text = state.range(0) == 0 ? names[pick] : std::to_string(objects[pick]->getId());
      std::copy(text.begin(), text.end(), texts.begin() + size_t(i) * width);
   }
   U32 i = 0;
   for (auto _ : state)
   {
      benchmark::DoNotOptimize(Sim::lookupObject(&texts[size_t(i) * width]));
      i = i + 1 == ObjectCount ? 0 : i + 1;
   }
   state.SetItemsProcessed(state.iterations());
   for (auto it = objects.rbegin(); it != objects.rend(); ++it)
      (*it)->deleteSelf();
}
BENCHMARK(LookupObject)->Arg(0)->Arg(1);

// range(0) dynamic fields; one of them is read or written by name, as the
// script methods getFieldValue and setFieldValue do.
void FieldValueByName(benchmark::State& state, bool write)
{
   ensureSimulationStarted();
   SimObject object;
   const S32 fieldCount = S32(state.range(0));
   for (S32 i = 0; i < fieldCount; ++i)
      object.assignFieldValue(StringTable::intern(("field" + std::to_string(i)).c_str(), false), nullptr, "value");
   const std::string wanted = fieldCount ? "field" + std::to_string(fieldCount / 2) : "field";
   for (auto _ : state)
   {
      if (write)
         object.assignFieldValue(StringTable::intern(wanted.c_str(), false), nullptr, "changed");
      else
         benchmark::DoNotOptimize(object.lookupFieldValue(StringTable::find(wanted.c_str(), false), nullptr));
   }
   state.SetItemsProcessed(state.iterations());
}

void GetFieldValue(benchmark::State& state)
{
   FieldValueByName(state, false);
}
BENCHMARK(GetFieldValue)->Arg(0)->Arg(20)->Arg(200);

void SetFieldValue(benchmark::State& state)
{
   FieldValueByName(state, true);
}
BENCHMARK(SetFieldValue)->Arg(0)->Arg(20)->Arg(200);
} // namespace
