// The resource manager over scratch game folders: which object answers a
// path, letter case, loading and purging, CRCs, the writable-path rule, mod
// paths, searches and the missing-file record.
#include "console/library/foundationVariables.h"
#include "core/fileStream.h"
#include "core/findMatch.h"
#include "core/crc.h"
#include "core/resManager.h"
#include "core/resourceRef.h"
#include "platform/platformString.h"
#include "platform/platformPaths.h"
#include "support/consoleCapture.h"
#include "support/scopedEnvironment.h"
#include "support/scratchFolder.h"
#include "support/stringTableFixture.h"
#include "support/zipFixtures.h"

#include <ctime>
#include <string>
#include <vector>

namespace
{
// An instance that keeps the content it was built from. The static counters show when the manager
// builds and destroys instances; they outlast a test, so SetUp sets them back to zero.
struct TestInstance : ResourceInstance
{
   static int built;
   static int destroyed;
   std::string content;
   ~TestInstance() override { ++destroyed; }
};
int TestInstance::built = 0;
int TestInstance::destroyed = 0;

// Asks for totalSize() bytes from wherever the stream stands. On a stream already partly read the
// end of the result is therefore not content, and callers cut it off.
std::string readStream(Stream* stream)
{
   std::string text(stream->totalSize(), '\0');
   if (!text.empty())
      stream->readRaw(U32(text.size()), &text[0]);
   return text;
}

// The create function registered for ".tst" and other types. The manager keeps the returned
// instance and destroys it when it is purged.
ResourceInstance* makeTestInstance(Stream& stream)
{
   TestInstance* instance = new TestInstance;
   instance->content = readStream(&stream);
   ++TestInstance::built;
   return instance;
}

// A registered type that builds nothing, as opposed to a file whose type is not registered.
ResourceInstance* makeNothing(Stream&)
{
   return nullptr;
}

// What the manager answers for a path: its content, through a stream.
std::string contentOf(const std::string& path)
{
   Stream* stream = ResManager::openReadStream(path.c_str());
   if (!stream)
      return "<none>";
   const std::string text = readStream(stream);
   ResManager::disposeStream(stream);
   return text;
}

// Runs the manager with a scratch folder as the working directory, so that tests can look files up
// by paths relative to the game folder. Files are written first and indexed by addSearchPath; what
// is written later needs another scan.
class ResManagerTest : public WithStringTable
{
protected:
   void SetUp() override
   {
      // Saved before the change, since TearDown has to go back to it.
      mPreviousDirectory = Platform::getWorkingDirectory();
      Platform::setWorkingDirectory(mGame.path().c_str());
      ResManager::startUp();
      bindFoundationVariables();
      ResManager::registerResourceType(".tst", &makeTestInstance);
      TestInstance::built = TestInstance::destroyed = 0;
   }
   void TearDown() override
   {
      // One test has already closed the manager down by itself, so this may be the second call in
      // a row.
      ResManager::closeDown();
      Platform::setWorkingDirectory(mPreviousDirectory.c_str());
   }

   // An archive is mounted as a folder with its own name less the ".zip": a.png in art.zip is
   // looked up as art/a.png.
   void writeZip(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries)
   {
      mGame.writeFile(name, makeStoredZip(entries));
   }
   // Objects carry full paths on disk, while lookups in these tests use paths relative to the game
   // folder.
   std::string full(const std::string& name) const { return mGame / name; }

   ScratchFolder mGame;
   std::string mPreviousDirectory;
};

TEST_F(ResManagerTest, LooseFilesBeatLaterArchivesWhichBeatEarlierOnesAndAddedInstances)
{
   mGame.writeFile("art/a.png", "loose");
   writeZip("art.zip", {{"a.png", "from art.zip"}, {"b.png", "only zipped"}});
   // data/sub.zip is mounted before data.zip (its folder lists first), and
   // both hold data/sub/x.txt.
   writeZip("data/sub.zip", {{"x.txt", "from sub.zip"}});
   writeZip("data.zip", {{"sub/x.txt", "from data.zip"}});
   EXPECT_TRUE(ResManager::addInstance(full("art/c.png").c_str(), new TestInstance, false));
   // Added before the scan, yet the entry in art.zip still answers for this path.
   EXPECT_TRUE(ResManager::addInstance(full("art/b.png").c_str(), new TestInstance, false));
   ResManager::addSearchPath(mGame.path().c_str(), false);

   struct Case
   {
      const char* path;
      const char* content;
   };
   const Case cases[] = {
      {"art/a.png", "loose"},
      {"art/b.png", "only zipped"},
      {"data/sub/x.txt", "from data.zip"},
      {"data/sub.zip", nullptr},
      {"art/c.png", "<none>"},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.path);
      ASSERT_NE(nullptr, ResManager::lookupResource(c.path));
      if (c.content)
      {
         EXPECT_EQ(c.content, contentOf(c.path));
      }
   }
   EXPECT_TRUE(ResManager::lookupResource("art/a.png")->isFile());
   EXPECT_TRUE(ResManager::lookupResource("art/b.png")->isZipEntry());
   EXPECT_EQ(ResourceObject::Added, ResManager::lookupResource("art/c.png")->flags);

   // A loose file and an entry of one path are two objects.
   U32 aPng = 0;
   for (ResourceObject* walk = ResManager::firstResource(); walk; walk = walk->next)
      if (walk->getFullPath() == full("art/a.png"))
         ++aPng;
   // The full path of the entry is formed as if art.zip were the folder art, so it equals that of
   // the loose file.
   EXPECT_EQ(2u, aPng);
}

TEST_F(ResManagerTest, LookupsIgnoreLetterCaseAndAnswerTheSpellingOnDisk)
{
   mGame.writeFile("Scripts/Main.CS", "main");
   writeZip("Pack.ZIP", {{"Lib/Util.cs", "util"}});
   // Two names of one folder that differ only in case are one key: the first
   // in listing order is indexed.
   mGame.writeFile("Dup.txt", "upper");
   // This needs a file system that tells case apart. Elsewhere both writes reach one file, and the
   // content checked below would be "lower".
   mGame.writeFile("dup.txt", "lower");
   ResManager::addSearchPath(mGame.path().c_str(), false);

   struct Case
   {
      const char* asked;
      const char* spelledPath;
      const char* spelledName;
   };
   const Case cases[] = {
      {"scripts/main.cs", "Scripts", "Main.CS"},
      {"SCRIPTS/MAIN.CS", "Scripts", "Main.CS"},
      {"pack/lib/util.cs", "Pack/Lib", "Util.cs"},
      {"PACK/LIB/UTIL.CS", "Pack/Lib", "Util.cs"},
      {"dup.txt", "", "Dup.txt"},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.asked);
      ResourceObject* object = ResManager::lookupResource(c.asked);
      ASSERT_NE(nullptr, object);
      // An empty spelledPath stands for the game folder itself.
      EXPECT_EQ(*c.spelledPath ? full(c.spelledPath) : mGame.path(), object->diskPath);
      EXPECT_STREQ(c.spelledName, object->diskName);
   }
   EXPECT_EQ("upper", contentOf("DUP.TXT"));
   EXPECT_EQ("util", contentOf("pack/LIB/util.cs"));

   ResManager::setAccessLogging(true);
   OutputCapture capture;
   contentOf("pack/lib/UTIL.cs");
   // The log shows the path as it is spelled in the archive, not as it was asked for.
   EXPECT_EQ(std::vector<std::string>{"FILE ACCESS: " + full("Pack/Lib") + "/Util.cs"}, capture.texts());

   // A name of 2000 characters and an empty one both find nothing.
   EXPECT_EQ(nullptr, ResManager::lookupResource(("pack/" + std::string(2000, 'x') + ".cs").c_str()));
   EXPECT_EQ(nullptr, ResManager::lookupResource(""));
}

TEST_F(ResManagerTest, LoadedInstancesAreSharedLockedAndPurgedWhenUnlocked)
{
   mGame.writeFile("a.tst", "test data");
   mGame.writeFile("sound.wav", "RIFF");
   ResManager::registerResourceType(".wav", &makeNothing);
   ResManager::addSearchPath(mGame.path().c_str(), false);

   ResourceObject* first = ResManager::loadResource("a.tst");
   // The second load finds the same object despite its case, adds a lock and builds nothing new:
   // two locks, one instance.
   ResourceObject* second = ResManager::loadResource("A.TST");
   ASSERT_NE(nullptr, first);
   EXPECT_EQ(first, second);
   EXPECT_EQ(2, first->lockCount);
   EXPECT_EQ(1, TestInstance::built);
   EXPECT_EQ("test data", static_cast<TestInstance*>(first->instance)->content);
   // The instance points back to the object it was loaded for.
   EXPECT_EQ(first, first->instance->mSourceResource);

   ResManager::unlockResource(first);
   // One of the two locks is left, so this purge must not touch the instance.
   ResManager::purgeUnlocked();
   EXPECT_EQ(0, TestInstance::destroyed);
   ResManager::unlockResource(first);
   ResManager::purgeUnlocked();
   EXPECT_EQ(1, TestInstance::destroyed);
   EXPECT_EQ(nullptr, first->instance);
   // The purge frees the instance only. The object stays in the index, because the file is still
   // there and can be loaded again.
   EXPECT_EQ(first, ResManager::lookupResource("a.tst"));

   // A type that makes no instance: the file loads as nothing but opens.
   EXPECT_EQ(nullptr, ResManager::loadResource("sound.wav"));
   // A load that builds nothing leaves no lock behind, so the caller has nothing to unlock.
   EXPECT_EQ(0, ResManager::lookupResource("sound.wav")->lockCount);
   EXPECT_EQ("RIFF", contentOf("sound.wav"));

   // Without any type the construction says so.
   mGame.writeFile("b.unknown", "?");
   // The file was written after the first scan and is unknown until the folder is scanned again.
   ResManager::addSearchPath(mGame.path().c_str(), false);
   OutputCapture capture;
   EXPECT_EQ(nullptr, ResManager::loadResource("b.unknown"));
   EXPECT_EQ(std::vector<std::string>{"ResourceObject::construct: NULL resource create function for 'b.unknown'."},
             capture.texts());
}

TEST_F(ResManagerTest, HandlesLockOnCopyAndInstancesTheProgramAddsGoOnUnlock)
{
   mGame.writeFile("a.tst", "data");
   ResManager::addSearchPath(mGame.path().c_str(), false);
   {
      // The handle takes over the lock that loadResource made and adds none of its own. The copy
      // adds one, which makes 2, and gives it back at the end of its block.
      ResourceRef held(ResManager::loadResource("a.tst"));
      ASSERT_TRUE(held.isValid());
      {
         ResourceRef copy = held;
         EXPECT_EQ(2, held.object()->lockCount);
      }
      EXPECT_EQ(1, held.object()->lockCount);
      ResManager::purgeUnlocked();
      EXPECT_EQ(0, TestInstance::destroyed);
   }
   // The handle's end released the last lock, so the instance goes at this purge and not earlier.
   ResManager::purgeUnlocked();
   EXPECT_EQ(1, TestInstance::destroyed);

   // An added instance without the extra lock waits on the purge list; once
   // purged, its object (flagged Added) is gone as well.
   EXPECT_TRUE(ResManager::addInstance(full("made.tst").c_str(), new TestInstance, false));
   TestInstance* spare = new TestInstance;
   // The path already has an instance, so the second is refused. It then still belongs to the
   // caller, who has to delete it.
   EXPECT_FALSE(ResManager::addInstance(full("made.tst").c_str(), spare, false));
   delete spare;
   ResManager::purgeUnlocked();
   EXPECT_EQ(nullptr, ResManager::lookupResource("made.tst"));

   // Passing true takes a lock that no caller holds. It keeps the instance through every purge
   // until someone unlocks it.
   EXPECT_TRUE(ResManager::addInstance(full("kept.tst").c_str(), new TestInstance, true));
   ResManager::purgeUnlocked();
   ASSERT_NE(nullptr, ResManager::lookupResource("kept.tst"));
   EXPECT_EQ(1, ResManager::lookupResource("kept.tst")->lockCount);
}

TEST_F(ResManagerTest, CrcsComeOnDemandAndAlwaysForTerrainInteriorsAndShapes)
{
   const std::string content = "123456789";
   for (const char* name : {"a.ter", "a.dif", "a.qsf", "a.tst"})
      mGame.writeFile(name, content);
   writeZip("pack.zip", {{"b.tst", content}});
   for (const char* extension : {".ter", ".dif", ".qsf"})
      ResManager::registerResourceType(extension, &makeTestInstance);
   ResManager::addSearchPath(mGame.path().c_str(), false);

   const U32 expected = updateCrc32(content.data(), content.size(), crc32Start);
   // The stored CRC is the raw register, not inverted: 873187033 is 0x340BC6D9, the complement of
   // the usual 0xCBF43926 for this text.
   EXPECT_EQ(873187033u, expected);
   for (const char* name : {"a.ter", "a.dif", "a.qsf"})
      EXPECT_EQ(expected, ResManager::loadResource(name)->crc) << name;
   // Other types are not summed unless asked; 0xFFFFFFFF is what the field holds until then.
   EXPECT_EQ(0xFFFFFFFFu, ResManager::loadResource("a.tst")->crc);
   // The second argument asks for the CRC, and it works for an entry inside an archive as well.
   EXPECT_EQ(expected, ResManager::loadResource("pack/b.tst", true)->crc);

   U32 crc = 0;
   // The load above still holds a lock on a.tst, and a locked resource is refused. After the
   // unlock the same call succeeds.
   EXPECT_FALSE(ResManager::computeResourceCrc("a.tst", &crc, crc32Start));
   // A lookup takes no lock, so this gives back the one from loadResource.
   ResManager::unlockResource(ResManager::lookupResource("a.tst"));
   EXPECT_TRUE(ResManager::computeResourceCrc("a.tst", &crc, crc32Start));
   EXPECT_EQ(expected, crc);
   EXPECT_FALSE(ResManager::computeResourceCrc("missing.tst", &crc, crc32Start));
}

TEST_F(ResManagerTest, EntryStreamsOutliveTheirArchiveObject)
{
   const std::string text(50000, 'z');
   writeZip("pack.zip", {{"big.txt", text}, {"small.txt", "small"}});
   ResManager::addSearchPath(mGame.path().c_str(), false);

   Stream* stream = ResManager::openReadStream("pack/big.txt");
   ASSERT_NE(nullptr, stream);
   char piece[1000];
   // Part of the entry is read first, so that the stream is in mid-use while the ".zip" object
   // loses its archive.
   ASSERT_TRUE(stream->readRaw(sizeof(piece), piece));

   // Each of these lets go of the archive of the ".zip" object itself.
   ResourceObject* zipObject = ResManager::lookupResource("pack.zip");
   U32 crc = 0;
   EXPECT_TRUE(ResManager::computeResourceCrc("pack.zip", &crc, crc32Start));
   // Computing the CRC has dropped the object's own archive handle; the entries and the open
   // stream hold theirs.
   EXPECT_FALSE(zipObject->archive);
   ASSERT_TRUE(ResManager::addInstance(full("pack.zip").c_str(), new TestInstance, false));
   ResManager::purgeUnlocked();
   EXPECT_EQ(1, TestInstance::destroyed);
   // The pattern removes the object of the archive alone, not the entries mounted from it.
   EXPECT_EQ(1u, ResManager::removeMatchingPaths("*/pack.zip"));
   EXPECT_EQ(nullptr, ResManager::lookupResource("pack.zip"));

   // 1000 bytes are already in piece, so only the first 49000 of this read belong to the text.
   std::string rest = std::string(piece, sizeof(piece)) + readStream(stream).substr(0, text.size() - sizeof(piece));
   EXPECT_EQ(text, rest);
   ResManager::disposeStream(stream);
   // Entries can still be opened anew after the object of their archive is gone.
   EXPECT_EQ("small", contentOf("pack/small.txt"));
}

TEST_F(ResManagerTest, AnOpenEntryStreamAloneKeepsItsArchiveOpen)
{
   const std::string text(50000, 'q');
   writeZip("pack.zip", {{"big.txt", text}});
   ResManager::addSearchPath(mGame.path().c_str(), false);

   Stream* stream = ResManager::openReadStream("pack/big.txt");
   ASSERT_NE(nullptr, stream);
   // Taken before the close, since the entry object it comes from does not survive it.
   const Ref<SharedArchive> archive = ResManager::lookupResource("pack/big.txt")->archive;
   ASSERT_TRUE(archive);
   char piece[1000];
   ASSERT_TRUE(stream->readRaw(sizeof(piece), piece));

   // Closing down frees the ".zip" object and every entry object; the stream
   // (and the handle of this test) still hold the archive.
   ResManager::closeDown();
   // One holder is the stream and one is this handle; a higher count would mean that closing down
   // left an object behind.
   EXPECT_EQ(2u, archive->referenceCount());
   const std::string rest = readStream(stream).substr(0, text.size() - sizeof(piece));
   EXPECT_EQ(text, std::string(piece, sizeof(piece)) + rest);

   ResManager::disposeStream(stream);
   // Disposing the stream gives up its hold, also after the manager has closed down.
   EXPECT_EQ(1u, archive->referenceCount());
}

TEST_F(ResManagerTest, ZipEntriesAnswerTheirDosTimeAndEvilNamesAreNotMounted)
{
   // Names that climb out with "..", names that start at the root and bare folder entries get no
   // object. The rest of the archive is mounted as usual.
   writeZip("pack.zip", {{"a.txt", "a"}, {"../evil.cs", "e"}, {"/rooted.cs", "r"}, {"dir/", ""}});
   ResManager::addSearchPath(mGame.path().c_str(), false);
   EXPECT_EQ(nullptr, ResManager::lookupResource("evil.cs"));
   EXPECT_EQ(nullptr, ResManager::lookupResource("pack/rooted.cs"));
   EXPECT_EQ(nullptr, ResManager::lookupResource("pack/dir"));

   ResourceObject* entry = ResManager::lookupResource("pack/a.txt");
   ASSERT_NE(nullptr, entry);
   U64 created = 0;
   U64 modified = 0;
   ASSERT_TRUE(entry->queryFileTimes(&created, &modified));
   std::tm local{};
   // tm_year counts from 1900 and tm_mon from 0, so 5 is June.
   local.tm_year = 121;
   local.tm_mon = 5;
   local.tm_mday = 1;
   local.tm_hour = 12;
   local.tm_min = 30;
   local.tm_sec = 20;
   // A DOS time is local time with no word on daylight saving; -1 leaves mktime to work that out.
   local.tm_isdst = -1;
   // File times are in nanoseconds, so the seconds are multiplied by 1000000000.
   EXPECT_EQ(U64(std::mktime(&local)) * 1000000000ull, modified);
   // The entry has a single time, which answers for both.
   EXPECT_EQ(modified, created);
}

TEST_F(ResManagerTest, WritablePathsAreNormalisedAndMatchedAtFolderBoundaries)
{
   ScratchFolder userData;
   ScopedEnvironment xdg;
   // Set before getPrefsPath is asked, because the per-user folder follows this variable.
   xdg.set("XDG_DATA_HOME", userData.path());
   const std::string perUser = getPrefsPath(nullptr);
   struct Case
   {
      std::string path;
      bool writable;
   };
   // "/gother" begins with the letters of "/g" but is another folder. "/g/../etc" is resolved
   // before it is compared and so falls outside. Case is ignored, a name without an extension is
   // refused, and the per-user folder is writable although the list does not name it.
   const std::vector<Case> withFolders = {
      {"/g/x.cs", true},          {"/G/x.cs", true},        {"/s/sub/y.cfg", true}, {"/gother/x.cs", false},
      {"/g/../etc/x.cfg", false}, {"/g/noext", false},      {"", false},            {perUser + "/prefs.cs", true},
      {"/tmp/x.cs", false},       {"/g/./deeper/z.cs", true},
   };
   ResManager::setWritableDirectories("/g;/s");
   for (const Case& c : withFolders)
      EXPECT_EQ(c.writable, ResManager::isWritablePath(c.path.c_str())) << c.path;

   // With an empty list the game folder takes its place: relative paths and full paths within it
   // pass, and "../x.cs" leaves it.
   ResManager::setWritableDirectories("");
   const std::vector<Case> withNone = {
      {full("x.cs"), true},       {"relative/x.cs", true}, {perUser + "/prefs.cs", true}, {"/tmp/x.cs", false},
      {full("../x.cs"), false},
   };
   for (const Case& c : withNone)
      EXPECT_EQ(c.writable, ResManager::isWritablePath(c.path.c_str())) << c.path;
}

TEST_F(ResManagerTest, WritingRegistersTheFileAndRefusesEverywhereElse)
{
   ResManager::setWritableDirectories(mGame.path().c_str());
   mGame.makeFolder("Saves");
   FileStream stream;
   // Asked for as "saves/new": the existing folder "Saves" is found despite its case, and the
   // missing "new" is created. The new object then carries the spelling on disk.
   ASSERT_TRUE(ResManager::openForWriting(stream, full("saves/new/slot1.sav").c_str()));
   stream.writeRaw(4, "save");
   // Closed before the content is read back, so that the bytes are in the file.
   stream.closeFile();
   ResourceObject* object = ResManager::lookupResource("SAVES/NEW/SLOT1.SAV");
   ASSERT_NE(nullptr, object);
   EXPECT_EQ(full("Saves/new"), object->diskPath);
   EXPECT_EQ(ResourceObject::File, object->flags);
   EXPECT_EQ("save", contentOf("saves/new/slot1.sav"));

   ScratchFolder outside;
   EXPECT_FALSE(ResManager::openForWriting(stream, (outside / "x.sav").c_str()));
   // A bare file name is refused as well, even though the working directory is the writable
   // folder.
   EXPECT_FALSE(ResManager::openForWriting(stream, "slot.sav"));
   // The refused call wrote nothing there.
   EXPECT_EQ("", outside.readFile("x.sav"));
}

TEST_F(ResManagerTest, ModPathsRescanTheirFoldersAndForgetTheRest)
{
   mGame.writeFile("game/main.cs", "game");
   mGame.writeFile("other/loose.cs", "other");
   writeZip("common.zip", {{"shared.cs", "shared"}});
   mGame.writeFile("held.tst", "held");
   mGame.writeFile("released.tst", "released");
   ResManager::addSearchPath(mGame.path().c_str(), false);
   // Stays locked to the end of the test, which is what keeps its object alive when the mod paths
   // change.
   ResourceObject* held = ResManager::loadResource("held.tst");
   ASSERT_NE(nullptr, held);
   // Has an instance but no lock, so the purge below may take the instance but must leave the
   // object.
   ResManager::unlockResource(ResManager::loadResource("released.tst"));

   // Only invalid names: errors, and nothing changes, even after a purge.
   {
      OutputCapture capture;
      // "gam" is only the beginning of an existing folder; a name has to match a whole one.
      const char* invalid[] = {"nosuch", "gam"};
      ResManager::setModPaths(2, invalid);
      EXPECT_EQ((std::vector<std::string>{"setModPaths: invalid mod path directory name: 'nosuch'",
                                          "setModPaths: invalid mod path directory name: 'gam'"}),
                capture.texts());
   }
   EXPECT_STREQ("", ResManager::getModPaths());
   ResManager::purgeUnlocked();
   for (const char* path : {"game/main.cs", "other/loose.cs", "common/shared.cs", "common.zip", "released.tst"})
   {
      ASSERT_NE(nullptr, ResManager::lookupResource(path)) << path;
      // An object flagged Added disappears at a purge, so the flag must not have been set on files
      // of the index by a call that failed.
      EXPECT_EQ(0u, ResManager::lookupResource(path)->flags & ResourceObject::Added) << path;
   }

   // "common" exists only as common.zip, and its mounted folder is accepted as a mod path like a
   // real one.
   const char* mods[] = {"game", "common"};
   ResManager::setModPaths(2, mods);
   EXPECT_STREQ("game;common", ResManager::getModPaths());
   EXPECT_NE(nullptr, ResManager::lookupResource("game/main.cs"));
   EXPECT_EQ("shared", contentOf("common/shared.cs"));
   EXPECT_EQ(nullptr, ResManager::lookupResource("other/loose.cs"));
   // Its file lies in neither mod folder, but the lock keeps the very same object in the index.
   EXPECT_EQ(held, ResManager::lookupResource("held.tst"));
}

TEST_F(ResManagerTest, ExcludedFoldersAreSkippedAsThePreferenceSays)
{
   // The default list, separated by semicolons, is in place once SetUp has bound the variables.
   EXPECT_STREQ(".svn;CVS", Con::readVariable("$Pref::ResourceManager::excludedDirectories"));
   mGame.writeFile(".svn/entries.txt", "svn");
   mGame.writeFile("CVS/Root.txt", "cvs");
   mGame.writeFile("build/out.txt", "build");
   ResManager::addSearchPath(mGame.path().c_str(), false);
   EXPECT_EQ(nullptr, ResManager::lookupResource(".svn/entries.txt"));
   EXPECT_EQ(nullptr, ResManager::lookupResource("CVS/Root.txt"));
   EXPECT_NE(nullptr, ResManager::lookupResource("build/out.txt"));

   // The preference is read at every scan.
   mGame.writeFile("more/CVS/Entries.txt", "cvs");
   mGame.writeFile("more/build/log.txt", "build");
   // The name works without its "$" here. The new value replaces the whole list, so CVS folders
   // are indexed from now on and build folders are not.
   Con::writeVariable("Pref::ResourceManager::excludedDirectories", "build");
   ResManager::addSearchPath(full("more").c_str(), false);
   EXPECT_NE(nullptr, ResManager::lookupResource("more/CVS/Entries.txt"));
   EXPECT_EQ(nullptr, ResManager::lookupResource("more/build/log.txt"));
}

TEST_F(ResManagerTest, SearchesWalkTheIndexAndRemovalForgetsWhatMatches)
{
   mGame.writeFile("docs/readme.txt", "1");
   mGame.writeFile("docs/guide.txt", "2");
   mGame.writeFile("readme.txt", "3");
   writeZip("pack.zip", {{"readme.txt", "4"}, {"art.png", "5"}});
   ResManager::addSearchPath(mGame.path().c_str(), false);

   std::vector<std::string> found;
   const char* path = nullptr;
   // Null starts the walk, and passing the last object continues behind it. The path comes back
   // relative to the game folder.
   for (ResourceObject* walk = ResManager::findNextMatch("*.TXT", &path, nullptr); walk;
        walk = ResManager::findNextMatch("*.TXT", &path, walk))
      found.push_back(path);
   // Newest first: the listing is sorted and each object goes to the head.
   std::vector<std::string> expected = {"readme.txt", "pack/readme.txt", "docs/readme.txt", "docs/guide.txt"};
   EXPECT_EQ(expected, found);

   FindMatch matcher("*readme*", 10);
   EXPECT_EQ(3u, ResManager::collectMatches(matcher));
   // The collector is given full paths, unlike the walk above.
   EXPECT_EQ(full("readme.txt"), matcher.match(0));

   EXPECT_EQ(3u, ResManager::removeMatchingPaths("*/readme.txt"));
   EXPECT_EQ(nullptr, ResManager::lookupResource("docs/readme.txt"));
   EXPECT_NE(nullptr, ResManager::lookupResource("docs/guide.txt"));
   EXPECT_NE(nullptr, ResManager::lookupResource("pack/art.png"));
}

TEST_F(ResManagerTest, MissingFilesAreRecordedOnceEach)
{
   ResManager::addSearchPath(mGame.path().c_str(), false);
   Vector<char*> paths;
   // Nothing is recorded until recording is switched on, so there is nothing to take.
   EXPECT_FALSE(ResManager::takeMissingFiles(paths));
   ResManager::recordMissingFiles(true);
   ResManager::lookupResource("a.png");
   ResManager::lookupResource("b.png");
   ResManager::lookupResource("a.png");
   // The list already holds b.png before the call. Of the recorded a.png and b.png only a.png is
   // added behind it, and the second miss of a.png does not count again.
   paths.pushBack(duplicateString("b.png"));
   EXPECT_TRUE(ResManager::takeMissingFiles(paths));
   ASSERT_EQ(2u, paths.count());
   EXPECT_STREQ("b.png", paths[0]);
   EXPECT_STREQ("a.png", paths[1]);
   // Taking the record empties it.
   EXPECT_FALSE(ResManager::takeMissingFiles(paths));
   // The strings belong to the caller, both the one put in by hand and the one added by the
   // manager.
   for (char* text : paths)
      delete[] text;
}
} // namespace
