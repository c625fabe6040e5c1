// Hot paths of the foundation: interning names, growing arrays, converting
// text between UTF-8 and UTF-16, and bounded formatting against snprintf.
#include "core/stringTable.h"
#include "core/tVector.h"
#include "core/unicode.h"
#include "platform/platformString.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> makeNames(int count)
{
   std::vector<std::string> names;
   for (int i = 0; i < count; ++i)
      names.push_back("Player" + std::to_string(i) + "::onCollision");
   return names;
}

void BM_InternExistingNames(benchmark::State& state)
{
   // The table is filled before timing starts, so each timed intern finds a name that is already
   // there.
   InternTable table;
   const std::vector<std::string> names = makeNames(int(state.range(0)));
   for (const std::string& name : names)
      table.intern(name.c_str());
   size_t i = 0;
   for (auto _ : state)
   {
      benchmark::DoNotOptimize(table.intern(names[i].c_str()));
      // Steps through the names in order and wraps, for example from 99 back to 0 with 100 names,
      // so the lookups don't keep hitting one entry.
      i = (i + 1) % names.size();
   }
}
BENCHMARK(BM_InternExistingNames)->Arg(100)->Arg(10000);

void BM_InternNewNames(benchmark::State& state)
{
   const std::vector<std::string> names = makeNames(10000);
   for (auto _ : state)
   {
      // A new table per iteration keeps all 10,000 names new to it; its construction and
      // destruction are part of the time.
      InternTable table;
      for (const std::string& name : names)
         benchmark::DoNotOptimize(table.intern(name.c_str()));
   }
   state.SetItemsProcessed(state.iterations() * S64(names.size()));
}
BENCHMARK(BM_InternNewNames);

void BM_VectorPushBack(benchmark::State& state)
{
   for (auto _ : state)
   {
      // Starts empty without reserving, so each iteration pays for the whole series of growth
      // steps.
      Vector<S32> v;
      for (S32 i = 0; i < state.range(0); ++i)
         v.pushBack(i);
      benchmark::DoNotOptimize(v.address());
   }
   state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VectorPushBack)->Arg(1000)->Arg(100000);

void BM_Utf8ToUtf16(benchmark::State& state)
{
   std::string text;
   // One repetition is 16 bytes of UTF-8 and 12 UTF-16 units, mixing one-, two- and three-byte
   // characters; 256 repetitions reach 4,096 bytes. The literal is split before the "e" because a
   // hex escape takes in every hex digit that follows, and \x9Fe would be a single escape.
   while (text.size() < 4096)
      text += "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC 42, ";
   // UTF-8 never needs fewer bytes than UTF-16 needs units, so the byte count plus one for the
   // terminator is always enough room.
   std::vector<UTF16> units(text.size() + 1);
   for (auto _ : state)
      benchmark::DoNotOptimize(convertUTF8toUTF16(text.c_str(), units.data(), U32(units.size())));
   state.SetBytesProcessed(state.iterations() * S64(text.size()));
}
BENCHMARK(BM_Utf8ToUtf16);

void BM_FormatString(benchmark::State& state)
{
   char buffer[256];
   for (auto _ : state)
      benchmark::DoNotOptimize(formatString(buffer, sizeof(buffer), "%s: (%s @ %d) %g %g", "Fatal", "file.cpp", 42, 1.5, 0.25));
}
BENCHMARK(BM_FormatString);

void BM_SnprintfForComparison(benchmark::State& state)
{
   char buffer[256];
   // Format and arguments must match those of BM_FormatString, or the two times can't be compared.
   for (auto _ : state)
      benchmark::DoNotOptimize(std::snprintf(buffer, sizeof(buffer), "%s: (%s @ %d) %g %g", "Fatal", "file.cpp", 42, 1.5, 0.25));
}
BENCHMARK(BM_SnprintfForComparison);
} // namespace
