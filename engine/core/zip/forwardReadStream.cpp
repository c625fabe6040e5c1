// Seeking in streams that only read forward.
#include "core/zip/forwardReadStream.h"

#include <algorithm>

namespace Zip
{
namespace
{
const U32 skipPieceSize = 2048;
} // namespace

bool ForwardReadStream::readRaw(U32 size, void* destination)
{
   if (size == 0)
   {
      setLastReadCount(0);
      return true;
   }
   if (!getSource() || mStatus != Ok)
   {
      finishRead(0, size, destination);
      return false;
   }
   return readAvailable(size, destination);
}

bool ForwardReadStream::supports(U32 capability)
{
   return getSource() && (capability & ~(StreamRead | StreamPosition)) == 0;
}

bool ForwardReadStream::seek(U32 position)
{
   if (!getSource() || position > totalSize())
      return false;
   if (position == mPosition && mStatus == Ok)
      return true;
   // A seek to the current position also restarts when the status isn't Ok, since readRaw refuses
   // every read of a byte or more in that state.
   if ((position < mPosition || mStatus != Ok) && !restart())
      return false;
   U8 discard[skipPieceSize];
   // readAvailable has to advance mPosition, or this loop never ends. From 0 to 5000 it discards
   // 2048, 2048 and 904 bytes; a short piece fails the seek and leaves the position partway.
   while (mPosition < position)
   {
      const U32 piece = std::min<U32>(skipPieceSize, position - mPosition);
      if (!readRaw(piece, discard) || getLastReadCount() != piece)
         return false;
   }
   return true;
}
} // namespace Zip
