// Writing zip archives: new entries and what their records say, reading them
// back before the archive closes, deletion, importing files, the rebuild of a
// ReadWrite archive, the failures that must leave the old archive as it was
// (no temporary file, a write that fails, too many entries), and entries
// written one after another through one deflate state.
#include "core/fileStream.h"
#include "core/memStream.h"
#include "core/resManager.h"
#include "core/zip/zipArchive.h"
#include "platform/platformPaths.h"
#include "support/consoleCapture.h"
#include "support/scopedEnvironment.h"
#include "support/scratchFolder.h"
#include "support/stringTableFixture.h"
#include "support/zipFixtures.h"
#include "support/zipWriter.h"

#include <csignal>
#include <dirent.h>
#include <sys/resource.h>

#include <algorithm>
#include <string>
#include <vector>
#include <zlib.h>

namespace
{
// Appends what the last read delivered rather than the whole buffer, so a short final piece adds
// no stale bytes. The loop ends on any status but Ok. An error therefore ends it like the end of
// the data does, and callers notice by comparing the text.
std::string readWhole(Stream* stream)
{
   std::string out;
   char buffer[999];
   while (stream->getStatus() == Stream::Ok)
   {
      stream->readRaw(sizeof(buffer), buffer);
      out.append(buffer, stream->getLastReadCount());
   }
   return out;
}

// Gives the names sorted, because readdir promises no order and the tests compare whole lists.
// Names with a leading dot are skipped, which also drops "." and "..". A folder that can't be
// opened gives the same empty list as an empty one.
std::vector<std::string> folderNames(const std::string& folder)
{
   std::vector<std::string> names;
   if (DIR* dir = opendir(folder.c_str()))
   {
      while (dirent* entry = readdir(dir))
         if (entry->d_name[0] != '.')
            names.push_back(entry->d_name);
      closedir(dir);
   }
   std::sort(names.begin(), names.end());
   return names;
}

// The stored (compressed) bytes of an entry, as they lie in the archive file.
std::string storedBytes(const std::string& archivePath, const std::string& name)
{
   std::string bytes = readFileBytes(archivePath);
   // The stream reads straight from bytes and the archive reads from the stream, so they are
   // declared in this order: the archive goes first on return and the buffer last.
   MemStream stream(U32(bytes.size()), &bytes[0], true, false);
   Zip::ZipArchive archive;
   if (!archive.openArchiveStream(&stream))
      return "<no archive>";
   const Zip::CentralDir* record = archive.findEntry(name.c_str());
   if (!record)
      return "<no entry>";
   // The data's start can't be worked out from the central record alone: the local header has its
   // own name and extra lengths. It is read again here, and the length it reports is added to its
   // offset to reach the first compressed byte.
   Zip::FileHeader local;
   U32 headerLength = 0;
   stream.seek(record->localHeaderOffset);
   if (!local.read(stream, &headerLength))
      return "<no header>";
   return bytes.substr(record->localHeaderOffset + headerLength, record->compressedSize);
}

// While it lives, files may not grow past a size: a write past it fails
// (SIGXFSZ ignored) instead of ending the test.
class FileSizeLimit
{
public:
   // Lowers the soft limit and keeps the hard one, so the destructor may raise it again without
   // privileges. The signal is ignored before the small limit takes hold; otherwise an oversized
   // write in between would end the process. Both settings belong to the whole process, so the
   // limit also covers temporary files.
   explicit FileSizeLimit(rlim_t bytes)
   {
      EXPECT_EQ(0, getrlimit(RLIMIT_FSIZE, &mSaved));
      struct rlimit small = mSaved;
      small.rlim_cur = bytes;
      mPrevious = std::signal(SIGXFSZ, SIG_IGN);
      EXPECT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
   }
   ~FileSizeLimit()
   {
      // Undone in reverse order: the old limit returns first, so the small limit is never in force
      // with the signal's previous action.
      setrlimit(RLIMIT_FSIZE, &mSaved);
      std::signal(SIGXFSZ, mPrevious);
   }
   // A copy would put the saved limit and handler back a second time, perhaps in the middle of
   // another object's life.
   FileSizeLimit(const FileSizeLimit&) = delete;
   FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
   struct rlimit mSaved;
   void (*mPrevious)(int);
};

class ZipWriteTest : public WithStringTable
{
protected:
   void SetUp() override
   {
      // Made before the temporary folder changes, so it outlives the test.
      zipFixtureFolder();
      // Temporary files land in a folder of their own, so a test can list mTemp to see whether an
      // entry's file was left behind, and list mScratch for the archives alone.
      mEnvironment.set("TMPDIR", mTemp.path());
      ResManager::startUp();
      ResManager::setWritableDirectories(mScratch.path().c_str());
      Con::writeVariable("$Pref::Zip::Verbose", "1");
   }
   void TearDown() override
   {
      Con::writeVariable("$Pref::Zip::Verbose", "0");
      ResManager::closeDown();
   }

   // False means that the entry didn't open or that writeRaw failed. Nothing is learned here about
   // closeFile, so a test that expects trouble while the entry is finished must look at the
   // archive or the messages instead. Empty data makes no write call at all, which tests an entry
   // that is opened and closed again.
   static bool writeEntry(Zip::ZipArchive& archive, const char* name, const std::string& data)
   {
      Stream* stream = archive.openFile(name, Zip::ZipArchive::Write);
      if (!stream)
         return false;
      const bool written = data.empty() || stream->writeRaw(U32(data.size()), data.data());
      archive.closeFile(stream);
      return written;
   }

   static std::string readEntry(Zip::ZipArchive& archive, const char* name)
   {
      Stream* stream = archive.openFile(name);
      if (!stream)
         return "<none>";
      const std::string data = readWhole(stream);
      archive.closeFile(stream);
      return data;
   }

   // Opens the file afresh, so the text comes from what was written to disk and not from the state
   // of an archive object the test still holds.
   static std::string readEntry(const std::string& path, const char* name)
   {
      Zip::ZipArchive archive;
      if (!archive.openArchive(path.c_str()))
         return "<no archive>";
      return readEntry(archive, name);
   }

   // A copy of the stored.zip fixture in the scratch folder.
   std::string storedCopy(const std::string& name = "game.zip") const
   {
      const std::string path = mScratch / name;
      writeFileBytes(path, readFileBytes(zipFixturePath("stored.zip")));
      return path;
   }

   // Members are destroyed in reverse order, so mEnvironment goes before mTemp, the folder its
   // TMPDIR setting names. Keep the folders declared first.
   ScratchFolder mScratch;
   ScratchFolder mTemp;
   ScopedEnvironment mEnvironment;
   OutputCapture mOutput;
};

TEST_F(ZipWriteTest, NewEntriesCarryTheirSizesCrcAndMethodAndReadBackAfterClosing)
{
   const std::string path = mScratch / "new.zip";
   const std::string big(300000, 'k');
   {
      // The inner scope ends the writing archive before the file is read back below.
      Zip::ZipArchive archive;
      ASSERT_TRUE(archive.openArchive(path.c_str(), Zip::ZipArchive::Write));
      EXPECT_TRUE(writeEntry(archive, "a.txt", "hello\r\n"));
      EXPECT_TRUE(writeEntry(archive, "empty.txt", ""));
      // Written with a backslash but looked up as "deep/er/big.txt" below: names are kept with
      // forward slashes.
      EXPECT_TRUE(writeEntry(archive, "deep\\er/big.txt", big));
      ASSERT_EQ(3u, archive.numEntries());

      struct Expected
      {
         const char* name;
         U32 size;
         U32 stored;
         U32 crc;
      };
      // The stored sizes follow from deflate's fixed codes: 3 bits of block header, 8 for each of
      // the 7 characters and 7 for the end mark make 66 bits, so 9 bytes. The empty entry needs 3
      // + 7 = 10 bits, so 2 bytes, and the CRC of no data is 0. A stored size of 0 in the last row
      // means that size and CRC aren't compared.
      const Expected expected[] = {{"a.txt", 7, 9, 0x46ce8aac}, {"empty.txt", 0, 2, 0}, {"deep/er/big.txt", 300000, 0, 0}};
      for (const Expected& e : expected)
      {
         SCOPED_TRACE(e.name);
         const Zip::CentralDir* record = archive.findEntry(e.name);
         ASSERT_NE(nullptr, record);
         EXPECT_EQ(e.size, record->uncompressedSize);
         // Method 8 is deflate, and 20 stands for version 2.0 of the format, which a reader needs
         // for it. The empty entry is deflated too, not stored.
         EXPECT_EQ(8, record->compressMethod);
         EXPECT_EQ(20, record->extractVersion);
         EXPECT_EQ(14, record->versionMadeBy);
         EXPECT_NE(0, record->modDate);
         if (e.stored)
         {
            EXPECT_EQ(e.stored, record->compressedSize);
            EXPECT_EQ(e.crc, record->crc32);
         }
      }
      // A deflate match covers at most 258 bytes, so 300000 equal bytes take about 1163 matches of
      // a few bits each. The bound leaves room for that and still fails if the data were hardly
      // compressed.
      EXPECT_LT(archive.findEntry("deep/er/big.txt")->compressedSize, 2000u);
      EXPECT_TRUE(archive.closeArchive());
   }
   EXPECT_EQ("hello\r\n", readEntry(path, "a.txt"));
   EXPECT_EQ("", readEntry(path, "empty.txt"));
   EXPECT_EQ(big, readEntry(path, "deep/er/big.txt"));
   // Every temporary file went with its entry.
   EXPECT_EQ(std::vector<std::string>{}, folderNames(mTemp.path()));
}

TEST_F(ZipWriteTest, WrittenEntriesReadBackBeforeTheArchiveIsClosed)
{
   const std::string path = storedCopy();
   Zip::ZipArchive archive;
   ASSERT_TRUE(archive.openArchive(path.c_str(), Zip::ZipArchive::ReadWrite));
   // Two entries written interleaved, then read interleaved with an old one.
   Stream* first = archive.openFile("one.txt", Zip::ZipArchive::Write);
   Stream* second = archive.openFile("two.txt", Zip::ZipArchive::Write);
   ASSERT_TRUE(first && second);
   mOutput.clear();
   // Refused because the first stream is still open. The exact message is compared, so the output
   // is cleared just before and a second message would fail the test too.
   EXPECT_EQ(nullptr, archive.openFile("one.txt", Zip::ZipArchive::Write));
   EXPECT_EQ(std::vector<std::string>{"ZipArchive::openFile - File one.txt is already open"}, mOutput.texts());
   EXPECT_EQ(nullptr, archive.openFile("one.txt")) << "an entry being written can't be read";
   // A hundred rounds of 4 and 5 bytes give 400 and 500 bytes. Had the two open entries shared a
   // buffer or a position, ones and twos would mix in the texts compared below.
   for (int i = 0; i < 100; ++i)
   {
      first->writeRaw(4, "1111");
      second->writeRaw(5, "22222");
   }
   archive.closeFile(first);
   archive.closeFile(second);

   Stream* readers[] = {archive.openFile("one.txt"), archive.openFile("two.txt"), archive.openFile("hello.txt")};
   std::string texts[3];
   // A hundred reads of 7 bytes could take 700, more than the 400 and 500 written, so the later
   // rounds read past the end. Those must report 0 bytes read, or the texts would grow.
   for (int round = 0; round < 100; ++round)
      for (int i = 0; i < 3; ++i)
      {
         char piece[7];
         ASSERT_NE(nullptr, readers[i]);
         readers[i]->readRaw(sizeof(piece), piece);
         texts[i].append(piece, readers[i]->getLastReadCount());
      }
   for (Stream* reader : readers)
      archive.closeFile(reader);
   EXPECT_EQ(std::string(400, '1'), texts[0]);
   EXPECT_EQ(std::string(500, '2'), texts[1]);
   EXPECT_EQ(expectedEntry("stored", "hello.txt"), texts[2]);
   EXPECT_TRUE(archive.closeArchive());
   EXPECT_EQ(std::string(500, '2'), readEntry(path, "two.txt"));
}

TEST_F(ZipWriteTest, ReadArchivesRefuseEveryWriteAndUnsafeNamesAreRefused)
{
   const std::string path = storedCopy();
   const std::string before = readFileBytes(path);
   {
      Zip::ZipArchive archive;
      ASSERT_TRUE(archive.openArchive(path.c_str(), Zip::ZipArchive::Read));
      // Cleared after opening, so that the one line counted below belongs to the refused write.
      mOutput.clear();
      EXPECT_EQ(nullptr, archive.openFile("new.txt", Zip::ZipArchive::Write));
      EXPECT_EQ(1u, mOutput.lines().size());
      EXPECT_FALSE(archive.deleteFile("hello.txt"));
      EXPECT_FALSE(archive.importFile(path.c_str(), "copy.zip"));
      EXPECT_TRUE(archive.closeArchive());
   }
   // Closing an archive opened with Read must not rewrite the file, not even with equal contents
   // in another layout.
   EXPECT_EQ(before, readFileBytes(path));

   Zip::ZipArchive archive;
   ASSERT_TRUE(archive.openArchive(path.c_str(), Zip::ZipArchive::ReadWrite));
   // The names climb out with "..", start at the root, end in a slash or are empty. "sub" and
   // "sub/deep" are already folders because of sub/deep/data.bin, and hello.txt is a file, so it
   // can't be a folder as well.
   for (const char* name : {"../up.txt", "a/../../up.txt", "/rooted.txt", "folder/", "", "sub", "sub/deep",
                            "hello.txt/inner.txt"})
   {
      SCOPED_TRACE(name);
      EXPECT_EQ(nullptr, archive.openFile(name, Zip::ZipArchive::Write));
   }
   // A refused open must not leave a half-made record behind: the fixture's three entries are
   // still the count.
   EXPECT_EQ(3u, archive.numEntries());
   // Only a whole path part of ".." climbs. Dots at the start or in the middle of a longer name
   // are allowed.
   EXPECT_TRUE(writeEntry(archive, "..hidden/x..y", "dots inside names are fine"));
}

TEST_F(ZipWriteTest, DeletedEntriesStayListedUntilTheArchiveIsWritten)
{
   const std::string path = storedCopy();
   {
      Zip::ZipArchive archive;
      ASSERT_TRUE(archive.openArchive(path.c_str(), Zip::ZipArchive::ReadWrite));
      EXPECT_TRUE(archive.deleteFile("hello.txt"));
      EXPECT_FALSE(archive.deleteFile("missing.txt"));
      // A folder is just the front part of other names and has no entry here, so there is nothing
      // to delete.
      EXPECT_FALSE(archive.deleteFile("sub/deep"));
      // Deleting marks the record and leaves it in the list, so indexes and the count stay as they
      // were. The entry can be found but no longer opened, and closing writes the archive without
      // it.
      EXPECT_EQ(3u, archive.numEntries());
      EXPECT_NE(nullptr, archive.findEntry("hello.txt"));
      EXPECT_EQ(nullptr, archive.openFile("hello.txt"));
      EXPECT_TRUE(archive.closeArchive());
   }
   Zip::ZipArchive archive;
   ASSERT_TRUE(archive.openArchive(path.c_str()));
   EXPECT_EQ(2u, archive.numEntries());
   EXPECT_EQ(nullptr, archive.findEntry("hello.txt"));
   EXPECT_EQ(expectedEntry("stored", "sub/deep/data.bin"), readEntry(archive, "sub/deep/data.bin"));
}

TEST_F(ZipWriteTest, ImportingKeepsOrReplacesAnEntry)
{
   const std::string path = storedCopy();
   mScratch.writeFile("source.txt", "from disk");
   ResManager::addSearchPath(mScratch.path().c_str(), true);
   const std::string source = mScratch / "source.txt";

   Zip::ZipArchive archive;
   ASSERT_TRUE(archive.openArchive(path.c_str(), Zip::ZipArchive::ReadWrite));
   // With false as the last argument an existing entry wins: the import fails and the old text
   // stays. With true it is replaced. For a name the archive doesn't hold, as with added.txt
   // below, false doesn't stand in the way.
   EXPECT_FALSE(archive.importFile(source.c_str(), "hello.txt", false));
   EXPECT_EQ(expectedEntry("stored", "hello.txt"), readEntry(archive, "hello.txt"));
   EXPECT_TRUE(archive.importFile(source.c_str(), "hello.txt", true));
   EXPECT_EQ("from disk", readEntry(archive, "hello.txt"));
   EXPECT_TRUE(archive.importFile(source.c_str(), "added.txt", false));
   EXPECT_FALSE(archive.importFile((mScratch / "missing.txt").c_str(), "missing.txt"));
   // Three from the fixture plus added.txt. The replaced hello.txt takes no second record, and the
   // failed import of a missing file leaves none.
   EXPECT_EQ(4u, archive.numEntries());
   EXPECT_TRUE(archive.closeArchive());

   EXPECT_EQ("from disk", readEntry(path, "hello.txt"));
   EXPECT_EQ("from disk", readEntry(path, "added.txt"));
}

TEST_F(ZipWriteTest, RebuildKeepsStoredBytesCommentAndEncryptedEntriesAndLeavesNoFilesBehind)
{
   struct Case
   {
      const char* fixture;
      const char* kept;
   };
   // Two rows share the encrypted fixture and so the same path. The loop writes a fresh copy
   // first, which is why the second run doesn't start from an archive that already holds
   // added.txt. It is also why five rows leave four files.
   const Case cases[] = {{"deflated", "music.txt"}, {"comment", "a.txt"}, {"encrypted", "secret.txt"},
                         {"encrypted", "vault.txt"}, {"folder", "textures/a.png"}};
   for (const Case& c : cases)
   {
      SCOPED_TRACE(std::string(c.fixture) + " " + c.kept);
      const std::string path = mScratch / (std::string(c.fixture) + ".zip");
      writeFileBytes(path, readFileBytes(zipFixturePath(std::string(c.fixture) + ".zip")));
      const std::string storedBefore = storedBytes(path, c.kept);
      std::string comment;
      {
         Zip::ZipArchive archive;
         ASSERT_TRUE(archive.openArchive(path.c_str(), Zip::ZipArchive::ReadWrite));
         comment = archive.endRecord().zipComment;
         EXPECT_TRUE(writeEntry(archive, "added.txt", "added"));
         EXPECT_TRUE(archive.closeArchive());
      }
      // Compared in compressed form: an entry nobody touched must be carried over as it lies.
      // Inflating and deflating it again could give the same text from other bytes.
      EXPECT_EQ(storedBefore, storedBytes(path, c.kept));
      EXPECT_EQ(expectedEntry(c.fixture, c.kept), readEntry(path, c.kept));
      EXPECT_EQ("added", readEntry(path, "added.txt"));
      Zip::ZipArchive reopened;
      ASSERT_TRUE(reopened.openArchive(path.c_str()));
      EXPECT_EQ(comment, reopened.endRecord().zipComment);
   }
   std::vector<std::string> expectedNames = {"comment.zip", "deflated.zip", "encrypted.zip", "folder.zip"};
   // Exactly the archives themselves, so neither the file the rebuild was written to nor a backup
   // remains beside them.
   EXPECT_EQ(expectedNames, folderNames(mScratch.path()));
}

TEST_F(ZipWriteTest, ReadWriteOnAMissingFileMakesTheArchiveOnlyWhenClosed)
{
   const std::string path = mScratch / "later.zip";
   Zip::ZipArchive archive;
   ASSERT_TRUE(archive.openArchive(path.c_str(), Zip::ZipArchive::ReadWrite));
   // Opening succeeds without touching the disk; the file first appears when the archive is
   // closed.
   EXPECT_FALSE(Platform::isRegularFile(path.c_str()));
   EXPECT_TRUE(writeEntry(archive, "x.txt", "x"));
   EXPECT_TRUE(archive.closeArchive());
   EXPECT_EQ("x", readEntry(path, "x.txt"));
}

TEST_F(ZipWriteTest, EntriesStillOpenAreFinishedWhenTheArchiveCloses)
{
   const std::string path = mScratch / "open.zip";
   Zip::ZipArchive archive;
   ASSERT_TRUE(archive.openArchive(path.c_str(), Zip::ZipArchive::Write));
   Stream* stream = archive.openFile("left/open.txt", Zip::ZipArchive::Write);
   ASSERT_NE(nullptr, stream);
   stream->writeRaw(4, "open");
   // The stream was never passed to closeFile. closeArchive has to finish the entry and its
   // temporary file, and the test doesn't use the stream pointer after this.
   EXPECT_TRUE(archive.closeArchive());
   EXPECT_EQ("open", readEntry(path, "left/open.txt"));
   EXPECT_EQ(std::vector<std::string>{}, folderNames(mTemp.path()));
}

namespace
{
// Together with zeroDraw this fixes what temporary names are made from, so each attempt at a name
// gives the same one, already planted in the folder.
U32 zeroTick()
{
   return 0;
}
F32 zeroDraw()
{
   return 0.0f;
}
} // namespace

TEST_F(ZipWriteTest, WithoutATemporaryFileTheOldEntryStays)
{
   const std::string path = storedCopy();
   Zip::ZipArchive archive;
   ASSERT_TRUE(archive.openArchive(path.c_str(), Zip::ZipArchive::ReadWrite));
   // Every name the temporary files would take is taken.
   mTemp.writeFile("kvb.00000000.00.tmp", "planted");
   const Platform::TempNameInputs inputs = {zeroTick, zeroDraw};
   Platform::setTempNameInputs(&inputs);
   mOutput.clear();
   Stream* stream = archive.openFile("hello.txt", Zip::ZipArchive::Write);
   // Put back before the first check, so that neither a failing check nor a later test runs with
   // the fixed names, and before inputs goes out of scope.
   Platform::setTempNameInputs(nullptr);

   EXPECT_EQ(nullptr, stream);
   EXPECT_EQ(1u, mOutput.lines().size());
   // The old entry is given up only once the new one has somewhere to go, so a failed open leaves
   // it readable.
   EXPECT_EQ(expectedEntry("stored", "hello.txt"), readEntry(archive, "hello.txt"));
   EXPECT_EQ(3u, archive.numEntries());
}

TEST_F(ZipWriteTest, AFailedWriteKeepsTheOldArchiveAndRemovesTheNewFile)
{
   const std::string path = mScratch / "big.zip";
   std::string data;
   // The product wraps at 32 bits, so the text runs "0", "2654435761", "1013904226" and so on:
   // digits with little repetition, the same on each run.
   for (U32 i = 0; data.size() < 600000; ++i)
      data += std::to_string(i * 2654435761u);
   // Written before the limit is set. The entry is stored, so a rebuild has to copy its 600000
   // bytes and passes 100000 on the way.
   writeFileBytes(path, makeStoredZip({{"big.txt", data}, {"small.txt", "small"}}));
   const std::string before = readFileBytes(path);

   Zip::ZipArchive archive;
   ASSERT_TRUE(archive.openArchive(path.c_str(), Zip::ZipArchive::ReadWrite));
   EXPECT_TRUE(writeEntry(archive, "more.txt", "more"));

   // Failures of the write are reported whatever the verbose setting says.
   Con::writeVariable("$Pref::Zip::Verbose", "0");
   // Files may grow to 100 KB while the rebuild is written: it can't be.
   bool written = true;
   {
      // Covers just the close. In a wider scope it would also bind the other files the test
      // writes.
      FileSizeLimit limit(100000);
      mOutput.clear();
      written = archive.closeArchive();
   }

   EXPECT_FALSE(written);
   ASSERT_EQ(1u, mOutput.lines().size());
   EXPECT_EQ(ConsoleLogError, mOutput.lines()[0].level);
   EXPECT_EQ(before, readFileBytes(path));
   EXPECT_EQ(std::vector<std::string>{"big.zip"}, folderNames(mScratch.path()));
}

namespace
{
// Bytes that deflate can't shrink, so their compressed form outgrows the
// deflater's output buffer.
std::string noise(size_t size, U32 seed)
{
   std::string bytes(size, '\0');
   for (char& byte : bytes)
   {
      // Multiplies and adds modulo 2^32, then keeps the top byte, since the low bits of such a
      // sequence repeat quickly. Seed 7 becomes 3429651764, whose top byte 204 is the first byte.
      // The same seed gives the same bytes each time.
      seed = seed * 1103515245u + 12345u;
      byte = char(seed >> 24);
   }
   return bytes;
}
} // namespace

TEST_F(ZipWriteTest, EveryEntryIsADeflateStreamOfItsOwnWhateverWasWrittenBefore)
{
   const std::string path = mScratch / "sequence.zip";
   // Names and contents that must be in the finished archive. The check at the end looks entries
   // up by name, so the order here doesn't matter.
   ZipEntries written;
   Zip::ZipArchive archive;
   ASSERT_TRUE(archive.openArchive(path.c_str(), Zip::ZipArchive::Write));
   written.push_back({"noise.bin", noise(3 * 1024 * 1024, 7)});
   written.push_back({"hello.txt", "hello\r\n"});
   written.push_back({"empty.txt", ""});
   for (const auto& entry : written)
      ASSERT_TRUE(writeEntry(archive, entry.first.c_str(), entry.second));

   // Two entries open at once, written in turns and closed in the other order.
   Stream* first = archive.openFile("first.txt", Zip::ZipArchive::Write);
   Stream* second = archive.openFile("second.txt", Zip::ZipArchive::Write);
   ASSERT_NE(nullptr, first);
   ASSERT_NE(nullptr, second);
   std::string firstText;
   std::string secondText;
   for (int i = 0; i < 50; ++i)
   {
      const std::string one = "first line " + std::to_string(i) + "\r\n";
      const std::string two = "second line " + std::to_string(i * 7) + "\r\n";
      ASSERT_TRUE(first->writeRaw(U32(one.size()), one.data()));
      ASSERT_TRUE(second->writeRaw(U32(two.size()), two.data()));
      firstText += one;
      secondText += two;
   }
   // Closing in the opposite order means the entry finished first isn't the one begun first, so
   // leftovers of the other would show in its bytes.
   archive.closeFile(second);
   archive.closeFile(first);
   written.push_back({"second.txt", secondText});
   written.push_back({"first.txt", firstText});

   // An entry whose compressed data can't be stored: files may not grow past
   // 100 KB while it is finished.
   Con::writeVariable("$Pref::Zip::Verbose", "0");
   {
      FileSizeLimit limit(100000);
      mOutput.clear();
      // The result is ignored because the failure may come only when closeFile finishes the entry.
      // The message and the missing record below are what count.
      writeEntry(archive, "lost.bin", noise(300000, 11));
   }
   EXPECT_EQ(1u, mOutput.lines().size());
   EXPECT_EQ(nullptr, archive.findEntry("lost.bin"));

   written.push_back({"after.txt", "written after a failed entry\r\n"});
   // Uses the archive again right after the failure: what the lost entry left in the deflate state
   // must not reach this one.
   ASSERT_TRUE(writeEntry(archive, "after.txt", written.back().second));
   ASSERT_TRUE(archive.closeArchive());

   // Each entry's stored bytes are those of a deflater made for it alone: no
   // history, no dictionary and no pending bits from the entries before it.
   for (const auto& entry : written)
   {
      SCOPED_TRACE(entry.first);
      EXPECT_EQ(rawDeflate(entry.second, Z_DEFAULT_COMPRESSION, 9), storedBytes(path, entry.first));
      EXPECT_EQ(entry.second, readEntry(path, entry.first.c_str()));
   }
   EXPECT_EQ(std::vector<std::string>{}, folderNames(mTemp.path()));
}

TEST_F(ZipWriteTest, MoreEntriesThanTheEndRecordCountsAreRefused)
{
   ZipEntries entries;
   // 65535 is the largest count the end record's 16-bit field can hold, so the archive starts
   // exactly full.
   for (U32 i = 0; i < 65535; ++i)
      entries.push_back({std::to_string(i), ""});
   const std::string path = mScratch / "full.zip";
   writeFileBytes(path, makeStoredZip(entries));
   const std::string before = readFileBytes(path);

   Zip::ZipArchive archive;
   ASSERT_TRUE(archive.openArchive(path.c_str(), Zip::ZipArchive::ReadWrite));
   EXPECT_EQ(65535u, archive.numEntries());
   // Adding one more succeeds, as the count is checked when the archive is written: 65535 + 1 =
   // 65536 fails at the close below.
   EXPECT_TRUE(writeEntry(archive, "one-more", ""));
   Con::writeVariable("$Pref::Zip::Verbose", "0");
   mOutput.clear();
   EXPECT_FALSE(archive.closeArchive());
   ASSERT_FALSE(mOutput.lines().empty());
   EXPECT_NE(std::string::npos, mOutput.texts()[0].find("65536 entries are too many"));
   EXPECT_EQ(before, readFileBytes(path));
   EXPECT_EQ(std::vector<std::string>{"full.zip"}, folderNames(mScratch.path()));

   // One deleted makes room again.
   ASSERT_TRUE(archive.openArchive(path.c_str(), Zip::ZipArchive::ReadWrite));
   // Written again because the failed close never brought it to disk. The deletion may come after
   // it, since just the total at closing matters: 65535 + 1 - 1 fits.
   EXPECT_TRUE(writeEntry(archive, "one-more", ""));
   EXPECT_TRUE(archive.deleteFile("0"));
   EXPECT_TRUE(archive.closeArchive());
   ASSERT_TRUE(archive.openArchive(path.c_str()));
   EXPECT_EQ(65535u, archive.numEntries());
   EXPECT_NE(nullptr, archive.findEntry("one-more"));
}
} // namespace
