// Reads and writes in memory of the stream's own, growing it on writes.
#include "core/growingMemStream.h"

#include <algorithm>

// Keeps the written size apart from the buffer's length, which may be larger. Reads and seeks are
// bounded by the written size, while writes start at the shared position and overwrite or extend.
// As seeks stop at the written end, no unwritten gap can arise.
GrowingMemStream::GrowingMemStream()
{
   mStatus = Ok;
}

GrowingMemStream::~GrowingMemStream()
{
   mStatus = Closed;
}

bool GrowingMemStream::supports(U32 capability)
{
   return (capability & (StreamRead | StreamWrite | StreamPosition)) != 0;
}

bool GrowingMemStream::readRaw(U32 size, void* destination)
{
   if (size == 0)
   {
      setLastReadCount(0);
      return true;
   }
   const U32 available = totalSize() - std::min(mPosition, totalSize());
   const U32 delivered = std::min(size, available);
   if (delivered)
      std::memcpy(destination, mBytes.data() + mPosition, delivered);
   mPosition += delivered;
   mStatus = Ok;
   finishRead(delivered, size, destination);
   return delivered == size;
}

bool GrowingMemStream::writeRaw(U32 size, const void* source)
{
   if (size == 0)
      return true;
   // A 32-bit position bounds the stream.
   if (size > 0xffffffffu - mPosition)
   {
      mStatus = IOError;
      return false;
   }
   const U32 end = mPosition + size;
   // Doubling keeps many small writes cheap: a full 100-byte buffer given 10 more bytes becomes
   // 200 long, and `end` wins when a write needs more.
   if (end > mBytes.size())
      mBytes.resize(std::max<size_t>(end, mBytes.size() * 2));
   std::memcpy(mBytes.data() + mPosition, source, size);
   mPosition = end;
   mSize = std::max(mSize, end);
   mStatus = Ok;
   return true;
}

bool GrowingMemStream::seek(U32 position)
{
   if (position > totalSize())
   {
      mStatus = UnknownError;
      return false;
   }
   mPosition = position;
   mStatus = position == totalSize() ? EOS : Ok;
   return true;
}

void GrowingMemStream::clear()
{
   // Old bytes remain in the buffer, but reads stop at mSize.
   mSize = 0;
   mPosition = 0;
   mStatus = Ok;
}
