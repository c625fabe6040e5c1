// Absolute, relative and trimmed forms of paths, and making folders.
#include "platform/platformPaths.h"
#include "support/scratchFolder.h"
#include "support/stringTableFixture.h"

#include <string>

// Checks the path functions of Platform, first as pure text and then against real folders. The
// text tests run tables of path, base and expected result, with SCOPED_TRACE naming the row that
// failed. The disk tests each work inside their own ScratchFolder, and their steps build on one
// another, so the order of the lines matters. WithStringTable is the base of the fixture because
// some results come back as StringEntry.
class PathHelpers : public WithStringTable
{
};

TEST_F(PathHelpers, ResolveFullPathNormalisesAgainstTheBase)
{
   // Backslashes count as slashes, ".." at the root stays at the root, and a trailing slash is
   // kept. For example "a\b/../c" under "/game" turns into /game/a/b/../c and then /game/a/c. An
   // empty path gives the base itself.
   const struct
   {
      const char* path;
      const char* base;
      const char* expected;
   } cases[] = {
      {"/data/x", nullptr, "/data/x"},
      {"a\\b/../c", "/game", "/game/a/c"},
      {"../../x", "/a/b/c", "/a/x"},
      {"sub/", "/game", "/game/sub/"},
      {"sub/", "/game/", "/game/sub/"},
      {"../../../x", "/a", "/x"},
      {"..", "/", "/"},
      {"/a/./b//c/..", nullptr, "/a/b"},
      {"/", nullptr, "/"},
      {"", "/game", "/game"},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.path);
      char buffer[64];
      EXPECT_STREQ(Platform::resolveFullPath(c.path, buffer, sizeof(buffer), c.base), c.expected);
   }

   // The limit includes the terminator: "/1234/fits-in15" is 15 characters and just fits in 16
   // bytes, while "/1234/fits-in-16" is one longer. A result that doesn't fit becomes an empty
   // string, not a cut path, and replaces what the buffer held.
   char buffer[16] = "untouched";
   EXPECT_STREQ(Platform::resolveFullPath("a-long-name", buffer, sizeof(buffer), "/fifteen"), "");
   EXPECT_STREQ(Platform::resolveFullPath("fits-in15", buffer, sizeof(buffer), "/1234"), "/1234/fits-in15");
   EXPECT_STREQ(Platform::resolveFullPath("fits-in-16", buffer, sizeof(buffer), "/1234"), "");

   char relative[4096];
   // With no base given, a relative path is resolved against the working directory.
   Platform::resolveFullPath("x/y", relative, sizeof(relative));
   EXPECT_EQ(std::string(relative), std::string(Platform::getWorkingDirectory()) + "/x/y");
}

TEST_F(PathHelpers, RelativizeStripAndTrim)
{
   // Components are compared whole and without regard to case, so "/a/bc" is a sibling of "/a/b",
   // not a child. What remains keeps its own case, as in "c/D". From "/a/b/" to "/x/y" takes two
   // steps up, so the base's trailing slash adds no level. A relative path comes back unchanged.
   const struct
   {
      const char* path;
      const char* base;
      const char* expected;
   } relativize[] = {
      {"/a/c/d", "/a/b", "../c/d"},
      {"/a", "/a/b", ".."},
      {"/A/B", "/a/b", "."},
      {"/A/B/", "/a/b", "./"},
      {"/a/bc", "/a/b", "../bc"},
      {"/x/y", "/a/b/", "../../x/y"},
      {"/a/b/c/D", "/a/b", "c/D"},
      {"rel/Path", "/a", "rel/Path"},
   };
   for (const auto& c : relativize)
   {
      SCOPED_TRACE(c.path);
      EXPECT_STREQ(Platform::relativizePath(c.path, c.base), c.expected);
   }

   // An empty result means the path is the base itself, and null means it lies elsewhere.
   // "/game2/x" shares the letters of "/game" but not the component, so it gives null.
   const struct
   {
      const char* path;
      const char* base;
      const char* expected; // null: not under the base
   } strip[] = {
      {"/game/Data/x.png", "/GAME", "Data/x.png"},
      {"/game/x", "/game/", "x"},
      {"/game", "/game", ""},
      {"/game2/x", "/game", nullptr},
      {"/other/x", "/game", nullptr},
   };
   for (const auto& c : strip)
   {
      SCOPED_TRACE(c.path);
      StringEntry result = Platform::stripBasePath(c.path, c.base);
      if (c.expected)
      {
         EXPECT_STREQ(result, c.expected);
      }
      else
      {
         EXPECT_EQ(result, nullptr);
      }
   }

   ScratchFolder folder;
   // Both the main script's folder and the working directory are tried as bases; a path under
   // neither is returned whole.
   Platform::setMainScriptDirectory(folder.path().c_str());
   const std::string working = Platform::getWorkingDirectory();
   EXPECT_STREQ(Platform::trimBaseDirectory((folder / "ui/main.gui").c_str()), "ui/main.gui");
   EXPECT_STREQ(Platform::trimBaseDirectory((working + "/w.cs").c_str()), "w.cs");
   EXPECT_STREQ(Platform::trimBaseDirectory("/elsewhere/x.cs"), "/elsewhere/x.cs");
}

TEST_F(PathHelpers, CreatePathMakesEveryFolderOrSaysItCouldNot)
{
   ScratchFolder folder;
   // Text after the last slash is taken as a file name and not created, so only a/b/c appears.
   // With a trailing slash every component is a folder, and folders that already exist are no
   // failure.
   EXPECT_TRUE(Platform::createPath((folder / "a/b/c/file.txt").c_str()));
   EXPECT_TRUE(Platform::isExistingDirectory((folder / "a/b/c").c_str()));
   EXPECT_FALSE(Platform::isExistingDirectory((folder / "a/b/c/file.txt").c_str()));
   EXPECT_TRUE(Platform::createPath((folder / "a/b/c/").c_str()));

   // A regular file in the middle of the path can't become a folder, so createPath must report
   // failure, even where the file is the last folder needed.
   folder.writeFile("blocker", "");
   EXPECT_FALSE(Platform::createPath((folder / "blocker/sub/file.txt").c_str()));
   EXPECT_FALSE(Platform::createPath((folder / "blocker/file.txt").c_str()));
   EXPECT_FALSE(Platform::isExistingDirectory((folder / "blocker/sub").c_str()));
}

TEST_F(PathHelpers, RenameNeverReplacesAndRemoveTakesFilesOrEmptyFolders)
{
   ScratchFolder folder;
   folder.writeFile("one", "1");
   folder.writeFile("two", "2");
   // A refused rename must leave both files alone: "two" keeps its text, and "one" is still there
   // for the next rename.
   EXPECT_FALSE(Platform::renameFile((folder / "one").c_str(), (folder / "two").c_str()));
   EXPECT_EQ(folder.readFile("two"), "2");
   EXPECT_TRUE(Platform::renameFile((folder / "one").c_str(), (folder / "three").c_str()));
   EXPECT_EQ(folder.readFile("three"), "1");
   EXPECT_FALSE(Platform::isRegularFile((folder / "one").c_str()));

   folder.writeFile("full/x", "");
   // A folder with something in it is refused; once its only file is gone, the same call succeeds.
   EXPECT_FALSE(Platform::removeFileOrDirectory((folder / "full").c_str()));
   EXPECT_TRUE(Platform::removeFileOrDirectory((folder / "full/x").c_str()));
   EXPECT_TRUE(Platform::removeFileOrDirectory((folder / "full").c_str()));
   EXPECT_FALSE(Platform::isExistingDirectory((folder / "full").c_str()));

   U64 created = 0;
   U64 modified = 0;
   ASSERT_TRUE(Platform::getFileTimes((folder / "three").c_str(), &created, &modified));
   // The bound holds only for times in nanoseconds since 1970; a count in seconds, milliseconds or
   // microseconds would be far below it.
   EXPECT_GT(modified, 1600000000ull * 1000000000ull);
   EXPECT_LE(created, modified);
   // The two times may be equal for a file never touched again, so the expected answer is worked
   // out, not fixed at 1.
   EXPECT_EQ(Platform::compareTimestamps(modified, created), modified > created ? 1 : 0);
   EXPECT_EQ(Platform::compareTimestamps(1, 2), -1);
}
