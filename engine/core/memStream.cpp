// Reads and writes inside a caller's memory block, never past its end.
#include "core/memStream.h"

#include <algorithm>

// Reads and writes a block that belongs to the caller, through one shared position. Transfers are
// cut to what is left of the block, and a cut one still moves the position but returns false. The
// capabilities fixed here decide whether reading or writing is allowed at all.
MemStream::MemStream(U32 size, void* block, bool allowRead, bool allowWrite)
   : mSize(size),
     mBlock(static_cast<U8*>(block)),
     mCapabilities(StreamPosition | (allowRead ? StreamRead : 0) | (allowWrite ? StreamWrite : 0)),
     mPosition(0)
{
   mStatus = Ok;
}

MemStream::~MemStream()
{
   // Only the pointer is dropped; the block is not freed.
   mBlock = nullptr;
   mPosition = 0;
   mStatus = Closed;
}

bool MemStream::supports(U32 capability)
{
   // One matching bit is enough when several are asked for.
   return mStatus != Closed && (mCapabilities & capability) != 0;
}

bool MemStream::readRaw(U32 size, void* destination)
{
   if (size == 0)
   {
      setLastReadCount(0);
      return true;
   }
   if (!(mCapabilities & StreamRead))
   {
      mStatus = IllegalCall;
      finishRead(0, size, destination);
      return false;
   }
   const U32 available = mSize - std::min(mPosition, mSize);
   const U32 delivered = std::min(size, available);
   if (delivered)
      std::memcpy(destination, mBlock + mPosition, delivered);
   mPosition += delivered;
   mStatus = Ok;
   finishRead(delivered, size, destination);
   return delivered == size;
}

bool MemStream::writeRaw(U32 size, const void* source)
{
   if (size == 0)
      return true;
   if (!(mCapabilities & StreamWrite))
   {
      mStatus = IllegalCall;
      return false;
   }
   const U32 available = mSize - std::min(mPosition, mSize);
   const U32 written = std::min(size, available);
   if (written)
      std::memcpy(mBlock + mPosition, source, written);
   // With 10 bytes and position 8, writing 5 stores 2, ends at 10 with EOS and returns false.
   mPosition += written;
   mStatus = mPosition == mSize ? EOS : Ok;
   return written == size;
}

bool MemStream::seek(U32 position)
{
   // The end itself is a valid position, reported as EOS.
   if (position > mSize)
   {
      mStatus = UnknownError;
      return false;
   }
   mPosition = position;
   mStatus = position == mSize ? EOS : Ok;
   return true;
}
