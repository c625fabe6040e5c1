// The libxml2 anchor of the XML benchmarks: libxml2 building its tree from
// the bytes the engine's parser reads, and writing it back with indentation.
// Built only by bench/xmlCompare.sh's configuration; it links nothing of the
// engine.
#include "xmlDocumentGenerator.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

namespace
{
void BM_XmlParse(benchmark::State& state)
{
   const std::string& text = benchmarkXmlDocument();
   for (auto _ : state)
   {
      xmlDocPtr parsed = xmlReadMemory(text.data(), int(text.size()), nullptr, nullptr, XML_PARSE_NOBLANKS);
      if (!parsed)
         state.SkipWithError("libxml2 refused the document");
      benchmark::DoNotOptimize(parsed);
      xmlFreeDoc(parsed);
   }
   state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_XmlParse)->Unit(benchmark::kMillisecond);

void BM_XmlWrite(benchmark::State& state)
{
   const std::string& text = benchmarkXmlDocument();
   xmlDocPtr parsed = xmlReadMemory(text.data(), int(text.size()), nullptr, nullptr, XML_PARSE_NOBLANKS);
   for (auto _ : state)
   {
      xmlChar* written = nullptr;
      int size = 0;
      xmlDocDumpFormatMemory(parsed, &written, &size, 1);
      benchmark::DoNotOptimize(written);
      xmlFree(written);
   }
   xmlFreeDoc(parsed);
   state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_XmlWrite)->Unit(benchmark::kMillisecond);
} // namespace
