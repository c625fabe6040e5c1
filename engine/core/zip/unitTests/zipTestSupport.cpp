// What the zip self-tests share: their archives' paths, the cleanup, and
// reading an entry against its CRC.
#include "core/zip/unitTests/zipTests.h"

#include "core/crc.h"
#include "core/stream.h"
#include "core/streamBytesLeft.h"
#include "core/zip/zipArchive.h"
#include "platform/platformPaths.h"

#include <algorithm>
#include <string>

ZipTest::ZipTest()
   : mScratchPath(zipTestPath("zipUnitTest.zip")), mBaselinePath(zipTestPath("zipUnitTestBaseline.zip")),
     mWorkingPath(zipTestPath("zipUnitTestWorking.zip"))
{
}

StringEntry ZipTest::zipTestPath(const char* name)
{
   std::string path = Platform::getMainScriptDirectory();
   path += "/unitTests/zip/";
   path += name;
   return StringTable::intern(path.c_str(), true);
}

void ZipTest::cleanup()
{
   // The baseline is left out on purpose: it is the input of the tests and none of them makes it
   // again.
   for (StringEntry path : {mScratchPath, mWorkingPath})
   {
      if (Platform::isRegularFile(path))
         Platform::removeFileOrDirectory(path);
   }
}

bool ZipTest::writeText(Stream& stream, const char* text)
{
   // The length leaves out the terminating null: "abc" is written as 5 bytes, the letters and CR
   // LF.
   const std::string line = std::string(text) + "\r\n";
   return stream.writeRaw(U32(line.size()), line.data());
}

bool ZipTest::testReadFile(Zip::ZipArchive& archive, const char* entryName)
{
   Stream* stream = archive.openFile(entryName, Zip::ZipArchive::Read);
   if (!stream)
      return false;
   const Zip::CentralDir* record = archive.findEntry(entryName);
   bool result = record != nullptr;
   if (!record)
      fail("testReadFile - File opened successfully, but couldn't find central directory. This is bad.");

   U32 crc = crc32Start;
   U8 buffer[1024];
   // Without a record the count is 0, so the loop is skipped and the stream is still closed below.
   // An entry of 2500 bytes is read as 1024, 1024 and 452, with the checksum carried from piece to
   // piece.
   for (U32 left = result ? streamBytesLeft(*stream) : 0; left > 0;)
   {
      const U32 piece = std::min<U32>(left, sizeof(buffer));
      if (!stream->readRaw(piece, buffer))
      {
         fail("testReadFile - Couldn't read from stream");
         result = false;
         // Leaves the loop rather than the method, so that closeFile still runs.
         break;
      }
      crc = updateCrc32(buffer, piece, crc);
      left -= piece;
   }
   // updateCrc32 works on the running value, which is inverted once at the end to compare with the
   // stored CRC. An empty entry is checked too, from the start value alone.
   if (result && ~crc != record->crc32)
   {
      fail("testReadFile - File failed CRC check");
      result = false;
   }
   archive.closeFile(stream);
   return result;
}
