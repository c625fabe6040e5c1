// Scanning and parsing a script made of one long string literal (1, 4 and
// 16 MB): plain characters, and "\x41" escapes. The time per megabyte stays
// flat as the literal grows.
#include "console/compiler/compilerArena.h"
#include "console/compiler/parser.h"
#include "console/compiler/scanner.h"
#include "core/stringTable.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
const size_t megabyte = 1024 * 1024;

std::string literalScript(size_t bytes, const std::string& piece)
{
   std::string script = "$long = \"";
   script.reserve(bytes + 16);
   while (script.size() < bytes)
      script += piece;
   script += "\";\n";
   return script;
}

bool parseOnce(const std::string& script)
{
   consoleAllocReset();
   Parser::clearStatementList();
   Scanner::setSource(script.c_str(), "bench.cs");
   Scanner::restart();
   return Parser::parse() == 0 && !Scanner::hadSyntaxError() && Parser::statementList();
}

void parseLiteral(benchmark::State& state, const std::string& piece)
{
   if (!StringTable::isStarted())
      StringTable::startUp();
   const std::string script = literalScript(size_t(state.range(0)) * megabyte, piece);
   // Once untimed: the first run also takes the memory its buffers grow into.
   if (!parseOnce(script))
      state.SkipWithError("the literal did not parse");
   for (auto _ : state)
   {
      if (!parseOnce(script))
      {
         state.SkipWithError("the literal did not parse");
         break;
      }
   }
   consoleAllocReset();
   state.SetBytesProcessed(S64(state.iterations()) * S64(script.size()));
}

void ScriptLongLiteral(benchmark::State& state)
{
   parseLiteral(state, "abcdefghijklmnopqrstuvwxyz0123456789");
}
BENCHMARK(ScriptLongLiteral)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

void ScriptLongLiteralOfEscapes(benchmark::State& state)
{
   parseLiteral(state, "\\x41");
}
BENCHMARK(ScriptLongLiteralOfEscapes)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
} // namespace
