// Compiling the generated 10,000-line script into a compiled file (scan,
// parse, generate, write) against loading that file back (read and check).
#include "console/compiler/byteWriter.h"
#include "console/runtime/codeBlock.h"
#include "console/console.h"
#include "core/memStream.h"
#include "core/stringTable.h"
#include "benchConsole.h"
#include "scriptGenerator.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
// Times the two ways to get a code block, compiling generated source to bytes and reading such
// bytes back. The load benchmark compiles once outside the timed loop and then reads the same
// bytes in each pass. Both need the console started first.
void ScriptCompile10kLines(benchmark::State& state)
{
   ensureConsoleStarted();
   const std::string script = generateBenchmarkScript(10000);
   for (auto _ : state)
   {
      ByteWriter out;
      if (!CodeBlock::compileToBytes("bench.cs", script.c_str(), out))
      {
         state.SkipWithError("the generated script did not compile");
         break;
      }
      benchmark::DoNotOptimize(out.data());
   }
   state.SetBytesProcessed(S64(state.iterations()) * S64(script.size()));
}
BENCHMARK(ScriptCompile10kLines)->Unit(benchmark::kMillisecond);

void ScriptLoad10kLines(benchmark::State& state)
{
   ensureConsoleStarted();
   const std::string script = generateBenchmarkScript(10000);
   ByteWriter out;
   CodeBlock::compileToBytes("bench.cs", script.c_str(), out);
   std::vector<U8> bytes(out.data(), out.data() + out.size());
   for (auto _ : state)
   {
      // A new stream each pass starts again at the first byte.
      MemStream stream(U32(bytes.size()), bytes.data(), true, false);
      U32 version = 0;
      // The version comes first in the bytes and must be taken off before the block reads the
      // rest.
      stream.read(&version);
      const Ref<CodeBlock> block(new CodeBlock);
      if (!block->read(nullptr, stream))
      {
         state.SkipWithError("the compiled file was refused");
         break;
      }
   }
   // Counts compiled bytes, whereas the compile benchmark counts source bytes, so compare the two
   // by time and not by byte rate.
   state.SetBytesProcessed(S64(state.iterations()) * S64(bytes.size()));
}
BENCHMARK(ScriptLoad10kLines)->Unit(benchmark::kMillisecond);
} // namespace
