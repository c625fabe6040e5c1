// The shape buffer's checked stream reads and the two-pass memory block.
#include "qs/qsShapeAlloc.h"

#include <cstring>

// The takes hand out or copy file bytes without swapping them, so a big-endian build would read
// multi-byte values reversed; this stops such a build. A pass starts with setRead, and the takes
// go through skip, which checks and advances one stream. The same takes must run twice: with a
// null block to learn blockSize, then with a block of that size.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "shape buffers are read as little-endian elements in place");

QSShapeAlloc& QSShapeAlloc::instance()
{
   static QSShapeAlloc alloc;
   return alloc;
}

// Resets the positions, checkpoint counters, block size and failed mark, so the filling pass
// reserves the same offsets the measuring pass counted. The written streams are left alone;
// beginWrite clears those.
void QSShapeAlloc::setRead(const U8* words, U32 wordCount, const U8* halves, U32 halfCount, const U8* bytes,
                           U32 byteCount, U8* block)
{
   mWordBase = words;
   mHalfBase = halves;
   mByteBase = bytes;
   mWordCount = wordCount;
   mHalfCount = halfCount;
   mByteCount = byteCount;
   mWordPos = mHalfPos = mBytePos = 0;
   mWordCheck = 0;
   mHalfCheck = 0;
   mByteCheck = 0;
   mBlock = block;
   mBlockSize = 0;
   mFailed = false;
}

bool QSShapeAlloc::haveWords(S64 count)
{
   // The 64-bit count lets a product of file counts be tested before it is narrowed for a take.
   // Nothing is consumed, and an earlier failure also gives false.
   if (count < 0 || U64(count) > wordsLeft())
      mFailed = true;
   return !mFailed;
}

bool QSShapeAlloc::haveHalves(S64 count)
{
   if (count < 0 || U64(count) > halvesLeft())
      mFailed = true;
   return !mFailed;
}

bool QSShapeAlloc::haveBytes(S64 count)
{
   if (count < 0 || U64(count) > bytesLeft())
      mFailed = true;
   return !mFailed;
}

S32 QSShapeAlloc::getWord()
{
   S32 value = 0;
   // Copied with memcpy because a stream position need not be aligned for the element.
   if (const U8* source = skipWords(1))
      std::memcpy(&value, source, sizeof(value));
   return value;
}

F32 QSShapeAlloc::getFloat()
{
   F32 value = 0;
   if (const U8* source = skipWords(1))
      std::memcpy(&value, source, sizeof(value));
   return value;
}

S16 QSShapeAlloc::getHalf()
{
   S16 value = 0;
   if (const U8* source = skipHalves(1))
      std::memcpy(&value, source, sizeof(value));
   return value;
}

S8 QSShapeAlloc::getByte()
{
   S8 value = 0;
   if (const U8* source = skipBytes(1))
      std::memcpy(&value, source, sizeof(value));
   return value;
}

void QSShapeAlloc::copyWords(void* out, U32 count)
{
   if (const U8* source = skipWords(count))
      std::memcpy(out, source, size_t(count) * 4);
   else
      std::memset(out, 0, size_t(count) * 4);
}

const U8* QSShapeAlloc::skip(U32 count, U32 width, const U8* base, U32& position, U32 total)
{
   // Subtracting avoids a U32 wrap: position 10 plus count 4294967290 would add up to 4 and pass.
   // A failure sticks, and the position stays where it was.
   if (mFailed || count > total - position)
   {
      mFailed = true;
      return nullptr;
   }
   const U8* at = base + size_t(position) * width;
   position += count;
   return at;
}

U8* QSShapeAlloc::copyToBlock(U32 count, U32 width, const U8* base, U32& position, U32 total, bool wantSource)
{
   const U8* source = skip(count, width, base, position, total);
   if (!source)
      return nullptr;
   // When measuring, this still counts the bytes but gives null, so a caller that has to look at
   // the data asks for the source, which it must not write to.
   U8* destination = reserve(U64(count) * width, width);
   if (!destination)
      return wantSource ? const_cast<U8*>(source) : nullptr;
   if (count)
      std::memcpy(destination, source, size_t(count) * width);
   return destination;
}

U8* QSShapeAlloc::copyWordsToBlock(U32 count, bool wantSource)
{
   return copyToBlock(count, 4, mWordBase, mWordPos, mWordCount, wantSource);
}

U8* QSShapeAlloc::copyHalvesToBlock(U32 count, bool wantSource)
{
   return copyToBlock(count, 2, mHalfBase, mHalfPos, mHalfCount, wantSource);
}

U8* QSShapeAlloc::copyBytesToBlock(U32 count, bool wantSource)
{
   return copyToBlock(count, 1, mByteBase, mBytePos, mByteCount, wantSource);
}

U8* QSShapeAlloc::reserve(U64 bytes, size_t alignment)
{
   // Rounds the offset up: size 10 at alignment 4 becomes 12, and 6 bytes then make it 18. Offsets
   // are aligned relative to the block's start.
   mBlockSize = (mBlockSize + alignment - 1) / alignment * alignment;
   U8* at = mBlock ? mBlock + mBlockSize : nullptr;
   mBlockSize += bytes;
   return at;
}

void QSShapeAlloc::checkpoint()
{
   const S32 word = getWord();
   const S16 half = getHalf();
   const S8 byte = getByte();
   // A mismatch means the takes since the last checkpoint left some stream at the wrong place. The
   // counters wrap at their own width, so the byte after 127 is -128.
   if (word != mWordCheck || half != mHalfCheck || byte != mByteCheck)
      mFailed = true;
   ++mWordCheck;
   mHalfCheck = S16(mHalfCheck + 1);
   mByteCheck = S8(mByteCheck + 1);
}

void QSShapeAlloc::beginWrite()
{
   mWrittenWords.clear();
   mWrittenHalves.clear();
   mWrittenBytes.clear();
   mWriteCheck = 0;
}

void QSShapeAlloc::putFloat(F32 value)
{
   S32 word;
   std::memcpy(&word, &value, sizeof(word));
   putWord(word);
}

void QSShapeAlloc::putWords(const void* source, U32 count)
{
   const U32 start = mWrittenWords.count();
   // Growing may move the elements, so the address is taken afterwards.
   mWrittenWords.setCount(start + count);
   if (count)
      std::memcpy(mWrittenWords.address() + start, source, size_t(count) * 4);
}

void QSShapeAlloc::putHalves(const void* source, U32 count)
{
   const U32 start = mWrittenHalves.count();
   mWrittenHalves.setCount(start + count);
   if (count)
      std::memcpy(mWrittenHalves.address() + start, source, size_t(count) * 2);
}

void QSShapeAlloc::putCheckpoint()
{
   putWord(mWriteCheck);
   putHalf(S16(mWriteCheck));
   putByte(S8(mWriteCheck));
   ++mWriteCheck;
}
