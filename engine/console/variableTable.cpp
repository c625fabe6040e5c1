// Script variables: entries with their text and cached numbers or bound native
// storage, the hashed tables of globals and frame locals, and the evaluation
// state's stack of call frames.
#include "console/variableTable.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/scriptBinding.h"
#include "core/byteMove.h"
#include "core/fastRemainder.h"
#include "core/findMatch.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

#include <cmath>

// Keeps script variables by interned name in chained hash tables. A name is hashed to a bucket,
// and the entry found there holds text with its parsed numbers, a number, or the address of native
// storage. Call frames reuse their tables: a generation number tells live locals from those of
// calls that returned, and dropped entries wait on a spare list with their buffers. Text can be
// lent out while its variable changes; the lend list then owns the old buffer until the last lend
// of it ends.
EvalState gEvalState;
TextLends gTextLends;

namespace
{
// The one text every entry without a text of its own points to; never written.
char gSharedEmptyText[1] = {0};

// Texts this long or longer are not read as numbers.
const U32 maxNumericTextLength = 255;

// Freed entries wait here for reuse, so frames do not allocate their locals.
VariableEntry* gSpareEntries = nullptr;

// Resets only the name and link of a reused entry, since dropEntry emptied its value before
// listing it. The generation is still the old one, so the caller must set it, as add does.
VariableEntry* makeEntry(StringEntry name)
{
   if (VariableEntry* entry = gSpareEntries)
   {
      gSpareEntries = entry->mNext;
      entry->mName = name;
      entry->mNext = nullptr;
      return entry;
   }
   return new VariableEntry(name);
}

// Back to the empty text; a text buffer is kept, emptied, so the locals of
// the next call reuse it without allocating.
void emptyEntry(VariableEntry* entry)
{
   // These three cases have no buffer that may be written: bound storage belongs to native code,
   // the empty text is shared by many entries, and a lent buffer may still be read elsewhere.
   if (entry->isBound() || entry->mText == gSharedEmptyText || entry->mLends)
      entry->clearValue();
   else
   {
      entry->mKind = VariableEntry::TextKind;
      entry->mInt = 0;
      entry->mFloat = 0;
      // Steps back over a front trimmed by keepTail, so that the terminator goes to the true start
      // of the buffer and its whole length can be used again.
      entry->mText -= entry->mTextOffset;
      entry->mTextOffset = 0;
      entry->mText[0] = 0;
      entry->mTextLength = 0;
   }
}

void dropEntry(VariableEntry* entry)
{
   // Must come before the entry is listed: it ends any binding or lend, while an ordinary text
   // buffer stays with the spare entry for its next use.
   emptyEntry(entry);
   entry->mNext = gSpareEntries;
   gSpareEntries = entry;
}

void setBucketCount(VariableHashData& data, U32 count)
{
   // The count and its multiplier are changed together, because bucketOf passes both to
   // fastRemainder and a mismatched pair would give wrong buckets.
   data.bucketCount = count;
   data.bucketDivisor = remainderMultiplier(count);
}

// The address of the interned name, shifted right by 2 and cut to 32 bits,
// modulo the bucket count.
inline U32 bucketOf(StringEntry name, const VariableHashData& data)
{
   return fastRemainder(U32(uintptr_t(name) >> 2), data.bucketDivisor, data.bucketCount);
}

inline void markUsed(VariableHashData& data, U32 bucket)
{
   // The mask has one bit for each of the first 64 buckets; reset sweeps higher ones by index. A
   // bit may outlive its chain, since remove does not clear it, and costs just a look at an empty
   // bucket.
   if (bucket < 64)
      data.usedBuckets |= U64(1) << bucket;
}

// Drops every entry of a bucket's chain and empties the bucket.
void dropChain(VariableEntry*& head)
{
   VariableEntry* entry = head;
   head = nullptr;
   while (entry)
   {
      // Read before dropEntry, which points mNext into the spare list.
      VariableEntry* next = entry->mNext;
      dropEntry(entry);
      entry = next;
   }
}

// Size of a text buffer for length characters: the next multiple of 16 above it.
inline U32 bufferSizeFor(U32 length)
{
   // Leaves room for the terminator: length 15 gives 16, while length 16 gives 32.
   return (length + 16) & ~15u;
}
} // namespace

// ---------------------------------------------------------------------------
// Entries

VariableEntry::VariableEntry(StringEntry name)
   : mName(name), mText(gSharedEmptyText)
{
}

VariableEntry::~VariableEntry()
{
   releaseText();
}

void VariableEntry::releaseLentText()
{
   // Passes ownership of the buffer to the lends that still name it. Nothing is freed here;
   // endFrom does that when the last of them ends, and the entry goes on with the shared empty
   // text.
   gTextLends.release(this);
   mLends = 0;
   mText = gSharedEmptyText;
   mTextOffset = 0;
   mBufferLength = 0;
   mTextLength = 0;
}

void VariableEntry::prepareBufferForWrite()
{
   // A lent buffer stays as it is (text may lie in it, and still does); a
   // trimmed front is used again.
   if (mLends)
      releaseLentText();
   else
   {
      mText -= mTextOffset;
      mTextOffset = 0;
   }
}

void VariableEntry::releaseText()
{
   if (mLends)
      releaseLentText();
   // After releaseLentText the text is already the shared empty one, so a lent buffer is not freed
   // here. The block is freed by its true start, which differs from mText after keepTail.
   if (mText != gSharedEmptyText)
   {
      reallocateMemory(ownedBuffer(), 0);
      mText = gSharedEmptyText;
   }
   mTextOffset = 0;
   mBufferLength = 0;
   mTextLength = 0;
}

void VariableEntry::clearValue()
{
   releaseText();
   mKind = TextKind;
   mInt = 0;
   mFloat = 0;
   mNativeAddress = nullptr;
}

void VariableEntry::setText(const char* text)
{
   if (!text)
      text = "";
   // For a bound variable the text goes to the native storage through its type, and the entry's
   // own text and numbers are left alone.
   if (isBound())
   {
      Con::setTypedValue(mKind, mNativeAddress, 0, 1, &text, nullptr, 0);
      return;
   }
   setText(text, U32(stringLength(text)), TextNumbers::unknown());
}

// The text must be terminated even though its length is given, because parsing and setTypedValue
// receive just the pointer. It may lie inside this entry's own buffer, as when a variable is set
// to part of its own value. Known numbers must be those the text parses to, as they are stored
// unchecked.
void VariableEntry::setText(const char* text, U32 length, TextNumbers numbers)
{
   if (isBound())
   {
      Con::setTypedValue(mKind, mNativeAddress, 0, 1, &text, nullptr, 0);
      return;
   }
   if (length > maxNumericTextLength)
   {
      mInt = 0;
      mFloat = 0;
   }
   else if (numbers.known())
   {
      mInt = numbers.intValue();
      mFloat = numbers.floatValue();
   }
   else
   {
      // Parsed before the buffer is touched, since writing could overwrite the text if it is this
      // entry's own.
      mFloat = parseFloat(text);
      mInt = parseInt(text);
   }
   mKind = TextKind;
   if (mTextOffset | mLends)
      prepareBufferForWrite();

   const U32 size = bufferSizeFor(length);
   if (mText == gSharedEmptyText || mBufferLength < size)
   {
      // A fresh block first: the text may be this entry's own old value.
      char* buffer = static_cast<char*>(reallocateMemory(nullptr, size));
      moveBytes(buffer, text, length);
      buffer[length] = 0;
      if (mText != gSharedEmptyText)
         reallocateMemory(mText, 0);
      mText = buffer;
   }
   else
   {
      // Source and target can overlap here, for example when a tail of the old value is moved to
      // the front of the same buffer.
      moveBytes(mText, text, length);
      mText[length] = 0;
   }
   mBufferLength = size;
   mTextLength = length;
}

// Shortens the text to one of its own tails without copying, by moving mText forward and counting
// the skipped bytes in mTextOffset. With "a b c", keeping "b c" gives offset 2 and length 3;
// keeping "c" next gives offset 4 and length 1. No byte is written, so a lent buffer may be
// trimmed too. False means nothing was changed and the caller must set the text in the usual way.
bool VariableEntry::keepTail(const char* tail)
{
   if (mKind != TextKind || mText == gSharedEmptyText || tail < mText || tail > mText + mTextLength)
      return false;
   // A text trimmed before was found to have no terminator inside it, and
   // nothing has been written since (a write starts the buffer afresh): a
   // tail of it runs to its end. Any other is read to its terminator.
   const U32 length = U32(mText + mTextLength - tail);
   if (!mTextOffset && stringLength(tail) != length)
      return false;
   if (length > maxNumericTextLength)
   {
      mInt = 0;
      mFloat = 0;
   }
   else
   {
      mFloat = parseFloat(tail);
      mInt = parseInt(tail);
   }
   // Added before mText moves, as the distance is measured from the old start.
   mTextOffset += U32(tail - mText);
   mText = const_cast<char*>(tail);
   mTextLength = length;
   return true;
}

// ---------------------------------------------------------------------------
// Lent texts

bool TextLends::lend(VariableEntry* entry, U32 depth)
{
   // The list has a fixed size; on false no lend was recorded, so the caller may not rely on the
   // text staying in place.
   if (mCount == Capacity)
      return false;
   // The buffer is recorded beside the entry because the entry may later give it up, and the
   // address is then needed to free it.
   mLends[mCount++] = Lend{entry, entry->ownedBuffer(), depth};
   ++entry->mLends;
   return true;
}

// Ends lends from the newest back, stopping at the first with a smaller depth. This relies on
// lends being made in order of depth. With depths 1, 2, 2, ending from 2 leaves the first.
void TextLends::endFrom(U32 depth)
{
   while (mCount && mLends[mCount - 1].depth >= depth)
   {
      const Lend lend = mLends[--mCount];
      // An entry still set means the variable kept its buffer, so just its count of lends drops
      // and nothing is freed.
      if (lend.entry)
      {
         --lend.entry->mLends;
         continue;
      }
      // The last lend of a buffer its variable gave up frees it.
      bool lentAgain = false;
      // One buffer can be lent several times, so the lends that remain are searched before it is
      // freed.
      for (U32 i = 0; i < mCount && !lentAgain; ++i)
         lentAgain = mLends[i].buffer == lend.buffer;
      if (!lentAgain)
         reallocateMemory(lend.buffer, 0);
   }
}

// Looks at the newest lend alone. Null means either that no lend reaches this depth or that the
// variable has since given up the lent buffer.
VariableEntry* TextLends::heldFrom(U32 depth) const
{
   return mCount && mLends[mCount - 1].depth >= depth ? mLends[mCount - 1].entry : nullptr;
}

bool TextLends::holdResult(const char* result)
{
   const VariableEntry* const entry = mCount ? mLends[mCount - 1].entry : nullptr;
   // Accepts a pointer into the current text of the newest lent variable, its terminator included,
   // so an empty tail counts. Refused when that variable has given up the buffer.
   if (!entry || !result || result < entry->mText || result > entry->mText + entry->mTextLength)
      return false;
   mHeldResult = result;
   return true;
}

// Clears the entry in each of its lends, which marks their buffer as owned by the list. The caller
// resets the entry's own count.
void TextLends::release(VariableEntry* entry)
{
   for (U32 i = 0; i < mCount; ++i)
   {
      if (mLends[i].entry == entry)
         mLends[i].entry = nullptr;
   }
}

void VariableEntry::setIntOther(S32 value)
{
   // A bound variable takes the number as text, so its type does the conversion to native storage.
   if (isBound())
   {
      char text[32];
      formatString(text, sizeof(text), "%d", value);
      setText(text);
      return;
   }
   mInt = value;
   mFloat = F32(value);
   releaseText();
   mKind = IntKind;
}

void VariableEntry::setFloatOther(F32 value)
{
   if (isBound())
   {
      char text[32];
      formatString(text, sizeof(text), "%g", F64(value));
      setText(text);
      return;
   }
   mFloat = value;
   // Both numbers are kept for an unbound entry, so later reads need no conversion.
   mInt = variableIntOf(value);
   releaseText();
   mKind = FloatKind;
}

// A text value is returned in place, so the pointer holds until the entry is next written. Numbers
// are formatted into result space from the console and leave the entry unchanged.
const char* VariableEntry::getText() const
{
   if (mKind == TextKind)
      return mText;
   if (mKind == FloatKind)
   {
      char* text = Con::reserveResultText(32);
      formatString(text, 32, "%g", F64(mFloat));
      return text;
   }
   if (mKind == IntKind)
   {
      char* text = Con::reserveResultText(32);
      formatString(text, 32, "%d", mInt);
      return text;
   }
   return Con::getTypedValue(mKind, mNativeAddress, 0, nullptr, 0);
}

S32 VariableEntry::getInt() const
{
   // Bound storage can change without the entry knowing, so it is read anew on each call.
   return isBound() ? parseInt(getText()) : mInt;
}

F32 VariableEntry::getFloat() const
{
   return isBound() ? parseFloat(getText()) : mFloat;
}

// Gives the numbers that the result of getText would parse to, or unknown when they are not at
// hand and the text must be parsed.
TextNumbers VariableEntry::textNumbers() const
{
   if (mKind == IntKind)
      return TextNumbers::ofInt(mInt);
   if (mKind == FloatKind)
   {
      // A whole float prints as the digits of its integer.
      const bool whole = mFloat > -1e6f && mFloat < 1e6f && F32(mInt) == mFloat && (mInt != 0 || !std::signbit(mFloat));
      // "%g" keeps six significant digits, so 999999 prints as itself but 1000000 as "1e+06",
      // hence the limits. 2.5 fails because its integer differs, and negative zero because it
      // prints as "-0".
      return whole ? TextNumbers::ofInt(mInt) : TextNumbers::unknown();
   }
   // A text's numbers were parsed when it was set; long texts hold 0 instead.
   if (mKind == TextKind && mTextLength <= maxNumericTextLength)
      return TextNumbers::parsed(mInt, mFloat);
   return TextNumbers::unknown();
}

void VariableEntry::bind(S32 typeId, void* address)
{
   // The variable's own value is discarded, not written to the native storage.
   releaseText();
   mKind = typeId;
   mNativeAddress = address;
}

// ---------------------------------------------------------------------------
// Tables

VariableTable::VariableTable(EvalState* state) : mState(state), mHashData(&mOwnData), mFirstBuckets()
{
   // Lets a table that shares this data reach the one whose buckets must grow.
   mOwnData.owner = this;
   setBucketCount(mOwnData, InitialBucketCount);
   mOwnData.entryCount = 0;
   mOwnData.retiredCount = 0;
   mOwnData.generation = 0;
   mOwnData.buckets = mFirstBuckets;
   mOwnData.bucketCapacity = InitialBucketCount;
   mOwnData.usedBuckets = 0;
   setMemory(mOwnData.parameters, 0, sizeof(mOwnData.parameters));
}

// Works on the hash data of the other table, so changes through either show in both. That table
// must outlive this one, which frees none of the data.
VariableTable::VariableTable(EvalState* state, VariableTable* sharedWith)
   : mState(state), mHashData(sharedWith->mHashData), mOwnsHashData(false), mOwnData(), mFirstBuckets()
{
}

VariableTable::~VariableTable()
{
   if (!mOwnsHashData)
      return;
   reset();
   if (mOwnData.buckets != mFirstBuckets)
      delete[] mOwnData.buckets;
}

VariableEntry* VariableTable::lookup(StringEntry name) const
{
   for (VariableEntry* entry = mHashData->buckets[bucketOf(name, *mHashData)]; entry;
        entry = entry->mNext)
   {
      // A chain holds a name at most once, because add revives a retired entry in place, so a
      // match from an old generation ends the search.
      if (entry->mName == name)
         return entry->mGeneration == mHashData->generation ? entry : nullptr;
   }
   return nullptr;
}

void VariableTable::rehash(U32 newBucketCount)
{
   // Works on the table's own data, so add calls it through the owner. Entries are first unhooked
   // into one list, because the bucket array may be replaced or cleared; retired ones are carried
   // over as well.
   VariableHashData& data = mOwnData;
   VariableEntry* all = nullptr;
   for (U32 i = 0; i < data.bucketCount; ++i)
   {
      VariableEntry* entry = data.buckets[i];
      while (entry)
      {
         VariableEntry* next = entry->mNext;
         entry->mNext = all;
         all = entry;
         entry = next;
      }
   }
   if (newBucketCount > data.bucketCapacity)
   {
      if (data.buckets != mFirstBuckets)
         delete[] data.buckets;
      data.buckets = new VariableEntry*[newBucketCount];
      data.bucketCapacity = newBucketCount;
   }
   setMemory(data.buckets, 0, sizeof(VariableEntry*) * newBucketCount);
   setBucketCount(data, newBucketCount);
   data.usedBuckets = 0;
   while (all)
   {
      VariableEntry* next = all->mNext;
      const U32 bucket = bucketOf(all->mName, data);
      all->mNext = data.buckets[bucket];
      data.buckets[bucket] = all;
      markUsed(data, bucket);
      all = next;
   }
}

VariableEntry* VariableTable::add(StringEntry name)
{
   VariableHashData& data = *mHashData;
   U32 bucket = bucketOf(name, data);
   for (VariableEntry* entry = data.buckets[bucket]; entry; entry = entry->mNext)
   {
      if (entry->mName != name)
         continue;
      if (entry->mGeneration != data.generation)
      {
         // A local of a call that returned: it starts again as a new variable.
         emptyEntry(entry);
         entry->mGeneration = data.generation;
         --data.retiredCount;
         ++data.entryCount;
      }
      return entry;
   }
   // Retired entries count too, as they lengthen the chains. With 7 buckets the 15th entry
   // triggers growth to 27. The new entry is made afterwards, so its bucket must be computed
   // again.
   if (++data.entryCount + data.retiredCount > 2 * data.bucketCount)
   {
      data.owner->rehash(4 * data.bucketCount - 1);
      bucket = bucketOf(name, data);
   }
   VariableEntry* entry = makeEntry(name);
   entry->mGeneration = data.generation;
   entry->mNext = data.buckets[bucket];
   data.buckets[bucket] = entry;
   markUsed(data, bucket);
   return entry;
}

VariableEntry* VariableTable::addRememberedParameter(U32 position, StringEntry name)
{
   VariableEntry* entry = add(name);
   // Later positions are still added as variables but not remembered.
   if (position < VariableHashData::RememberedParameters)
      mHashData->parameters[position] = entry;
   return entry;
}

void VariableTable::remove(VariableEntry* entry)
{
   VariableEntry** link = &mHashData->buckets[bucketOf(entry->mName, *mHashData)];
   while (*link && *link != entry)
      link = &(*link)->mNext;
   if (!*link)
      return;
   *link = entry->mNext;
   --mHashData->entryCount;
   // A remembered parameter must not point to an entry that is about to be reused under another
   // name.
   for (VariableEntry*& parameter : mHashData->parameters)
   {
      if (parameter == entry)
         parameter = nullptr;
   }
   dropEntry(entry);
}

void VariableTable::reset()
{
   VariableHashData& data = *mHashData;
   if (data.entryCount || data.retiredCount)
   {
      // A call's frame holds a few locals in a few of its first buckets.
      U64 used = data.usedBuckets;
      // Small tables are covered by the mask alone; larger ones need a sweep from bucket 64 up.
      const U32 end = data.bucketCount <= 64 ? 0 : data.bucketCount;
      for (U32 i = 64; i < end; ++i)
         dropChain(data.buckets[i]);
      while (used)
      {
         const U32 i = U32(__builtin_ctzll(used));
         // Clears the lowest set bit: a mask of binary 1010 visits bucket 1, then bucket 3.
         used &= used - 1;
         if (i < data.bucketCount)
            dropChain(data.buckets[i]);
      }
   }
   data.usedBuckets = 0;
   // A grown array is kept with its capacity, so growing again may need no allocation. Its buckets
   // were emptied above, so a smaller count can use it directly.
   if (data.bucketCount != InitialBucketCount)
      setBucketCount(data, InitialBucketCount);
   data.entryCount = 0;
   data.retiredCount = 0;
   setMemory(data.parameters, 0, sizeof(data.parameters));
}

void VariableTable::resetRetired()
{
   reset();
   // Nothing is left that an old generation could name.
   mHashData->generation = 0;
}

void VariableTable::setVariable(StringEntry name, const char* text)
{
   add(name)->setText(text);
}

const char* VariableTable::getVariable(StringEntry name, bool* found) const
{
   if (VariableEntry* entry = lookup(name))
   {
      if (found)
         *found = true;
      return entry->getText();
   }
   if (found)
      *found = false;
   if (Con::gWarnUndefinedVariables)
      Con::printWarning(" *** Accessed undefined variable '%s'", name);
   return "";
}

VariableEntry* VariableTable::addBoundVariable(const char* name, S32 typeId, void* address)
{
   StringEntry fullName;
   if (name[0] == '$')
      fullName = StringTable::intern(name, false);
   else
   {
      const size_t length = stringLength(name);
      // Room for the added '$' and the terminator, which the copy below includes.
      char* prefixed = new char[length + 2];
      prefixed[0] = '$';
      copyMemory(prefixed + 1, name, length + 1);
      fullName = StringTable::intern(prefixed, false);
      delete[] prefixed;
   }
   VariableEntry* entry = add(fullName);
   entry->bind(typeId, address);
   return entry;
}

void VariableTable::collect(Vector<VariableEntry*>& entries) const
{
   for (U32 i = 0; i < mHashData->bucketCount; ++i)
   {
      for (VariableEntry* entry = mHashData->buckets[i]; entry; entry = entry->mNext)
      {
         if (entry->mGeneration == mHashData->generation)
            entries.pushBack(entry);
      }
   }
}

void VariableTable::deleteVariables(const char* wildcard)
{
   Vector<VariableEntry*> entries;
   // Gathered first, because remove relinks an entry into the spare list and would break a walk
   // along the chains.
   collect(entries);
   for (U32 i = 0; i < entries.count(); ++i)
   {
      if (FindMatch::wildcardMatch(wildcard, entries[i]->mName, false))
         remove(entries[i]);
   }
}

const char* VariableTable::completeName(const char* previousText, U32 typedLength, bool forward) const
{
   const char* best = nullptr;
   for (U32 i = 0; i < mHashData->bucketCount; ++i)
   {
      for (VariableEntry* entry = mHashData->buckets[i]; entry; entry = entry->mNext)
      {
         // Locals of returned calls stay in the chains, so they are skipped here. The best name so
         // far is passed back in, which makes the result independent of bucket order if the
         // comparison is consistent.
         if (entry->mGeneration == mHashData->generation &&
             Con::isBetterCompletion(previousText, best, entry->mName, typedLength, forward))
            best = entry->mName;
      }
   }
   return best;
}

// ---------------------------------------------------------------------------
// Evaluation state

EvalState::EvalState() : mGlobalVars(this)
{
}

EvalState::~EvalState()
{
   // Done before the spare list is emptied, so that a frame which popping puts there is deleted
   // too.
   while (mStack.count())
      popFrame();
   while (VariableTable* spare = mSpareFrames)
   {
      mSpareFrames = spare->mNextSpare;
      delete spare;
   }
}

// Pushes a frame that shares the variables of the one at stackIndex, so code run in it reads and
// sets that frame's locals. An index past the top returns false and leaves the stack as it was.
bool EvalState::pushFrameRef(U32 stackIndex)
{
   if (stackIndex >= mStack.count())
      return false;
   mStack.pushBack(new VariableTable(this, mStack[stackIndex]));
   return true;
}
