// Listings of files and folders: depths, excluded names, links, FIFOs, order.
#include "core/tVector.h"
#include "platform/platformPaths.h"
#include "support/scratchFolder.h"
#include "support/stringTableFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

class Listing : public WithStringTable
{
protected:
   void SetUp() override
   {
      // Made out of order, so the results' order can't come from creation.
      folder.writeFile("zeta/z1.txt", "z");
      folder.writeFile("b.txt", "bb");
      folder.writeFile("Alpha/deep/d.txt", "dddd");
      folder.writeFile("A.txt", "a");
      folder.writeFile("Alpha/a1.txt", "a1");
      folder.writeFile(".svn/hidden.txt", "h");
      folder.writeFile("Alpha/.svn/hidden.txt", "h");
      EXPECT_EQ(mkfifo((folder / "c.fifo").c_str(), 0600), 0);
      EXPECT_EQ(symlink("..", (folder / "Alpha/up").c_str()), 0);
      EXPECT_EQ(symlink("zeta", (folder / "zlink").c_str()), 0);
   }

   std::vector<std::string> files(const std::string& start, S32 depth)
   {
      Platform::addExcludedDirectory(".svn");
      Vector<Platform::FileInfo> found;
      EXPECT_TRUE(Platform::listFiles(start.c_str(), found, depth));
      Platform::clearExcludedDirectories();
      std::vector<std::string> names;
      for (const Platform::FileInfo& info : found)
      {
         const std::string directory(info.directory);
         EXPECT_EQ(directory.rfind(start, 0), 0u);
         EXPECT_EQ(Platform::queryFileSize((directory + "/" + info.fileName).c_str()), S64(info.size));
         names.push_back(directory.substr(start.size()) + "/" + info.fileName);
      }
      return names;
   }

   std::vector<std::string> folders(const std::string& base, S32 depth, bool namesWithoutBase)
   {
      Platform::addExcludedDirectory(".svn");
      Vector<StringEntry> found;
      EXPECT_TRUE(Platform::listDirectories(base.c_str(), found, depth, namesWithoutBase));
      EXPECT_FALSE(Platform::isExcludedDirectory(".svn"));
      return std::vector<std::string>(found.begin(), found.end());
   }

   ScratchFolder folder;
};

TEST_F(Listing, FilesAtEachDepthComeSortedWithoutExcludedFoldersFifosOrLoops)
{
   const struct
   {
      S32 depth;
      std::vector<std::string> expected;
   } cases[] = {
      {0, {"/A.txt", "/b.txt"}},
      {1, {"/A.txt", "/Alpha/a1.txt", "/b.txt", "/zeta/z1.txt", "/zlink/z1.txt"}},
      {-1, {"/A.txt", "/Alpha/a1.txt", "/Alpha/deep/d.txt", "/b.txt", "/zeta/z1.txt", "/zlink/z1.txt"}},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.depth);
      EXPECT_EQ(files(folder.path(), c.depth), c.expected);
   }
   Vector<Platform::FileInfo> none;
   EXPECT_FALSE(Platform::listFiles((folder / "missing").c_str(), none, -1));
   EXPECT_FALSE(Platform::listFiles((folder / "b.txt").c_str(), none, -1));
   EXPECT_EQ(none.count(), 0u);
}

TEST_F(Listing, FoldersAtEachDepthWithAndWithoutTheBase)
{
   const std::string base = folder.path() + "/";
   const struct
   {
      S32 depth;
      bool namesWithoutBase;
      std::vector<std::string> expected;
   } cases[] = {
      {0, true, {"Alpha", "zeta", "zlink"}},
      {1, true, {"Alpha", "Alpha/deep", "zeta", "zlink"}},
      {-1, true, {"Alpha", "Alpha/deep", "zeta", "zlink"}},
      {0, false, {base, base + "Alpha", base + "zeta", base + "zlink"}},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(testing::Message() << c.depth << " " << c.namesWithoutBase);
      EXPECT_EQ(folders(base, c.depth, c.namesWithoutBase), c.expected);
   }
   EXPECT_EQ(folders(folder.path(), 0, false),
             (std::vector<std::string>{folder.path(), folder / "Alpha", folder / "zeta", folder / "zlink"}));

   Vector<StringEntry> none;
   EXPECT_FALSE(Platform::listDirectories((folder / "missing").c_str(), none, -1, true));
   EXPECT_EQ(none.count(), 0u);
}

TEST_F(Listing, ChildFoldersIgnoreExcludedNames)
{
   folder.writeFile("only/skipme/x", "");
   folder.writeFile("only/file", "");
   Platform::addExcludedDirectory("skipme");
   EXPECT_FALSE(Platform::hasChildDirectories((folder / "only").c_str()));
   // The walk emptied the list, so the folder counts the next time.
   EXPECT_FALSE(Platform::isExcludedDirectory("skipme"));
   EXPECT_TRUE(Platform::hasChildDirectories((folder / "only").c_str()));
   EXPECT_TRUE(Platform::hasChildDirectories((folder / "ALPHA").c_str()));
   EXPECT_FALSE(Platform::hasChildDirectories((folder / "zeta").c_str()));
}
