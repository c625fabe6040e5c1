// Script file names and the "FileSystem" functions: expansion against the
// running script, full-path expansion and its way back, the name splitters,
// CRCs, searches, deletion, folder lists and the writable-name test.
#include "consoleTestSupport.h"

#include "console/scriptBinding.h"
#include "console/scriptFileNames.h"
#include "console/scriptPaths.h"
#include "core/resManager.h"
#include "platform/platformPaths.h"
#include "support/scopedEnvironment.h"
#include "support/zipWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Runs a check while a script of the given name is running.
std::function<void()> gInsideScript;

// Evaluates a one-line script under scriptName, whose only statement calls the probe function
// below, and that runs the check. The check therefore executes while scriptName counts as the
// running script. It travels through a global because a script call cannot pass a C++ function,
// and it is cleared afterwards so that a later call of the probe does nothing.
void whileRunning(const char* scriptName, std::function<void()> check)
{
   gInsideScript = std::move(check);
   Con::evaluateText("fileSystemTestProbe();", false, scriptName);
   gInsideScript = nullptr;
}

// The first element is the function's name. The pointers are only borrowed, so a c_str() of a
// temporary is fine within the calling expression. The result is copied into a string, which lets
// tests keep it across later calls.
std::string call(std::vector<const char*> argv)
{
   return Con::executeFunction(S32(argv.size()), argv.data());
}

// One name to expand, the buffer size to claim and what should come of it. An empty error means
// that nothing may be printed.
struct Expansion
{
   std::string name;
   U32 size;
   bool expanded;
   std::string result;
   std::string error;
};

void checkRelativeExpansions(const std::vector<Expansion>& cases)
{
   for (const Expansion& c : cases)
   {
      SCOPED_TRACE(c.name + " in " + std::to_string(c.size) + " bytes");
      // Filled with 'x' so that an empty result proves the function wrote a terminator, rather
      // than finding a zero already there.
      std::vector<char> out(c.size + 1, 'x');
      OutputCapture capture;
      EXPECT_EQ(c.expanded, Con::expandRelativeFilename(out.data(), c.size, c.name.c_str()));
      EXPECT_EQ(c.result, std::string(out.data()));
      EXPECT_EQ(c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error}, capture.texts());
   }
}

// Gives each test a fresh working folder, which is also the only writable one set, and a separate
// per-user folder. Both are temporary, so the player's real files are left out of it.
class FileSystemFunctions : public ::testing::Test
{
protected:
   void SetUp() override
   {
      // Set before anything asks for the per-user folder, since getPrefsPath is expected to answer
      // from inside this scratch folder.
      mEnvironment.set("XDG_DATA_HOME", mUserData.path());
      ResManager::startUp();
      ResManager::setWritableDirectories(mRoot.c_str());
   }
   void TearDown() override { ResManager::closeDown(); }

   std::string full(const std::string& name) const { return mRoot + "/" + name; }
   // An output stream does not create folders, so the parents are made first. Binary mode keeps
   // the exact bytes, which the CRC and archive tests depend on.
   void write(const std::string& name, const std::string& text) const
   {
      std::filesystem::create_directories(std::filesystem::path(full(name)).parent_path());
      std::ofstream(full(name), std::ios::binary) << text;
   }
   bool exists(const std::string& name) const { return std::filesystem::exists(full(name)); }
   // Enters the files now in the working folder into the resource index, so it belongs after the
   // writes a test wants found.
   void scan() const { ResManager::addSearchPath(mRoot.c_str(), false); }

   ScratchFolder mUserData;
   ScopedEnvironment mEnvironment;
   // Declared ahead of mRoot because members are initialised in this order and mRoot reads the
   // working directory this one has set.
   WorkingFolder mFolder;
   // The working folder as the platform spells it.
   const std::string mRoot = Platform::getWorkingDirectory();
};
} // namespace

SCRIPT_FUNCTION(fileSystemTestProbe, void, 1, 1, "() Runs the file-system test's check inside a script.")
{
   // Calling an empty std::function throws, so the probe does nothing when no check is waiting.
   if (gInsideScript)
      gInsideScript();
}

namespace
{
TEST(ScriptFileNames, RelativeNamesExpandAgainstTheRunningScript)
{
   whileRunning("game/scripts/client.cs", [] {
      // "./" becomes the script's folder and "~/" the first folder of its path; "../" and "~x" are
      // plain text. "game/scripts/ui.gui" has 19 characters, so 19 bytes fail and 20 do. A failure
      // leaves an empty string and reports the name as it was given.
      checkRelativeExpansions({
         {"./ui.gui", 1024, true, "game/scripts/ui.gui", ""},
         {"~/data/a.png", 1024, true, "game/data/a.png", ""},
         {"data/a.png", 1024, true, "data/a.png", ""},
         {"../x.cs", 1024, true, "../x.cs", ""},
         {"~x.cs", 1024, true, "~x.cs", ""},
         // The plain copy needs room for its terminator; the expanded one fits exactly.
         {"data/a.png", 10, false, "", "Buffer overflow attempting to expand filename: data/a.png"},
         {"data/a.png", 11, true, "data/a.png", ""},
         {"./ui.gui", 19, false, "", "Buffer overflow attempting to expand filename: ./ui.gui"},
         {"./ui.gui", 20, true, "game/scripts/ui.gui", ""},
      });
   });
   // A script at the game's top names the game's folder either way; one
   // outside the game is its own mod.
   whileRunning("client.cs", [] {
      // With no folder in the script's name both prefixes simply drop away. "x.cs" then needs 5
      // bytes with its terminator, although the name given was longer.
      checkRelativeExpansions({
         {"./x.cs", 1024, true, "x.cs", ""},
         {"~/data/x.cs", 1024, true, "data/x.cs", ""},
         {"x.cs", 1024, true, "x.cs", ""},
         {"./x.cs", 4, false, "", "Buffer overflow attempting to expand filename: ./x.cs"},
         {"./x.cs", 5, true, "x.cs", ""},
      });
   });
   whileRunning("/elsewhere/tools/make.cs", [] {
      checkRelativeExpansions({
         {"~/x.cs", 1024, true, "/elsewhere/tools/x.cs", ""},
         {"./x.cs", 1024, true, "/elsewhere/tools/x.cs", ""},
      });
   });
   // With no script running "./" stays in place, while "~/" is still removed. "./x.cs" has 6
   // characters, so 6 bytes are one too few.
   checkRelativeExpansions({
      {"./x.cs", 1024, true, "./x.cs", ""},
      {"~/x.cs", 1024, true, "x.cs", ""},
      {"./x.cs", 6, false, "", "Buffer overflow attempting to expand filename: ./x.cs"},
   });
}

TEST(ScriptFileNames, PathsAreWrittenBackRelativeToTheGame)
{
   WorkingFolder folder;
   const std::string root = Platform::getWorkingDirectory();
   const std::string previousMain = Platform::getMainScriptDirectory();
   // This setting is process-wide, so it is put back at the end. An ASSERT in between would return
   // early and skip that.
   Platform::setMainScriptDirectory(root.c_str());
   struct Collapse
   {
      std::string path;
      U32 size;
      std::string result;
   };
   // The game's folder itself becomes ".", and paths elsewhere stay whole. A size of 6 cuts the
   // path to five characters and a terminator, yet still counts as success. The last row starts
   // with the same letters as the game's folder but lies beside it, so it must not be shortened.
   const Collapse collapses[] = {
      {root + "/game/a.png", 1024, "game/a.png"},
      {root, 1024, "."},
      {"/elsewhere/b.png", 1024, "/elsewhere/b.png"},
      {"/elsewhere/b.png", 6, "/else"},
      {root + "other/c.png", 1024, root + "other/c.png"},
   };
   for (const Collapse& c : collapses)
   {
      std::vector<char> out(c.size);
      EXPECT_TRUE(collapseScriptFilename(out.data(), c.size, c.path.c_str()));
      EXPECT_EQ(c.result, std::string(out.data())) << c.path;
   }
   Platform::setMainScriptDirectory(previousMain.c_str());
}
} // namespace

namespace
{
TEST(ScriptFileNames, NameSplittersTakeFileNamesApart)
{
   struct Case
   {
      const char* function;
      const char* name;
      const char* result;
   };
   // Both slash kinds separate folders, and only the last dot of the last part starts the
   // extension: "c.d.e" splits into "c.d" and ".e", while the dot in "dir.x/name" is ignored.
   // filePath also turns backslashes into slashes.
   const Case cases[] = {
      {"fileBase", "a\\b\\c.d.e", "c.d"}, {"fileBase", "dir.x/name", "name"}, {"fileExt", "c.d.e", ".e"},
      {"fileExt", "noext", ""},             {"fileName", "a/b\\c.txt", "c.txt"}, {"fileName", "bare", "bare"},
      {"filePath", "name", ""},             {"filePath", "a\\b/c.txt", "a/b"},
   };
   for (const Case& c : cases)
      EXPECT_EQ(c.result, call({c.function, c.name})) << c.function << "(" << c.name << ")";
}

TEST_F(FileSystemFunctions, CrcsSizesAndKnownFiles)
{
   write("crc.txt", "123456789");
   scan();
   // This is the CRC-32 of the text without the final complement: the usual check value for
   // "123456789" is 3421780262, and 4294967295 - 3421780262 = 873187033.
   EXPECT_EQ("873187033", call({"getFileCRC", "crc.txt"}));
   // A missing file answers -1, which keeps it apart from an empty file's size of 0.
   EXPECT_EQ("-1", call({"getFileCRC", "missing.txt"}));
   EXPECT_EQ("9", call({"fileSize", "crc.txt"}));
   EXPECT_EQ("-1", call({"fileSize", "missing.txt"}));
   EXPECT_EQ("1", call({"isFile", "CRC.TXT"}));
   EXPECT_EQ("0", call({"isFile", "missing.txt"}));

   // A file under the per-user folder answers for the same name in the game,
   // whether the index knows it or it only lies on disk.
   const std::string userFolder = getPrefsPath(nullptr);
   std::filesystem::create_directories(userFolder);
   std::ofstream(userFolder + "/saved.cs") << "saved";
   call({"addResPath", userFolder.c_str()});
   EXPECT_EQ("1", call({"isFile", "saved.cs"}));
   // Takes the name out of the index but leaves the file, so the next answers have to come from
   // the disk.
   call({"removeResPath", "*/saved.cs"});
   EXPECT_EQ("1", call({"isFile", "saved.cs"}));
   EXPECT_EQ("5", call({"fileSize", "saved.cs"}));
   std::filesystem::remove(userFolder + "/saved.cs");
   // Dropped from the index again after the file is deleted, so that no entry can still answer for
   // it.
   call({"removeResPath", "*/saved.cs"});
   EXPECT_EQ("0", call({"isFile", "saved.cs"}));
   EXPECT_EQ("0", call({"isUsingVFS"}));
}

TEST_F(FileSystemFunctions, AddedPathsMountArchivesUnlessAskedToIgnoreThem)
{
   for (const char* folder : {"ignored", "mounted"})
   {
      // The archive holds one file, inside.txt. Once mounted it appears as a folder named after
      // the archive, hence "mounted/pack/inside.txt".
      write(std::string(folder) + "/pack.zip", makeStoredZip({{"inside.txt", "entry"}}));
      write(std::string(folder) + "/loose.txt", "file");
   }
   // The second argument leaves archives unmounted; loose files in the folder are still added.
   call({"addResPath", full("ignored").c_str(), "true"});
   call({"addResPath", full("mounted").c_str()});
   EXPECT_EQ("1", call({"isFile", "ignored/loose.txt"}));
   EXPECT_EQ("0", call({"isFile", "ignored/pack/inside.txt"}));
   EXPECT_EQ("1", call({"isFile", "mounted/pack/inside.txt"}));
}

TEST_F(FileSystemFunctions, SearchesWalkEachMatchOnceAndCountsStartThemAgain)
{
   for (const char* name : {"art/a.png", "art/b.png", "art/c.jpg", "ui/d.png"})
      write(name, "x");
   scan();
   std::vector<std::string> walked;
   // Both functions take the pattern, and an empty string ends the walk.
   for (std::string file = call({"findFirstFile", "art/*.png"}); !file.empty();
        file = call({"findNextFile", "art/*.png"}))
      walked.push_back(file);
   EXPECT_EQ((std::vector<std::string>{"art/b.png", "art/a.png"}), walked);

   EXPECT_EQ("art/b.png", call({"findFirstFile", "art/*.png"}));
   // Counts a, b and d. The count runs a search of its own, so the findNextFile after it starts
   // over and returns art/b.png, not art/a.png.
   EXPECT_EQ("3", call({"getFileCount", "*.png"}));
   EXPECT_EQ("art/b.png", call({"findNextFile", "art/*.png"}));
   // Several patterns are separated by tabs; one match for each gives 2.
   EXPECT_EQ("2", call({"getFileCountMultiExpr", "art/*.jpg\tui/*"}));
   EXPECT_EQ("ui/d.png", call({"findFirstFileMultiExpr", "ui/*\tart/*.jpg"}));
   EXPECT_EQ("art/c.jpg", call({"findNextFileMultiExpr", "ui/*\tart/*.jpg"}));
   EXPECT_EQ("", call({"findNextFileMultiExpr", "ui/*\tart/*.jpg"}));
}

TEST_F(FileSystemFunctions, DeletionKeepsToTheWritableFolders)
{
   write("old.txt", "x");
   write("game.txt", "x");
   write("keep/inner.txt", "x");
   std::filesystem::create_directories(full("empty"));
   const std::string userFolder = getPrefsPath(nullptr);
   std::filesystem::create_directories(userFolder);
   std::ofstream(userFolder + "/mine.txt") << "x";
   ScratchFolder outside;
   // A real file, so the refusal is tested against something that could have been deleted.
   outside.writeFile("victim.txt", "x");
   struct Case
   {
      std::string name;
      bool deleted;
      std::string refusal;
   };
   const std::string outsideFile = outside / "victim.txt";
   // A folder goes only when it is empty, and a full or missing one fails without a message. A
   // '..' segment is refused for itself, even where the path would end up inside the writable
   // folder.
   const Case cases[] = {
      {"./old.txt", true, ""},
      {"./empty", true, ""},
      {"./keep", false, ""},
      {"./keep/../old2.txt", false,
       "fileDelete - can't write './keep/../old2.txt': a '..' segment is not allowed."},
      {outsideFile, false,
       "fileDelete - can't write '" + outsideFile + "': it lies outside the writable folders and the per-user folder."},
      {"./missing.txt", false, ""},
      // A bare name is the player's file: the per-user copy, never the game's.
      {"mine.txt", true, ""},
      {"game.txt", false, ""},
   };
   for (const Case& c : cases)
   {
      // A new capture for each row keeps one row's refusal out of the next comparison.
      OutputCapture capture;
      EXPECT_EQ(c.deleted ? "1" : "0", call({"fileDelete", c.name.c_str()})) << c.name;
      EXPECT_EQ(c.refusal.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.refusal}, capture.texts())
         << c.name;
   }
   // Checked on disk as well, since the returned value alone would not show a wrong file being
   // deleted.
   EXPECT_FALSE(exists("old.txt"));
   EXPECT_FALSE(exists("empty"));
   EXPECT_TRUE(exists("keep/inner.txt"));
   EXPECT_TRUE(exists("game.txt"));
   EXPECT_FALSE(std::filesystem::exists(userFolder + "/mine.txt"));
   EXPECT_EQ("x", outside.readFile("victim.txt"));
}

TEST_F(FileSystemFunctions, WritesGoWhereTheRuleSaysOrSayWhyNot)
{
   const std::string user = getPrefsPath(nullptr);
   struct Case
   {
      std::string name;
      std::string path;
      std::string why;
   };
   // A bare name goes to the per-user folder, "./" and "~/" to the game's, and a full path is kept
   // if it lies in either. The row with mRoot + "X" shares the folder's leading letters without
   // lying in it, so a plain prefix comparison would wrongly accept it.
   const Case cases[] = {
      {"saves/a.sav", user + "/saves/a.sav", ""},
      {"./a.sav", full("a.sav"), ""},
      {"~/a.sav", full("a.sav"), ""},
      {full("deep/a.sav"), full("deep/a.sav"), ""},
      {user + "/b.sav", user + "/b.sav", ""},
      {"", "", "no file name is given"},
      {"saves/../a.sav", "", "a '..' segment is not allowed"},
      {"./x/../a.sav", "", "a '..' segment is not allowed"},
      {"/elsewhere/a.sav", "", "it lies outside the writable folders and the per-user folder"},
      {mRoot + "X/a.sav", "", "it lies outside the writable folders and the per-user folder"},
      {"saves/noext", "", "the file name has no extension"},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      OutputCapture capture;
      EXPECT_EQ(c.path, scriptFileToWrite(c.name.c_str(), "caller"));
      // The refusal starts with the caller's name; for the empty name it reads "caller - can't
      // write '': no file name is given."
      const std::vector<std::string> refusal = {"caller - can't write '" + c.name + "': " + c.why + "."};
      EXPECT_EQ(c.why.empty() ? std::vector<std::string>{} : refusal, capture.texts());
      // The resulting path does not depend on whether a caller is named.
      EXPECT_EQ(c.path, scriptFileToWrite(c.name.c_str(), nullptr));
   }
   OutputCapture capture;
   // The last argument lifts the demand for an extension, so a folder name such as "saves" is
   // accepted.
   EXPECT_EQ(user + "/saves", scriptFileToWrite("saves", nullptr, false));
   EXPECT_TRUE(capture.texts().empty());
}

TEST_F(FileSystemFunctions, FolderListsAreSortedToTheDepthAsked)
{
   for (const char* folder : {"b", "A", "a2/x/deep", "CVS"})
      std::filesystem::create_directories(full(folder));
   // "/" means the game's folder, and "CVS" is left out of the list. Without a depth only direct
   // subfolders are listed, the same as with 0, while -1 goes all the way down.
   EXPECT_EQ("A\ta2\tb", call({"getDirectoryList", "/"}));
   EXPECT_EQ("A\ta2\tb", call({"getDirectoryList", mRoot.c_str(), "0"}));
   EXPECT_EQ("A\ta2\ta2/x\ta2/x/deep\tb", call({"getDirectoryList", "/", "-1"}));
   // Names are relative to the folder asked about, so this gives "x" and not "a2/x".
   EXPECT_EQ("x", call({"getDirectoryList", "a2"}));
   EXPECT_EQ("", call({"getDirectoryList", "b"}));
}

TEST_F(FileSystemFunctions, WriteableNamesLieInTheWritablePerUserFolder)
{
   const std::string userFolder = getPrefsPath(nullptr);
   std::filesystem::create_directories(userFolder);
   std::ofstream(userFolder + "/prefs.cs") << "x";
   // The file need not exist yet; the name alone decides, and an existing file is just as
   // acceptable.
   EXPECT_EQ("1", call({"isWriteableFileName", "new.cs"}));
   EXPECT_EQ("1", call({"isWriteableFileName", "prefs.cs"}));
   // Refused for the missing extension, and the next one for leading out of the folder.
   EXPECT_EQ("0", call({"isWriteableFileName", "noext"}));
   EXPECT_EQ("0", call({"isWriteableFileName", "../up.cs"}));
}
} // namespace
