// File downloads on a local pair in a scratch game folder, each side driven
// by itself: the server answers requests the test makes, the client saves
// what arrives under paths the test gives it; a test-only net object whose
// ghost can't register while its file is missing starts the client's own
// downloads. Both ends share one resource manager here, so the server's
// files and the client's saved ones have different names.
#include "peer/fileNeedingObject.h"

#include "console/console.h"
#include "console/objects/simEvents.h"
#include "console/objects/simManager.h"
#include "core/bitStream.h"
#include "core/resManager.h"
#include "net/connection/netConnection.h"
#include "net/connection/netObject.h"
#include "net/game/gameConnection.h"
#include "platform/platform.h"
#include "platform/platformPaths.h"
#include "support/consoleCapture.h"
#include "support/scratchFolder.h"
#include "support/simTest.h"
#include "support/startedConsole.h"
#include "support/zipWriter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
::testing::Environment* const gDownloadTestEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);
} // namespace

namespace
{
std::vector<std::string> linesWith(const OutputCapture& capture, const std::string& text)
{
   std::vector<std::string> found;
   for (const std::string& line : capture.texts())
   {
      if (line.find(text) != std::string::npos)
         found.push_back(line);
   }
   return found;
}

class DownloadTest : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      mPrevious = Platform::getWorkingDirectory();
      Platform::setWorkingDirectory(mGame.path().c_str());
      ResManager::startUp();
      Con::writeBoolVariable("NetConnection::neverDownloadFiles", false);
      Con::writeBoolVariable("NetConnection::neverUploadFiles", false);
      Con::evaluateText("$chunks = \"\"; function onFileChunkReceived(%path, %got, %size) "
                        "{ $chunks = $chunks @ %path SPC %got SPC %size @ \";\"; }");
      FileNeedingObject::sFailOnceFileIsThere = false;
   }
   void TearDown() override
   {
      SimTest::TearDown();
      ResManager::closeDown();
      Platform::setWorkingDirectory(mPrevious.c_str());
   }

   // Once the game's files are written.
   void connectPair()
   {
      ResManager::addSearchPath(mGame.path().c_str(), false);
      client = new GameConnection;
      ASSERT_TRUE(client->addToSimulation());
      ASSERT_EQ("", client->connectLocal());
      server = dynamic_cast<GameConnection*>(Sim::lookupObject("LocalClientConnection"));
      ASSERT_NE(nullptr, server);
      serverId = server->getId();
   }

   void exchange(U32 rounds)
   {
      for (U32 i = 0; i < rounds && Sim::findObjectById(clientId()) && Sim::findObjectById(serverId); ++i)
      {
         Platform::advanceVirtualTime(40);
         Sim::advanceBy(40);
         client->sendPacketIfDue(true);
         server->sendPacketIfDue(true);
      }
   }
   SimId clientId() { return client ? client->getId() : 0; }

   bool onDisk(const std::string& name)
   {
      struct stat info;
      return stat((mGame / name).c_str(), &info) == 0;
   }
   std::string chunksReported() { return Con::readVariable("chunks"); }

   // Asks the server for the path on the client's behalf: whether the file
   // was sent and saved, the server's refusal checked alike.
   bool fetched(const std::string& path)
   {
      OutputCapture capture;
      client->missingFiles().assign(1, "fetched.bin");
      server->onFileRequest({path});
      exchange(20);
      const bool sent = onDisk("fetched.bin");
      EXPECT_EQ(sent ? 1u : 0u, linesWith(capture, "Sending file").size());
      EXPECT_EQ(sent ? 0u : 1u, linesWith(capture, "No such file '" + path + "'.").size());
      std::remove((mGame / "fetched.bin").c_str());
      ResManager::removeMatchingPaths((mGame / "fetched.bin").c_str());
      return sent;
   }

   ScratchFolder mGame;
   std::string mPrevious;
   GameConnection* client = nullptr;
   GameConnection* server = nullptr;
   SimId serverId = 0;
};

// The server sends what it is asked for; the client saves it under its own
// first missing path.
TEST_F(DownloadTest, FilesArriveInChunksOf63AndAreSavedWhole)
{
   struct Case
   {
      U32 size;
      const char* chunksReported;
   } cases[] = {
      {63, ""},
      {64, "got.bin 63 64;"},
      {0, ""},
      {200, "got.bin 63 200;got.bin 126 200;got.bin 189 200;"},
   };
   std::string contents;
   for (U32 i = 0; i < 200; ++i)
      contents += char('a' + i % 26);
   for (const Case& c : cases)
      mGame.writeFile("file" + std::to_string(c.size) + ".bin", contents.substr(0, c.size));
   connectPair();
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.size);
      Con::evaluateText("$chunks = \"\";");
      const std::string name = "file" + std::to_string(c.size) + ".bin";
      OutputCapture capture;
      client->missingFiles().assign(1, "got.bin");
      server->nameFile(name.c_str());
      server->onFileRequest({name});
      exchange(20);
      EXPECT_EQ(1u, linesWith(capture, "Sending file '" + name + "'.").size());
      EXPECT_EQ(1u, linesWith(capture, "Saving file got.bin.").size());
      EXPECT_EQ(contents.substr(0, c.size), mGame.readFile("got.bin"));
      EXPECT_EQ(c.chunksReported, chunksReported());
      EXPECT_FALSE(server->isSendingFile());
      std::remove((mGame / "got.bin").c_str());
      ResManager::removeMatchingPaths((mGame / "got.bin").c_str());
   }
}

TEST_F(DownloadTest, FortyMissingPathsAreAskedForThirtyOneAtATime)
{
   connectPair();
   for (U32 i = 0; i < 40; ++i)
      client->missingFiles().push_back("missing" + std::to_string(i) + ".png");
   OutputCapture capture;
   EXPECT_STREQ("", client->requestNextFile().errorText());
   EXPECT_EQ(31u, linesWith(capture, "Sending request for file").size());
   EXPECT_EQ("Sending request for file missing30.png", linesWith(capture, "Sending request").back());
}

// Only game files that are no scripts leave the server, and only such files
// inside the game folder reach the client's disk.
TEST_F(DownloadTest, PathRulesOnBothSides)
{
   for (const char* name : {"prefs.cs", "x.cs", "x.gui", "x.dso", "art/new/pic.png", "ui/pic.png"})
      mGame.writeFile(name, "secret");
   connectPair();
   const std::string absolute = mGame / "ui/pic.png";
   struct Case
   {
      std::string path;
      bool allowed;
   } cases[] = {
      {"../x", false},        {absolute, false},        {"prefs.cs", false},  {"x.cs", false},
      {"x.gui", false},       {"x.dso", false},         {"art/new/pic.png", true}, {"ui/pic.png", true},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.path);
      EXPECT_EQ(c.allowed, NetConnection::isSendablePath(c.path.c_str()));
      OutputCapture capture;
      client->missingFiles().assign(1, "server-side.bin");
      // Naming a file never lets out what the path rules keep in.
      server->nameFile(c.path.c_str());
      server->onFileRequest({c.path});
      exchange(20);
      EXPECT_EQ(c.allowed ? 1u : 0u, linesWith(capture, "Sending file").size());
      EXPECT_EQ(c.allowed ? 0u : 1u, linesWith(capture, "No such file '" + c.path + "'.").size());
      EXPECT_EQ(c.allowed, onDisk("server-side.bin"));
      std::remove((mGame / "server-side.bin").c_str());
      ResManager::removeMatchingPaths((mGame / "server-side.bin").c_str());
   }

   // The client side, in a folder of its own names.
   std::remove((mGame / "prefs.cs").c_str());
   struct ClientCase
   {
      const char* path;
      bool saved;
   } clientCases[] = {
      {"../y.png", false}, {"/tmp/korval-download-test.png", false}, {"prefs.cs", false}, {"y.cs", false},
      {"y.gui", false},    {"y.dso", false},    {"down/new/pic.png", true},           {"down/pic.png", true},
   };
   for (const ClientCase& c : clientCases)
   {
      SCOPED_TRACE(c.path);
      EXPECT_EQ(c.saved, NetConnection::isSavablePath(c.path));
      OutputCapture capture;
      client->missingFiles().assign(1, c.path);
      EXPECT_STREQ("", client->requestNextFile().errorText());
      EXPECT_EQ(c.saved ? 1u : 0u, linesWith(capture, "Sending request for file").size());
      // Whatever the server sends for it anyway.
      client->missingFiles().assign(1, c.path);
      EXPECT_STREQ("", client->onFileSizeMessage(3).errorText());
      EXPECT_STREQ("", client->receiveChunk(reinterpret_cast<const U8*>("abc"), 3).errorText());
      struct stat info;
      const std::string full = c.path[0] == '/' ? std::string(c.path) : mGame / c.path;
      EXPECT_EQ(c.saved, stat(full.c_str(), &info) == 0);
   }
   EXPECT_EQ("secret", mGame.readFile("x.cs")) << "nothing overwritten";
}

// A client is sent what the server named to it and what lies under the
// server's download folders; any other game file it knows stays home.
TEST_F(DownloadTest, OnlyFilesNamedToTheClientOrInADownloadFolderAreSent)
{
   for (const char* name : {"level/pilot.txt", "level/named.txt", "art/pic.png", "artwork/pic.png",
                            "shared/deep/pic.png", "x.cs"})
      mGame.writeFile(name, "contents");
   connectPair();
   Con::writeVariable("Pref::Server::DownloadFolders", "shared; art/ ");
   server->nameFile("level/named.txt");
   server->nameFile("x.cs");
   const struct
   {
      const char* path;
      bool sent;
   } cases[] = {
      {"level/pilot.txt", false},   {"level/named.txt", true},     {"art/pic.png", true},
      {"artwork/pic.png", false},   {"shared/deep/pic.png", true}, {"shared/../level/pilot.txt", false},
      {"x.cs", false},
   };
   for (const auto& c : cases)
      EXPECT_EQ(c.sent, fetched(c.path)) << c.path;
   // Named to one client is named to that one only.
   GameConnection other;
   EXPECT_FALSE(other.mayServe("level/named.txt"));
   EXPECT_TRUE(other.mayServe("art/pic.png"));
   Con::writeVariable("Pref::Server::DownloadFolders", "");
   EXPECT_FALSE(other.mayServe("art/pic.png"));
}

// A link in the game is judged by the file behind it as well as by its own
// name: that file must lie in the game, be no script, and lie under a
// download folder unless the link itself was named to the client.
TEST_F(DownloadTest, ALinkIsSentOnlyWhenTheFileBehindItMayBe)
{
   ScratchFolder outside;
   outside.writeFile("secret.txt", "outside");
   outside.writeFile("pack.zip", makeStoredZip({{"pic.png", "outside"}}));
   mGame.writeFile("prefs.cs", "$Pref::Server::Password = \"secret\";");
   mGame.writeFile("level/pilot.txt", "pilot");
   mGame.writeFile("art/real.png", "png");
   mGame.writeFile("art/good.zip", makeStoredZip({{"pic.png", "zipped"}}));
   mGame.writeFile("private/pack.zip", makeStoredZip({{"pic.png", "private"}}));
   const struct
   {
      const char* link;
      std::string target;
   } links[] = {
      {"art/pcs.png", "../prefs.cs"},
      {"art/pilot.png", "../level/pilot.txt"},
      {"art/outside.png", outside / "secret.txt"},
      {"art/etc", outside.path()},
      {"art/also.png", "real.png"},
      {"art/pack.zip", "../private/pack.zip"},
      {"art/far.zip", outside / "pack.zip"},
      {"level/named.png", "../prefs.cs"},
      {"level/namedPilot.png", "pilot.txt"},
   };
   for (const auto& l : links)
      ASSERT_EQ(0, symlink(l.target.c_str(), (mGame / l.link).c_str())) << l.link;
   connectPair();
   Con::writeVariable("Pref::Server::DownloadFolders", "art");
   server->nameFile("level/named.png");
   server->nameFile("level/namedPilot.png");
   const struct
   {
      const char* path;
      bool sent;
   } cases[] = {
      {"art/real.png", true},          {"art/also.png", true},       {"art/good/pic.png", true},
      {"level/namedPilot.png", true},  {"art/pcs.png", false},       {"art/pilot.png", false},
      {"art/outside.png", false},      {"art/etc/secret.txt", false}, {"art/pack/pic.png", false},
      {"art/far/pic.png", false},      {"level/named.png", false},
   };
   for (const auto& c : cases)
      EXPECT_EQ(c.sent, fetched(c.path)) << c.path;
   // The folder named in another letter case than the disk's: the file
   // behind a link is still found in it, and only there.
   Con::writeVariable("Pref::Server::DownloadFolders", "ART");
   EXPECT_TRUE(fetched("art/also.png"));
   EXPECT_FALSE(fetched("art/pilot.png"));
   Con::writeVariable("Pref::Server::DownloadFolders", "");
}

TEST_F(DownloadTest, ChunkPastTheAnnouncedSizeIsAnInvalidChunk)
{
   connectPair();
   client->missingFiles().assign(1, "big.bin");
   EXPECT_STREQ("", client->onFileSizeMessage(10).errorText());
   const U8 bytes[20] = {};
   EXPECT_STREQ("", client->receiveChunk(bytes, 8).errorText());
   EXPECT_STREQ("Invalid file chunk from server.", client->receiveChunk(bytes, 8).errorText());
   EXPECT_FALSE(onDisk("big.bin"));

   EXPECT_STREQ("Invalid packet.", client->onFileSizeMessage(16 * 1024 * 1024 + 1).errorText());
}

// The client's own downloads, started by a ghost-always object whose file
// is missing.
TEST_F(DownloadTest, MissingFileOfAGhostAlwaysObjectIsRequestedAndTheObjectRetried)
{
   connectPair();
   auto ghost = [](const char* path) {
      FileNeedingObject* object = new FileNeedingObject(path);
      object->setNetFlags(NetObject::IsGhost);
      object->setGhostIndex(7);
      return object;
   };

   // Downloads off: nothing is asked for and the first error stands.
   {
      Con::writeBoolVariable("NetConnection::neverDownloadFiles", true);
      OutputCapture capture;
      const ReadResult queued = client->queueGhostAlways(ghost("need.png"));
      EXPECT_TRUE(linesWith(capture, "Sending request").empty());
      EXPECT_STREQ("Missing file need.png.", queued.errorText());
      EXPECT_EQ(0u, client->ghostsActive());
      Con::writeBoolVariable("NetConnection::neverDownloadFiles", false);
   }
   // The file arrives, the retry fails for another reason: that error stands.
   {
      FileNeedingObject::sFailOnceFileIsThere = true;
      OutputCapture capture;
      const ReadResult queued = client->queueGhostAlways(ghost("need.png"));
      EXPECT_EQ(1u, linesWith(capture, "Sending request for file need.png").size());
      EXPECT_STREQ("", queued.errorText());
      EXPECT_STREQ("", client->onFileSizeMessage(3).errorText());
      const ReadResult saved = client->receiveChunk(reinterpret_cast<const U8*>("png"), 3);
      EXPECT_EQ(1u, linesWith(capture, "Saving file need.png.").size());
      EXPECT_STREQ("Broken object.", saved.errorText());
      std::remove((mGame / "need.png").c_str());
      ResManager::removeMatchingPaths((mGame / "need.png").c_str());
   }
   // The file arrives and the object registers.
   {
      FileNeedingObject::sFailOnceFileIsThere = false;
      EXPECT_STREQ("", client->queueGhostAlways(ghost("need.png")).errorText());
      EXPECT_STREQ("", client->onFileSizeMessage(3).errorText());
      EXPECT_STREQ("", client->receiveChunk(reinterpret_cast<const U8*>("png"), 3).errorText());
      EXPECT_EQ(1u, client->ghostsActive());
      EXPECT_NE(nullptr, client->resolveGhost(7));
      std::remove((mGame / "need.png").c_str());
   }
}

// A server that refuses uploads answers the request with "send the next
// request"; the client gives up after that one answer.
TEST_F(DownloadTest, RefusedUploadsEndTheDownloadWithTheSavedError)
{
   connectPair();
   Con::writeBoolVariable("NetConnection::neverUploadFiles", true);
   FileNeedingObject* object = new FileNeedingObject("refused.png");
   object->setNetFlags(NetObject::IsGhost);
   object->setGhostIndex(3);
   OutputCapture capture;
   EXPECT_STREQ("", client->queueGhostAlways(object).errorText());
   exchange(20);
   EXPECT_EQ(1u, linesWith(capture, "Sending request for file refused.png").size());
   EXPECT_EQ(1u, linesWith(capture, "Connection error: Missing file refused.png..").size());
   EXPECT_TRUE(linesWith(capture, "Sending file").empty());
}
} // namespace
