// The list routines and text replacement as scripts use them: finding the
// last word or field of a long list, and replacing every match in a long text.
#include "benchConsole.h"
#include "console/console.h"
#include "console/tokenList.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
// About size bytes of numbered tokens joined by the separator.
std::string numberedList(size_t size, char separator, S32& count)
{
   std::string text;
   count = 0;
   while (text.size() < size)
   {
      if (count)
         text += separator;
      text += "item" + std::to_string(count++);
   }
   return text;
}

void TokenAtLastIndex(benchmark::State& state, const char* separators, char separator)
{
   S32 count = 0;
   const std::string text = numberedList(100 * 1024, separator, count);
   for (auto _ : state)
   {
      const TextSpan span = tokenSpanAt(text.c_str(), count - 1, separators);
      benchmark::DoNotOptimize(span.start);
   }
   state.SetBytesProcessed(S64(state.iterations()) * S64(text.size()));
}
BENCHMARK_CAPTURE(TokenAtLastIndex, Word, WordSeparators, ' ');
BENCHMARK_CAPTURE(TokenAtLastIndex, Field, FieldSeparators, '\t');

void CountTokens(benchmark::State& state)
{
   S32 count = 0;
   const std::string text = numberedList(100 * 1024, ' ', count);
   for (auto _ : state)
      benchmark::DoNotOptimize(countTokens(text.c_str(), WordSeparators));
   state.SetBytesProcessed(S64(state.iterations()) * S64(text.size()));
}
BENCHMARK(CountTokens);

// strreplace as scripts call it, on texts of range(0) MB with one match every
// ten bytes (100,000 matches a megabyte).
void StrReplace(benchmark::State& state)
{
   ensureConsoleStarted();
   std::string text;
   for (S64 i = 0; i < state.range(0) * 100000; ++i)
      text += "abcdefghij";
   const char* argv[] = {"strreplace", text.c_str(), "ab", "XYZ"};
   for (auto _ : state)
      benchmark::DoNotOptimize(Con::executeFunction(4, argv));
   state.SetBytesProcessed(S64(state.iterations()) * S64(text.size()));
}
BENCHMARK(StrReplace)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
} // namespace
