// Copying stream contents in large pieces.
#include "core/zip/zipCopy.h"

#include "core/stream.h"

#include <algorithm>
#include <vector>

namespace Zip
{
namespace
{
// Big enough that reads and writes cost few system calls, small enough that a
// piece is still in the cache when it is checked and written out.
const U32 pieceSize = 256 * 1024;
} // namespace

bool copyRange(Stream& from, U32 start, U32 size, Stream& to)
{
   if (!from.seek(start))
      return false;
   std::vector<U8> piece(std::min(size, pieceSize));
   for (U32 left = size; left;)
   {
      const U32 wanted = std::min<U32>(left, U32(piece.size()));
      if (!from.readRaw(wanted, piece.data()) || from.getLastReadCount() != wanted ||
          !to.writeRaw(wanted, piece.data()))
         return false;
      left -= wanted;
   }
   return true;
}

bool copyToEnd(Stream& from, Stream& to)
{
   // A small stream needs no full-sized piece; one whose size isn't known
   // (or reads as nothing left) gets the full size.
   const U32 total = from.totalSize();
   const U32 position = from.tell();
   const U32 left = total > position ? total - position : 0;
   std::vector<U8> piece(left > 0 && left < pieceSize ? left : pieceSize);
   while (from.getStatus() == Stream::Ok)
   {
      // A window stream refuses a read at its end, with status EOS: that is
      // the end of the data, not a failure.
      if (!from.readRaw(U32(piece.size()), piece.data()) && from.getStatus() != Stream::EOS)
         return false;
      const U32 got = from.getLastReadCount();
      if (got && !to.writeRaw(got, piece.data()))
         return false;
   }
   return from.getStatus() == Stream::EOS;
}
} // namespace Zip
