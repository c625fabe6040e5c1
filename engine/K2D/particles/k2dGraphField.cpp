// The graph field: bounds, keys, repeat and scale, reading a value at a time,
// the base-variation samplers, and the "2DGF" block (version 2 written,
// versions 1 and 2 read).
#include "K2D/particles/k2dGraphField.h"

#include "K2D/physics/k2dStreamBlock.h"
#include "console/console.h"
#include "core/streamBytesLeft.h"
#include "math/mathScalar.h"

#include <algorithm>
#include <vector>

namespace
{
const k2dStreamBlock graphBlock("k2dGraphField", "2DGF", {{1, false}, {2, false}});

// The repeat period of a graph is its time range and this much more, so that
// the last key of one pass and the first of the next stay apart.
constexpr F32 repeatGap = 0.0001f;

U64 gKeysMovedByInserts = 0;

F32 finishSample(const k2dGraphField& base, F32 value, bool wrap, F32 modulus)
{
   return wrap ? modF32(value, modulus) : clampF32(value, base.getMinValue(), base.getMaxValue());
}
} // namespace

k2dGraphField::k2dGraphField()
{
   clearDataKeys();
}

void k2dGraphField::setBounds(F32 maxTime, F32 minValue, F32 maxValue, F32 defaultValue)
{
   if (maxTime <= 0.0f)
   {
      Con::printWarning("k2dGraphField::setBounds() - Max Time is not valid! (maxTime:%f", maxTime);
      maxTime = 1.0f;
   }
   if (maxValue < minValue)
   {
      Con::printWarning("k2dGraphField::setBounds() - Value Range is not normalised! (minValue:%f / maxValue:%f)",
                        minValue, maxValue);
      const F32 swap = minValue;
      minValue = maxValue;
      maxValue = swap;
   }
   if (maxValue == minValue)
   {
      Con::printWarning("k2dGraphField::setBounds() - Value Range has no scale! (minValue:%f / maxValue:%f)",
                        minValue, maxValue);
      maxValue = minValue + 0.001f;
   }
   mMaxTime = maxTime;
   mMinValue = minValue;
   mMaxValue = maxValue;
   if (defaultValue < minValue || defaultValue > maxValue)
   {
      Con::printWarning("k2dGraphField::setBounds() - Default Value is out of range! (minValue:%f / maxValue:%f / "
                        "defaultValue:%f)",
                        minValue, maxValue, defaultValue);
      defaultValue = minValue;
   }
   mDefaultValue = defaultValue;
   clearDataKeys();
}

void k2dGraphField::clearDataKeys()
{
   mKeys.clear();
   mKeys.pushBack(DataKey{0.0f, mDefaultValue});
}

bool k2dGraphField::acceptsKeyTime(F32 time) const
{
   // Keys below 0 are refused as well: the first key stays at time 0, where
   // the graph starts, and is never removed.
   if (time >= 0.0f && time <= mMaxTime)
      return true;
   Con::printWarning("k2dGraphField::addDataKey() - Time is out of bounds! (time:%f)", time);
   return false;
}

S32 k2dGraphField::addDataKey(F32 time, F32 value)
{
   if (!acceptsKeyTime(time))
      return -1;
   const U32 index = firstKeyAtOrAfter(time);
   if (index < mKeys.count() && mKeys[index].time == time)
   {
      mKeys[index].value = value;
      return S32(index);
   }
   // An editor adds keys one by one: grow by doubling rather than by blocks.
   if (mKeys.count() == mKeys.capacity())
      mKeys.ensureCapacity(mKeys.count() * 2);
   gKeysMovedByInserts += mKeys.count() - index;
   mKeys.insertAt(index, DataKey{time, value});
   return S32(index);
}

void k2dGraphField::addDataKeys(const Vector<DataKey>& added)
{
   // The keys held, then those added that the range takes, in their order;
   // sorted once by time, stably, so that keys at one time keep that order:
   // the first of them keeps its time (0 and -0 are one time) and the last
   // gives the value, as adding them one by one would. Keys that come in
   // falling time order would otherwise each move every key after them.
   std::vector<DataKey> keys(mKeys.begin(), mKeys.end());
   keys.reserve(keys.size() + added.count());
   for (const DataKey& key : added)
      if (acceptsKeyTime(key.time))
         keys.push_back(key);
   std::stable_sort(keys.begin(), keys.end(), [](const DataKey& a, const DataKey& b) { return a.time < b.time; });
   U32 kept = 0;
   for (size_t i = 0; i < keys.size(); ++i)
   {
      if (kept != 0 && keys[kept - 1].time == keys[i].time)
         keys[kept - 1].value = keys[i].value;
      else
         keys[kept++] = keys[i];
   }
   mKeys.setCount(kept);
   std::copy(keys.begin(), keys.begin() + kept, mKeys.begin());
}

U64 k2dGraphField::getKeysMovedByInserts()
{
   return gKeysMovedByInserts;
}

U32 k2dGraphField::firstKeyAtOrAfter(F32 time) const
{
   U32 low = 0;
   U32 high = mKeys.count();
   while (low < high)
   {
      const U32 middle = (low + high) / 2;
      if (mKeys[middle].time < time)
         low = middle + 1;
      else
         high = middle;
   }
   return low;
}

bool k2dGraphField::removeDataKey(U32 index)
{
   if (index == 0)
   {
      Con::printWarning("removeDataKey() - Cannot remove first Data-Key!");
      return false;
   }
   if (index >= mKeys.count())
   {
      Con::printWarning("removeDataKey() - Index out of range! (%d of %d)", S32(index), S32(mKeys.count()) - 1);
      return false;
   }
   mKeys.eraseAt(index);
   return true;
}

bool k2dGraphField::setDataKeyValue(U32 index, F32 value)
{
   if (index >= mKeys.count())
   {
      Con::printWarning("setDataKeyValue() - Index out of range! (%d of %d)", S32(index), S32(mKeys.count()) - 1);
      return false;
   }
   mKeys[index].value = value;
   return true;
}

F32 k2dGraphField::getDataKeyValue(U32 index) const
{
   if (index >= mKeys.count())
   {
      Con::printWarning("getDataKeyValue() - Index out of range! (%d of %d)", S32(index), S32(mKeys.count()) - 1);
      return 0.0f;
   }
   return mKeys[index].value;
}

F32 k2dGraphField::getDataKeyTime(U32 index) const
{
   if (index >= mKeys.count())
   {
      Con::printWarning("getDataKeyTime() - Index out of range! (%d of %d)", S32(index), S32(mKeys.count()) - 1);
      return 0.0f;
   }
   return mKeys[index].time;
}

bool k2dGraphField::setTimeRepeat(F32 timeRepeat)
{
   if (timeRepeat < 0.0f)
   {
      Con::printWarning("k2dGraphField::setTimeRepeat() - Invalid Time Repeat! (%f)", timeRepeat);
      return false;
   }
   mRepeatFactor = timeRepeat + 1.0f;
   return true;
}

bool k2dGraphField::setValueScale(F32 valueScale)
{
   if (valueScale < 0.0f)
   {
      Con::printWarning("k2dGraphField::setValueScale() - Invalid Value Scale! (%f)", valueScale);
      return false;
   }
   mValueScale = valueScale;
   return true;
}

F32 k2dGraphField::getGraphValue(F32 time) const
{
   const U32 count = mKeys.count();
   const DataKey* keys = mKeys.address();
   if (isZeroF32(time) || count < 2)
      return keys[0].value * mValueScale;

   // The remainder of a time below the period is the time itself, so the
   // division is needed only once the keys repeat.
   const F32 period = mMaxTime + repeatGap;
   time = clampF32(time, 0.0f, mMaxTime) * mRepeatFactor;
   if (!(time < period))
      time = modF32(time, period);
   if (keys[count - 1].time <= time)
      return keys[count - 1].value * mValueScale;

   // The last key lies beyond the time, so this finds a key.
   const U32 low = firstKeyAtOrAfter(time);
   const DataKey& next = keys[low];
   if (low == 0 || isZeroF32(next.time - time))
      return next.value * mValueScale;
   const DataKey& previous = keys[low - 1];
   const F32 fraction = (time - previous.time) / (next.time - previous.time);
   return ((1.0f - fraction) * previous.value + fraction * next.value) * mValueScale;
}

void k2dGraphField::copyTo(k2dGraphField& target) const
{
   target.mRepeatFactor = mRepeatFactor;
   target.mValueScale = mValueScale;
   target.mMaxTime = mMaxTime;
   target.mMinValue = mMinValue;
   target.mMaxValue = mMaxValue;
   target.mDefaultValue = mDefaultValue;
   target.addDataKeys(mKeys);
}

F32 k2dGraphField::sampleBaseVariation(const k2dGraphField& base, const k2dGraphField& variation, F32 time, bool wrap,
                                       F32 modulus)
{
   const F32 baseValue = base.getGraphValue(time);
   const F32 halfVariation = variation.getGraphValue(time) * 0.5f;
   const F32 value = baseValue + randomRangeF32(-halfVariation, halfVariation);
   return finishSample(base, value, wrap, modulus);
}

F32 k2dGraphField::sampleBaseVariationScale(const k2dGraphField& base, const k2dGraphField& variation,
                                            const k2dGraphField& scale, F32 time, bool wrap, F32 modulus)
{
   const F32 baseValue = base.getGraphValue(time);
   const F32 halfVariation = variation.getGraphValue(time) * 0.5f;
   const F32 value = (baseValue + randomRangeF32(-halfVariation, halfVariation)) * scale.getGraphValue(time);
   return finishSample(base, value, wrap, modulus);
}

bool k2dGraphField::loadStream(Stream& stream)
{
   U32 version = 0;
   if (!graphBlock.readHeader(stream, version))
      return false;

   F32 repeatFactor = 1.0f;
   F32 valueScale = 1.0f;
   F32 maxTime = 0.0f;
   F32 minValue = 0.0f;
   F32 maxValue = 0.0f;
   F32 defaultValue = 0.0f;
   U32 keyCount = 0;
   bool read = stream.read(&repeatFactor) && (version < 2 || stream.read(&valueScale)) && stream.read(&maxTime) &&
               stream.read(&minValue) && stream.read(&maxValue) && stream.read(&defaultValue) &&
               stream.read(&keyCount);
   if (!read || keyCount > streamBytesLeft(stream) / (2 * sizeof(F32)))
   {
      graphBlock.reportInvalid();
      return false;
   }
   Vector<DataKey> keys;
   keys.setCount(keyCount);
   for (DataKey& key : keys)
      if (!stream.read(&key.time) || !stream.read(&key.value))
      {
         graphBlock.reportInvalid();
         return false;
      }

   mValueScale = valueScale;
   setBounds(maxTime, minValue, maxValue, defaultValue);
   mRepeatFactor = repeatFactor;
   addDataKeys(keys);
   return true;
}

bool k2dGraphField::saveStream(Stream& stream, U32 savePass)
{
   if (k2dStreamBlock::alreadySaved(mLastSavePass, savePass))
      return true;
   if (!graphBlock.writeHeader(stream))
      return false;
   bool written = stream.write(mRepeatFactor) && stream.write(mValueScale) && stream.write(mMaxTime) &&
                  stream.write(mMinValue) && stream.write(mMaxValue) && stream.write(mDefaultValue) &&
                  stream.write(mKeys.count());
   for (U32 i = 0; written && i < mKeys.count(); ++i)
      written = stream.write(mKeys[i].time) && stream.write(mKeys[i].value);
   return written;
}
