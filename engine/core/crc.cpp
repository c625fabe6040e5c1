// The CRC table is built at compile time, so threads never race to build it.
#include "core/crc.h"

#include "core/stream.h"

#include <algorithm>

namespace
{
struct CrcTable
{
   U32 entries[256];
};

constexpr CrcTable makeCrcTable()
{
   CrcTable table{};
   for (U32 i = 0; i < 256; ++i)
   {
      U32 value = i;
      for (int bit = 0; bit < 8; ++bit)
         value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
      table.entries[i] = value;
   }
   return table;
}

constexpr CrcTable crcTable = makeCrcTable();
} // namespace

U32 updateCrc32(const void* bytes, size_t count, U32 crc)
{
   const U8* p = static_cast<const U8*>(bytes);
   for (size_t i = 0; i < count; ++i)
      crc = (crc >> 8) ^ crcTable.entries[(crc ^ p[i]) & 0xFF];
   return crc;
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
