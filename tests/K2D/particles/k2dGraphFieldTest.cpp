// The graph field: repaired bounds, key edits, reading values (exactly at,
// just below and just above keys, with a time repeat), merging copies, the
// samplers' draws and clamps, and the "2DGF" block byte for byte, with the
// blocks it refuses leaving the graph as it was.
#include "K2D/particles/k2dGraphField.h"
#include "core/memStream.h"
#include "math/mathScalar.h"
#include "math/processRandom.h"
#include "support/consoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
// The effect's "particlelife_scale" as an effect sets it up.
k2dGraphField lifeScaleGraph()
{
   // The arguments are the longest time, the lowest and highest value, and the default. Setting
   // them leaves a single key at time 0 holding the default, here 1.
   k2dGraphField graph;
   graph.setBounds(1000.0f, 0.0f, 100.0f, 1.0f);
   return graph;
}

// Returns just the bytes written. For a pass the graph has already been saved in, that is an empty
// vector, while saveStream still has to return true.
std::vector<U8> saved(k2dGraphField& graph, U32 savePass)
{
   std::vector<U8> buffer(1024, 0);
   MemStream stream(U32(buffer.size()), buffer.data());
   EXPECT_TRUE(graph.saveStream(stream, savePass));
   buffer.resize(stream.tell());
   return buffer;
}

bool load(k2dGraphField& graph, std::vector<U8> bytes)
{
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   return graph.loadStream(stream);
}

// Writes the lowest byte first on any machine, so 3 becomes 3, 0, 0, 0.
void putU32(std::vector<U8>& bytes, U32 value)
{
   for (int i = 0; i < 4; ++i)
      bytes.push_back(U8(value >> (8 * i)));
}

void putF32(std::vector<U8>& bytes, F32 value)
{
   // Copying the bit pattern keeps values such as -0 and NaN as they are, which the cases with odd
   // key times need.
   U32 raw;
   std::memcpy(&raw, &value, sizeof(raw));
   putU32(bytes, raw);
}

// A block written field by field: version 1 has no value scale.
std::vector<U8> block(U32 version, F32 repeat, F32 scale, F32 maxTime, F32 minValue, F32 maxValue, F32 defaultValue,
                      const std::vector<std::pair<F32, F32>>& keys)
{
   // Nothing is checked or sorted, so callers can build blocks that saving a graph would not give.
   // In version 2 the tag and version take 8 bytes and the six floats 24, which puts the key count
   // at byte 32 and the first key at byte 36.
   std::vector<U8> bytes = {'2', 'D', 'G', 'F'};
   putU32(bytes, version);
   putF32(bytes, repeat);
   if (version >= 2)
      putF32(bytes, scale);
   for (F32 value : {maxTime, minValue, maxValue, defaultValue})
      putF32(bytes, value);
   putU32(bytes, U32(keys.size()));
   for (const auto& key : keys)
   {
      putF32(bytes, key.first);
      putF32(bytes, key.second);
   }
   return bytes;
}

std::vector<std::pair<F32, F32>> keysOf(const k2dGraphField& graph)
{
   std::vector<std::pair<F32, F32>> keys;
   for (const k2dGraphField::DataKey& key : graph.getDataKeys())
      keys.emplace_back(key.time, key.value);
   return keys;
}

// The state of a graph as a whole, to see that a refused block changed nothing.
std::vector<F32> stateOf(const k2dGraphField& graph)
{
   // Settings first, then each key's time and value, so one comparison also notices a key added,
   // removed or moved.
   std::vector<F32> state = {graph.getTimeRepeat(), graph.getValueScale(), graph.getMaxTime(),
                             graph.getMinValue(),   graph.getMaxValue(),   graph.getDefaultValue()};
   for (const auto& key : keysOf(graph))
   {
      state.push_back(key.first);
      state.push_back(key.second);
   }
   return state;
}
} // namespace

TEST(K2DGraphField, SetBoundsRepairsEachBadBoundWithItsWarning)
{
   struct Case
   {
      F32 maxTime, minValue, maxValue, defaultValue;
      size_t warnings;
      F32 wantMaxTime, wantMin, wantMax, wantDefault;
   };
   // The first case needs all three repairs: the time 0 becomes 1, the empty range 5 to 5 is
   // widened by 0.001, and the default 9, now outside 5 to 5.001, falls back to the minimum 5. A
   // reversed range is swapped, as 100 and 0 become 0 and 100. A default outside the range becomes
   // the minimum, whichever side it missed.
   const Case cases[] = {
      {0, 5, 5, 9, 3, 1, 5, 5.001f, 5},
      {10, 100, 0, 50, 1, 10, 0, 100, 50},
      {10, 0, 100, 150, 1, 10, 0, 100, 0},
      {10, 0, 100, -1, 1, 10, 0, 100, 0},
      {-2, 0, 1, 0.5f, 1, 1, 0, 1, 0.5f},
   };
   for (const Case& c : cases)
   {
      k2dGraphField graph;
      OutputCapture capture;
      graph.setBounds(c.maxTime, c.minValue, c.maxValue, c.defaultValue);
      EXPECT_EQ(c.warnings, capture.lines().size()) << c.maxTime << " " << c.minValue;
      EXPECT_EQ(c.wantMaxTime, graph.getMaxTime());
      EXPECT_EQ(c.wantMin, graph.getMinValue());
      EXPECT_FLOAT_EQ(c.wantMax, graph.getMaxValue());
      EXPECT_EQ(c.wantDefault, graph.getDefaultValue());
      // The first key takes the repaired default, not the one passed in.
      EXPECT_EQ((std::vector<std::pair<F32, F32>>{{0.0f, c.wantDefault}}), keysOf(graph));
   }
   k2dGraphField graph;
   OutputCapture capture;
   // The texts fix the order of the repairs: time, then range, then default. The last one quotes
   // 5.001 as the maximum, so the default is judged against the range already repaired.
   graph.setBounds(0, 5, 5, 9);
   EXPECT_EQ((std::vector<std::string>{
                "k2dGraphField::setBounds() - Max Time is not valid! (maxTime:0.000000",
                "k2dGraphField::setBounds() - Value Range has no scale! (minValue:5.000000 / maxValue:5.000000)",
                "k2dGraphField::setBounds() - Default Value is out of range! (minValue:5.000000 / "
                "maxValue:5.001000 / defaultValue:9.000000)"}),
             capture.texts());
}

TEST(K2DGraphField, ANewGraphHoldsItsFirstKeyBeforeAnyBounds)
{
   k2dGraphField graph;
   EXPECT_EQ((std::vector<std::pair<F32, F32>>{{0, 0}}), keysOf(graph));
   EXPECT_EQ(0.0f, graph.getGraphValue(0));
   EXPECT_EQ(0.0f, graph.getGraphValue(0.5f));
   // Without setBounds the graph already accepts a key at time 1. Halfway between (0, 0) and (1,
   // 4) the reading is 2.
   EXPECT_EQ(1, graph.addDataKey(1, 4));
   EXPECT_EQ(2.0f, graph.getGraphValue(0.5f));
}

TEST(K2DGraphField, KeysStaySortedAndTheFirstStays)
{
   k2dGraphField graph;
   graph.setBounds(10, 0, 100, 3);
   // The result is the index where the key ended up. Time 2 goes in before 5 and takes index 1,
   // which pushes 5 to index 2. Adding 5 again therefore returns 2 and replaces the value, and
   // adding at 0 changes the first key instead of making a second one.
   EXPECT_EQ(1, graph.addDataKey(5, 50));
   EXPECT_EQ(1, graph.addDataKey(2, 20));
   EXPECT_EQ(3, graph.addDataKey(10, 100));
   EXPECT_EQ(2, graph.addDataKey(5, 55));
   EXPECT_EQ(0, graph.addDataKey(0, 7));
   {
      OutputCapture capture;
      EXPECT_EQ(-1, graph.addDataKey(10.5f, 1));
      EXPECT_EQ(-1, graph.addDataKey(-0.5f, 1));
      // NaN compares false with both ends of the range, so a check that only asks whether the time
      // lies outside would let it in.
      EXPECT_EQ(-1, graph.addDataKey(std::nanf(""), 1));
      EXPECT_FALSE(graph.removeDataKey(0));
      // There are four keys, so 4 is the first index past the end. The messages give the highest
      // valid index, 3, and the refused reads return 0.
      EXPECT_FALSE(graph.removeDataKey(4));
      EXPECT_FALSE(graph.setDataKeyValue(9, 1));
      EXPECT_EQ(0.0f, graph.getDataKeyValue(4));
      EXPECT_EQ(0.0f, graph.getDataKeyTime(4));
      EXPECT_EQ((std::vector<std::string>{"k2dGraphField::addDataKey() - Time is out of bounds! (time:10.500000)",
                                          "k2dGraphField::addDataKey() - Time is out of bounds! (time:-0.500000)",
                                          "k2dGraphField::addDataKey() - Time is out of bounds! (time:nan)",
                                          "removeDataKey() - Cannot remove first Data-Key!",
                                          "removeDataKey() - Index out of range! (4 of 3)",
                                          "setDataKeyValue() - Index out of range! (9 of 3)",
                                          "getDataKeyValue() - Index out of range! (4 of 3)",
                                          "getDataKeyTime() - Index out of range! (4 of 3)"}),
                capture.texts());
   }
   EXPECT_EQ((std::vector<std::pair<F32, F32>>{{0, 7}, {2, 20}, {5, 55}, {10, 100}}), keysOf(graph));
   EXPECT_TRUE(graph.removeDataKey(1));
   // Removing the key at time 2 moved the one at time 5 down to index 1, so this edit reaches the
   // key at 5.
   EXPECT_TRUE(graph.setDataKeyValue(1, 56));
   EXPECT_EQ((std::vector<std::pair<F32, F32>>{{0, 7}, {5, 56}, {10, 100}}), keysOf(graph));
   // The first key returns to the default 3 from setBounds and loses the 7 written over it.
   graph.clearDataKeys();
   EXPECT_EQ((std::vector<std::pair<F32, F32>>{{0, 3}}), keysOf(graph));
}

TEST(K2DGraphField, ReadsKeysExactlyAndInterpolatesBetweenThem)
{
   k2dGraphField graph;
   graph.setBounds(10, 0, 100, 0);
   graph.addDataKey(4, 40);
   graph.addDataKey(10, 100);
   struct Case
   {
      F32 time;
      F32 value;
   };
   // The keys lie on a line of slope 10, so 2 reads 20 and 7 reads 70. Times outside 0 to 10 are
   // held at the ends. A time just below a key counts as being on it: 4 - 0.0001 reads exactly 40,
   // where plain interpolation would give about 39.999.
   const Case cases[] = {
      {0, 0},           {-3, 0},        {4, 40},         {4 - 0.0001f, 40}, {4 - 0.00009f, 40}, {2, 20},
      {7, 70},          {10, 100},      {20, 100},       {9.99995f, 100},
   };
   for (const Case& c : cases)
      EXPECT_EQ(c.value, graph.getGraphValue(c.time)) << c.time;
   // Just above a key reads from that key toward the next one.
   const F32 above = 4.001f;
   // At slope 10 the reading is about 40.01, so the key's value is not held for times this far
   // above it.
   EXPECT_GT(graph.getGraphValue(above), 40.0f);
   EXPECT_LT(graph.getGraphValue(above), 40.1f);

   graph.setValueScale(2);
   EXPECT_EQ(140.0f, graph.getGraphValue(7));
   OutputCapture capture;
   // A refused setting returns false, logs one line and keeps the earlier value.
   EXPECT_FALSE(graph.setValueScale(-1));
   EXPECT_FALSE(graph.setTimeRepeat(-1));
   EXPECT_EQ(2.0f, graph.getValueScale());
   EXPECT_EQ(0.0f, graph.getTimeRepeat());
   EXPECT_EQ(2u, capture.lines().size());

   // With one key there is nothing to interpolate, so each time reads the default 4 times the
   // scale 0.5, even 50, which is far past the range.
   k2dGraphField single;
   single.setBounds(10, 0, 10, 4);
   single.setValueScale(0.5f);
   for (F32 time : {0.0f, 3.0f, 10.0f, 50.0f})
      EXPECT_EQ(2.0f, single.getGraphValue(time));
}

TEST(K2DGraphField, TimeRepeatRunsTheKeysAgainAfterTheRangeAndAGap)
{
   k2dGraphField graph;
   graph.setBounds(10, 0, 100, 0);
   graph.addDataKey(10, 100);
   ASSERT_TRUE(graph.setTimeRepeat(1));
   EXPECT_EQ(1.0f, graph.getTimeRepeat());
   // The time is multiplied by the repeat plus one, so 5 becomes 10. The remainder is taken by
   // 10.0001 rather than 10, so 10 stays 10 and reads the last key instead of starting over at 0.
   EXPECT_EQ(100.0f, graph.getGraphValue(5));
   // 7.5 becomes 15, and 15 less 10.0001 is 4.9999, which reads 49.999. The sum is made in F32
   // before it is widened, because the rounded divisor shifts the result slightly.
   const F32 wrapped = F32(std::fmod(15.0, F64(10.0f + 0.0001f)));
   EXPECT_FLOAT_EQ(wrapped * 10.0f, graph.getGraphValue(7.5f));
   EXPECT_NEAR(50.0f, graph.getGraphValue(7.5f), 0.01f);
   ASSERT_TRUE(graph.setTimeRepeat(0));
   EXPECT_EQ(75.0f, graph.getGraphValue(7.5f));
}

TEST(K2DGraphField, CopyToTakesBoundsAndMergesKeys)
{
   k2dGraphField source;
   source.setBounds(20, -5, 5, 1);
   source.addDataKey(4, 2);
   source.setTimeRepeat(2);
   source.setValueScale(3);
   k2dGraphField target;
   target.setBounds(10, 0, 100, 50);
   target.addDataKey(4, 90);
   target.addDataKey(8, 80);
   source.copyTo(target);
   // At times both graphs hold, 0 and 4, the source's values win. The target's own key at 8 stays,
   // and keeps its 80 although the new range ends at 5.
   EXPECT_EQ((std::vector<std::pair<F32, F32>>{{0, 1}, {4, 2}, {8, 80}}), keysOf(target));
   EXPECT_EQ(20.0f, target.getMaxTime());
   EXPECT_EQ(-5.0f, target.getMinValue());
   EXPECT_EQ(5.0f, target.getMaxValue());
   EXPECT_EQ(1.0f, target.getDefaultValue());
   EXPECT_EQ(2.0f, target.getTimeRepeat());
   EXPECT_EQ(3.0f, target.getValueScale());
}

TEST(K2DGraphField, SamplersDrawOneNumberEachAndClampToTheBase)
{
   k2dGraphField base;
   base.setBounds(10, 0, 10, 4);
   k2dGraphField variation;
   variation.setBounds(10, 0, 100, 0);
   k2dGraphField scale;
   scale.setBounds(10, 0, 100, 1);

   struct Case
   {
      F32 baseValue, variationValue, scaleValue;
   };
   // The variation spreads evenly around the base: 4 with 2 gives 3 to 5. 9 with 8 gives 5 to 13
   // and can pass the upper limit, and 1 with 6 gives -2 to 4 and can pass the lower one.
   const Case cases[] = {{4, 0, 1}, {4, 2, 1}, {9, 8, 1}, {4, 0, 5}, {1, 6, 0.5f}};
   for (const Case& c : cases)
   {
      base.clearDataKeys();
      base.addDataKey(0, c.baseValue);
      variation.clearDataKeys();
      variation.addDataKey(0, c.variationValue);
      scale.clearDataKeys();
      scale.addDataKey(0, c.scaleValue);
      for (bool scaled : {false, true})
      {
         // Seeding both generators alike before each sample lets the reference foretell the one
         // number the sampler will draw.
         generalRandom().setSeedValue(4321);
         MRandomLCG reference(4321);
         // 2147483648 is 2 to the 31st, which brings the drawn integer down to a fraction between
         // 0 and 1.
         const F32 draw = F32(reference.nextInt()) * (1.0f / 2147483648.0f);
         const F32 half = c.variationValue * 0.5f;
         F32 expected = c.baseValue + (-half + draw * (half + half));
         // The scale comes after the variation and before the clamp. A base of 4 with scale 5
         // gives 20, which the base's range then cuts to 10; clamping first would let 20 through.
         if (scaled)
            expected *= c.scaleValue;
         expected = clampF32(expected, 0, 10);
         const F32 sample = scaled ? k2dGraphField::sampleBaseVariationScale(base, variation, scale, 0, false, 0)
                                   : k2dGraphField::sampleBaseVariation(base, variation, 0, false, 0);
         EXPECT_FLOAT_EQ(expected, sample) << c.baseValue << " " << c.variationValue << " " << scaled;
         EXPECT_GE(sample, 0.0f);
         EXPECT_LE(sample, 10.0f);
         // The states must match even when the variation is 0, so a sample uses up one number
         // whatever the curves hold and later draws do not shift.
         EXPECT_EQ(reference.getState(), generalRandom().getState()) << "one draw per sample";
      }
   }
   // Wrapping takes the remainder instead of clamping.
   base.clearDataKeys();
   base.addDataKey(0, 9);
   // Clearing puts variation and scale back to their defaults, 0 and 1, so the sample is exactly
   // the base value 9, and the remainder by 7 is 2.
   variation.clearDataKeys();
   scale.clearDataKeys();
   EXPECT_FLOAT_EQ(2.0f, k2dGraphField::sampleBaseVariationScale(base, variation, scale, 0, true, 7));
}

TEST(K2DGraphField, BlockIsWrittenByteForByteOncePerPass)
{
   k2dGraphField graph = lifeScaleGraph();
   const std::vector<U8> expected = {0x32, 0x44, 0x47, 0x46, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F,
                                     0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x7A, 0x44, 0x00, 0x00, 0x00, 0x00,
                                     0x00, 0x00, 0xC8, 0x42, 0x00, 0x00, 0x80, 0x3F, 0x01, 0x00, 0x00, 0x00,
                                     0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F};
   EXPECT_EQ(expected, saved(graph, 3));
   // The pass number is what counts, not whether the graph changed: the same pass writes nothing
   // more, and a new pass writes the same bytes again.
   EXPECT_TRUE(saved(graph, 3).empty());
   EXPECT_EQ(expected, saved(graph, 4));
}

TEST(K2DGraphField, BlockRoundTripsScaleRepeatAndKeys)
{
   k2dGraphField graph = lifeScaleGraph();
   graph.setValueScale(2);
   graph.setTimeRepeat(1.5f);
   graph.addDataKey(10, 4);
   graph.addDataKey(500, 60);
   k2dGraphField copy;
   OutputCapture capture;
   ASSERT_TRUE(load(copy, saved(graph, 3)));
   // Bounds and keys taken from a working graph need no repair, so loading them must not log
   // anything.
   EXPECT_TRUE(capture.lines().empty());
   EXPECT_EQ(stateOf(graph), stateOf(copy));

   k2dGraphField old;
   // The 0 passed as scale is not written for version 1, and the graph comes out with scale 1. The
   // repeat is stored one higher than the graph reports it, so 3 reads back as 2. The key at time
   // 0 replaces the default 2 with 1.
   ASSERT_TRUE(load(old, block(1, 3, 0, 10, 0, 5, 2, {{0, 1}, {5, 3}})));
   EXPECT_EQ(1.0f, old.getValueScale());
   EXPECT_EQ(2.0f, old.getTimeRepeat());
   EXPECT_EQ((std::vector<std::pair<F32, F32>>{{0, 1}, {5, 3}}), keysOf(old));
}

TEST(K2DGraphField, BlockBoundsAreRepairedAndStrayKeysRefused)
{
   k2dGraphField graph;
   OutputCapture capture;
   // Bad bounds and stray keys do not fail the load. The range 8 to 2 is swapped and the default
   // 50 becomes 2. The keys at -1 and 11 are then dropped against the maximum time 10, and as no
   // key at 0 is given, the first one keeps the repaired default.
   ASSERT_TRUE(load(graph, block(2, 1, 1, 10, 8, 2, 50, {{-1, 4}, {3, 5}, {11, 6}})));
   EXPECT_EQ(2.0f, graph.getMinValue());
   EXPECT_EQ(8.0f, graph.getMaxValue());
   EXPECT_EQ(2.0f, graph.getDefaultValue());
   EXPECT_EQ((std::vector<std::pair<F32, F32>>{{0, 2}, {3, 5}}), keysOf(graph));
   EXPECT_EQ((std::vector<std::string>{
                "k2dGraphField::setBounds() - Value Range is not normalised! (minValue:8.000000 / maxValue:2.000000)",
                "k2dGraphField::setBounds() - Default Value is out of range! (minValue:2.000000 / maxValue:8.000000 "
                "/ defaultValue:50.000000)",
                "k2dGraphField::addDataKey() - Time is out of bounds! (time:-1.000000)",
                "k2dGraphField::addDataKey() - Time is out of bounds! (time:11.000000)"}),
             capture.texts());
}

// A block's keys, in whatever order they come, load as adding them one by
// one in that order would: sorted, a time given twice keeping the last
// value, a key at -0 giving the first key its value, keys out of range
// refused with their warnings. Each moves no key held before it: a block of
// keys in falling time order loads in time that grows with its keys as
// n log n.
TEST(K2DGraphField, BlockKeysInAnyOrderLoadAsAddedOneByOneMovingNoKey)
{
   const F32 nan = std::numeric_limits<F32>::quiet_NaN();
   // In the second list the last value for each time wins, leaving (0, 4), (2, 5) and (4, 6). In
   // the third, 0 overwrites the value that -0 gave the first key, while 12, NaN and -2 are
   // refused.
   const std::vector<std::vector<std::pair<F32, F32>>> cases = {
      {{9, 1}, {7, 2}, {5, 3}, {3, 4}, {1, 5}},
      {{4, 1}, {2, 2}, {4, 3}, {0, 4}, {2, 5}, {4, 6}},
      {{-0.0f, 7}, {6, 1}, {0, 8}, {12, 2}, {nan, 3}, {6, 9}, {-2, 4}},
      {{1e-30f, 1}, {10, 2}, {1e-30f, 3}, {5, 4}},
   };
   for (const auto& keys : cases)
   {
      // This graph is the yardstick: it gets the same bounds and the same keys through addDataKey,
      // so its keys and its warnings, order included, are what the load must give.
      k2dGraphField added;
      added.setBounds(10, 0, 20, 0.5f);
      OutputCapture addedCapture;
      for (const auto& key : keys)
         added.addDataKey(key.first, key.second);

      k2dGraphField loaded;
      OutputCapture loadedCapture;
      // The counter is shared by all graphs and adding the keys above may have raised it, so it is
      // read again right before the load.
      const U64 movedBefore = k2dGraphField::getKeysMovedByInserts();
      ASSERT_TRUE(load(loaded, block(2, 1, 1, 10, 0, 20, 0.5f, keys)));
      EXPECT_EQ(movedBefore, k2dGraphField::getKeysMovedByInserts());
      EXPECT_EQ(keysOf(added), keysOf(loaded));
      EXPECT_EQ(addedCapture.texts(), loadedCapture.texts());
      // Comparing the keys cannot show this, since -0 equals 0.
      EXPECT_FALSE(std::signbit(loaded.getDataKeyTime(0))) << "the first key keeps time 0";
   }

   // Falling order is the worst case for inserting one by one: each key goes in front of all those
   // before it, about 200 million moves for 20,000 keys. The limit below allows at most one move
   // per key.
   const U32 count = 20000;
   std::vector<std::pair<F32, F32>> falling;
   for (U32 i = count; i > 0; --i)
      falling.emplace_back(F32(i), F32(i % 7));
   k2dGraphField graph;
   const U64 movedBefore = k2dGraphField::getKeysMovedByInserts();
   ASSERT_TRUE(load(graph, block(2, 1, 1, F32(count), 0, 10, 0, falling)));
   EXPECT_LE(k2dGraphField::getKeysMovedByInserts() - movedBefore, U64(count));
   // The block has no key at time 0, so the graph's own first key makes one more.
   ASSERT_EQ(count + 1, graph.getDataKeyCount());
   for (U32 i = 0; i <= count; ++i)
      ASSERT_EQ(F32(i), graph.getDataKeyTime(i));
   // The values must travel with their times through the sorting: 20000 leaves 1 by 7.
   EXPECT_EQ(F32(count % 7), graph.getDataKeyValue(count));
}

TEST(K2DGraphField, RefusedBlocksLeaveTheGraphAsItWas)
{
   // Each bad block below is this one with a single change, so the refusal can only come from that
   // change.
   const std::vector<U8> good = block(2, 1, 2, 10, 0, 5, 1, {{4, 3}, {8, 2}});
   std::vector<U8> wrongTag = good;
   wrongTag[3] = 'X';
   std::vector<U8> unknownVersion = good;
   unknownVersion[4] = 3;
   std::vector<U8> tooManyKeys = good;
   // Byte 32 is the low byte of the key count: the block now promises three keys and holds two.
   tooManyKeys[32] = 3;
   std::vector<U8> hugeKeyCount = good;
   std::fill(hugeKeyCount.begin() + 32, hugeKeyCount.begin() + 36, U8(0xFF));
   struct Case
   {
      const char* what;
      std::vector<U8> bytes;
      const char* message;
   };
   // Losing three bytes cuts into the last key's value, and stopping after 18 bytes ends partway
   // through the maximum time, which starts at byte 16. With only the tag left, the version reads
   // as 0, so that block is refused for its version and not as a short one.
   const Case cases[] = {
      {"wrong tag", wrongTag, "k2dGraphField::loadStream() - Invalid Stream Header ID!"},
      {"unknown version", unknownVersion, "k2dGraphField::loadStream() - Could not find handler for Version 3!"},
      {"cut in the keys", std::vector<U8>(good.begin(), good.end() - 3),
       "k2dGraphField::loadStream() - Invalid stream contents!"},
      {"cut in the bounds", std::vector<U8>(good.begin(), good.begin() + 18),
       "k2dGraphField::loadStream() - Invalid stream contents!"},
      {"count beyond the bytes", tooManyKeys, "k2dGraphField::loadStream() - Invalid stream contents!"},
      {"huge count", hugeKeyCount, "k2dGraphField::loadStream() - Invalid stream contents!"},
      {"cut in the header", std::vector<U8>(good.begin(), good.begin() + 4),
       "k2dGraphField::loadStream() - Could not find handler for Version 0!"},
   };
   for (const Case& c : cases)
   {
      // The extra key and the repeat set this graph apart from a new one, so a load that reset it
      // or applied part of a block would change the saved state.
      k2dGraphField graph = lifeScaleGraph();
      graph.addDataKey(100, 9);
      graph.setTimeRepeat(2);
      const std::vector<F32> before = stateOf(graph);
      OutputCapture capture;
      EXPECT_FALSE(load(graph, c.bytes)) << c.what;
      EXPECT_EQ(std::vector<std::string>{c.message}, capture.texts()) << c.what;
      EXPECT_EQ(before, stateOf(graph)) << c.what;
   }
}

namespace
{
// The reading as the steps state it: always the remainder, and a walk from
// the first key.
F32 plainGraphValue(const k2dGraphField& graph, F32 time)
{
   const Vector<k2dGraphField::DataKey>& keys = graph.getDataKeys();
   // The near-zero test uses the time as passed in, before clamping and repeating. The key count
   // test makes sure the steps below have two keys to work between.
   if (isZeroF32(time) || keys.count() < 2)
      return keys[0].value * graph.getValueScale();
   // The time is clamped before it is multiplied, so the repeats share out the range itself. The
   // added 0.0001 keeps the maximum time from wrapping to 0 when there is no repeat.
   time = F32(std::fmod(F64(clampF32(time, 0, graph.getMaxTime()) * (graph.getTimeRepeat() + 1.0f)),
                        F64(graph.getMaxTime() + 0.0001f)));
   // This return also bounds the walk below: past this point the last key lies after the time, so
   // the loop stops within the keys.
   if (keys.last().time <= time)
      return keys.last().value * graph.getValueScale();
   U32 i = 0;
   while (keys[i].time < time)
      ++i;
   // A time just under a key takes that key's value. It also covers a remainder of 0, where the
   // walk stops at the first key and there is no key before it to interpolate from.
   if (isZeroF32(keys[i].time - time))
      return keys[i].value * graph.getValueScale();
   // Between keys (4, 40) and (10, 100), time 7 gives the fraction 0.5 and the value 20 + 50 = 70.
   // The form of these two lines matters, since the results are compared bit for bit and another
   // arrangement could round differently.
   const F32 fraction = (time - keys[i - 1].time) / (keys[i].time - keys[i - 1].time);
   return ((1.0f - fraction) * keys[i - 1].value + fraction * keys[i].value) * graph.getValueScale();
}
} // namespace

TEST(K2DGraphField, ReadingsMatchThePlainStepsBitForBit)
{
   for (F32 repeat : {0.0f, 1.5f})
      for (int keyCount : {2, 16})
      {
         k2dGraphField graph;
         graph.setBounds(100, -50, 50, 3);
         // The keys are spread evenly with the last one at time 100, and their values jump about
         // within -50 to 49: the first added gets -13, the second -76 + 100 = 24 less 50, or -26
         // in all. Neighbouring stretches so differ in slope, and picking the wrong pair of keys
         // shows.
         for (int i = 1; i < keyCount; ++i)
            graph.addDataKey(100.0f * F32(i) / F32(keyCount - 1), F32((i * 37) % 100 - 50));
         graph.setTimeRepeat(repeat);
         graph.setValueScale(1.25f);
         // The times run from about -0.09 to about 109.2, which takes in the clamping at both
         // ends, and the odd step makes most of them fall between keys.
         for (int step = -10; step < 12000; ++step)
         {
            const F32 time = F32(step) * 0.0091f;
            const F32 got = graph.getGraphValue(time);
            const F32 want = plainGraphValue(graph, time);
            // Comparing the bytes is stricter than comparing the numbers, which would take 0 and
            // -0 as the same.
            ASSERT_EQ(0, std::memcmp(&got, &want, sizeof(F32))) << time << " repeat " << repeat << " keys " << keyCount;
         }
      }
}
