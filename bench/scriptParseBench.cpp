// Scanning and parsing a generated 10,000-line script.
#include "console/compiler/compilerArena.h"
#include "console/compiler/parser.h"
#include "console/compiler/scanner.h"
#include "core/stringTable.h"
#include "scriptGenerator.h"

#include <benchmark/benchmark.h>

namespace
{
// Generates the script once, then scans and parses the same text in each timed pass. Scanner,
// parser and arena are global state, so every pass resets them before parsing. A failed parse
// stops the run with an error instead of reporting a time.
void ScriptParse10kLines(benchmark::State& state)
{
   if (!StringTable::isStarted())
      StringTable::startUp();
   const std::string script = generateBenchmarkScript(10000);
   for (auto _ : state)
   {
      consoleAllocReset();
      Parser::clearStatementList();
      Scanner::setSource(script.c_str(), "bench.cs");
      Scanner::restart();
      const S32 result = Parser::parse();
      if (result != 0 || Scanner::hadSyntaxError())
      {
         state.SkipWithError("the generated script did not parse");
         break;
      }
      benchmark::DoNotOptimize(Parser::statementList());
   }
   // Releases what the last pass left in the arena.
   consoleAllocReset();
   state.SetBytesProcessed(S64(state.iterations()) * S64(script.size()));
   state.counters["lines"] = 10000;
}
BENCHMARK(ScriptParse10kLines)->Unit(benchmark::kMillisecond);
} // namespace
