// The console's hot paths: calling a binding by name, reading a global, a
// call frame with three locals, a script function and a script method called
// from script, rebuilding a namespace chain's lookup table, and printing a
// short line.
#include "benchConsole.h"
#include "console/console.h"
#include "console/variableTable.h"
#include "console/namespace.h"
#include "console/scriptBinding.h"
#include "core/stringTable.h"
#include "platform/platformString.h"

#include <benchmark/benchmark.h>

#include <string>

SCRIPT_FUNCTION(benchAdd, S32, 3, 3, "( a, b ) The sum of two integers.")
{
   return args.getInt(0) + args.getInt(1);
}

namespace
{
void ExecuteFunctionIntBinding(benchmark::State& state)
{
   ensureConsoleStarted();
   const char* argv[] = {"benchAdd", "40", "2"};
   for (auto _ : state)
      benchmark::DoNotOptimize(Con::executeFunction(3, argv));
   state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ExecuteFunctionIntBinding);

void GlobalLookupByName(benchmark::State& state)
{
   ensureConsoleStarted();
   const U32 count = 1000;
   std::vector<StringEntry> names;
   for (U32 i = 0; i < count; ++i)
   {
      names.push_back(StringTable::intern(("$bench::global" + std::to_string(i)).c_str()));
      gEvalState.mGlobalVars.setVariable(names.back(), "1");
   }
   U32 i = 0;
   for (auto _ : state)
   {
      benchmark::DoNotOptimize(gEvalState.mGlobalVars.lookup(names[i]));
      i = i + 1 == count ? 0 : i + 1;
   }
   state.SetItemsProcessed(state.iterations());
}
BENCHMARK(GlobalLookupByName);

void FrameWithThreeLocals(benchmark::State& state)
{
   ensureConsoleStarted();
   StringEntry function = StringTable::intern("benchFunction");
   StringEntry locals[] = {StringTable::intern("%a"), StringTable::intern("%b"), StringTable::intern("%c")};
   for (auto _ : state)
   {
      gEvalState.pushFrame(function, nullptr);
      VariableTable* frame = gEvalState.innermostFrame();
      frame->add(locals[0])->setInt(1);
      frame->add(locals[1])->setFloat(2.5f);
      frame->add(locals[2])->setText("three");
      gEvalState.popFrame();
   }
   state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FrameWithThreeLocals);

// A loop of 10,000 passes calling a one-argument script function that hands
// its argument back (Arg 1), against the same loop assigning the argument
// itself (Arg 0): "per_pass" of the two differ by what one script call costs.
void ScriptCallOverhead(benchmark::State& state)
{
   ensureConsoleStarted();
   const U32 passes = 10000;
   Con::evaluateText("function benchSame(%x) { return %x; }"
                     "function benchCallLoop(%n) { for (%i = 0; %i < %n; %i++) %s = benchSame(%i); return %s; }"
                     "function benchPlainLoop(%n) { for (%i = 0; %i < %n; %i++) %s = %i; return %s; }");
   const char* argv[] = {state.range(0) ? "benchCallLoop" : "benchPlainLoop", "10000"};
   for (auto _ : state)
      benchmark::DoNotOptimize(Con::executeFunction(2, argv));
   state.SetItemsProcessed(state.iterations() * passes);
   state.counters["per_pass"] =
      benchmark::Counter(passes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(ScriptCallOverhead)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The same loop calling a one-argument script method on one object through
// one call site (Arg 1), against the loop assigning the argument (Arg 0):
// "per_pass" of the two differ by what one method call costs, with the object
// found by its id and the method through its class namespace.
void ScriptMethodCallOverhead(benchmark::State& state)
{
   ensureSimulationStarted();
   const U32 passes = 10000;
   Con::evaluateText("function BenchMethods::same(%this, %x) { return %x; }"
                     "function benchMethodLoop(%o, %n) { for (%i = 0; %i < %n; %i++) %s = %o.same(%i); return %s; }"
                     "function benchAssignLoop(%o, %n) { for (%i = 0; %i < %n; %i++) %s = %i; return %s; }"
                     "$benchMethodObject = new ScriptObject() { class = BenchMethods; };");
   const std::string object = Con::readVariable("$benchMethodObject");
   const char* argv[] = {state.range(0) ? "benchMethodLoop" : "benchAssignLoop", object.c_str(), "10000"};
   for (auto _ : state)
      benchmark::DoNotOptimize(Con::executeFunction(3, argv));
   state.SetItemsProcessed(state.iterations() * passes);
   state.counters["per_pass"] =
      benchmark::Counter(passes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(ScriptMethodCallOverhead)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void LookupRebuildFiveByHundred(benchmark::State& state)
{
   ensureConsoleStarted();
   Namespace* leaf = nullptr;
   Namespace* parent = nullptr;
   for (int level = 0; level < 5; ++level)
   {
      Namespace* current = Namespace::find(StringTable::intern(("BenchChain" + std::to_string(level)).c_str()));
      for (int i = 0; i < 100; ++i)
      {
         // Every level redefines half of its parent's names, so some entries are hidden.
         const std::string entry = "method" + std::to_string(level * 50 + i);
         current->addCommand(StringTable::intern(entry.c_str()), VoidRoutine(nullptr), "", 0, 0);
      }
      if (parent)
         current->classLinkTo(parent);
      parent = current;
      leaf = current;
   }
   StringEntry probe = StringTable::intern("method10");
   for (auto _ : state)
   {
      Namespace::invalidateLookups();
      benchmark::DoNotOptimize(leaf->findEntry(probe));
   }
   state.counters["slots"] = leaf->lookupSize();
   state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LookupRebuildFiveByHundred)->Unit(benchmark::kMicrosecond);

void PrintShortLine(benchmark::State& state)
{
   ensureConsoleStarted();
   Con::clearLogBuffer();
   for (auto _ : state)
      Con::printNormal("a short line %d", 42);
   state.SetItemsProcessed(state.iterations());
   Con::clearLogBuffer();
}
BENCHMARK(PrintShortLine);
} // namespace
