// The zip self-test of copying the baseline archive and deleting its largest
// entry after extracting it.
#include "core/zip/unitTests/zipTests.h"

#include "core/fileStream.h"
#include "core/resManager.h"
#include "core/zip/zipArchive.h"
#include "core/zip/zipCopy.h"
#include "platform/platformPaths.h"

#include <string>

bool ZipTestMisc::copyBaseline()
{
   // Both streams are locals, so they are gone before deleteLargestEntry opens the same working
   // path.
   FileStream baseline;
   if (!baseline.openFile(mBaselinePath, File::Read))
   {
      fail("Failed to open baseline zip for read");
      return false;
   }
   FileStream working;
   if (!ResManager::openForWriting(working, mWorkingPath, File::Write))
   {
      fail("Failed to open working zip for write");
      return false;
   }
   if (!Zip::copyToEnd(baseline, working))
   {
      fail("Failed to copy baseline zip");
      return false;
   }
   return true;
}

void ZipTestMisc::deleteLargestEntry()
{
   Zip::ZipArchive archive;
   if (!archive.openArchive(mWorkingPath, Zip::ZipArchive::ReadWrite))
   {
      fail("Unable to open zip file");
      return;
   }
   // An entry opens for reading or for writing but not for both, so null is the right answer here
   // whatever the name.
   if (Stream* stream = archive.openFile("readWriteTest.txt", Zip::ZipArchive::ReadWrite))
   {
      fail("File opened successfully as read/write");
      archive.closeFile(stream);
   }
   // Measured while the file on disk is still unchanged: the archive is rewritten by closeArchive,
   // so the second measurement has to come after that call.
   const S64 sizeBefore = Platform::queryFileSize(mWorkingPath);

   if (archive.numEntries() == 0)
      fail("Baseline zip has no files.");
   else
   {
      // The strict comparison keeps the first of equally large entries: sizes 10, 40, 40 pick
      // index 1.
      const Zip::CentralDir* largest = archive.entry(0);
      for (U32 i = 1; i < archive.numEntries(); ++i)
      {
         if (archive.entry(i)->uncompressedSize > largest->uncompressedSize)
            largest = archive.entry(i);
      }
      // A copy, because the record that holds the name goes away with its entry, and the name is
      // still needed for the delete call.
      const std::string entryName = largest->filename;
      const size_t slash = entryName.rfind('/');
      // Only the part after the last slash is kept, so "folder/OpenAL32.dll" is extracted as
      // "OpenAL32.dll" and needs no subfolder.
      const std::string target =
         std::string(zipTestPath("")) + (slash == std::string::npos ? entryName : entryName.substr(slash + 1));
      check(archive.extractFile(entryName.c_str(), target.c_str()), "Failed to extract file.");
      check(archive.deleteFile(entryName.c_str()), "ZipArchive::deleteFile() failed?!");
   }
   archive.closeArchive();

   if (!archive.openArchive(mWorkingPath, Zip::ZipArchive::ReadWrite))
   {
      fail("Unable to re-open zip file?!");
      return;
   }
   check(Platform::queryFileSize(mWorkingPath) != sizeBefore, "Zip file size didn't change when deleting a file ?!");
   archive.closeArchive();
}

void ZipTestMisc::runTest()
{
   cleanup();
   // A failed copy doesn't end the test. If the baseline can't be opened, no working file exists,
   // the ReadWrite open then starts an empty archive, and the missing entries are reported as
   // well.
   check(copyBaseline(), "Failed to create test zip");
   deleteLargestEntry();
   checkForLeaks("Zip misc test leaked memory! (Unless it says it's from the Resource Manager above, see comments "
                 "in core/zip/unitTests/zipTestMisc.cc)");
}
