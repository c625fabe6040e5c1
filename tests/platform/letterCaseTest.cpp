// Paths spelled with another letter case than the disk still reach the file.
#include "core/fileStream.h"
#include "core/tVector.h"
#include "platform/platformFile.h"
#include "platform/platformPaths.h"
#include "support/scratchFolder.h"
#include "support/stringTableFixture.h"

#include <sys/stat.h>

// Creates a small tree with mixed letter case and reaches it through other spellings, for reading,
// querying, writing, renaming, removing and listing. Results are checked against the exact names
// on disk, so a second folder or file made under the requested spelling would be noticed. The
// writing test is one sequence in which each step uses the file left by the step before.
class LetterCase : public WithStringTable
{
protected:
   void SetUp() override
   {
      folder.writeFile("Data/Sub/File.TXT", "deep");
      // These two names differ only in case, so the tests need a file system that tells them
      // apart.
      folder.writeFile("a.txt", "lower");
      folder.writeFile("A.txt", "upper");
   }

   std::string readThrough(const std::string& relative)
   {
      File file;
      if (file.open((folder / relative).c_str(), File::Read) != File::Ok)
         return "<not opened>";
      char bytes[16] = {};
      U32 count = 0;
      file.read(sizeof(bytes), bytes, &count);
      // The length comes from the count read, so the buffer needs no closing zero; it holds up to
      // 16 bytes, and the longest contents here have 5.
      return std::string(bytes, count);
   }

   ScratchFolder folder;
};

TEST_F(LetterCase, AnySpellingFindsTheFileAndTheExactOneWins)
{
   const struct
   {
      const char* spelled;
      const char* contents;
   } cases[] = {
      {"Data/Sub/File.TXT", "deep"},
      {"data/sub/file.txt", "deep"},
      {"DATA/SUB/FILE.txt", "deep"},
      {"data/Sub/../Sub/file.TXT", "deep"},
      {"a.txt", "lower"},
      {"A.txt", "upper"},
      // Neither spelled so: the first variant in byte order.
      {"a.TXT", "upper"},
      {"data/sub/missing.txt", "<not opened>"},
      {"nothing/File.TXT", "<not opened>"},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.spelled);
      // For a.TXT both a.txt and A.txt match; A is 0x41 and a is 0x61, so A.txt is taken.
      EXPECT_EQ(readThrough(c.spelled), c.contents);
      const bool exists = std::string(c.contents) != "<not opened>";
      EXPECT_EQ(Platform::isRegularFile((folder / c.spelled).c_str()), exists);
      // A missing file has size -1, which keeps it apart from an empty one.
      EXPECT_EQ(Platform::queryFileSize((folder / c.spelled).c_str()), exists ? S64(std::strlen(c.contents)) : -1);
      EXPECT_EQ(Platform::getFileTimes((folder / c.spelled).c_str(), nullptr, nullptr), exists);
   }
   EXPECT_TRUE(Platform::isExistingDirectory((folder / "data/SUB").c_str()));
   EXPECT_TRUE(Platform::isSubDirectory(folder.path().c_str(), "Data"));
   // Unlike the other queries, this one wants the name exactly as on disk.
   EXPECT_FALSE(Platform::isSubDirectory(folder.path().c_str(), "data"));
}

TEST_F(LetterCase, WritesLandInTheFolderAsSpelledOnDisk)
{
   FileStream stream;
   ASSERT_TRUE(stream.openFile((folder / "data/SUB/new.txt").c_str(), File::Write));
   stream.writeRaw(3, "new");
   stream.closeFile();
   EXPECT_EQ(folder.readFile("Data/Sub/new.txt"), "new");

   // Existing folders are used as spelled on disk; missing ones are made as written.
   EXPECT_TRUE(Platform::createPath((folder / "DATA/sub/Fresh/Deeper/file.bin").c_str()));
   EXPECT_TRUE(Platform::isExistingDirectory((folder / "Data/Sub/Fresh/Deeper").c_str()));
   struct stat info;
   // Plain stat looks for the exact name, so it shows that none of the calls above made a second
   // folder called data.
   EXPECT_NE(stat((folder / "data").c_str(), &info), 0);

   // The source is found whatever its case, and the target goes into the existing Data folder, but
   // the new file name is kept as written.
   EXPECT_TRUE(Platform::renameFile((folder / "data/sub/NEW.txt").c_str(), (folder / "DATA/Renamed.txt").c_str()));
   EXPECT_EQ(folder.readFile("Data/Renamed.txt"), "new");
   EXPECT_TRUE(Platform::removeFileOrDirectory((folder / "data/renamed.TXT").c_str()));
   EXPECT_FALSE(Platform::isRegularFile((folder / "Data/Renamed.txt").c_str()));

   Vector<Platform::FileInfo> files;
   EXPECT_TRUE(Platform::listFiles((folder / "data/sub").c_str(), files, 0));
   // The file written above was moved away, and depth 0 leaves out the folders below, so one file
   // remains.
   ASSERT_EQ(files.count(), 1u);
   EXPECT_STREQ(files[0].fileName, "File.TXT");
}
