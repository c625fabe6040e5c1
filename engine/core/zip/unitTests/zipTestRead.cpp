// The zip self-test of reading: the baseline archive, an archive written
// here, and an entry read back from an archive open for reading and writing.
#include "core/zip/unitTests/zipTests.h"

#include "core/stream.h"
#include "core/zip/zipArchive.h"

namespace
{
// Read from both the baseline and the archive makeTestZip writes. The last name has a folder part,
// so adding it and finding it pass through a directory node.
const char* const entryNames[] = {"test.txt", "console.log", "folder/OpenAL32.dll"};
} // namespace

bool ZipTestRead::writeTestText(Stream& stream)
{
   // writeText adds one more CR LF, so the stored text ends with an empty line.
   return writeText(stream, "This is a test file for reading from a zip created with the zip code.\r\n"
                            "It is pointless by itself, but needs to be long enough that it gets compressed.\r\n");
}

bool ZipTestRead::readTest(const char* path)
{
   Zip::ZipArchive archive;
   if (!archive.openArchive(path, Zip::ZipArchive::Read))
   {
      fail("Unable to open zip file");
      return false;
   }
   for (const char* name : entryNames)
      testReadFile(archive, name);
   // The result is reversed here: null is the pass, and a stream is the failure, which still has
   // to be closed before the archive is.
   if (Stream* stream = archive.openFile("hopefullyDoesntExist.bla.bla.foo", Zip::ZipArchive::Read))
   {
      fail("Opening a file the didn't exist succeeded");
      archive.closeFile(stream);
   }
   archive.closeArchive();
   return true;
}

bool ZipTestRead::makeTestZip()
{
   Zip::ZipArchive archive;
   if (!archive.openArchive(mWorkingPath, Zip::ZipArchive::Write))
   {
      fail("Unable to open zip file");
      return false;
   }
   for (const char* name : entryNames)
   {
      Stream* stream = archive.openFile(name, Zip::ZipArchive::Write);
      if (check(stream != nullptr, "Failed to write file into test zip"))
      {
         writeTestText(*stream);
         // closeFile finishes the entry; the archive itself is completed by closeArchive below,
         // and readTest can only open it after that.
         archive.closeFile(stream);
      }
   }
   archive.closeArchive();
   return true;
}

bool ZipTestRead::readWriteTest(const char* path)
{
   Zip::ZipArchive archive;
   // runTest's cleanup has removed this archive, so the ReadWrite open starts with an empty one
   // instead of failing as a Read open would.
   if (!archive.openArchive(path, Zip::ZipArchive::ReadWrite))
   {
      fail("Unable to open zip file");
      return false;
   }
   Stream* stream = archive.openFile("test.txt", Zip::ZipArchive::Write);
   if (check(stream != nullptr, "Failed to write file to test zip"))
   {
      writeTestText(*stream);
      archive.closeFile(stream);
   }
   // Read back before closeArchive, while nothing exists at the archive's path yet, so this covers
   // entries that are still in the archive's temporary data.
   check(testReadFile(archive, "test.txt"), "Failed to read file back from test zip");

   stream = archive.openFile("writeTest.txt", Zip::ZipArchive::Write);
   if (!stream)
   {
      fail("Could not open file for write");
      archive.closeArchive();
      return false;
   }
   writeText(*stream, "Test text to make a valid file");
   // The writing stream must still be open at this point: the mark it leaves on the record is what
   // makes openFile refuse a reader. Closing it first would make the open succeed.
   if (Stream* reader = archive.openFile("writeTest.txt", Zip::ZipArchive::Read))
   {
      fail("Succeeded in opening a file for read that's already open for write");
      archive.closeFile(reader);
   }
   archive.closeFile(stream);
   archive.closeArchive();
   return true;
}

void ZipTestRead::runTest()
{
   // The order matters: leftovers of an earlier run go first, makeTestZip has to finish before the
   // second readTest, and readWriteTest relies on the scratch archive being absent.
   cleanup();
   readTest(mBaselinePath);
   check(makeTestZip(), "Failed to make test zip");
   readTest(mWorkingPath);
   readWriteTest(mScratchPath);
   checkForLeaks("Zip read test leaked memory!");
}
