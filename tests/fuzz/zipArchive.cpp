// Fuzz target: zip archives. The bytes are an archive: it is opened from
// memory, listed and every entry read to its end; then, as a file, extracted
// from and rebuilt (an entry added, one deleted), and the archive it was
// rebuilt into must open again and read through.
#include "fuzzEngine.h"

#include "core/memStream.h"
#include "core/zip/zipArchive.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
void readToEnd(Zip::ZipArchive& archive, Zip::CentralDir* record)
{
   Stream* stream = archive.openFile(record);
   if (!stream)
      return;
   char buffer[4096];
   while (stream->getStatus() == Stream::Ok && stream->readRaw(sizeof(buffer), buffer) &&
          stream->getLastReadCount() > 0)
   {
   }
   archive.closeFile(stream);
}

// Every entry found by its name in the tree, its folders walked up to the
// root, and its data read.
void listAndRead(Zip::ZipArchive& archive)
{
   for (U32 i = 0; i < archive.numEntries(); ++i)
   {
      Zip::CentralDir* record = archive.entry(i);
      archive.findEntry(record->filename.c_str());
      readToEnd(archive, record);
   }
   if (archive.numEntries() > 0)
      archive.findEntry(archive.entry(archive.numEntries() - 1)->filename.c_str());
}

void rebuild(const std::string& path)
{
   {
      Zip::ZipArchive archive;
      if (!archive.openArchive(path.c_str(), Zip::ZipArchive::ReadWrite))
         return;
      const std::string firstName = archive.numEntries() > 0 ? archive.entry(0)->filename : std::string();
      if (!firstName.empty())
         archive.extractFile(firstName.c_str(), "extracted.bin");
      if (Stream* added = archive.openFile("added/new.txt", Zip::ZipArchive::Write))
      {
         added->writeRaw(11, "added entry");
         archive.closeFile(added);
      }
      if (!firstName.empty())
         archive.deleteFile(firstName.c_str());
      if (!archive.closeArchive())
         return;
   }
   Zip::ZipArchive rebuilt;
   if (!rebuilt.openArchive(path.c_str(), Zip::ZipArchive::Read))
   {
      std::fprintf(stderr, "an archive the engine rebuilt does not open\n");
      std::abort();
   }
   listAndRead(rebuilt);
   rebuilt.closeArchive();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Fuzz::beginInput();
   std::vector<U8> bytes(data, data + size);
   {
      MemStream stream(U32(bytes.size()), bytes.data(), true, false);
      Zip::ZipArchive archive;
      if (archive.openArchiveStream(&stream, Zip::ZipArchive::Read))
      {
         listAndRead(archive);
         archive.closeArchive();
      }
   }
   Fuzz::writeScratchFile("input.zip", data, size);
   rebuild(Fuzz::scratchPath("input.zip"));
   Fuzz::endInput();
   return 0;
}
