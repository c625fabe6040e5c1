// The per-user, temporary and main-script folders, and temporary files.
#include "platform/platformFile.h"
#include "platform/platformPaths.h"
#include "support/consoleCapture.h"
#include "support/scopedEnvironment.h"
#include "support/scratchFolder.h"
#include "support/stringTableFixture.h"

#include <sys/stat.h>
#include <unistd.h>

// Points XDG_DATA_HOME, HOME and TMPDIR at places inside a scratch folder, calls the path
// functions and compares the strings they return with expected paths. The environment is set
// before each call, and one test goes through several values, so a result kept from an earlier
// call would show. The temporary-file test also replaces the sources of the name with fixed ones,
// so it knows the next name in advance and can occupy it. The last test changes the working
// directory of the whole process and puts it back.
class Folders : public WithStringTable
{
protected:
   ScratchFolder folder;
   ScopedEnvironment environment;
};

TEST_F(Folders, PrefsPathJoinsDataFolderCompanyProductAndFile)
{
   environment.set("XDG_DATA_HOME", folder / "xdg");
   EXPECT_STREQ(getPrefsPath("prefs.cs"), (folder / "xdg/Vantorel/Korval Studio/prefs.cs").c_str());
   // A null file name asks for the folder itself, which comes back without a slash at its end.
   EXPECT_STREQ(getPrefsPath(nullptr), (folder / "xdg/Vantorel/Korval Studio").c_str());
   EXPECT_TRUE(Platform::isExistingDirectory((folder / "xdg").c_str()));

   // Unset (or relative): the home folder's .local/share, made private when missing.
   for (bool relative : {false, true})
   {
      SCOPED_TRACE(relative ? "relative" : "unset");
      // Each pass gets a home folder of its own, so .local/share is missing both times and the
      // mode checked below is that of a newly made folder.
      const std::string home = folder / (relative ? "home2" : "home1");
      environment.set("HOME", home);
      if (relative)
         environment.set("XDG_DATA_HOME", "not/absolute");
      else
         environment.unset("XDG_DATA_HOME");
      EXPECT_STREQ(getPrefsPath("prefs.cs"), (home + "/.local/share/Vantorel/Korval Studio/prefs.cs").c_str());
      struct stat info;
      ASSERT_EQ(stat((home + "/.local/share").c_str(), &info), 0);
      // The mask drops the file type bits that stat puts in the same field, leaving the
      // permissions alone.
      EXPECT_EQ(info.st_mode & 0777, 0700u);
   }
}

TEST_F(Folders, PrefsPathRefusesNamesThatLeaveTheFolder)
{
   environment.set("XDG_DATA_HOME", folder / "xdg");
   // The names have the dot parts at the start, in the middle and at the end, and a tilde in
   // front. Each must give null and exactly one message.
   for (const char* name : {"../x", "a/./b", "~/x", "a/.."})
   {
      SCOPED_TRACE(name);
      OutputCapture capture;
      EXPECT_EQ(getPrefsPath(name), nullptr);
      EXPECT_EQ(capture.texts(),
                std::vector<std::string>{std::string("getPrefsPath - Filename (") + name + ") cannot be relative."});
   }
   EXPECT_NE(getPrefsPath("sub/ok.cs"), nullptr);
}

TEST_F(Folders, SystemTempFolderComesFromTmpdirWhenItIsAnAbsoluteFolder)
{
   const struct
   {
      std::string tmpdir; // empty: unset
      std::string expected;
   } cases[] = {
      {"", "/tmp"},
      {folder.path(), folder.path()},
      {folder.path() + "/", folder.path()},
      {"relative/folder", "/tmp"},
      {folder / "missing", "/tmp"},
   };
   // A slash at the end is dropped from the result, while a relative or missing folder falls back
   // to /tmp just as an unset variable does.
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.tmpdir);
      if (c.tmpdir.empty())
         environment.unset("TMPDIR");
      else
         environment.set("TMPDIR", c.tmpdir);
      EXPECT_STREQ(Platform::getSystemTempDirectory(), c.expected.c_str());
      EXPECT_STREQ(Platform::getTempDirectory(), c.expected.c_str());
   }
}

namespace
{
U32 gTick;
F32 gDraws[4];
int gDrawIndex;
U32 fixedTick() { return gTick; }
// The index wraps after four draws, so a fifth call would return gDraws[0] again.
F32 nextDraw() { return gDraws[gDrawIndex++ % 4]; }
} // namespace

TEST_F(Folders, TempFilesAreNewPrivateFilesThatNeverFollowAPlantedLink)
{
   environment.set("TMPDIR", folder.path());
   StringEntry first = Platform::makeTempFileName();
   StringEntry second = Platform::makeTempFileName();
   ASSERT_NE(first, nullptr);
   ASSERT_NE(second, nullptr);
   EXPECT_NE(first, second);
   for (StringEntry name : {first, second})
   {
      struct stat info;
      // lstat doesn't follow links, so a link at this name would fail the regular-file check
      // instead of passing for its target.
      ASSERT_EQ(lstat(name, &info), 0);
      EXPECT_TRUE(S_ISREG(info.st_mode));
      EXPECT_EQ(info.st_mode & 0777, 0600u);
      // A search that may only begin at position 0 is a prefix test: it returns 0 on a match and
      // npos otherwise.
      EXPECT_EQ(std::string(name).rfind(folder.path() + "/kvb.", 0), 0u) << name;
   }

   // Plant a link at the name the next draw gives; the file must come from the draw after it.
   gTick = 0x1234abcd;
   // The draws appear in the names below as 7f and 3f, which agrees with cutting 0.5 * 255 = 127.5
   // to 127 and 0.25 * 255 = 63.75 to 63.
   gDraws[0] = 0.5f;
   gDraws[1] = 0.25f;
   gDrawIndex = 0;
   const Platform::TempNameInputs inputs = {fixedTick, nextDraw};
   Platform::setTempNameInputs(&inputs);
   // The link's target doesn't exist, so opening through the link with plain creation would make
   // the file "victim"; its absence is checked at the end.
   ASSERT_EQ(symlink((folder / "victim").c_str(), (folder / "kvb.1234abcd.7f.tmp").c_str()), 0);
   File file;
   StringEntry name = Platform::createTempFile(file);
   Platform::setTempNameInputs(nullptr);

   EXPECT_STREQ(name, (folder / "kvb.1234abcd.3f.tmp").c_str());
   EXPECT_EQ(file.write(4, "data"), File::Ok);
   file.close();
   EXPECT_FALSE(Platform::isRegularFile((folder / "victim").c_str()));
   EXPECT_EQ(folder.readFile("kvb.1234abcd.3f.tmp"), "data");
}

TEST_F(Folders, WorkingExecutableAndMainScriptFolders)
{
   StringEntry before = Platform::getWorkingDirectory();
   ASSERT_TRUE(Platform::setWorkingDirectory(folder.path().c_str()));
   char real[4096];
   // The folder may itself be reached through a link, and the working directory is reported with
   // links resolved, so the expected path is resolved too.
   ASSERT_NE(realpath(folder.path().c_str(), real), nullptr);
   EXPECT_STREQ(Platform::getWorkingDirectory(), real);
   EXPECT_FALSE(Platform::setWorkingDirectory((folder / "missing").c_str()));
   ASSERT_TRUE(Platform::setWorkingDirectory(before));

   StringEntry name = nullptr;
   StringEntry directory = nullptr;
   Platform::getExecutableInfo(&name, &directory);
   EXPECT_STREQ(name, "test_platform");
   EXPECT_TRUE(Platform::isRegularFile((std::string(directory) + "/" + name).c_str()));
   // Compares pointers, not text: both functions must return the same string table entry.
   EXPECT_EQ(Platform::getExecutablePath(), directory);

   EXPECT_FALSE(Platform::hasMainScript(folder.path().c_str()));
   folder.writeFile("main.cs", "");
   EXPECT_TRUE(Platform::hasMainScript(folder.path().c_str()));
   Platform::setMainScriptDirectory(folder.path().c_str());
   EXPECT_STREQ(Platform::getMainScriptDirectory(), folder.path().c_str());
}
