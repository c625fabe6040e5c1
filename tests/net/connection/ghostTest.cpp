// Ghosting on local pairs: ghost-always objects and their messages, updates
// after a change, the index width, resetting and restarting; and crafted
// ghost sections and control messages that a client must refuse whole.
#include "net/support/netHarness.h"

#include "console/console.h"
#include "console/objects/simEvents.h"
#include "console/objects/simManager.h"
#include "core/bitStream.h"
#include "net/connection/netConnection.h"
#include "net/connection/netObject.h"
#include "net/game/gameConnection.h"
#include "platform/platform.h"
#include "support/consoleCapture.h"
#include "support/startedConsole.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
::testing::Environment* const gGhostTestEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);

std::string joined(const OutputCapture& capture)
{
   std::string text;
   for (const std::string& line : capture.texts())
      text += line + "\n";
   return text;
}

class GhostTest : public NetTest
{
protected:
   void connectPair()
   {
      client = make<GameConnection>();
      ASSERT_EQ("", client->connectLocal());
      server = dynamic_cast<GameConnection*>(Sim::lookupObject("LocalClientConnection"));
      ASSERT_NE(nullptr, server);
   }

   // Both ends send, as the send phases do, a bounded number of times.
   void exchange(U32 rounds)
   {
      for (U32 i = 0; i < rounds; ++i)
      {
         Platform::advanceVirtualTime(40);
         Sim::advanceBy(40);
         NetObject::spreadDirtyBits();
         client->sendPacketIfDue(true);
         server->sendPacketIfDue(true);
      }
   }

   S32 evalInt(const char* script) { return std::atoi(Con::evaluateText(script)); }

   GameConnection* client = nullptr;
   GameConnection* server = nullptr;
};

TEST_F(GhostTest, GhostAlwaysObjectReachesTheClientAndFollowsItsChanges)
{
   run(R"(
      $started = -1; $received = 0; $allReceived = 0;
      function onGhostAlwaysStarted(%count) { $started = %count; }
      function onGhostAlwaysObjectReceived() { $received++; }
      function GameConnection::onGhostAlwaysObjectsReceived(%this) { $allReceived++; }
      new SimpleNetObject(Sno);
      Sno.setScopeAlways();
   )");
   connectPair();
   OutputCapture capture;
   server->activateGhosting();
   exchange(6);
   EXPECT_NE(std::string::npos, joined(capture).find("Got message: Hello World!"));
   EXPECT_NE(std::string::npos, joined(capture).find("Ghost Always objects received."));
   EXPECT_EQ(1, evalInt("return $started;"));
   EXPECT_EQ(1, evalInt("return $received;"));
   EXPECT_EQ(1, evalInt("return $allReceived;"));
   EXPECT_EQ(4095, evalInt("return LocalClientConnection.getGhostID(Sno);"));
   EXPECT_EQ(1u, client->ghostsActive());
   EXPECT_TRUE(server->isGhosting());

   capture.clear();
   run("Sno.setMessage(\"Second\");");
   exchange(2);
   EXPECT_NE(std::string::npos, joined(capture).find("Got message: Second"));
   EXPECT_EQ(std::string::npos, joined(capture).find("Hello World!"));

   // Starting again on a connection already ghosting resets it first.
   capture.clear();
   server->activateGhosting();
   exchange(6);
   EXPECT_EQ(1u, client->ghostsActive());
   EXPECT_NE(std::string::npos, joined(capture).find("Got message: Second"));
   EXPECT_EQ(2, evalInt("return $allReceived;"));

   server->resetGhosting();
   exchange(3);
   EXPECT_EQ(0u, client->ghostsActive());
   EXPECT_EQ(0u, client->count());
}

TEST_F(GhostTest, IndexWidthFollowsTheHighestIndexInTheUpdateRegion)
{
   connectPair();
   server->activateGhosting();
   exchange(4);
   ASSERT_TRUE(server->isGhosting());
   // Six objects take indexes 0 to 5.
   run("for ($i = 0; $i < 6; $i++) new SimpleNetObject();");
   NetObject::spreadDirtyBits();
   ASSERT_EQ(6u, server->updateRegionEnd());
   U8 buffer[BitStream::PacketSize] = {};
   BitStream stream(buffer, sizeof(buffer));
   NetConnection::PacketNotify notify;
   server->writeGhosts(stream, &notify);
   stream.setBitPosition(0);
   EXPECT_TRUE(stream.getFlag());
   EXPECT_EQ(0u, stream.readUnsigned(4)) << "width 3";
   server->ghostsLost(&notify);
   EXPECT_EQ(6u, server->updateRegionEnd()) << "a lost packet sends its creations again";
}

TEST_F(GhostTest, LostUpdateSendsOnlyWhatNoNewerPacketCarries)
{
   run("new SimpleNetObject(Sno);");
   connectPair();
   server->activateGhosting();
   exchange(6);
   ASSERT_TRUE(server->isGhosting());
   NetObject* sno = dynamic_cast<NetObject*>(Sim::lookupObject("Sno"));
   ASSERT_NE(nullptr, sno);
   GhostEntry* entry = server->ghostEntry(4095);

   auto write = [&](NetConnection::PacketNotify& notify) {
      U8 buffer[BitStream::PacketSize] = {};
      BitStream stream(buffer, sizeof(buffer));
      NetObject::spreadDirtyBits();
      server->writeGhosts(stream, &notify);
      // Index 4095 needs 12 bits.
      stream.setBitPosition(1);
      return stream.readUnsigned(4) + 3;
   };
   sno->addDirtyBits(1);
   NetConnection::PacketNotify first;
   EXPECT_EQ(12u, write(first));
   EXPECT_EQ(0u, entry->dirtyBits);
   sno->addDirtyBits(1);
   NetConnection::PacketNotify second;
   write(second);
   // The first packet is lost while the second, which carries the same
   // bit, is in flight: nothing to send again.
   server->ghostsLost(&first);
   EXPECT_EQ(0u, entry->dirtyBits);
   EXPECT_EQ(0u, server->updateRegionEnd());
   // The second is lost too: now the bit goes again.
   server->ghostsLost(&second);
   EXPECT_EQ(1u, entry->dirtyBits);
   EXPECT_EQ(1u, server->updateRegionEnd());
}

TEST_F(GhostTest, GhostCreatedAndUnpinnedBeforeItsCreationWasSentIsReleasedWithoutAPacket)
{
   connectPair();
   server->activateGhosting();
   exchange(4);
   run("new NetObject(Plain);");
   NetObject* plain = dynamic_cast<NetObject*>(Sim::lookupObject("Plain"));
   server->pinObjectLocally(plain);
   EXPECT_EQ(1u, server->freeRegionStart());
   server->unpinObjectLocally(plain);
   U8 buffer[BitStream::PacketSize] = {};
   BitStream stream(buffer, sizeof(buffer));
   NetConnection::PacketNotify notify;
   server->writeGhosts(stream, &notify);
   EXPECT_EQ(nullptr, notify.ghostList);
   EXPECT_EQ(0u, server->freeRegionStart());
}

// With a scoping object set, the base scoping pass puts in scope every
// ghostable object of the tree, in child groups too, and none that is not
// ghostable; without the scoping object, changed objects go out of scope.
TEST_F(GhostTest, ScopingObjectPutsTheGhostableObjectsOfTheTreeInScope)
{
   run(R"(
      new SimpleNetObject(Scoper);
      new SimGroup(Nested) { new SimpleNetObject(Inner); new SimpleNetObject(Hidden); };
   )");
   NetObject* scoper = dynamic_cast<NetObject*>(Sim::lookupObject("Scoper"));
   NetObject* inner = dynamic_cast<NetObject*>(Sim::lookupObject("Inner"));
   NetObject* hidden = dynamic_cast<NetObject*>(Sim::lookupObject("Hidden"));
   ASSERT_TRUE(scoper && inner && hidden);
   for (NetObject* object : {scoper, inner, hidden})
   {
      object->clearNetFlags(NetObject::ScopeAlways);
      Sim::ghostAlwaysSet()->removeMember(object);
   }
   hidden->clearNetFlags(NetObject::Ghostable);
   connectPair();
   server->activateGhosting();
   exchange(4);
   ASSERT_TRUE(server->isGhosting());
   EXPECT_EQ(0u, client->ghostsActive());

   server->setScopeObject(scoper);
   exchange(4);
   EXPECT_NE(-1, server->ghostIndexOf(scoper));
   EXPECT_NE(-1, server->ghostIndexOf(inner));
   EXPECT_EQ(-1, server->ghostIndexOf(hidden));
   EXPECT_EQ(2u, client->ghostsActive());

   // Scope is looked at again for entries with something to send: the
   // changed objects leave once nothing scopes them.
   server->setScopeObject(nullptr);
   run("Scoper.setMessage(\"gone\"); Inner.setMessage(\"gone\");");
   exchange(4);
   EXPECT_EQ(-1, server->ghostIndexOf(scoper));
   EXPECT_EQ(-1, server->ghostIndexOf(inner));
   EXPECT_EQ(0u, client->ghostsActive());
}

TEST_F(GhostTest, FullEntryTableLeavesTheLastObjectUnghosted)
{
   connectPair();
   server->activateGhosting();
   exchange(4);
   run("for ($i = 0; $i < 4097; $i++) new NetObject(\"Many\" @ $i);");
   for (U32 i = 0; i < 4097; ++i)
      server->pinObjectLocally(dynamic_cast<NetObject*>(Sim::lookupObject(("Many" + std::to_string(i)).c_str())));
   EXPECT_EQ(4096u, server->freeRegionStart());
   EXPECT_EQ(-1, server->ghostIndexOf(dynamic_cast<NetObject*>(Sim::lookupObject("Many4096"))));
}

// Crafted ghost sections and control messages a client must refuse; nothing
// of them stays.
TEST_F(GhostTest, CraftedGhostSectionsAndControlMessagesAreInvalidPackets)
{
   connectPair();
   server->activateGhosting();
   exchange(4);
   const U32 activeBefore = client->ghostsActive();

   struct Case
   {
      const char* name;
      // Writes the ghost section.
      void (*write)(BitStream&);
   } sections[] = {
      {"index 5000 in 15 bits",
       [](BitStream& s) {
          s.putFlag(true);
          s.writeUnsigned(12, 4);
          s.putFlag(true);
          s.writeUnsigned(5000, 15);
          s.putFlag(false);
       }},
      {"delete of an empty slot",
       [](BitStream& s) {
          s.putFlag(true);
          s.writeUnsigned(0, 4);
          s.putFlag(true);
          s.writeUnsigned(3, 3);
          s.putFlag(true);
       }},
      {"class id out of range",
       [](BitStream& s) {
          s.putFlag(true);
          s.writeUnsigned(0, 4);
          s.putFlag(true);
          s.writeUnsigned(3, 3);
          s.putFlag(false);
          s.writeUnsigned(0xFFFF, 16);
       }},
   };
   for (const Case& c : sections)
   {
      SCOPED_TRACE(c.name);
      U8 buffer[64] = {};
      BitStream writer(buffer, sizeof(buffer));
      c.write(writer);
      BitStream reader(buffer, writer.tell());
      EXPECT_STREQ("Invalid packet.", client->readGhosts(reader).errorText());
      EXPECT_EQ(activeBefore, client->ghostsActive());
      EXPECT_EQ(nullptr, client->resolveGhost(3));
   }

   struct Control
   {
      const char* name;
      bool toClientEnd;
      U32 type;
      U32 sequence;
   } controls[] = {
      {"ready for normal ghosts on a client", true, 1, 0},
      {"type 6 on a client", true, 6, 0},
      {"type 7 on a server", false, 7, 0},
      {"ghost-always done on a server", false, 0, 0},
      {"a download of 0xFFFFFFF0 bytes", true, 5, 0xFFFFFFF0u},
   };
   for (const Control& c : controls)
   {
      SCOPED_TRACE(c.name);
      NetConnection* end = c.toClientEnd ? static_cast<NetConnection*>(client) : server;
      EXPECT_STREQ("Invalid packet.", end->onControlMessage(c.type, c.sequence, 0).errorText());
   }
   EXPECT_TRUE(server->isGhosting());
}
} // namespace
