// Generated zip fixtures and a stored-only archive writer.
#include "support/zipFixtures.h"

#include "core/crc.h"
#include "support/scratchFolder.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace
{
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
} // namespace

const std::string& zipFixtureFolder()
{
   static std::unique_ptr<ScratchFolder> folder;
   if (!folder)
   {
      folder.reset(new ScratchFolder);
      const std::string command = "python3 \"" KORVAL_SOURCE_DIR "/tests/support/makeZipFixtures.py\" \"" +
                                  folder->path() + "\"";
      if (std::system(command.c_str()) != 0)
         throw std::runtime_error("makeZipFixtures.py failed");
   }
   return folder->path();
}

std::string zipFixturePath(const std::string& archiveName)
{
   return zipFixtureFolder() + "/" + archiveName;
}

std::string expectedEntry(const std::string& archiveStem, const std::string& entryName)
{
   return readFileBytes(zipFixtureFolder() + "/expected/" + archiveStem + "/" + entryName);
}

std::string readFileBytes(const std::string& path)
{
   std::ifstream in(path, std::ios::binary);
   std::ostringstream contents;
   contents << in.rdbuf();
   return contents.str();
}

void writeFileBytes(const std::string& path, const std::string& bytes)
{
   std::ofstream out(path, std::ios::binary | std::ios::trunc);
   out << bytes;
}

std::string makeStoredZip(const std::vector<std::pair<std::string, std::string>>& entries)
{
   std::string body;
   std::string directory;
   // 1 June 2021, 12:30:20.
   const uint32_t dosTime = (12 << 11) | (30 << 5) | 10;
   const uint32_t dosDate = ((2021 - 1980) << 9) | (6 << 5) | 1;
   for (const auto& entry : entries)
   {
      const std::string& name = entry.first;
      const std::string& data = entry.second;
      const uint32_t crc = ~updateCrc32(data.data(), data.size(), crc32Start);
      const uint32_t offset = uint32_t(body.size());
      putU32(body, 0x04034b50);
      putU16(body, 20);
      putU16(body, 0);
      putU16(body, 0);
      putU16(body, dosTime);
      putU16(body, dosDate);
      putU32(body, crc);
      putU32(body, uint32_t(data.size()));
      putU32(body, uint32_t(data.size()));
      putU16(body, uint32_t(name.size()));
      putU16(body, 0);
      body += name;
      body += data;

      putU32(directory, 0x02014b50);
      putU16(directory, 20);
      putU16(directory, 20);
      putU16(directory, 0);
      putU16(directory, 0);
      putU16(directory, dosTime);
      putU16(directory, dosDate);
      putU32(directory, crc);
      putU32(directory, uint32_t(data.size()));
      putU32(directory, uint32_t(data.size()));
      putU16(directory, uint32_t(name.size()));
      putU16(directory, 0);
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
   putU16(archive, uint32_t(entries.size()));
   putU16(archive, uint32_t(entries.size()));
   putU32(archive, uint32_t(directory.size()));
   putU32(archive, uint32_t(body.size()));
   putU16(archive, 0);
   return archive;
}
