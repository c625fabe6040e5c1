// Growing bit streams. The usable size follows the stream's rules exactly,
// while the memory under it grows geometrically, so writing n bytes through an
// infinite stream costs O(n) copying.
#include "core/resizeBitStream.h"

#include <algorithm>
#include <cstring>

ResizeBitStream::ResizeBitStream(U32 minSpace, U32 initialSize) : mMinSpace(minSpace), mCapacity(0)
{
   resize(initialSize ? initialSize : 2 * minSpace);
}

ResizeBitStream::~ResizeBitStream()
{
   delete[] mBuffer;
}

void ResizeBitStream::grow(U32 size)
{
   size = std::min<U32>(size, MaxBufferSize);
   const U32 capacity = std::max(size, std::min<U32>(mCapacity * 2, MaxBufferSize));
   // Bytes not yet written read as 0, so what a stream hands on is the same on
   // every run.
   U8* memory = new U8[capacity];
   if (mBuffer)
      std::memcpy(memory, mBuffer, mBufferSize);
   std::memset(memory + mBufferSize, 0, capacity - mBufferSize);
   delete[] mBuffer;
   mBuffer = memory;
   mCapacity = capacity;
   setOwnedBuffer(mBuffer, size);
}

void ResizeBitStream::shrinkToSize()
{
   U8* memory = new U8[mBufferSize ? mBufferSize : 1]();
   std::memcpy(memory, mBuffer, mBufferSize);
   delete[] mBuffer;
   mBuffer = memory;
   mCapacity = mBufferSize;
   setOwnedBuffer(mBuffer, mBufferSize);
}

void ResizeBitStream::ensureSpace()
{
   if (U64(mBufferSize) < U64(tell()) + mMinSpace)
      resize(U32(std::min<U64>(U64(tell()) + 2 * U64(mMinSpace), MaxBufferSize)));
}

InfiniteBitStream::InfiniteBitStream() : ResizeBitStream(MinSpace, 2 * MinSpace) {}

void InfiniteBitStream::makeRoom(U64 bytes)
{
   const U64 wanted = U64(tell()) + mMinSpace + bytes;
   if (KORVAL_UNLIKELY(mBufferSize < wanted))
      resize(U32(std::min<U64>(wanted, MaxBufferSize)));
}

bool InfiniteBitStream::putBits(U32 count, const void* source)
{
   makeRoom(count / 8 + 1);
   return ResizeBitStream::putBits(count, source);
}

bool InfiniteBitStream::putField(U32 value, U32 count)
{
   makeRoom(count / 8 + 1);
   return putFieldInPlace(value, count);
}

bool InfiniteBitStream::putFlag(bool value)
{
   makeRoom(1);
   return ResizeBitStream::putFlag(value);
}

bool InfiniteBitStream::copyToStream(Stream& target)
{
   return target.writeRaw(tell(), mBuffer);
}

void InfiniteBitStream::compactBuffer()
{
   resize(U32(std::min<U64>(U64(tell()) + 2 * U64(mMinSpace), mBufferSize)));
   shrinkToSize();
}
