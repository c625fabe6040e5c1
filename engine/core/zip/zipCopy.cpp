// Copying stream contents in large pieces.
#include "core/zip/zipCopy.h"

#include "core/stream.h"

#include <algorithm>
#include <vector>

namespace Zip
{
namespace
{
const U32 pieceSize = 64 * 1024;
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
   std::vector<U8> piece(pieceSize);
   while (from.getStatus() == Stream::Ok)
   {
      if (!from.readRaw(pieceSize, piece.data()))
         return false;
      const U32 got = from.getLastReadCount();
      if (got && !to.writeRaw(got, piece.data()))
         return false;
   }
   return from.getStatus() == Stream::EOS;
}
} // namespace Zip
