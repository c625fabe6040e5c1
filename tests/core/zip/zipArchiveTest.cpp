// Reading zip archives: listing and reading every kind of entry, interleaved
// reads of several entries, passwords, the messages of broken archives, and
// extraction with its CRC check and writing rules.
#include "core/fileStream.h"
#include "core/memStream.h"
#include "core/resManager.h"
#include "core/zip/zipArchive.h"
#include "support/consoleCapture.h"
#include "support/scratchFolder.h"
#include "support/stringTableFixture.h"
#include "support/zipFixtures.h"

#include <string>
#include <vector>

namespace
{
// Reads the stream to its end in pieces of the given size.
std::string readAll(Stream* stream, U32 piece = 1000)
{
   std::string out;
   std::vector<char> buffer(piece);
   // The loop ends on the end of the stream and on an error alike, so a caller that cares which
   // one it was must check the status afterwards.
   while (stream->getStatus() == Stream::Ok)
   {
      stream->readRaw(piece, buffer.data());
      // The last piece is usually short, and the read count keeps its unused tail out of the
      // result.
      out.append(buffer.data(), stream->getLastReadCount());
   }
   return out;
}


// Text of the given size that deflates about as game data does, so a big
// entry's compressed data spans many input pieces.
std::string wordText(size_t size, U32 seed)
{
   static const char* const words[] = {"sprite", "layer", "scene", "tile", "frame", "mount", "\r\n", ";"};
   std::string text;
   U32 state = seed;
   while (text.size() < size)
   {
      // A linear congruential step. Unsigned overflow wraps, so a seed gives the same text on each
      // run. Seed 1 gives 1103527590, which picks word 6 and the number 638.
      state = state * 1103515245u + 12345u;
      // The mask 7 matches the eight words. It takes higher bits of the state because the low bits
      // of such a generator repeat quickly.
      text += words[(state >> 16) & 7];
      text += std::to_string((state >> 8) & 1023);
      text += ' ';
   }
   // The last word may run past the requested size, so the text is cut to fit. A size of zero
   // skips the loop and gives empty text.
   text.resize(size);
   return text;
}

// Starts the resource manager for each test, with the scratch folder as the writable place, and
// puts the zip preferences into a known state.
class ZipArchiveTest : public WithStringTable
{
protected:
   void SetUp() override
   {
      ResManager::startUp();
      // Just the scratch folder is made writable. The tests on refused targets depend on this and
      // use a second folder outside it.
      ResManager::setWritableDirectories(mScratch.path().c_str());
      // Console variables outlive a test, so both preferences are set before and after each one.
      // Otherwise the messages or the password of one test would change the next.
      Con::writeVariable("$Pref::Zip::Verbose", "0");
      Con::writeVariable("$Pref::Zip::Password", "");
   }
   void TearDown() override
   {
      Con::writeVariable("$Pref::Zip::Verbose", "0");
      Con::writeVariable("$Pref::Zip::Password", "");
      ResManager::closeDown();
   }

   // As a member it exists before SetUp and until after TearDown, so the folder is there for the
   // manager's whole run.
   ScratchFolder mScratch;
};

TEST_F(ZipArchiveTest, EveryEntryOfEveryReadableFixtureReadsWhole)
{
   struct Case
   {
      const char* archive;
      std::vector<std::string> entries;
   };
   const Case cases[] = {
      {"stored", {"hello.txt", "empty.txt", "sub/deep/data.bin"}},
      {"deflated", {"music.txt", "textures.txt", "small.txt", "plain.txt"}},
      {"comment", {"a.txt"}},
      {"folder", {"textures/a.png", "Textures.txt"}},
      {"encrypted", {"secret.txt", "vault.txt"}},
      {"crcchecked", {"checked.txt"}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.archive);
      Zip::ZipArchive archive;
      ASSERT_TRUE(archive.openArchive(zipFixturePath(std::string(c.archive) + ".zip").c_str()));
      EXPECT_EQ(c.entries.size(), archive.numEntries());
      // Entries must be listed in the order given in the table, not just be present.
      for (U32 i = 0; i < archive.numEntries(); ++i)
         EXPECT_EQ(c.entries[i], archive.entry(i)->filename);
      for (const std::string& name : c.entries)
      {
         SCOPED_TRACE(name);
         Stream* stream = archive.openFile(name.c_str());
         ASSERT_NE(nullptr, stream);
         const std::string expected = expectedEntry(c.archive, name);
         // The total size is that of the unpacked data, also for deflated and encrypted entries.
         EXPECT_EQ(expected.size(), stream->totalSize());
         EXPECT_EQ(expected, readAll(stream, 777));
         // Streams from openFile go back to the archive that made them, before that archive goes
         // out of scope.
         archive.closeFile(stream);
      }
   }
}

TEST_F(ZipArchiveTest, FolderRecordsMakeFoldersAndLookupsKeepLetterCase)
{
   Zip::ZipArchive archive;
   ASSERT_TRUE(archive.openArchive(zipFixturePath("folder.zip").c_str()));
   // The count covers the two files. The folder can be found by name but is not counted, and
   // opening it as a file fails.
   EXPECT_EQ(2u, archive.numEntries());
   ASSERT_NE(nullptr, archive.findEntry("textures"));
   EXPECT_EQ("textures", archive.findEntry("textures")->filename);
   // A backslash works as a separator in lookups, while a different letter case does not match.
   EXPECT_NE(nullptr, archive.findEntry("textures\\a.png"));
   EXPECT_EQ(nullptr, archive.findEntry("Textures/a.png"));
   EXPECT_EQ(nullptr, archive.findEntry("textures/b.png"));
   EXPECT_EQ(nullptr, archive.openFile("textures"));
}

TEST_F(ZipArchiveTest, ShortReadsDeliverTheRestAndEndAtOnce)
{
   Zip::ZipArchive archive;
   ASSERT_TRUE(archive.openArchive(zipFixturePath("deflated.zip").c_str()));
   for (const char* name : {"small.txt", "plain.txt"})
   {
      SCOPED_TRACE(name);
      Stream* stream = archive.openFile(name);
      ASSERT_NE(nullptr, stream);
      const std::string expected = expectedEntry("deflated", name);
      // Ten bytes more than the entry holds, filled with 'x'. The short read must overwrite the
      // surplus with zeros, which the check below confirms.
      std::vector<char> buffer(expected.size() + 10, 'x');
      // A read that delivers at least something succeeds even when it is short. The end shows in
      // the status, and the next read fails with a count of zero.
      EXPECT_TRUE(stream->readRaw(U32(buffer.size()), buffer.data()));
      EXPECT_EQ(expected.size(), stream->getLastReadCount());
      EXPECT_EQ(Stream::EOS, stream->getStatus());
      EXPECT_EQ(expected, std::string(buffer.data(), expected.size()));
      EXPECT_EQ(std::string(10, '\0'), std::string(buffer.data() + expected.size(), 10));
      EXPECT_FALSE(stream->readRaw(1, buffer.data()));
      EXPECT_EQ(0u, stream->getLastReadCount());

      // Back to the start, then forward to a place inside the entry.
      ASSERT_TRUE(stream->seek(2));
      EXPECT_EQ(expected.substr(2), readAll(stream, 3));
      archive.closeFile(stream);
   }
}

TEST_F(ZipArchiveTest, InterleavedEntriesOfOneArchiveGetTheirOwnBytes)
{
   struct Case
   {
      const char* archive;
      const char* first;
      const char* second;
   };
   const Case cases[] = {
      {"deflated", "music.txt", "textures.txt"},
      {"deflated", "music.txt", "plain.txt"},
      {"encrypted", "secret.txt", "vault.txt"},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(std::string(c.first) + " with " + c.second);
      Zip::ZipArchive archive;
      ASSERT_TRUE(archive.openArchive(zipFixturePath(std::string(c.archive) + ".zip").c_str()));
      Stream* first = archive.openFile(c.first);
      Stream* second = archive.openFile(c.second);
      ASSERT_NE(nullptr, first);
      ASSERT_NE(nullptr, second);
      std::string gotFirst;
      std::string gotSecond;
      char buffer[1313];
      // Each stream is checked again inside the loop because the entries can end at different
      // times. Unequal piece sizes make the two positions drift apart, so a shared read position
      // would mix up the bytes.
      while (first->getStatus() == Stream::Ok || second->getStatus() == Stream::Ok)
      {
         if (first->getStatus() == Stream::Ok)
         {
            first->readRaw(517, buffer);
            gotFirst.append(buffer, first->getLastReadCount());
         }
         if (second->getStatus() == Stream::Ok)
         {
            second->readRaw(1313, buffer);
            gotSecond.append(buffer, second->getLastReadCount());
         }
      }
      EXPECT_EQ(expectedEntry(c.archive, c.first), gotFirst);
      EXPECT_EQ(expectedEntry(c.archive, c.second), gotSecond);
      archive.closeFile(first);
      archive.closeFile(second);
   }
}

TEST_F(ZipArchiveTest, BigDeflatedEntriesReadInterleavedGetTheirOwnBytes)
{
   // Entries whose compressed data is several input pieces long, so each
   // stream has to find its own place in the archive again after the other
   // one read.
   const std::string first = wordText(1200 * 1024, 1);
   const std::string second = wordText(500 * 1024, 2);
   const std::string path = mScratch / "big.zip";
   writeFileBytes(path, makeZip({{"first.txt", first}, {"second.txt", second}}, true));
   Zip::ZipArchive archive;
   ASSERT_TRUE(archive.openArchive(path.c_str()));
   // Makes sure the first entry's packed data is over 196608 bytes, three pieces of 64 KiB. With
   // less, the streams might load their input at once and the interleaving would prove little.
   ASSERT_GT(archive.findEntry("first.txt")->compressedSize, 3u * 64 * 1024);
   Stream* streams[] = {archive.openFile("first.txt"), archive.openFile("second.txt")};
   ASSERT_NE(nullptr, streams[0]);
   ASSERT_NE(nullptr, streams[1]);
   std::string got[2];
   const U32 pieces[] = {4096, 3001};
   std::vector<char> buffer(4096);
   while (streams[0]->getStatus() == Stream::Ok || streams[1]->getStatus() == Stream::Ok)
      for (int i = 0; i < 2; ++i)
         if (streams[i]->getStatus() == Stream::Ok)
         {
            streams[i]->readRaw(pieces[i], buffer.data());
            got[i].append(buffer.data(), streams[i]->getLastReadCount());
         }
   EXPECT_EQ(Stream::EOS, streams[0]->getStatus());
   EXPECT_EQ(Stream::EOS, streams[1]->getStatus());
   // Compared as a plain truth value so that a failure doesn't print more than a megabyte of text.
   EXPECT_TRUE(first == got[0]);
   EXPECT_TRUE(second == got[1]);

   // Going back re-reads the entry from its start.
   ASSERT_TRUE(streams[0]->seek(100));
   std::vector<char> again(5000);
   ASSERT_TRUE(streams[0]->readRaw(U32(again.size()), again.data()));
   EXPECT_EQ(first.substr(100, again.size()), std::string(again.data(), again.size()));
   archive.closeFile(streams[0]);
   archive.closeFile(streams[1]);
}

TEST_F(ZipArchiveTest, EncryptedStoredEntriesOfferExactlyTheirData)
{
   Zip::ZipArchive archive;
   ASSERT_TRUE(archive.openArchive(zipFixturePath("encrypted.zip").c_str()));
   Stream* vault = archive.openFile("vault.txt");
   ASSERT_NE(nullptr, vault);
   const std::string expected = expectedEntry("encrypted", "vault.txt");
   // Traditional zip encryption puts a 12-byte header in front of the data. It must not show up in
   // the size or in the bytes read.
   EXPECT_EQ(expected.size(), vault->totalSize());
   // Goes near the end first and then back to 100. The cipher's state depends on all earlier
   // bytes, so both seeks need it rebuilt or advanced, not just a new file position.
   ASSERT_TRUE(vault->seek(U32(expected.size()) - 5));
   EXPECT_EQ(expected.substr(expected.size() - 5), readAll(vault));
   ASSERT_TRUE(vault->seek(100));
   EXPECT_EQ(expected.substr(100), readAll(vault, 4096));
   // One past the size is refused.
   EXPECT_FALSE(vault->seek(U32(expected.size()) + 1));
   archive.closeFile(vault);
}

TEST_F(ZipArchiveTest, WrongPasswordIsRefusedByTheCheckByte)
{
   // A single check byte lets about one wrong password in 256 through, so this one has to fail for
   // all three entries. Choose a replacement with care.
   Con::writeVariable("$Pref::Zip::Password", "plumvesT");
   Con::writeVariable("$Pref::Zip::Verbose", "1");
   struct Case
   {
      const char* archive;
      const char* entry;
   };
   for (const Case& c : {Case{"encrypted", "secret.txt"}, Case{"encrypted", "vault.txt"},
                         Case{"crcchecked", "checked.txt"}})
   {
      SCOPED_TRACE(c.entry);
      const std::string path = zipFixturePath(std::string(c.archive) + ".zip");
      Zip::ZipArchive archive;
      ASSERT_TRUE(archive.openArchive(path.c_str()));
      // Capturing starts after the archive is open, so the expected list holds nothing but the
      // message of openFile.
      OutputCapture capture;
      EXPECT_EQ(nullptr, archive.openFile(c.entry));
      EXPECT_EQ(std::vector<std::string>{"ZipArchive::openFile - " + path + ": Incorrect password for file " + c.entry},
                capture.texts());
   }
}

TEST_F(ZipArchiveTest, BrokenArchivesAndEntriesGetTheirMessagesOnlyWhenVerbose)
{
   const std::string multidisk = zipFixturePath("multidisk.zip");
   const std::string methods = zipFixturePath("methods.zip");
   // Kept apart from the other messages because it is expected in both modes, even when verbose
   // output is off.
   const std::string aes = "ZipArchive::openFile - " + methods +
                           ": File aes.bin is AES encrypted, but AES is not supported in this version.";
   for (bool verbose : {false, true})
   {
      SCOPED_TRACE(verbose ? "verbose" : "quiet");
      Con::writeVariable("$Pref::Zip::Verbose", verbose ? "1" : "0");
      OutputCapture capture;
      Zip::ZipArchive archive;
      EXPECT_FALSE(archive.openArchive(multidisk.c_str()));
      // The same object is used again right after a failed open, which must leave it fit for the
      // next archive.
      ASSERT_TRUE(archive.openArchive(methods.c_str()));
      EXPECT_EQ(nullptr, archive.openFile("shrunk.bin"));
      EXPECT_EQ(nullptr, archive.openFile("aes.bin"));
      EXPECT_EQ(nullptr, archive.openFile("fine.txt", Zip::ZipArchive::ReadWrite));
      // A stream of zero length is refused without a message, so neither list below mentions it.
      MemStream empty(0, nullptr);
      EXPECT_FALSE(archive.openArchiveStream(&empty));

      // The messages come in the order of the calls above. In verbose mode aes.bin gives two: the
      // one about AES and then the one about its method.
      std::vector<std::string> expected;
      if (verbose)
         expected = {"ZipArchive::readCentralDirectory - " + multidisk +
                        ": Zips that span multiple disks are not supported.",
                     "ZipArchive::openFile - " + methods + ": Unsupported compression method (12) for file shrunk.bin",
                     aes,
                     "ZipArchive::openFile - " + methods + ": Unsupported compression method (99) for file aes.bin",
                     "ZipArchive::openFile - Files within zips can only be opened as read or write, but not both at "
                     "the same time."};
      else
         expected = {aes};
      EXPECT_EQ(expected, capture.texts());
   }
}

TEST_F(ZipArchiveTest, EndRecordIsTheOneWhoseCommentReachesTheEnd)
{
   std::string bytes = readFileBytes(zipFixturePath("comment.zip"));
   MemStream stream(U32(bytes.size()), &bytes[0], true, false);
   Zip::ZipArchive archive;
   ASSERT_TRUE(archive.openArchiveStream(&stream));
   EXPECT_EQ(1u, archive.numEntries());
   // The comment itself begins with the signature of an end record. A search from the back meets
   // that one first and must pass over it, because its own comment length doesn't lead to the end
   // of the data.
   EXPECT_EQ(std::string("PK\x05\x06", 4), archive.endRecord().zipComment.substr(0, 4));

   // A directory that says it lies past the end record is broken, not read.
   Con::writeVariable("$Pref::Zip::Verbose", "1");
   // Searching from the front finds the real record, since the false signature lies in the comment
   // behind it.
   const size_t end = bytes.find(std::string("PK\x05\x06", 4));
   // The directory offset is stored in bytes 16 to 19 of the record, lowest byte first. Setting
   // the top byte to 0x7F makes it at least 2130706432, far beyond this small archive.
   bytes[end + 19] = char(0x7F);
   MemStream damaged(U32(bytes.size()), &bytes[0], true, false);
   OutputCapture capture;
   EXPECT_FALSE(archive.openArchiveStream(&damaged));
   // An archive opened from a stream has no path, so the message shows a placeholder for the name.
   EXPECT_EQ(std::vector<std::string>{"ZipArchive::readCentralDirectory - <no filename>: Error reading central "
                                      "directory."},
             capture.texts());
}

TEST_F(ZipArchiveTest, CutDeflateDataEndsInAnErrorInsteadOfAHang)
{
   Zip::ZipArchive archive;
   ASSERT_TRUE(archive.openArchive(zipFixturePath("truncated.zip").c_str()));
   Stream* stream = archive.openFile("cut.txt");
   ASSERT_NE(nullptr, stream);
   // This returns only once the status leaves Ok. A stream that kept reporting Ok without
   // delivering data would loop here forever.
   const std::string got = readAll(stream, 4096);
   // Data that stops too early must count as an error, not as a normal end. What was delivered
   // before it must still be a correct start of the entry.
   EXPECT_EQ(Stream::IOError, stream->getStatus());
   const std::string expected = expectedEntry("truncated", "cut.txt");
   EXPECT_LT(got.size(), expected.size());
   EXPECT_EQ(expected.substr(0, got.size()), got);
   archive.closeFile(stream);
}

TEST_F(ZipArchiveTest, ExtractionChecksTheCrcAndTouchesNoTargetItMayNotWrite)
{
   Con::writeVariable("$Pref::Zip::Verbose", "1");
   const std::string target = mScratch / "out/extracted.txt";
   Zip::ZipArchive archive;
   ASSERT_TRUE(archive.openArchive(zipFixturePath("deflated.zip").c_str()));
   // Starts as true so that a successful extraction has to clear it.
   bool crcFailed = true;
   EXPECT_TRUE(archive.extractFile("music.txt", target.c_str(), &crcFailed));
   EXPECT_FALSE(crcFailed);
   EXPECT_EQ(expectedEntry("deflated", "music.txt"), readFileBytes(target));
   // The new file is known to the resource manager at once, without another scan by the test.
   EXPECT_TRUE(ResManager::hasResource(target.c_str()));

   Zip::ZipArchive flipped;
   ASSERT_TRUE(flipped.openArchive(zipFixturePath("flipped.zip").c_str()));
   {
      OutputCapture capture;
      // A wrong checksum makes the call fail, and the flag tells this failure from the others.
      EXPECT_FALSE(flipped.extractFile("data.txt", target.c_str(), &crcFailed));
      EXPECT_TRUE(crcFailed);
      EXPECT_EQ(std::vector<std::string>{"ZipArchive::extractFile - CRC failure extracting file data.txt"},
                capture.texts());
   }

   // An entry that can't open leaves an existing target as it was.
   writeFileBytes(target, "keep me");
   Zip::ZipArchive methods;
   ASSERT_TRUE(methods.openArchive(zipFixturePath("methods.zip").c_str()));
   // The flag is still true from the failure above and must be cleared here, since an entry that
   // can't be opened has no checksum failure. The next call shows that the flag pointer is
   // optional.
   EXPECT_FALSE(methods.extractFile("shrunk.bin", target.c_str(), &crcFailed));
   EXPECT_FALSE(crcFailed);
   EXPECT_FALSE(methods.extractFile("missing.bin", target.c_str()));
   EXPECT_EQ("keep me", readFileBytes(target));

   // A second folder that was not named as writable. The extraction is refused and no bytes arrive
   // there.
   ScratchFolder outside;
   const std::string forbidden = outside / "x.txt";
   EXPECT_FALSE(archive.extractFile("music.txt", forbidden.c_str()));
   EXPECT_EQ("", readFileBytes(forbidden));
}

TEST_F(ZipArchiveTest, ExtractionCopiesEntriesOfEverySizeWholeAndCatchesDamageAnywhere)
{
   // Empty entries, entries of exactly the copy's piece size and entries many
   // pieces long, stored and deflated.
   const size_t sizes[] = {0, 1, 256 * 1024, 256 * 1024 + 1, 900 * 1024};
   ZipEntries entries;
   for (size_t size : sizes)
      entries.push_back({"e" + std::to_string(size) + ".txt", wordText(size, U32(size))});
   const std::string target = mScratch / "extracted.txt";
   for (bool deflate : {false, true})
   {
      SCOPED_TRACE(deflate ? "deflated" : "stored");
      const std::string path = mScratch / "sizes.zip";
      const std::string bytes = makeZip(entries, deflate);
      writeFileBytes(path, bytes);
      Zip::ZipArchive archive;
      ASSERT_TRUE(archive.openArchive(path.c_str()));
      for (const auto& entry : entries)
      {
         SCOPED_TRACE(entry.first);
         bool crcFailed = true;
         EXPECT_TRUE(archive.extractFile(entry.first.c_str(), target.c_str(), &crcFailed));
         EXPECT_FALSE(crcFailed);
         EXPECT_TRUE(entry.second == readFileBytes(target));
      }

      // One byte changed deep inside the biggest entry's data: a stored entry
      // fails its CRC check, a deflated one its CRC check or its inflating.
      const Zip::CentralDir* big = archive.findEntry(entries.back().first.c_str());
      ASSERT_NE(nullptr, big);
      // The data follows the fixed part of the local header and the name. This holds as long as
      // makeZip writes no extra field between them.
      const size_t dataStart = big->localHeaderOffset + Zip::FileHeader::FixedSize + entries.back().first.size();
      std::string damaged = bytes;
      // Three quarters into the data lies well past the first copied piece when stored. XOR with a
      // nonzero value is certain to change the byte.
      damaged[dataStart + big->compressedSize * 3 / 4] ^= 0x21;
      // The archive is closed before its file is rewritten under the same path, then opened again.
      // The directory is undamaged, so opening still works.
      archive.closeArchive();
      writeFileBytes(path, damaged);
      ASSERT_TRUE(archive.openArchive(path.c_str()));
      bool crcFailed = false;
      EXPECT_FALSE(archive.extractFile(entries.back().first.c_str(), target.c_str(), &crcFailed));
      // Damaged deflate data may stop the inflating before a checksum can be compared, so the flag
      // is certain only for the stored entry.
      if (!deflate)
      {
         EXPECT_TRUE(crcFailed);
      }
   }
}

TEST_F(ZipArchiveTest, WritingModesKeepToTheWritableFoldersAndNeverReplaceAForeignFile)
{
   const std::string foreign = mScratch / "notes.zip";
   writeFileBytes(foreign, "this is no archive at all");
   Zip::ZipArchive archive;
   // The existing file is not a zip, so opening it for changes must fail and leave its contents
   // alone instead of starting a new archive over it.
   EXPECT_FALSE(archive.openArchive(foreign.c_str(), Zip::ZipArchive::ReadWrite));
   EXPECT_EQ("this is no archive at all", readFileBytes(foreign));

   const std::string fresh = mScratch / "fresh.zip";
   // A path with no file yet is fine in this mode and gives an empty archive.
   EXPECT_TRUE(archive.openArchive(fresh.c_str(), Zip::ZipArchive::ReadWrite));
   EXPECT_EQ(0u, archive.numEntries());
   archive.closeArchive();

   const std::string copy = mScratch / "copy.zip";
   writeFileBytes(copy, readFileBytes(zipFixturePath("stored.zip")));
   // ReadWrite on a real archive keeps the entries it already has, here three.
   ASSERT_TRUE(archive.openArchive(copy.c_str(), Zip::ZipArchive::ReadWrite));
   EXPECT_EQ(3u, archive.numEntries());
   archive.closeArchive();

   ScratchFolder outside;
   const std::string existing = outside / "game.zip";
   writeFileBytes(existing, readFileBytes(zipFixturePath("stored.zip")));
   for (Zip::ZipArchive::AccessMode mode : {Zip::ZipArchive::Write, Zip::ZipArchive::ReadWrite})
   {
      // Both writing modes are refused outside the writable folder, for an existing archive as
      // well as for a new file.
      EXPECT_FALSE(archive.openArchive(existing.c_str(), mode));
      EXPECT_FALSE(archive.openArchive((outside / "new.zip").c_str(), mode));
   }
   // Compares the contents after all attempts, so a refusal that came after the file had been
   // emptied would be noticed.
   EXPECT_EQ(readFileBytes(zipFixturePath("stored.zip")), readFileBytes(existing));
   EXPECT_EQ("", readFileBytes(outside / "new.zip"));
   // The folder limit applies to writing. The same archive opens for reading.
   EXPECT_TRUE(archive.openArchive(existing.c_str(), Zip::ZipArchive::Read));
}
} // namespace
