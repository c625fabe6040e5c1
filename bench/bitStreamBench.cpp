// Bit packing: a million mixed values from a fixed seed written into and read
// back from an infinite bit stream, and the numeric values alone through the
// word-wise bit copy against a bit-by-bit one.
//
// Values come in records of 16, one string last, the way packets carry one
// object's fields after another: either every record has the same layout of
// kinds (as code that writes an update does), or the kinds fall in random
// order, which adds the cost of a mispredicted dispatch to every value.
#include "core/bitStream.h"
#include "core/resizeBitStream.h"

#include "../tests/support/bitByBitStream.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace
{
enum class Kind : U8
{
   Unsigned,
   UnitFloat,
   SignedUnitFloat,
   Flag,
   Text,
};

// Eight bytes a value, so walking the list costs the benchmark little.
struct Value
{
   Kind kind;
   U8 bits;
   union
   {
      U32 integer;
      F32 number;
      // Into Values::texts.
      U32 text;
   };
};

struct Values
{
   std::vector<Value> list;
   std::vector<std::string> texts;
};

const size_t kValueCount = 1000000;
const size_t kRecordSize = 16;

enum Order
{
   RecordOrder,
   RandomOrder,
};

// Ranged integers of 1-32 bits, both float forms and flags, with one string of
// 4-24 characters closing every record of 16 values when `withStrings` is set.
const Values& mixedValues(Order order, bool withStrings)
{
   static Values cache[2][2];
   Values& values = cache[order][withStrings];
   if (!values.list.empty())
      return values;
   std::mt19937 random(20240614);
   std::uniform_real_distribution<F32> unit(0, 1), signedUnit(-1, 1);
   Kind layout[kRecordSize];
   for (Kind& kind : layout)
      kind = Kind(random() % 4);
   values.list.reserve(kValueCount);
   for (size_t i = 0; i < kValueCount; ++i)
   {
      Value v;
      v.kind = order == RecordOrder ? layout[i % kRecordSize] : Kind(random() % 4);
      v.bits = U8(1 + random() % 32);
      v.integer = U32(random());
      if (withStrings && i % kRecordSize == kRecordSize - 1)
      {
         v.kind = Kind::Text;
         v.text = U32(values.texts.size());
         std::string text;
         for (U32 n = 4 + random() % 21; n; --n)
            text += char('a' + random() % 26);
         values.texts.push_back(text);
      }
      else if (v.kind == Kind::UnitFloat)
         v.number = unit(random);
      else if (v.kind == Kind::SignedUnitFloat)
         v.number = signedUnit(random);
      values.list.push_back(v);
   }
   return values;
}

void writeAll(BitStream& stream, const Values& values)
{
   for (const Value& v : values.list)
   {
      switch (v.kind)
      {
      case Kind::Unsigned: stream.writeUnsigned(v.integer, v.bits); break;
      case Kind::UnitFloat: stream.writeUnitFloat(v.number, v.bits); break;
      case Kind::SignedUnitFloat: stream.writeSignedUnitFloat(v.number, v.bits); break;
      case Kind::Flag: stream.putFlag(v.integer & 1); break;
      case Kind::Text: stream.writeString8(values.texts[v.text].c_str()); break;
      }
   }
}

// Returns a sum of what was read, so nothing is optimised away.
U64 readAll(BitStream& stream, const Values& values)
{
   U64 sum = 0;
   char text[BitStream::StringBufferSize];
   for (const Value& v : values.list)
   {
      switch (v.kind)
      {
      case Kind::Unsigned: sum += stream.readUnsigned(v.bits); break;
      case Kind::UnitFloat: sum += U64(stream.readUnitFloat(v.bits) * 1000); break;
      case Kind::SignedUnitFloat: sum += U64(stream.readSignedUnitFloat(v.bits) * 1000 + 1000); break;
      case Kind::Flag: sum += stream.getFlag(); break;
      case Kind::Text:
         stream.readString8(text);
         sum += U8(text[0]);
         break;
      }
   }
   return sum;
}

// One stream for the whole run, rewound for each pass, as the engine keeps its
// growing streams: its buffer has grown to size in the first pass.
void BM_BitStreamWriteMixed(benchmark::State& state)
{
   const Values& values = mixedValues(Order(state.range(0)), true);
   InfiniteBitStream stream;
   for (auto _ : state)
   {
      stream.rewind();
      writeAll(stream, values);
      benchmark::DoNotOptimize(stream.getBuffer());
   }
   state.SetItemsProcessed(state.iterations() * S64(values.list.size()));
}
BENCHMARK(BM_BitStreamWriteMixed)->ArgName("randomOrder")->Arg(RecordOrder)->Arg(RandomOrder)->Unit(benchmark::kMillisecond);

void BM_BitStreamReadMixed(benchmark::State& state)
{
   const Values& values = mixedValues(Order(state.range(0)), true);
   InfiniteBitStream stream;
   writeAll(stream, values);
   for (auto _ : state)
   {
      stream.rewind();
      benchmark::DoNotOptimize(readAll(stream, values));
   }
   if (stream.hasError())
      state.SkipWithError("the values did not read back");
   state.SetItemsProcessed(state.iterations() * S64(values.list.size()));
}
BENCHMARK(BM_BitStreamReadMixed)->ArgName("randomOrder")->Arg(RecordOrder)->Arg(RandomOrder)->Unit(benchmark::kMillisecond);

// The numeric values alone, written and read back over one buffer, by the
// stream type under test.
template <typename PackingStream>
void BM_PackNumbers(benchmark::State& state)
{
   const Values& values = mixedValues(Order(state.range(0)), false);
   std::vector<U8> buffer(values.list.size() * 4 + 8);
   PackingStream stream(buffer.data(), U32(buffer.size()));
   for (auto _ : state)
   {
      stream.setBitPosition(0);
      writeAll(stream, values);
      stream.setBitPosition(0);
      benchmark::DoNotOptimize(readAll(stream, values));
   }
   if (stream.hasError())
      state.SkipWithError("the values did not fit");
   state.SetItemsProcessed(state.iterations() * S64(values.list.size()));
}
BENCHMARK_TEMPLATE(BM_PackNumbers, BitStream)
   ->Name("BM_PackNumbers/WordWise")->ArgName("randomOrder")->Arg(RecordOrder)->Arg(RandomOrder)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_PackNumbers, BitByBitStream)
   ->Name("BM_PackNumbers/BitByBit")->ArgName("randomOrder")->Arg(RecordOrder)->Arg(RandomOrder)->Unit(benchmark::kMillisecond);
} // namespace
