// Writing small zip archives in memory.
#include "support/zipWriter.h"

#include "core/crc.h"

#include <cstdint>
#include <stdexcept>
#include <zlib.h>

namespace
{
// Builds a zip archive in one pass over the entries. Each entry adds its local header, name and
// contents to one string and its central record to another; the two are then joined and closed by
// the end record. Every number goes through putU16, low byte first, as zip requires.
void putU16(std::string& out, uint32_t value)
{
   out += char(value & 0xFF);
   out += char((value >> 8) & 0xFF);
}

void putU32(std::string& out, uint32_t value)
{
   putU16(out, value & 0xFFFF);
   putU16(out, value >> 16);
}

// The fields the local header and the central record share, from the version
// needed on.
void putCommonFields(std::string& out, uint16_t method, uint32_t crc, uint32_t storedSize, uint32_t size,
                     size_t nameLength)
{
   // 1 June 2021, 12:30:20.
   const uint32_t dosTime = (12 << 11) | (30 << 5) | 10;
   // DOS time counts seconds in pairs, so the 10 above means 20 s; years count from 1980, so 2021
   // is stored as 41.
   const uint32_t dosDate = ((2021 - 1980) << 9) | (6 << 5) | 1;
   putU16(out, 20);
   putU16(out, 0);
   putU16(out, method);
   putU16(out, dosTime);
   putU16(out, dosDate);
   putU32(out, crc);
   putU32(out, storedSize);
   putU32(out, size);
   putU16(out, uint32_t(nameLength));
   putU16(out, 0);
}
} // namespace

std::string rawDeflate(const std::string& data, int level, int memoryLevel)
{
   z_stream stream{};
   // Negative window bits leave out the zlib header and checksum, as zip's method 8 expects.
   if (deflateInit2(&stream, level, Z_DEFLATED, -15, memoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
      throw std::runtime_error("deflateInit2 failed");
   // The bound is the worst case for this size, so a single Z_FINISH call has room for everything;
   // the string is cut to the real length afterwards.
   std::string out(deflateBound(&stream, uLong(data.size())), '\0');
   stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
   stream.avail_in = uInt(data.size());
   stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
   stream.avail_out = uInt(out.size());
   deflate(&stream, Z_FINISH);
   out.resize(stream.total_out);
   deflateEnd(&stream);
   return out;
}

std::string makeZip(const ZipEntries& entries, bool deflate)
{
   std::string body;
   std::string directory;
   for (const auto& entry : entries)
   {
      const std::string& name = entry.first;
      const std::string& data = entry.second;
      const std::string stored = deflate ? rawDeflate(data, Z_BEST_COMPRESSION, 8) : data;
      const uint16_t method = deflate ? 8 : 0;
      // Taken over the plain data even when the entry is deflated, and inverted at the end as
      // zip's CRC-32 requires.
      const uint32_t crc = ~updateCrc32(data.data(), data.size(), crc32Start);
      // Noted before the local header is added, so it points at that header; it holds in the
      // archive because body comes first.
      const uint32_t offset = uint32_t(body.size());

      putU32(body, 0x04034b50);
      putCommonFields(body, method, crc, uint32_t(stored.size()), uint32_t(data.size()), name.size());
      body += name;
      body += stored;

      putU32(directory, 0x02014b50);
      putU16(directory, 20);
      putCommonFields(directory, method, crc, uint32_t(stored.size()), uint32_t(data.size()), name.size());
      // Comment length, disk number and internal attributes, then the external attributes.
      putU16(directory, 0);
      putU16(directory, 0);
      putU16(directory, 0);
      putU32(directory, 0);
      putU32(directory, offset);
      directory += name;
   }
   std::string archive = body + directory;
   putU32(archive, 0x06054b50);
   putU16(archive, 0);
   putU16(archive, 0);
   // The count goes in twice, for this disk and for the whole archive.
   putU16(archive, uint32_t(entries.size()));
   putU16(archive, uint32_t(entries.size()));
   putU32(archive, uint32_t(directory.size()));
   // The directory starts where body ends, so the size of body is its offset.
   putU32(archive, uint32_t(body.size()));
   putU16(archive, 0);
   return archive;
}
