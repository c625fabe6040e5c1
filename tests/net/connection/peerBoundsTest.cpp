// What a peer can make a connection hold, through one in-process interface:
// the events queued each way and what a client may send in a packet and a
// second, each dropping the peer at its bound; the event notes a gone
// connection gives back; ghost tables that take memory only as ghosts come;
// and the connections a server takes before it refuses the rest.
#include "net/support/netHarness.h"

#include "console/console.h"
#include "console/objects/simEvents.h"
#include "core/bitStream.h"
#include "net/connection/netConnection.h"
#include "net/connection/netStringTable.h"
#include "net/connection/simpleMessageEvent.h"
#include "net/game/gameConnection.h"
#include "platform/platform.h"
#include "platform/platformNet.h"
#include "support/connectRequest.h"
#include "support/consoleCapture.h"
#include "support/startedConsole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

void sendRemoteCommand(NetConnection* connection, S32 argc, const char* const* argv);

namespace
{
::testing::Environment* const gPeerBoundsTestEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);

// A preference set for one case and put back after it.
class ScopedPreference
{
public:
   ScopedPreference(const char* name, const std::string& value) : mName(name), mOld(Con::readVariable(name))
   {
      Con::writeVariable(name, value.c_str());
   }
   ~ScopedPreference() { Con::writeVariable(mName, mOld.c_str()); }

private:
   const char* mName;
   std::string mOld;
};

// An event list of one phase, as a peer could craft it: count events of
// the class named, each carrying the text (a message, a file request naming
// it, or a string mapping of it), unordered, or ordered from a first
// sequence.
std::string messageList(U32 count, const std::string& text, S32 firstSequence = -1,
                        const char* className = "SimpleMessageEvent")
{
   std::vector<U8> buffer(16 + count * (8 + text.size()));
   BitStream stream(buffer.data(), U32(buffer.size()));
   const U32 eventClass = U32(AbstractClassRep::findClassRep(className)->classId(0));
   // A file request leads with its count of names, a string mapping with
   // its index: five bits each.
   const bool leadingFiveBits = std::strcmp(className, "SimpleMessageEvent") != 0;
   if (firstSequence >= 0)
      stream.putFlag(false);
   for (U32 i = 0; i < count; ++i)
   {
      stream.putFlag(true);
      if (firstSequence >= 0)
      {
         stream.putFlag(false);
         stream.writeUnsigned(U32(firstSequence) + i, 7);
      }
      stream.writeClassIndex(eventClass, AbstractClassRep::NetEventClass, 0);
      if (leadingFiveBits)
         stream.writeUnsigned(1, 5);
      stream.writeString8(text.c_str());
   }
   stream.putFlag(false);
   if (firstSequence < 0)
      stream.putFlag(false);
   return std::string(reinterpret_cast<char*>(buffer.data()), stream.tell());
}

std::string readList(NetConnection* connection, std::string bytes)
{
   BitStream stream(&bytes[0], U32(bytes.size()), 0);
   return connection->readEvents(stream).errorText();
}

class PeerBoundsTest : public NetTest
{
protected:
   void SetUp() override
   {
      NetTest::SetUp();
      run(R"(
         function serverCmdHello(%client, %n)
         {
            commandToClient(%client, 'Reply', %n, $padding);
            commandToClient(%client, 'Reply', %n, $padding);
         }
         function clientCmdReply(%n, %pad) { echo("REPLY" SPC %n); }
      )");
   }

   // A client joined to the server over the interface; `server` is the
   // server's end.
   GameConnection* join()
   {
      GameConnection* client = make<GameConnection>();
      const char* args[] = {"alice"};
      client->setConnectArgs(1, args);
      client->connect("127.0.0.1:1000");
      deliver();
      server = nullptr;
      for (NetConnection* walk = NetConnection::firstConnection(); walk; walk = walk->nextConnection())
      {
         if (!walk->isConnectionToServer())
            server = dynamic_cast<GameConnection*>(walk);
      }
      EXPECT_TRUE(client->isEstablished());
      EXPECT_NE(nullptr, server);
      return client;
   }

   // The send phases and the datagrams between, for a number of rounds;
   // with `deaf`, nothing reaches the client.
   void pump(U32 rounds, bool deaf, const std::function<void()>& eachRound = nullptr)
   {
      for (U32 i = 0; i < rounds; ++i)
      {
         Platform::advanceVirtualTime(40);
         Sim::advanceBy(40);
         net->sendClientPackets();
         net->sendServerPackets();
         deliver([&](const Datagram& datagram) { return deaf && Net::sameAddress(datagram.to, testClientAddress()); });
         if (eachRound)
            eachRound();
      }
   }

   GameConnection* server = nullptr;
};

// A client that acknowledges nothing while its commands ask for replies (two
// each, so the client's own queue stays within the bound), or while the
// server's script sends to it, makes the server queue events it can't
// deliver: at the bound of events or bytes the server drops it, naming it,
// and never held more. Without the bound the queue only grows.
TEST_F(PeerBoundsTest, AClientThatAcknowledgesNothingIsDroppedAtTheBoundOfItsQueue)
{
   struct Row
   {
      const char* name;
      const char* maxEvents;
      const char* maxBytes;
      // The client's commands, or else 120 sent by the server's script.
      U32 commands;
      U32 padding;
      const char* error;
   };
   const Row rows[] = {
      {"events, replies to its commands", "50", "1048576", 40, 0, "More than 50 events queued to send"},
      {"bytes, replies to its commands", "8192", "4000", 20, 200, "More than 4000 bytes of events queued to send"},
      {"events, sent by the server's script", "50", "1048576", 0, 0, "More than 50 events queued to send"},
   };
   for (const Row& row : rows)
   {
      SCOPED_TRACE(row.name);
      ScopedPreference events("Pref::Net::MaxQueuedEvents", row.maxEvents);
      ScopedPreference bytes("Pref::Net::MaxQueuedBytes", row.maxBytes);
      GameConnection* client = join();
      const SimId serverId = server->getId();
      const std::string name = taggedValueText(addNetString("Hello"));
      Con::writeVariable("padding", std::string(row.padding, 'p').c_str());
      for (U32 i = 0; i < row.commands; ++i)
      {
         const std::string number = std::to_string(i);
         const char* argv[] = {name.c_str(), number.c_str()};
         sendRemoteCommand(client, 2, argv);
      }
      if (!row.commands)
         run(("for ($i = 0; $i < 120; $i++) commandToClient(" + std::to_string(serverId) + ", 'Reply', $i);").c_str());
      U32 mostEvents = 0;
      U32 mostBytes = 0;
      OutputCapture capture;
      pump(30, true, [&] {
         if (NetConnection* end = dynamic_cast<NetConnection*>(Sim::findObjectById(serverId)))
         {
            mostEvents = std::max(mostEvents, end->outgoingEvents().events);
            mostBytes = std::max(mostBytes, end->outgoingEvents().bytes);
         }
      });
      EXPECT_TRUE(hasLine(capture, "Client " + std::to_string(serverId) + " packet error: " + row.error + "."));
      EXPECT_EQ(nullptr, Sim::findObjectById(serverId));
      EXPECT_LE(mostEvents, U32(std::stoi(row.maxEvents)));
      EXPECT_LE(mostBytes, U32(std::stoi(row.maxBytes)));
      client->deleteSelf();
   }
}

// Ordered events received past a gap wait their turn; a peer that makes
// more of them wait, or more bytes of them, than the bound is dropped.
TEST_F(PeerBoundsTest, ReceivedEventsWaitingPastAGapAreBounded)
{
   struct Row
   {
      const char* name;
      const char* maxEvents;
      const char* maxBytes;
      U32 textLength;
      const char* error;
      const char* className;
   };
   const Row rows[] = {
      {"events", "10", "1048576", 1, "More than 10 received events waiting", "SimpleMessageEvent"},
      {"bytes", "8192", "2000", 200, "More than 2000 bytes of received events waiting", "SimpleMessageEvent"},
      {"bytes of file requests", "8192", "2000", 200, "More than 2000 bytes of received events waiting",
       "FileDownloadRequestEvent"},
      {"bytes of string mappings", "8192", "2000", 200, "More than 2000 bytes of received events waiting",
       "NetStringEvent"},
   };
   for (const Row& row : rows)
   {
      SCOPED_TRACE(row.name);
      ScopedPreference events("Pref::Net::MaxQueuedEvents", row.maxEvents);
      ScopedPreference bytes("Pref::Net::MaxQueuedBytes", row.maxBytes);
      GameConnection* client = join();
      // Sequence 0 never comes: 1 to 20 wait.
      EXPECT_EQ(row.error, readList(server, messageList(20, std::string(row.textLength, 't'), 1, row.className)));
      EXPECT_LE(server->incomingEvents().events, U32(std::stoi(row.maxEvents)));
      EXPECT_LE(server->incomingEvents().bytes, U32(std::stoi(row.maxBytes)));
      client->deleteSelf();
      server->deleteSelf();
   }
}

// A client sends a server at most so many events in a packet, and so many a
// second after a burst of twice that; a server's events to its client are
// not counted so.
TEST_F(PeerBoundsTest, AClientSendsAtMostSoManyEventsInAPacketAndASecond)
{
   struct Packet
   {
      U32 events;
      U32 msBefore;
      const char* error;
   };
   struct Row
   {
      const char* name;
      const char* perSecond;
      bool toClient;
      std::vector<Packet> packets;
   };
   const Row rows[] = {
      {"a packet of more than 256", "1000", false, {{256, 0, ""}, {257, 1000, "More than 256 events in a packet"}}},
      {"a burst of twice the rate, then one more", "100", false, {{150, 0, ""}, {50, 0, ""}, {1, 0, "More than 100 events a second"}}},
      {"a burst, then the rate after a second", "100", false, {{200, 0, ""}, {100, 1000, ""}, {1, 0, "More than 100 events a second"}}},
      {"a server's events to its client", "100", true, {{300, 0, ""}, {300, 0, ""}}},
   };
   for (const Row& row : rows)
   {
      SCOPED_TRACE(row.name);
      ScopedPreference perSecond("Pref::Net::MaxEventsPerSecond", row.perSecond);
      GameConnection* client = join();
      for (const Packet& packet : row.packets)
      {
         Platform::advanceVirtualTime(packet.msBefore);
         EXPECT_EQ(packet.error, readList(row.toClient ? client : server, messageList(packet.events, "m")))
            << packet.events << " events";
      }
      client->deleteSelf();
      server->deleteSelf();
   }
}

// A connection that goes leaves the spare event notes at a few thousand,
// however many its queues held.
TEST_F(PeerBoundsTest, AConnectionThatGoesGivesItsEventNotesBack)
{
   GameConnection* client = make<GameConnection>();
   ASSERT_EQ("", client->connectLocal());
   for (U32 i = 0; i < 20000; ++i)
      client->queueEvent(new SimpleMessageEvent("queued"));
   client->deleteSelf();
   EXPECT_LE(NetConnection::spareEventNotes(), 4096u);
}

// A joined connection holds no ghost table until ghosting starts; then it
// holds about what its ghosts need, a block of entries for a few objects
// and a few hundred bytes an object for many, each end.
TEST_F(PeerBoundsTest, GhostTablesTakeMemoryOnlyAsGhostsCome)
{
   GameConnection* client = join();
   EXPECT_EQ(0u, server->ghostTableBytes());
   EXPECT_EQ(0u, client->ghostTableBytes());
   for (U32 objects : {3u, 300u})
   {
      SCOPED_TRACE(std::to_string(objects) + " objects");
      run(("for ($i = 0; $i < " + std::to_string(objects) + "; $i++) (new SimpleNetObject()).setScopeAlways();").c_str());
      server->activateGhosting();
      pump(200, false);
      EXPECT_EQ(objects, client->ghostsActive());
      EXPECT_LE(server->ghostTableBytes(), 8192 + 200 * objects);
      EXPECT_LE(client->ghostTableBytes(), 1024 + 16 * objects);
      run("while (GhostAlwaysSet.getCount()) GhostAlwaysSet.getObject(0).delete();");
      server->resetGhosting();
      pump(20, false);
   }
}

// A server takes "$Pref::Server::MaxPlayers" connections from clients (64
// when it names none), a local one counted, and four more for joins under
// way; it rejects the rest with "CR_SERVERFULL" and takes one again once a
// connection has gone.
TEST_F(PeerBoundsTest, AServerTakesItsPlayersAndAFewMoreAndRejectsTheRest)
{
   struct Row
   {
      const char* maxPlayers;
      bool localPlayer;
      U32 taken;
   };
   const Row rows[] = {{"3", false, 7}, {"3", true, 7}, {"", false, 68}};
   for (const Row& row : rows)
   {
      SCOPED_TRACE(std::string("MaxPlayers \"") + row.maxPlayers + (row.localPlayer ? "\" and a local player" : "\""));
      ScopedPreference players("Pref::Server::MaxPlayers", row.maxPlayers);
      if (row.localPlayer)
      {
         ASSERT_EQ("", make<GameConnection>()->connectLocal());
      }
      queue().clear();
      const auto requestFrom = [&](U16 port) {
         TransportAddress from = testClientAddress();
         from.port = port;
         U8 buffer[BitStream::PacketSize];
         BitStream stream(buffer, sizeof(buffer));
         writeConnectRequest(stream, *net, from, 77, "GameConnection", "joiner");
         net->dispatchDatagram(from, buffer, stream.tell());
      };
      const U32 attempts = row.taken + 5;
      for (U32 i = 0; i < attempts; ++i)
         requestFrom(U16(3000 + i));
      U32 accepted = 0;
      U32 full = 0;
      for (Datagram datagram : queue())
      {
         BitStream reply(&datagram.bytes[0], U32(datagram.bytes.size()), 0);
         U8 type = 0;
         U32 sequence = 0;
         reply.read(&type);
         reply.read(&sequence);
         accepted += type == DemoNetInterface::ConnectAccept ? 1 : 0;
         char reason[BitStream::StringBufferSize] = {};
         if (type == DemoNetInterface::ConnectReject)
            reply.readString8(reason);
         full += std::string(reason) == DemoNetInterface::ServerFullReason ? 1 : 0;
      }
      EXPECT_EQ(row.taken - (row.localPlayer ? 1 : 0), accepted);
      EXPECT_EQ(attempts - accepted, full);
      EXPECT_EQ(row.taken, DemoNetInterface::clientConnectionCount());

      NetConnection* leaving = NetConnection::firstConnection();
      while (leaving->isConnectionToServer() || leaving->isLocal())
         leaving = leaving->nextConnection();
      leaving->deleteSelf();
      queue().clear();
      requestFrom(U16(3000 + attempts));
      ASSERT_EQ(1u, queue().size());
      EXPECT_EQ(DemoNetInterface::ConnectAccept, U8(queue().front().bytes[0]));

      while (NetConnection* walk = NetConnection::firstConnection())
         walk->deleteSelf();
   }
}

} // namespace
