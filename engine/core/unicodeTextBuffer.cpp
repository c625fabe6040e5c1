// Editing of the UTF-16 units and the lazy UTF-8 cache.
#include "core/unicodeTextBuffer.h"

#include "core/unicode.h"

#include <cstring>

// Holds editable text in one vector of UTF-16 units that ends with a terminator, so an empty
// buffer has a count of 1 and length() can subtract 1 without wrapping. Insertions all end in
// insertUnits(), and appends are insertions at length(). Changes to the units mark the UTF-8 cache
// stale, and utf8Text() rebuilds it at the next request, writing the mutable cache although it is
// const.
UnicodeTextBuffer::UnicodeTextBuffer() : mCacheStale(true) { makeEmpty(); }

UnicodeTextBuffer::UnicodeTextBuffer(const char* utf8) : mCacheStale(true) { assignUtf8(utf8); }

UnicodeTextBuffer::UnicodeTextBuffer(const UTF16* utf16) : mCacheStale(true) { assignUtf16(utf16); }

UnicodeTextBuffer::UnicodeTextBuffer(const UnicodeTextBuffer& other) : mCacheStale(true) { assignBuffer(other); }

UnicodeTextBuffer& UnicodeTextBuffer::operator=(const UnicodeTextBuffer& other)
{
   assignBuffer(other);
   return *this;
}

void UnicodeTextBuffer::makeEmpty()
{
   mUnits.setCount(1);
   mUnits[0] = 0;
   mCacheStale = true;
}

// Converts into room for the worst case, then trims. The two bytes of one accented letter give a
// capacity of 3, one unit written and a final count of 2.
void UnicodeTextBuffer::assignUtf8(const char* utf8)
{
   if (!utf8 || !*utf8)
   {
      makeEmpty();
      return;
   }
   // No text has more UTF-16 units than UTF-8 bytes.
   const U32 capacity = U32(std::strlen(utf8)) + 1;
   mUnits.setCount(capacity);
   const U32 units = convertUTF8toUTF16(utf8, mUnits.address(), capacity);
   mUnits.setCount(units + 1);
   mCacheStale = true;
}

void UnicodeTextBuffer::assignUtf16(const UTF16* utf16)
{
   if (!utf16)
   {
      makeEmpty();
      return;
   }
   // Counting the terminator lets the copy bring it along; an empty string gives 1.
   const U32 count = wideStringLength(utf16) + 1;
   mUnits.setCount(count);
   std::memcpy(mUnits.address(), utf16, count * sizeof(UTF16));
   mCacheStale = true;
}

void UnicodeTextBuffer::assignBuffer(const UnicodeTextBuffer& other)
{
   if (&other != this)
      mUnits.assign(other.mUnits);
   mCacheStale = true;
}

void UnicodeTextBuffer::insertUnits(U32 index, const UTF16* units, U32 count)
{
   // Returning here leaves the cache fresh, so a pointer from utf8Text() stays valid.
   if (count == 0)
      return;
   // The text to insert may live in this buffer, whose storage is about to move.
   Vector<UTF16> aside;
   if (units >= mUnits.begin() && units < mUnits.end())
   {
      aside.setCount(count);
      std::memcpy(aside.address(), units, count * sizeof(UTF16));
      units = aside.address();
   }
   const U32 oldCount = mUnits.count();
   // The last place allowed is the terminator's own, which keeps inserted text in front of it.
   if (index > oldCount - 1)
      index = oldCount - 1;
   mUnits.setCount(oldCount + count);
   UTF16* data = mUnits.address();
   // The tail moves with its terminator. Inserting 2 units at 1 into "abcd" moves 4 units (b, c,
   // d, 0) from 1 to 3. The ranges can overlap, hence memmove.
   std::memmove(data + index + count, data + index, (oldCount - index) * sizeof(UTF16));
   std::memcpy(data + index, units, count * sizeof(UTF16));
   mCacheStale = true;
}

void UnicodeTextBuffer::insertUtf16(U32 index, const UTF16* utf16)
{
   if (utf16)
      insertUnits(index, utf16, wideStringLength(utf16));
}

void UnicodeTextBuffer::insertBuffer(U32 index, const UnicodeTextBuffer& other)
{
   insertUnits(index, other.mUnits.address(), other.length());
}

void UnicodeTextBuffer::insertUtf8(U32 index, const char* utf8)
{
   UTF16* units = convertUTF8toUTF16_create(utf8);
   if (!units)
      return;
   insertUtf16(index, units);
   delete[] units;
}

void UnicodeTextBuffer::appendUtf16(const UTF16* utf16) { insertUtf16(length(), utf16); }
void UnicodeTextBuffer::appendBuffer(const UnicodeTextBuffer& other) { insertBuffer(length(), other); }
void UnicodeTextBuffer::appendUtf8(const char* utf8) { insertUtf8(length(), utf8); }

void UnicodeTextBuffer::removeRange(U32 start, U32 count)
{
   const U32 characters = length();
   if (start >= characters || count == 0)
      return;
   // Comparing with the remainder, not start + count, keeps a huge count from wrapping. For
   // "abcdef", start 2 and count 3, two units (f, 0) move down and the vector's count becomes 4.
   if (count > characters - start)
      count = characters - start;
   UTF16* data = mUnits.address();
   // The terminator moves down with the rest.
   std::memmove(data + start, data + start + count, (characters + 1 - start - count) * sizeof(UTF16));
   mUnits.setCount(characters + 1 - count);
   mCacheStale = true;
}

void UnicodeTextBuffer::copyUtf16To(UTF16* out, U32 capacity) const
{
   if (capacity == 0)
      return;
   const U32 count = mUnits.count() < capacity ? mUnits.count() : capacity;
   std::memcpy(out, mUnits.address(), count * sizeof(UTF16));
   // With capacity 4, "abcdef" comes out as "abc". A shorter text has already brought its own
   // terminator.
   out[capacity - 1] = 0;
}

U32 UnicodeTextBuffer::copyUtf8To(char* out, U32 capacity) const
{
   return convertUTF16toUTF8(mUnits.address(), out, capacity);
}

const char* UnicodeTextBuffer::utf8Text() const
{
   if (mCacheStale)
   {
      // Three bytes per character at most, and the terminator.
      const U32 capacity = 3 * length() + 1;
      mUtf8Cache.setCount(capacity);
      // The converter wants 4 free bytes before each character; this capacity still leaves them
      // before the last one, so nothing is cut.
      const U32 bytes = convertUTF16toUTF8(mUnits.address(), mUtf8Cache.address(), capacity);
      mUtf8Cache.setCount(bytes + 1);
      mCacheStale = false;
   }
   return mUtf8Cache.address();
}

char* UnicodeTextBuffer::newUtf8Copy() const { return convertUTF16toUTF8_create(mUnits.address()); }

UnicodeTextBuffer UnicodeTextBuffer::substring(U32 start, U32 count) const
{
   UnicodeTextBuffer result;
   const U32 characters = length();
   if (start >= characters || count == 0)
      return result;
   if (count > characters - start)
      count = characters - start;
   // The units come without a terminator; the empty result already has one.
   result.insertUnits(0, mUnits.address() + start, count);
   return result;
}

char* UnicodeTextBuffer::newUtf8Substring(U32 start, U32 count) const { return substring(start, count).newUtf8Copy(); }
