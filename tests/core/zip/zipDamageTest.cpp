// Damaged archives: every fixture cut at every length, and with bytes flipped
// at random, either opens or fails cleanly, and whatever opens reads to an end.
#include "core/memStream.h"
#include "core/zip/zipArchive.h"
#include "support/consoleCapture.h"
#include "support/stringTableFixture.h"
#include "support/zipFixtures.h"

#include <random>
#include <string>

namespace
{
const char* const fixtures[] = {"stored.zip",    "deflated.zip", "comment.zip", "folder.zip",  "methods.zip",
                                "multidisk.zip", "flipped.zip",  "evil.zip",    "encrypted.zip", "crcchecked.zip",
                                "truncated.zip"};

// Opens the bytes as an archive and reads every entry to its end; the number
// of entries that read without an error.
U32 readEverything(std::string& bytes)
{
   MemStream stream(U32(bytes.size()), bytes.empty() ? nullptr : &bytes[0], true, false);
   Zip::ZipArchive archive;
   if (!archive.openArchiveStream(&stream))
      return 0;
   U32 clean = 0;
   char buffer[4096];
   for (U32 i = 0; i < archive.numEntries(); ++i)
   {
      Stream* entry = archive.openFile(archive.entry(i));
      if (!entry)
         continue;
      // Every read delivers or ends the stream, so this loop is bounded.
      U32 reads = 0;
      while (entry->getStatus() == Stream::Ok && reads++ < 1000)
         entry->readRaw(sizeof(buffer), buffer);
      EXPECT_LT(reads, 1000u);
      if (entry->getStatus() != Stream::IOError)
         ++clean;
      archive.closeFile(entry);
   }
   return clean;
}

class ZipDamageTest : public WithStringTable
{
protected:
   void SetUp() override { Con::writeVariable("$Pref::Zip::Verbose", "1"); }
   void TearDown() override { Con::writeVariable("$Pref::Zip::Verbose", "0"); }
   // Damaged archives print their messages; the tests don't need them.
   OutputCapture mQuiet;
};

TEST_F(ZipDamageTest, EveryCutOfEveryFixtureOpensOrFailsCleanly)
{
   for (const char* name : fixtures)
   {
      SCOPED_TRACE(name);
      const std::string whole = readFileBytes(zipFixturePath(name));
      ASSERT_FALSE(whole.empty());
      for (size_t length = 0; length < whole.size(); ++length)
      {
         std::string cut = whole.substr(0, length);
         // Without its end record no cut archive opens.
         EXPECT_EQ(0u, readEverything(cut)) << "length " << length;
      }
   }
}

TEST_F(ZipDamageTest, RandomlyFlippedBytesNeverBreakTheReader)
{
   std::mt19937 random(20210615);
   for (const char* name : fixtures)
   {
      SCOPED_TRACE(name);
      const std::string whole = readFileBytes(zipFixturePath(name));
      for (int round = 0; round < 300; ++round)
      {
         std::string damaged = whole;
         const int flips = 1 + int(random() % 4);
         for (int i = 0; i < flips; ++i)
            damaged[random() % damaged.size()] ^= char(1 << (random() % 8));
         readEverything(damaged);
      }
   }
}
} // namespace
