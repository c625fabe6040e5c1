// Fuzz target: zip archives mounted into the resource manager. The bytes are
// an archive in a folder of the game, which the manager scans and mounts as it
// does a mod's. Every entry it mounted must lie below the archive's mount
// point, be found again by its path in other letter case, and read no more
// bytes than it claims, whether alone, interleaved with another entry of the
// archive, or through an archive opening of its own as the video player's
// thread reads. The folder is then forgotten again.
#include "fuzzEngine.h"

#include "core/resManager.h"
#include "core/resourceObject.h"
#include "core/stream.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
void fail(const char* what, const std::string& path)
{
   std::fprintf(stderr, "%s: %s\n", what, path.c_str());
   std::abort();
}

// Reads a piece; false at the end or on an error.
bool readPiece(Stream& stream, U32& total)
{
   char piece[1024];
   if (stream.getStatus() != Stream::Ok || !stream.readRaw(sizeof(piece), piece) || stream.getLastReadCount() == 0)
      return false;
   total += stream.getLastReadCount();
   return true;
}

void readEntry(const std::string& path, Stream* stream)
{
   if (!stream)
      return;
   const U32 size = ResManager::resourceFileSize(path.c_str());
   U32 total = 0;
   while (readPiece(*stream, total))
   {
   }
   if (total > size)
      fail("an entry read beyond its size", path);
   ResManager::disposeStream(stream);
}

void readInterleaved(const std::string& first, const std::string& second)
{
   Stream* one = ResManager::openReadStream(first.c_str());
   Stream* two = ResManager::openReadStream(second.c_str());
   U32 totalOne = 0;
   U32 totalTwo = 0;
   bool moreOne = one != nullptr;
   bool moreTwo = two != nullptr;
   while (moreOne || moreTwo)
   {
      moreOne = moreOne && readPiece(*one, totalOne);
      moreTwo = moreTwo && readPiece(*two, totalTwo);
   }
   if (totalOne > ResManager::resourceFileSize(first.c_str()) || totalTwo > ResManager::resourceFileSize(second.c_str()))
      fail("interleaved entries read beyond their sizes", first + " and " + second);
   ResManager::disposeStream(one);
   ResManager::disposeStream(two);
}

std::string upperCase(std::string text)
{
   std::transform(text.begin(), text.end(), text.begin(), [](char c) { return char(std::toupper(U8(c))); });
   return text;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Fuzz::beginInput();
   const std::string folder = Fuzz::scratchPath("mods");
   const std::string mountPoint = folder + "/pack/";
   // Written past the resource manager, which mounts only what its scan finds.
   std::filesystem::create_directories(folder);
   std::ofstream(folder + "/pack.zip", std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
   ResManager::addSearchPath(folder.c_str(), false);

   std::vector<std::string> entries;
   for (ResourceObject* object = ResManager::firstResource(); object; object = object->next)
      if (object->isZipEntry())
         entries.push_back(object->getFullPath());
   for (const std::string& path : entries)
   {
      if (path.compare(0, mountPoint.size(), mountPoint) != 0 || path.find("/../") != std::string::npos)
         fail("an entry mounted outside its archive's folder", path);
      if (ResManager::lookupResource(upperCase(path).c_str()) != ResManager::lookupResource(path.c_str()))
         fail("an entry not found in other letter case", path);
      readEntry(path, ResManager::openReadStream(path.c_str()));
      U32 crc = 0;
      ResManager::computeResourceCrc(path.c_str(), &crc, 0xFFFFFFFF);
   }
   if (!entries.empty())
   {
      readInterleaved(entries.front(), entries.back());
      readEntry(entries.back(), ResManager::openPrivateReadStream(entries.back().c_str()));
   }

   ResManager::removeMatchingPaths((folder + "/*").c_str());
   Fuzz::removeScratchFile("mods/pack.zip");
   Fuzz::endInput();
   return 0;
}
