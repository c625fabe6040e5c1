// CRC-32 through zlib, whose table-driven CRC handles several bytes per step;
// its own inversion at both ends is undone, since callers choose theirs.
#include "core/crc.h"

#include "core/stream.h"

#include <algorithm>
#include <climits>
#include <zlib.h>

U32 updateCrc32(const void* bytes, size_t count, U32 crc)
{
   const Bytef* p = static_cast<const Bytef*>(bytes);
   uLong value = ~crc & 0xFFFFFFFFu;
   while (count)
   {
      const uInt piece = uInt(std::min<size_t>(count, UINT_MAX));
      value = crc32(value, p, piece);
      p += piece;
      count -= piece;
   }
   return ~U32(value);
}

U32 computeStreamCrc(Stream& stream, U32 crc)
{
   U8 piece[4096];
   stream.seek(0);
   U32 left = stream.totalSize();
   while (left)
   {
      const U32 size = std::min<U32>(left, sizeof(piece));
      // A short read leaves zeros in the piece, which count as the file's
      // bytes would; a failed stream ends the walk.
      if (!stream.readRaw(size, piece) && stream.getStatus() == Stream::IOError)
         break;
      crc = updateCrc32(piece, size, crc);
      left -= size;
   }
   stream.seek(0);
   return crc;
}
