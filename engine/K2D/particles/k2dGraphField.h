// k2dGraphField: a value that changes over time, given by data keys (time,
// value) with linear interpolation between them, a value scale and a time
// repeat. Particle effects and emitters describe all they do with these
// graphs, combine a base, a variation and a scale graph into one random
// sample, and keep each graph in its own "2DGF" stream block.
#pragma once

#include "core/stream.h"
#include "core/tVector.h"
#include "platform/types.h"

class k2dGraphField
{
public:
   struct DataKey
   {
      F32 time;
      F32 value;
   };

   // A graph starts with the key (0, 0) until its bounds are set.
   k2dGraphField();

   // Repairs bad bounds with a warning each (a maximum time of 0 or less
   // becomes 1, crossed values swap, equal ones open by 0.001, a default out
   // of range becomes the minimum), then clears the keys to (0, default).
   void setBounds(F32 maxTime, F32 minValue, F32 maxValue, F32 defaultValue);
   void clearDataKeys();
   // The index of the key at that time, added or given the value; -1, with a
   // warning, for a time below 0 or beyond the maximum time.
   S32 addDataKey(F32 time, F32 value);
   // How many held keys adding a key has moved aside, over all graphs, for
   // tests.
   static U64 getKeysMovedByInserts();
   // The first key is never removed.
   bool removeDataKey(U32 index);
   bool setDataKeyValue(U32 index, F32 value);
   // 0, with a warning, for an index out of range.
   F32 getDataKeyValue(U32 index) const;
   F32 getDataKeyTime(U32 index) const;
   U32 getDataKeyCount() const { return mKeys.count(); }
   const Vector<DataKey>& getDataKeys() const { return mKeys; }

   // The time repeat is the number of extra passes through the keys over the
   // time range; it is kept as the repeat factor (repeat + 1).
   bool setTimeRepeat(F32 timeRepeat);
   F32 getTimeRepeat() const { return mRepeatFactor - 1.0f; }
   bool setValueScale(F32 valueScale);
   F32 getValueScale() const { return mValueScale; }
   F32 getMinValue() const { return mMinValue; }
   F32 getMaxValue() const { return mMaxValue; }
   F32 getMinTime() const { return 0.0f; }
   F32 getMaxTime() const { return mMaxTime; }
   F32 getDefaultValue() const { return mDefaultValue; }

   // The value at a time, scaled. The time is clamped to the range and
   // repeated over (maximum time + 0.0001); a time within 0.0001 of a key
   // reads that key.
   F32 getGraphValue(F32 time) const;

   // The bounds, scale and repeat go over as they are; the keys are added
   // through the target's addDataKey, so keys of the target at other times
   // stay.
   void copyTo(k2dGraphField& target) const;

   // One random value: base(t) plus a draw within +/- half of variation(t)
   // (times scale(t) for the second form), then wrapped by the modulus or
   // clamped to the base's value bounds. Each call draws exactly one number
   // from the general generator, even when the variation is zero.
   static F32 sampleBaseVariation(const k2dGraphField& base, const k2dGraphField& variation, F32 time, bool wrap,
                                  F32 modulus);
   static F32 sampleBaseVariationScale(const k2dGraphField& base, const k2dGraphField& variation,
                                       const k2dGraphField& scale, F32 time, bool wrap, F32 modulus);

   // The "2DGF" block: version 2 written, 1 and 2 read. A block is read
   // whole and checked before the graph changes, so a refused one leaves the
   // graph as it was; the bounds it holds are then repaired as setBounds
   // repairs them, and keys outside the time range are refused one by one.
   bool loadStream(Stream& stream);
   // Writes nothing, and succeeds, a second time in one save pass.
   bool saveStream(Stream& stream, U32 savePass);

private:
   // Whether a key may stand at that time; a warning when not.
   bool acceptsKeyTime(F32 time) const;
   // Adds the keys as addDataKey would, one after another in their order,
   // in time that grows with their number as n log n whatever their order.
   void addDataKeys(const Vector<DataKey>& keys);
   // The index of the first key whose time is not below the time; the key
   // count when there is none.
   U32 firstKeyAtOrAfter(F32 time) const;

   Vector<DataKey> mKeys;
   F32 mValueScale = 1.0f;
   F32 mRepeatFactor = 1.0f;
   F32 mMaxTime = 1.0f;
   F32 mMinValue = 0.0f;
   F32 mMaxValue = 1.0f;
   F32 mDefaultValue = 0.0f;
   U32 mLastSavePass = 0;
};

// The graph holders of effects and emitters: a single graph, a base with its
// variation, and a base and variation with a graph over the particle's life.
struct k2dGraphField_B
{
   k2dGraphField graph;
   void copyTo(k2dGraphField_B& target) const { graph.copyTo(target.graph); }
};

struct k2dGraphField_BV
{
   k2dGraphField base;
   k2dGraphField variation;
   void copyTo(k2dGraphField_BV& target) const
   {
      base.copyTo(target.base);
      variation.copyTo(target.variation);
   }
};

struct k2dGraphField_BVL
{
   k2dGraphField base;
   k2dGraphField variation;
   k2dGraphField life;
   void copyTo(k2dGraphField_BVL& target) const
   {
      base.copyTo(target.base);
      variation.copyTo(target.variation);
      life.copyTo(target.life);
   }
};
