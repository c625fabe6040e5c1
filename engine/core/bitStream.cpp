// Bit packing over a caller's buffer. Bits move a machine word at a time; the
// bytes produced are those of copying one bit after another, so streams written
// here read back anywhere.
#include "core/bitStream.h"

#include "core/huffmanCode.h"
#include "math/mathScalar.h"
#include "math/point3.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace BitFields;

namespace
{
// One hook shared by all streams. While it is null, classIdRange gives 0 bits and 0 classes, so
// readClassIndex returns -1.
BitStream::ClassIdRangeLookup sClassIdRangeLookup = nullptr;

inline U32 unsignedWidth(U32 bitCount) { return bitCount < 32 ? bitCount : 32; }

// The largest value that fits `bitCount` bits (1..32), as the scale of a unit float.
inline F64 unitScale(U32 bitCount) { return F64(lowBits(bitCount)); }

// The 1 to 4 little-endian bytes of a field of up to 32 bits. Whole loads and
// stores of each size keep the caller's word out of a byte-by-byte round trip.
inline U32 loadField(const U8* from, U32 byteCount)
{
   U16 low = 0;
   U32 word = 0;
   switch (byteCount)
   {
   case 1: return from[0];
   case 2: std::memcpy(&low, from, 2); return low;
   case 3: std::memcpy(&low, from, 2); return low | U32(from[2]) << 16;
   default: std::memcpy(&word, from, 4); return word;
   }
}

inline void storeField(U8* to, U32 value, U32 byteCount)
{
   // Exactly byteCount bytes are written: a 17-bit read stores 3 bytes and leaves the caller's
   // fourth as it was.
   const U16 low = U16(value);
   switch (byteCount)
   {
   case 1: to[0] = U8(value); break;
   case 2: std::memcpy(to, &low, 2); break;
   case 3: std::memcpy(to, &low, 2); to[2] = U8(value >> 16); break;
   default: std::memcpy(to, &value, 4); break;
   }
}

// The value widths of the compact form after its leading flags, narrowest first.
const U32 compactWidths[] = {4, 8, 16, 24};
} // namespace

// attachBuffer leaves mStringBuffer alone, so it is cleared here: strings share no prefixes until
// a string buffer is set.
BitStream::BitStream(void* buffer, U32 size, S32 maxWriteSize) : mStringBuffer(nullptr)
{
   attachBuffer(buffer, size, maxWriteSize);
}

// Starts afresh on a buffer, with position 0 and no error. A negative maxWriteSize allows writing
// the whole buffer. With a size of 100, a maximum of 40 gives a write limit of 320 bits, while
// reads may still go to bit 800.
void BitStream::attachBuffer(void* buffer, U32 size, S32 maxWriteSize)
{
   mBuffer = static_cast<U8*>(buffer);
   mBufferSize = std::min<U32>(size, MaxBufferSize);
   mBitPosition = 0;
   mReadLimit = mBufferSize << 3;
   // A write limit beyond the buffer would let writes run past the caller's memory.
   const U32 writable = maxWriteSize < 0 ? mBufferSize : std::min<U32>(U32(maxWriteSize), mBufferSize);
   mWriteLimit = writable << 3;
   mError = false;
   mStatus = Ok;
}

U32 BitStream::bytesLeftToRead()
{
   const U32 readable = mReadLimit >> 3;
   const U32 position = tell();
   // After a seek the position can lie past the limit, where the plain subtraction would wrap to a
   // huge count.
   return readable > position ? readable - position : 0;
}

void BitStream::clearStateFlag()
{
   mError = false;
   mStatus = Ok;
}

bool BitStream::seek(U32 position)
{
   // Clamped to MaxBufferSize, not to the attached buffer, so the position may end up beyond the
   // data. The limit checks of the next read or write then fail it.
   mBitPosition = std::min<U32>(position, MaxBufferSize) << 3;
   return true;
}

bool BitStream::putBits(U32 count, const void* source)
{
   if (count == 0)
      return true;
   // Added in 64 bits so that a large count cannot wrap past the test. On failure nothing is
   // written and the position stays.
   if (U64(mBitPosition) + count > mWriteLimit)
   {
      mError = true;
      return false;
   }
   const U8* from = static_cast<const U8*>(source);
   if (count <= 32)
      insertField(mBuffer, mBufferSize, mBitPosition, loadField(from, (count + 7) >> 3), count);
   else if ((mBitPosition & 7) == 0)
   {
      U8* to = mBuffer + (mBitPosition >> 3);
      const U32 whole = count >> 3;
      std::memcpy(to, from, whole);
      // The odd bits at the end go through insertField, which keeps the rest of the last byte. For
      // 43 bits, 5 bytes are copied and the low 3 bits of the sixth are merged in.
      if (count & 7)
         insertField(mBuffer, mBufferSize, mBitPosition + (whole << 3), from[whole], count & 7);
   }
   else
   {
      U32 position = mBitPosition;
      for (U32 left = count; left != 0; from += 4)
      {
         // Off a byte boundary the data moves in pieces of 32 bits: 70 bits go as 32, 32 and 6.
         // The last piece loads only the bytes it needs, so the source is not read past its end.
         const U32 piece = std::min<U32>(left, 32);
         insertField(mBuffer, mBufferSize, position, loadField(from, (piece + 7) >> 3), piece);
         position += piece;
         left -= piece;
      }
   }
   mBitPosition += count;
   return true;
}

bool BitStream::getBits(U32 count, void* destination)
{
   if (count == 0)
      return true;
   U8* to = static_cast<U8*>(destination);
   if (U64(mBitPosition) + count > mReadLimit)
   {
      mError = true;
      // A failed read still fills the destination, with zeros, so the caller does not go on with
      // stale memory. The position stays.
      std::memset(to, 0, size_t((U64(count) + 7) >> 3));
      return false;
   }
   if (count <= 32)
      storeField(to, extractField(mBuffer, mBufferSize, mBitPosition, count), (count + 7) >> 3);
   else if ((mBitPosition & 7) == 0)
   {
      const U8* from = mBuffer + (mBitPosition >> 3);
      const U32 whole = count >> 3;
      std::memcpy(to, from, whole);
      if (count & 7)
         to[whole] = U8(from[whole] & lowBits(count & 7));
   }
   else
   {
      U32 position = mBitPosition;
      for (U32 left = count; left != 0; to += 4)
      {
         const U32 piece = std::min<U32>(left, 32);
         storeField(to, extractField(mBuffer, mBufferSize, position, piece), (piece + 7) >> 3);
         position += piece;
         left -= piece;
      }
   }
   mBitPosition += count;
   return true;
}

// Returns the flag it wrote, so a caller can write a condition and branch on it in one step. With
// no room it returns false whatever the value, and the caller takes the branch for a clear flag.
bool BitStream::putFlag(bool value)
{
   if (mBitPosition >= mWriteLimit)
   {
      mError = true;
      return false;
   }
   U8& byte = mBuffer[mBitPosition >> 3];
   const U8 bit = U8(1u << (mBitPosition & 7));
   byte = value ? U8(byte | bit) : U8(byte & ~bit);
   ++mBitPosition;
   return value;
}

bool BitStream::getFlag()
{
   if (mBitPosition >= mReadLimit)
   {
      mError = true;
      return false;
   }
   const bool value = (mBuffer[mBitPosition >> 3] >> (mBitPosition & 7)) & 1;
   ++mBitPosition;
   return value;
}

// A set first flag means 0. Otherwise one flag per width follows until the value fits. 200 gives a
// clear flag (not 0), a clear one (not below 16), a set one (below 256) and 8 bits, 11 in all.
// Values from 16777216 up take five clear flags and 31 bits.
void BitStream::writeCompactU32(U32 value)
{
   if (putFlag(value == 0))
      return;
   for (U32 width : compactWidths)
   {
      if (putFlag(value < (1u << width)))
      {
         writeUnsigned(value, width);
         return;
      }
   }
   writeUnsigned(value, 31);
}

U32 BitStream::readCompactU32()
{
   if (getFlag())
      return 0;
   for (U32 width : compactWidths)
   {
      if (getFlag())
         return readUnsigned(width);
   }
   return readUnsigned(31);
}

bool BitStream::putField(U32 value, U32 count)
{
   return putFieldInPlace(value, count);
}

U32 BitStream::getField(U32 count)
{
   if (count == 0)
      return 0;
   // A failed read gives 0, which can also be a genuine value; only mError tells them apart.
   if (U64(mBitPosition) + count > mReadLimit)
   {
      mError = true;
      return 0;
   }
   const U32 value = extractField(mBuffer, mBufferSize, mBitPosition, count);
   mBitPosition += count;
   return value;
}


// Out-of-range values are clamped and NaN becomes the lowest value, since
// converting them to an integer is undefined.
void BitStream::writeUnitFloat(F32 value, U32 bitCount)
{
   bitCount = unsignedWidth(bitCount);
   if (bitCount == 0)
      return;
   // The argument order matters for NaN: min hands back its first argument and so does max when
   // the comparison is false, which turns NaN into 0.0.
   const F64 unit = std::max(0.0, std::min(F64(value), 1.0));
   // The fraction is cut off, not rounded: 0.5 in 8 bits is 127.5, stored as 127 and read back as
   // about 0.498. Both 0 and 1 come back exactly.
   writeUnsigned(U32(unit * unitScale(bitCount)), bitCount);
}

F32 BitStream::readUnitFloat(U32 bitCount)
{
   bitCount = unsignedWidth(bitCount);
   if (bitCount == 0)
      return 0;
   return F32(readUnsigned(bitCount) / unitScale(bitCount));
}

void BitStream::writeSignedUnitFloat(F32 value, U32 bitCount)
{
   bitCount = unsignedWidth(bitCount);
   if (bitCount == 0)
      return;
   const F64 signedUnit = std::max(-1.0, std::min(F64(value), 1.0));
   // Maps -1..1 onto 0..scale. The scale is odd, so 0 falls between two steps: in 8 bits it is
   // stored as 127 and read back as about -0.004.
   writeUnsigned(U32((signedUnit + 1) * 0.5 * unitScale(bitCount)), bitCount);
}

F32 BitStream::readSignedUnitFloat(U32 bitCount)
{
   bitCount = unsignedWidth(bitCount);
   if (bitCount == 0)
      return 0;
   return F32(readUnsigned(bitCount) * 2.0 / unitScale(bitCount) - 1.0);
}

void BitStream::writeUnitVector(const Point3F& vector, U32 bitCount)
{
   // The direction goes as two angles, each scaled to -1..1: the heading from +y towards +x, and
   // the elevation. The heading spans twice the range and so gets one more bit, hence the cap at
   // 31. (1, 0, 0) gives 0.5 and 0. The vector's length is not sent.
   bitCount = std::min<U32>(bitCount, 31);
   const F64 around = std::atan2(F64(vector.x), F64(vector.y)) / kPi;
   const F64 flat = std::sqrt(F64(vector.x) * vector.x + F64(vector.y) * vector.y);
   const F64 up = std::atan2(F64(vector.z), flat) / (kPi / 2);
   writeSignedUnitFloat(F32(around), bitCount + 1);
   writeSignedUnitFloat(F32(up), bitCount);
}

void BitStream::readUnitVector(Point3F* vector, U32 bitCount)
{
   // Must match the cap in writeUnitVector, or the two sides would move by different numbers of
   // bits.
   bitCount = std::min<U32>(bitCount, 31);
   const F64 around = readSignedUnitFloat(bitCount + 1) * kPi;
   const F64 up = readSignedUnitFloat(bitCount) * (kPi / 2);
   vector->x = F32(std::sin(around) * std::cos(up));
   vector->y = F32(std::cos(around) * std::cos(up));
   vector->z = F32(std::sin(up));
}

BitStream::ClassIdRangeLookup BitStream::setClassIdRangeLookup(ClassIdRangeLookup lookup)
{
   const ClassIdRangeLookup previous = sClassIdRangeLookup;
   sClassIdRangeLookup = lookup;
   return previous;
}

namespace
{
NetClassIdRange classIdRange(U32 classType, U32 classGroup)
{
   if (!sClassIdRangeLookup)
      return NetClassIdRange{0, 0};
   // The lookup takes group before type, the reverse of this function's own parameters.
   NetClassIdRange range = sClassIdRangeLookup(classGroup, classType);
   range.bitCount = unsignedWidth(range.bitCount);
   return range;
}
} // namespace

void BitStream::writeClassIndex(U32 classId, U32 classType, U32 classGroup)
{
   writeUnsigned(classId, classIdRange(classType, classGroup).bitCount);
}

S32 BitStream::readClassIndex(U32 classType, U32 classGroup)
{
   const NetClassIdRange range = classIdRange(classType, classGroup);
   // Tested before getField, whose 0 on failure would pass for class 0.
   if (U64(mBitPosition) + range.bitCount > mReadLimit)
   {
      mError = true;
      return -1;
   }
   const U32 id = getField(range.bitCount);
   // The width can hold more ids than there are classes: with 5 classes in 3 bits, 5 to 7 give -1.
   // Their bits are consumed and mError is not set.
   return id < range.classCount ? S32(id) : -1;
}

bool BitStream::readRaw(U32 size, void* destination)
{
   if (size <= MaxBufferSize && getBits(size << 3, destination))
   {
      mStatus = Ok;
      finishRead(size, size, destination);
      return true;
   }
   mError = true;
   finishRead(0, size, destination);
   return false;
}

bool BitStream::writeRaw(U32 size, const void* source)
{
   if (size <= MaxBufferSize && putBits(size << 3, source))
   {
      // Only the status is renewed; an mError from an earlier failure stays until clearStateFlag
      // or attachBuffer.
      mStatus = Ok;
      return true;
   }
   mError = true;
   mStatus = EOS;
   return false;
}

void BitStream::writeHuffmanString(const char* text, U32 maxLength)
{
   if (!text)
   {
      putFlag(false);
      writeUnsigned(0, 8);
      return;
   }
   const HuffmanCode& code = HuffmanCode::get();
   const U8* bytes = reinterpret_cast<const U8*>(text);
   const U32 length = U32(strnlen(text, std::min<U32>(maxLength, MaxStringLength)));

   // The coded form (flag 1, the length, the codes) is gathered into whole
   // words and put at once; the bits land as if each code were put on its own.
   U32 words[(9 + MaxStringLength * 32 + 31) / 32];
   U32 wordCount = 0;
   // Bit 0 is the coded flag and bits 1 to 8 hold the length, so a length of 3 starts as 7 in 9
   // bits.
   U64 pending = 1 | U64(length) << 1;
   U32 pendingBits = 9;
   U32 codedBits = 0;
   for (U32 i = 0; i < length; ++i)
   {
      const HuffmanCode::Leaf& leaf = code.leaf(bytes[i]);
      pending |= U64(leaf.code) << pendingBits;
      pendingBits += leaf.codeLength;
      codedBits += leaf.codeLength;
      // A full word moves on every few characters; taken without a branch.
      words[wordCount] = U32(pending);
      // At most 31 bits wait before a code of up to 32 is added, so this is 0 or 1. With 30
      // waiting, a 7-bit code completes one word and leaves 5 bits. When it is 0, the word just
      // stored is overwritten next time.
      const U32 fullWords = pendingBits >> 5;
      wordCount += fullWords;
      pending >>= 32 * fullWords;
      pendingBits &= 31;
   }

   // Text that coding does not make shorter goes as plain bytes, after a clear flag and the length
   // in one 9-bit field.
   if (codedBits < length * 8)
   {
      words[wordCount] = U32(pending);
      putBits(wordCount * 32 + pendingBits, words);
      return;
   }
   putField(length << 1, 9);
   putBits(length * 8, bytes);
}

// The destination needs room for maxLength characters and the terminator. A longer length is cut
// to maxLength and sets mError.
void BitStream::readHuffmanString(char* destination, U32 maxLength)
{
   const bool coded = getFlag();
   U32 length = readUnsigned(8);
   if (length > maxLength)
   {
      mError = true;
      length = maxLength;
   }

   if (!coded)
   {
      getBits(length * 8, destination);
      destination[length] = 0;
      return;
   }

   const HuffmanCode& code = HuffmanCode::get();
   for (U32 i = 0; i < length; ++i)
   {
      // The longest code fits one peek of 32 bits; bits past the read limit
      // peek as 0, and a code that needs them is not delivered.
      const U32 available = mReadLimit > mBitPosition ? std::min<U32>(mReadLimit - mBitPosition, 32) : 0;
      const U32 bits = available ? extractField(mBuffer, mBufferSize, mBitPosition, available) : 0;
      U8 byte = 0;
      const U32 used = code.decode(bits, &byte);
      // The data ended inside a code: the characters decoded so far are kept and terminated.
      if (used > available)
      {
         mError = true;
         length = i;
         break;
      }
      mBitPosition += used;
      destination[i] = char(byte);
   }
   destination[length] = 0;
}

bool BitStream::writeString8(const char* text, U32 maxLength)
{
   // The earlier error is set aside so that the result speaks for this string alone, then merged
   // back.
   const bool earlierError = mError;
   mError = false;
   maxLength = std::min<U32>(maxLength, MaxStringLength);

   U32 shared = 0;
   if (mStringBuffer)
   {
      const U32 length = text ? U32(strnlen(text, maxLength)) : 0;
      // Counted before the buffer takes the new text. The previous string's terminator also stops
      // the count, since text has no zero below length.
      while (shared < length && text[shared] == mStringBuffer[shared])
         ++shared;
      if (length)
         std::memmove(mStringBuffer, text, length);
      mStringBuffer[length] = 0;
      // A prefix is shared only from 3 characters on, as its count costs 8 bits. After
      // "door_right", "door_left" goes as the count 5 and "left".
      if (!putFlag(shared > 2))
         shared = 0;
      else
         writeUnsigned(shared, 8);
   }
   writeHuffmanString(text ? text + shared : nullptr, maxLength - shared);

   const bool written = !mError;
   mError = mError || earlierError;
   return written;
}

void BitStream::readString8(char* buffer)
{
   // The prefix flag is in the stream only when the writer had a string buffer, so both sides must
   // have one or neither.
   if (!mStringBuffer)
   {
      readHuffmanString(buffer, MaxStringLength);
      return;
   }
   if (getFlag())
   {
      // The shared count comes from outside: it may share no more than the
      // previous string holds, and the rest fills the buffer no further than 255.
      U32 offset = readUnsigned(8);
      const U32 previous = U32(strnlen(mStringBuffer, MaxStringLength));
      if (offset > previous)
      {
         mError = true;
         offset = previous;
      }
      // The rest is read in behind the kept prefix, which leaves the whole string in place as the
      // previous one for the next call.
      readHuffmanString(mStringBuffer + offset, MaxStringLength - offset);
      std::memmove(buffer, mStringBuffer, std::strlen(mStringBuffer) + 1);
      return;
   }
   readHuffmanString(buffer, MaxStringLength);
   std::memmove(mStringBuffer, buffer, std::strlen(buffer) + 1);
}
