// Events of test classes of their own over local pairs: a direction that
// doesn't fit the connection, what each guarantee does with a lost packet,
// what removal tells unacknowledged events, and an event performed while
// its packet is read sending a packet of its own. These classes change the
// class checksum, so they live apart from test_net.
#include "console/console.h"
#include "console/objects/simEvents.h"
#include "core/bitStream.h"
#include "net/connection/netConnection.h"
#include "net/connection/netEvent.h"
#include "net/game/gameConnection.h"
#include "support/consoleCapture.h"
#include "support/simTest.h"
#include "support/startedConsole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
::testing::Environment* const gEventDeliveryTestEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);

std::vector<std::string> gLog;
} // namespace

// Records what happens to it under a name; its guarantee is chosen per event.
class RecordedEvent : public NetEvent
{
   DECLARE_SCRIPT_CLASS(RecordedEvent, NetEvent);

public:
   RecordedEvent() = default;
   RecordedEvent(const std::string& name, S32 guarantee) : mName(name) { mGuaranteeType = guarantee; }
   void writePayload(NetConnection*, BitStream* stream) override { stream->writeString8(mName.c_str()); }
   ReadResult readPayload(NetConnection*, BitStream* stream) override
   {
      char text[256];
      stream->readString8(text);
      mName = text;
      return ReadResult();
   }
   ReadResult perform(NetConnection*) override
   {
      gLog.push_back("perform " + mName);
      return ReadResult();
   }
   void onSent(NetConnection*) override { gLog.push_back("sent " + mName); }
   void onDeliveryResult(NetConnection*, bool delivered) override
   {
      gLog.push_back(std::string(delivered ? "delivered " : "lost ") + mName);
   }

   std::string mName;
};
DEFINE_NET_EVENT_CLASS(RecordedEvent, AbstractClassRep::NetAnyDirection);

// Only a server may send it.
class ServerOnlyEvent : public RecordedEvent
{
   DECLARE_SCRIPT_CLASS(ServerOnlyEvent, RecordedEvent);

public:
   using RecordedEvent::RecordedEvent;
};
DEFINE_NET_EVENT_CLASS(ServerOnlyEvent, AbstractClassRep::NetServerToClient);

// Performed as soon as it is read, it makes another local pair, whose
// connect request fills the shared packet buffer.
class PacketWritingEvent : public NetEvent
{
   DECLARE_SCRIPT_CLASS(PacketWritingEvent, NetEvent);

public:
   PacketWritingEvent() { mGuaranteeType = Unguaranteed; }
   ReadResult perform(NetConnection*) override
   {
      GameConnection* other = new GameConnection;
      other->addToSimulation();
      const std::string filler(200, 'z');
      const char* args[] = {filler.c_str()};
      other->setConnectArgs(1, args);
      other->connectLocal();
      return ReadResult();
   }
};
DEFINE_NET_EVENT_CLASS(PacketWritingEvent, AbstractClassRep::NetAnyDirection);

// Only a client may send it.
class ClientOnlyEvent : public RecordedEvent
{
   DECLARE_SCRIPT_CLASS(ClientOnlyEvent, RecordedEvent);

public:
   using RecordedEvent::RecordedEvent;
};
DEFINE_NET_EVENT_CLASS(ClientOnlyEvent, AbstractClassRep::NetClientToServer);

// Performed as soon as it is read, it sends the peer at once an event the
// peer refuses, so the peer's packet error comes while this packet is read.
class RefusedReplyEvent : public NetEvent
{
   DECLARE_SCRIPT_CLASS(RefusedReplyEvent, NetEvent);

public:
   RefusedReplyEvent() { mGuaranteeType = Unguaranteed; }
   ReadResult perform(NetConnection* connection) override
   {
      connection->queueEvent(new ClientOnlyEvent("refused reply", NetEvent::GuaranteedOrdered));
      connection->sendPacketIfDue(true);
      return ReadResult();
   }
};
DEFINE_NET_EVENT_CLASS(RefusedReplyEvent, AbstractClassRep::NetAnyDirection);

namespace
{
class EventDeliveryTest : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      gLog.clear();
      client = new GameConnection;
      ASSERT_TRUE(client->addToSimulation());
      ASSERT_EQ("", client->connectLocal());
      server = dynamic_cast<GameConnection*>(Sim::lookupObject("LocalClientConnection"));
      ASSERT_NE(nullptr, server);
   }

   std::vector<std::string> logged(const char* prefix) const
   {
      std::vector<std::string> lines;
      for (const std::string& line : gLog)
      {
         if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
      }
      return lines;
   }

   GameConnection* client = nullptr;
   GameConnection* server = nullptr;
};

TEST_F(EventDeliveryTest, AnEventInTheWrongDirectionIsAnInvalidPacket)
{
   server->queueEvent(new ServerOnlyEvent("right way", NetEvent::GuaranteedOrdered));
   server->sendPacketIfDue(true);
   EXPECT_EQ(std::vector<std::string>{"perform right way"}, logged("perform"));

   gLog.clear();
   client->queueEvent(new ServerOnlyEvent("wrong way", NetEvent::GuaranteedOrdered));
   const SimId serverId = server->getId();
   OutputCapture capture;
   client->sendPacketIfDue(true);
   const std::vector<std::string> printed = capture.texts();
   const std::string error = "Client " + std::to_string(serverId) + " packet error: Invalid Packet..";
   EXPECT_NE(printed.end(), std::find(printed.begin(), printed.end(), error));
   EXPECT_TRUE(logged("perform").empty());
   // A packet error ends the server's end.
   EXPECT_EQ(nullptr, Sim::findObjectById(serverId));
}

TEST_F(EventDeliveryTest, ALostPacketsEventsFollowTheirGuarantees)
{
   client->setSimulatedNetParams(1.0f, 0);
   client->queueEvent(new RecordedEvent("g1", NetEvent::Guaranteed));
   client->queueEvent(new RecordedEvent("g2", NetEvent::Guaranteed));
   client->queueEvent(new RecordedEvent("u", NetEvent::Unguaranteed));
   client->queueEvent(new RecordedEvent("o", NetEvent::GuaranteedOrdered));
   client->sendPacketIfDue(true);
   client->setSimulatedNetParams(0.0f, 0);
   client->queueEvent(new RecordedEvent("g3", NetEvent::Guaranteed));
   client->sendPacketIfDue(true);
   EXPECT_EQ(std::vector<std::string>{"perform g3"}, logged("perform"));
   // The server's packet tells the client that the first one was lost.
   gLog.clear();
   server->sendPacketIfDue(true);
   EXPECT_EQ(std::vector<std::string>{"lost u"}, logged("lost"));
   client->sendPacketIfDue(true);
   server->sendPacketIfDue(true);
   EXPECT_EQ((std::vector<std::string>{"perform g2", "perform g1", "perform o"}), logged("perform"));
   client->sendPacketIfDue(true);
   EXPECT_EQ(std::vector<std::string>{"lost u"}, logged("lost"));
}

TEST_F(EventDeliveryTest, RemovalTellsUnacknowledgedEventsTheyWereLost)
{
   client->queueEvent(new RecordedEvent("sent but never acknowledged", NetEvent::GuaranteedOrdered));
   client->sendPacketIfDue(true);
   client->queueEvent(new RecordedEvent("never sent", NetEvent::GuaranteedOrdered));
   client->queueEvent(new RecordedEvent("never sent either", NetEvent::Guaranteed));
   gLog.clear();
   client->deleteSelf();
   EXPECT_TRUE(logged("delivered").empty());
   EXPECT_EQ(3u, logged("lost").size());
}

TEST_F(EventDeliveryTest, APacketReadStaysIntactWhileAnEventInItSends)
{
   client->queueEvent(new PacketWritingEvent);
   client->queueEvent(new RecordedEvent("after the writer", NetEvent::Unguaranteed));
   client->sendPacketIfDue(true);
   EXPECT_EQ(std::vector<std::string>{"perform after the writer"}, logged("perform"));
}

// The peer's packet error, met while this end's packet is read, ends the
// peer only: this end reads its packet on and stays.
TEST_F(EventDeliveryTest, APeersPacketErrorMetDuringAReadEndsThePeerOnly)
{
   client->queueEvent(new RefusedReplyEvent);
   client->queueEvent(new RecordedEvent("after the reply", NetEvent::Unguaranteed));
   const SimId clientId = client->getId();
   const SimId serverId = server->getId();
   OutputCapture capture;
   client->sendPacketIfDue(true);
   EXPECT_EQ(std::vector<std::string>{"perform after the reply"}, logged("perform"));
   const std::vector<std::string> printed = capture.texts();
   EXPECT_NE(printed.end(), std::find(printed.begin(), printed.end(), "Connection error: Invalid Packet.."));
   for (const std::string& line : printed)
      EXPECT_EQ(std::string::npos, line.find("packet error")) << line;
   EXPECT_EQ(nullptr, Sim::findObjectById(clientId));
   EXPECT_EQ(server, Sim::findObjectById(serverId));
}
} // namespace
