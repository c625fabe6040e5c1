// Listings of files and folders: depths, excluded names, links, FIFOs, order,
// and every real folder entered once however many links lead to it.
#include "core/tVector.h"
#include "platform/platformPaths.h"
#include "support/scratchFolder.h"
#include "support/stringTableFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

// Builds a tree with excluded folders, a FIFO and links that loop, lists it at several depths and
// compares the complete results, order included. The two helpers set the excluded name, run the
// listing and turn the result into plain strings. The list of excluded names is shared by all
// calls and must be filled again before each listing, since a folder listing empties it. The last
// test adds a chain of linked folders to show that the walk remembers where it has been.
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
      // This link leads back to the top folder, so a walk that followed it without remembering
      // folders would never end.
      EXPECT_EQ(symlink("..", (folder / "Alpha/up").c_str()), 0);
      EXPECT_EQ(symlink("zeta", (folder / "zlink").c_str()), 0);
   }

   std::vector<std::string> files(const std::string& start, S32 depth)
   {
      Platform::addExcludedDirectory(".svn");
      Vector<Platform::FileInfo> found;
      EXPECT_TRUE(Platform::listFiles(start.c_str(), found, depth));
      // Clears the excluded names so that they don't reach a later call. The folder listing below
      // does this itself, which folders() checks.
      Platform::clearExcludedDirectories();
      std::vector<std::string> names;
      for (const Platform::FileInfo& info : found)
      {
         const std::string directory(info.directory);
         // The start must be a prefix, as its length is cut off below. A file directly in the
         // start folder leaves an empty directory and becomes "/A.txt".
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
   // zlink leads to zeta, which is listed under its own name only.
   const struct
   {
      S32 depth;
      std::vector<std::string> expected;
   } cases[] = {
      {0, {"/A.txt", "/b.txt"}},
      {1, {"/A.txt", "/Alpha/a1.txt", "/b.txt", "/zeta/z1.txt"}},
      {-1, {"/A.txt", "/Alpha/a1.txt", "/Alpha/deep/d.txt", "/b.txt", "/zeta/z1.txt"}},
   };
   // Depth 0 stays in the start folder, 1 goes one level down and -1 has no limit, so d.txt
   // appears in the last case only. Files and folders are sorted together by byte value, which
   // puts Alpha between A.txt and b.txt.
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.depth);
      EXPECT_EQ(files(folder.path(), c.depth), c.expected);
   }
   Vector<Platform::FileInfo> none;
   EXPECT_FALSE(Platform::listFiles((folder / "missing").c_str(), none, -1));
   EXPECT_FALSE(Platform::listFiles((folder / "b.txt").c_str(), none, -1));
   // Neither a missing folder nor a file given as the start may leave entries behind.
   EXPECT_EQ(none.count(), 0u);
}

TEST_F(Listing, FoldersAtEachDepthWithAndWithoutTheBase)
{
   // The base ends in a slash here, and the names are joined to it without a second one. The call
   // after the loop passes it without the slash, which must then be put in.
   const std::string base = folder.path() + "/";
   const struct
   {
      S32 depth;
      bool namesWithoutBase;
      std::vector<std::string> expected;
   } cases[] = {
      {0, true, {"Alpha", "zeta"}},
      {1, true, {"Alpha", "Alpha/deep", "zeta"}},
      {-1, true, {"Alpha", "Alpha/deep", "zeta"}},
      {0, false, {base, base + "Alpha", base + "zeta"}},
   };
   // For folders, depth 0 already includes the direct children. The base itself is in the list
   // only when the names carry it.
   for (const auto& c : cases)
   {
      SCOPED_TRACE(testing::Message() << c.depth << " " << c.namesWithoutBase);
      EXPECT_EQ(folders(base, c.depth, c.namesWithoutBase), c.expected);
   }
   EXPECT_EQ(folders(folder.path(), 0, false),
             (std::vector<std::string>{folder.path(), folder / "Alpha", folder / "zeta"}));

   Vector<StringEntry> none;
   EXPECT_FALSE(Platform::listDirectories((folder / "missing").c_str(), none, -1, true));
   EXPECT_EQ(none.count(), 0u);
}

TEST_F(Listing, ChildFoldersIgnoreExcludedNames)
{
   folder.writeFile("only/skipme/x", "");
   folder.writeFile("only/file", "");
   Platform::addExcludedDirectory("skipme");
   // The only child folder is excluded, and the file beside it doesn't count.
   EXPECT_FALSE(Platform::hasChildDirectories((folder / "only").c_str()));
   // The walk emptied the list, so the folder counts the next time.
   EXPECT_FALSE(Platform::isExcludedDirectory("skipme"));
   EXPECT_TRUE(Platform::hasChildDirectories((folder / "only").c_str()));
   EXPECT_TRUE(Platform::hasChildDirectories((folder / "ALPHA").c_str()));
   EXPECT_FALSE(Platform::hasChildDirectories((folder / "zeta").c_str()));
}

TEST_F(Listing, AFolderReachedOnlyThroughLinksIsEnteredOnceWhateverTheLinksAndLoops)
{
   // Outside the listed folder, a chain of 19 folders where each holds two
   // links to the next (2^18 paths to the last) and the last links back to
   // the first; the listed folder reaches the chain through one link.
   const int chainLength = 19;
   std::vector<std::string> expectedFiles;
   std::vector<std::string> expectedFolders;
   std::string path = "/start";
   for (int i = 0; i < chainLength; ++i)
   {
      const std::string name = "chain/f" + std::to_string(i);
      folder.writeFile(name + "/f" + std::to_string(i) + ".txt", "x");
      if (i + 1 < chainLength)
      {
         // A relative link is resolved from the folder that holds it, so ../f1 inside chain/f0
         // means chain/f1.
         const std::string next = "../f" + std::to_string(i + 1);
         EXPECT_EQ(0, symlink(next.c_str(), (folder / (name + "/a")).c_str()));
         EXPECT_EQ(0, symlink(next.c_str(), (folder / (name + "/b")).c_str()));
      }
      // The expected paths go through the links named a: /start/f0.txt, /start/a/f1.txt,
      // /start/a/a/f2.txt. Each folder's own file comes before what its links lead to, although a
      // sorts before f0.txt.
      expectedFiles.push_back(path + "/f" + std::to_string(i) + ".txt");
      // Folder names come without a leading slash, so it is dropped here.
      expectedFolders.push_back(path.substr(1));
      path += "/a";
   }
   EXPECT_EQ(0, symlink("../f0", (folder / "chain/f18/back").c_str()));
   folder.writeFile("listed/own.txt", "x");
   EXPECT_EQ(0, symlink("../chain/f0", (folder / "listed/start").c_str()));

   // The listed folder's own file comes first, ahead of everything reached through its link.
   expectedFiles.insert(expectedFiles.begin(), "/own.txt");
   EXPECT_EQ(expectedFiles, files(folder / "listed", -1));
   // The folder listing must give 19 names, one for each folder of the chain.
   EXPECT_EQ(expectedFolders, folders(folder / "listed", -1, true));
}
