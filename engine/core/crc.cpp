// The CRC table is built at compile time, so threads never race to build it.
#include "core/crc.h"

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
