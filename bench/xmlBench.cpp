// The XML document model: parsing and writing a generated 4 MB document in
// MB/s (bench/xmlCompare.sh sets them against libxml2 building and writing
// its tree from the same bytes; target within 2x), and one element of 10,000
// and of 100,000 distinct attributes (target: the time per attribute grows by
// less than 2x).
#include "xmlDocumentGenerator.h"

#include "core/memStream.h"
#include "persistence/tinyxml.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
void BM_XmlParse(benchmark::State& state)
{
   const std::string& text = benchmarkXmlDocument();
   for (auto _ : state)
   {
      TiXmlDocument parsed;
      parsed.Parse(text.c_str());
      if (parsed.Error())
         state.SkipWithError(parsed.ErrorDesc());
      benchmark::DoNotOptimize(parsed.FirstChild());
   }
   state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_XmlParse)->Unit(benchmark::kMillisecond);

void BM_XmlWrite(benchmark::State& state)
{
   const std::string& text = benchmarkXmlDocument();
   TiXmlDocument parsed;
   parsed.Parse(text.c_str());
   // Room for the written form, which spells out every byte of UTF-8.
   std::vector<char> buffer(text.size() * 3);
   for (auto _ : state)
   {
      MemStream stream(unsigned(buffer.size()), buffer.data(), false, true);
      if (!parsed.SaveFile(stream))
         state.SkipWithError("the document did not fit");
      benchmark::DoNotOptimize(buffer.data());
   }
   state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_XmlWrite)->Unit(benchmark::kMillisecond);

void BM_XmlAttributes(benchmark::State& state)
{
   const std::string text = generateAttributeElement(size_t(state.range(0)));
   for (auto _ : state)
   {
      TiXmlDocument parsed;
      parsed.Parse(text.c_str());
      benchmark::DoNotOptimize(parsed.FirstChild());
   }
   state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_XmlAttributes)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
} // namespace
