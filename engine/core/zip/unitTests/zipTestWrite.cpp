// The zip self-test of writing: new, overwritten and locked entries in each
// access mode, and an archive of 5,000 entries.
#include "core/zip/unitTests/zipTests.h"

#include "core/stream.h"
#include "core/zip/zipArchive.h"
#include "platform/platformString.h"

#include <string>

namespace
{
const char* const defaultText = "This is a test of writing to a file.";
} // namespace

bool ZipTestWrite::writeFile(Zip::ZipArchive& archive, const char* name, bool unique, const char* text,
                             std::string& usedName)
{
   usedName = name;
   // The plain name is tried first, then "testWriteNew.txt.0001" and so on. The 16-bit counter
   // wraps to 0 after 65535, and that wrap is what ends the search.
   for (U16 counter = 1; unique && archive.findEntry(usedName.c_str()); ++counter)
   {
      if (counter == 0)
      {
         fail("writeFile - got stuck in an infinite loop looking for a unique filename");
         return false;
      }
      // A dot, four hexadecimal digits and the terminating null take 6 bytes, as the counter has
      // no more than 16 bits.
      char numbered[16];
      formatString(numbered, sizeof(numbered), ".%04x", counter);
      usedName = std::string(name) + numbered;
   }
   Stream* stream = archive.openFile(usedName.c_str(), Zip::ZipArchive::Write);
   if (!stream)
      return false;
   writeText(*stream, text);
   archive.closeFile(stream);
   return true;
}

// An archive opened for reading refuses every write: in mode 0 a refusal is
// the expected answer, and a write that succeeds is the failure.
void ZipTestWrite::writeTest(const char* path, S32 mode)
{
   const bool readOnly = mode == Zip::ZipArchive::Read;
   const auto accessMode = Zip::ZipArchive::AccessMode(mode);
   Zip::ZipArchive archive;
   if (!archive.openArchive(path, accessMode))
   {
      // In Read mode a missing archive can't be opened, which is the expected result right after
      // cleanup, so it passes silently.
      if (!readOnly)
         fail("Unable to open zip file");
      return;
   }
   std::string name;
   // A unique name makes this a new entry even when the archive already has one from an earlier
   // pass; the name chosen is reused for both overwrites below.
   const bool wroteNew = writeFile(archive, "testWriteNew.txt", true, defaultText, name);
   if (readOnly && wroteNew)
      fail("Writing into an archive opened for reading should have failed");
   else if (!readOnly && !wroteNew)
      fail("Couldn't write to a file that didn't already exist");
   std::string again;
   // This overwrite happens in the same session, before the first text has reached the archive on
   // disk.
   if (!writeFile(archive, name.c_str(), false, "This is a test of overwriting the file.", again) && !readOnly)
      fail("Couldn't write to a file that we've already written to");
   archive.closeArchive();

   // In ReadWrite mode the entry now comes from the central directory on disk, a different case
   // from the overwrite above. In Write mode the archive starts with an empty tree again.
   if (!archive.openArchive(path, accessMode))
   {
      fail("Unable to re-open zip file. Strange!");
      return;
   }
   if (!writeFile(archive, name.c_str(), false, "This is a test of overwriting the file again.", again) && !readOnly)
      fail("Couldn't write to a file that already existed");

   if (Stream* locked = archive.openFile("writeLockTest.txt", Zip::ZipArchive::Write))
   {
      writeText(*locked, "Test text to make a valid file");
      // The first stream stays open across this attempt, since the refusal being tested lasts only
      // while the entry is being written.
      if (Stream* second = archive.openFile("writeLockTest.txt", Zip::ZipArchive::Write))
      {
         if (!readOnly)
            fail("Opening a file for write multiple times should have failed");
         archive.closeFile(second);
      }
      archive.closeFile(locked);
   }
   archive.closeArchive();
}

void ZipTestWrite::writeTons(const char* path)
{
   Zip::ZipArchive archive;
   if (!archive.openArchive(path, Zip::ZipArchive::Write))
   {
      fail("Unable to open zip file");
      return;
   }
   for (S32 number = 0; number < 5000; ++number)
   {
      char name[32];
      // The number is written in hexadecimal, so the names run from file0000.txt to file1387.txt
      // (4999). They are all different, which lets writeFile skip its search for a free name.
      formatString(name, sizeof(name), "file%04x.txt", number);
      std::string used;
      if (!writeFile(archive, name, false, defaultText, used))
      {
         fail("Failed to write file");
         fail(name);
         // One failure ends the loop, so the same problem isn't reported thousands of times, and
         // the archive is still closed.
         break;
      }
   }
   archive.closeArchive();
}

void ZipTestWrite::runTest()
{
   cleanup();
   // The Read pass finds no file, and the ReadWrite pass then makes one from nothing. After the
   // second cleanup, Write makes the archive, ReadWrite changes it, Write starts it over, and the
   // last Read pass has an existing archive whose writes must be refused.
   writeTest(mScratchPath, Zip::ZipArchive::Read);
   writeTest(mScratchPath, Zip::ZipArchive::ReadWrite);
   cleanup();
   for (const S32 mode : {Zip::ZipArchive::Write, Zip::ZipArchive::ReadWrite, Zip::ZipArchive::Write,
                          Zip::ZipArchive::Read})
      writeTest(mScratchPath, mode);
   writeTons(zipTestPath("WriteTons.zip"));
   checkForLeaks("Zip write test leaked memory!");
}
