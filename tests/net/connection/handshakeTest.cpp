// The connect handshake through one in-process interface: a game connection
// joins, refusals reach the client, crafted requests make nothing, repeated
// and replacing requests, silence when connections are not allowed, and the
// time-outs of handshakes and of silent peers.
#include "net/support/netHarness.h"

#include "console/console.h"
#include "core/bitStream.h"
#include "net/connection/netConnection.h"
#include "net/game/gameConnection.h"
#include "support/connectRequest.h"
#include "support/consoleCapture.h"
#include "support/startedConsole.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
::testing::Environment* const gHandshakeTestEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);

// A connection class that peers may not create; it counts its constructions.
class CountingConnection : public NetConnection
{
   DECLARE_SCRIPT_CLASS(CountingConnection, NetConnection);

public:
   static inline U32 made = 0;
   CountingConnection() { ++made; }
};
} // namespace

DEFINE_SCRIPT_CLASS(CountingConnection);

namespace
{
const char* const kCallbacks = R"(
   function GameConnection::onConnectRequest(%this, %address, %name) { echo("REQ" SPC %name); return $refusal; }
   function GameConnection::onConnect(%this, %name) { echo("ONCONNECT" SPC %name); }
   function GameConnection::onConnectionAccepted(%this) { echo("ACCEPTED"); }
   function GameConnection::onConnectRequestRejected(%this, %reason) { echo("REJECTED" SPC %reason); }
   function GameConnection::onConnectRequestTimedOut(%this) { echo("REQUEST TIMED OUT"); }
   function GameConnection::onConnectionTimedOut(%this) { echo("CONNECTION TIMED OUT"); }
   function GameConnection::onDrop(%this, %reason) { echo("DROP" SPC %reason); }
   $refusal = "";
)";

bool printed(const OutputCapture& capture, const std::string& text)
{
   const std::vector<std::string> texts = capture.texts();
   return std::find(texts.begin(), texts.end(), text) != texts.end();
}

U32 countPrinted(const OutputCapture& capture, const std::string& text)
{
   const std::vector<std::string> texts = capture.texts();
   return U32(std::count(texts.begin(), texts.end(), text));
}

U32 connectionCount()
{
   U32 count = 0;
   for (NetConnection* walk = NetConnection::firstConnection(); walk; walk = walk->nextConnection())
      ++count;
   return count;
}

class HandshakeTest : public NetTest
{
protected:
   void SetUp() override
   {
      NetTest::SetUp();
      run(kCallbacks);
   }

   GameConnection* startClient(const char* password = "")
   {
      GameConnection* client = make<GameConnection>();
      const char* args[] = {"alice"};
      client->setConnectArgs(1, args);
      client->setJoinPassword(password);
      client->connect("127.0.0.1:1000");
      return client;
   }

   // A connect request as a peer would build it, with a digest for the
   // given address and sequence.
   void sendConnectRequest(const char* className, U32 sequence, const TransportAddress& digestFor)
   {
      writeConnectRequest(*BitStream::acquirePacketStream(), *net, digestFor, sequence, className, "mallory");
      BitStream::sendPacket(testServerAddress());
   }
};

TEST_F(HandshakeTest, AGameConnectionJoinsAndBothEndsAreEstablished)
{
   OutputCapture capture;
   GameConnection* client = startClient();
   deliver();
   EXPECT_TRUE(client->isEstablished());
   EXPECT_EQ(2u, connectionCount());
   for (const char* line : {"Adding a pending connection", "Sending Connect challenge Request",
                            "Got Connect challenge Request from IP:127.0.0.1:2000", "Got Connect challenge Response",
                            "Sending Connect Request", "Got Connect Request", "REQ alice", "ONCONNECT alice",
                            "ACCEPTED"})
      EXPECT_TRUE(printed(capture, line)) << line;
   EXPECT_EQ(client, GameConnection::serverConnection());
   EXPECT_EQ(1u, Sim::clientGroup()->count());
}

TEST_F(HandshakeTest, RefusalsReachTheClient)
{
   struct Case
   {
      const char* serverPassword;
      const char* clientPassword;
      const char* scriptRefusal;
      const char* expected;
   } cases[] = {
      {"sesame", "wrong", "", "REJECTED CHR_PASSWORD"},
      {"sesame", "sesamE", "", "REJECTED CHR_PASSWORD"},
      {"", "anything", "full", "REJECTED full"},
   };
   for (const Case& c : cases)
   {
      Con::writeVariable("Pref::Server::Password", c.serverPassword);
      Con::writeVariable("refusal", c.scriptRefusal);
      OutputCapture capture;
      startClient(c.clientPassword);
      deliver();
      EXPECT_TRUE(printed(capture, c.expected)) << c.expected;
      EXPECT_FALSE(printed(capture, "ONCONNECT alice")) << c.expected;
      EXPECT_EQ(0u, connectionCount()) << c.expected;
      // The password itself is never printed.
      for (const std::string& text : capture.texts())
         EXPECT_EQ(std::string::npos, text.find("sesame")) << text;
   }
}

TEST_F(HandshakeTest, RequestsForClassesPeersMayNotCreateMakeNothing)
{
   CountingConnection::made = 0;
   for (const char* className : {"SimGroup", "CountingConnection", "NoSuchClass", "GuiControl"})
   {
      sendConnectRequest(className, 77, testClientAddress());
      deliver();
      EXPECT_EQ(0u, connectionCount()) << className;
      EXPECT_TRUE(queue().empty()) << className;
   }
   EXPECT_EQ(0u, CountingConnection::made);
}

TEST_F(HandshakeTest, ADigestForAnotherAddressOrSequenceIsIgnored)
{
   TransportAddress other = testClientAddress();
   other.port = 2001;
   sendConnectRequest("GameConnection", 77, other);
   deliver();
   EXPECT_EQ(0u, connectionCount());

   U32 digest[4];
   net->computeChallengeDigest(testClientAddress(), 78, digest);
   BitStream* stream = BitStream::acquirePacketStream();
   stream->write(U8(DemoNetInterface::ConnectRequest));
   stream->write(U32(77));
   for (U32 word : digest)
      stream->write(word);
   stream->writeString8("GameConnection");
   BitStream::sendPacket(testServerAddress());
   deliver();
   EXPECT_EQ(0u, connectionCount());
}

TEST_F(HandshakeTest, ARepeatedRequestIsAnsweredAgainAndAHigherOneReplacesTheConnection)
{
   sendConnectRequest("GameConnection", 500, testClientAddress());
   deliver([](const Datagram&) { return false; });
   ASSERT_EQ(1u, connectionCount());
   NetConnection* first = NetConnection::firstConnection();

   sendConnectRequest("GameConnection", 500, testClientAddress());
   ASSERT_EQ(1u, queue().size());
   net->dispatchDatagram(testClientAddress(), reinterpret_cast<const U8*>(queue().front().bytes.data()),
                         U32(queue().front().bytes.size()));
   queue().pop_front();
   EXPECT_EQ(1u, connectionCount());
   EXPECT_EQ(1u, queuedTo(testClientAddress()));
   EXPECT_EQ(U8(DemoNetInterface::ConnectAccept), U8(queue().front().bytes[0]));
   queue().clear();

   sendConnectRequest("GameConnection", 400, testClientAddress());
   net->dispatchDatagram(testClientAddress(), reinterpret_cast<const U8*>(queue().front().bytes.data()),
                         U32(queue().front().bytes.size()));
   queue().clear();
   EXPECT_EQ(first, NetConnection::firstConnection());

   sendConnectRequest("GameConnection", 600, testClientAddress());
   net->dispatchDatagram(testClientAddress(), reinterpret_cast<const U8*>(queue().front().bytes.data()),
                         U32(queue().front().bytes.size()));
   queue().clear();
   ASSERT_EQ(1u, connectionCount());
   EXPECT_EQ(600u, NetConnection::firstConnection()->connectSequence());
}

TEST_F(HandshakeTest, OtherPacketTypesAreIgnored)
{
   // The same bytes as a challenge request are answered: a reply to the
   // others would show in the queue.
   ASSERT_TRUE(queue().empty());
   const U8 challenge[] = {U8(DemoNetInterface::ConnectChallengeRequest), 1, 2, 3, 4};
   net->dispatchDatagram(testClientAddress(), challenge, sizeof(challenge));
   ASSERT_EQ(1u, queuedTo(testClientAddress()));
   queue().clear();
   for (U8 type : {U8(28), U8(40), U8(6)})
   {
      const U8 bytes[] = {type, 1, 2, 3, 4};
      net->dispatchDatagram(testClientAddress(), bytes, sizeof(bytes));
      EXPECT_TRUE(queue().empty()) << int(type);
   }
   EXPECT_EQ(0u, connectionCount());
}

TEST_F(HandshakeTest, WithConnectionsRefusedTheClientSendsFiveChallengesThenTimesOut)
{
   net->setAllowConnections(false);
   OutputCapture capture;
   startClient();
   for (U32 step = 0; step < 60; ++step)
   {
      deliver();
      advance(500);
   }
   EXPECT_EQ(5u, countPrinted(capture, "Sending Connect challenge Request"));
   EXPECT_TRUE(printed(capture, "REQUEST TIMED OUT"));
   EXPECT_EQ(0u, connectionCount());
}

TEST_F(HandshakeTest, SilentPeersTimeOutAfterFifteenPings)
{
   OutputCapture capture;
   GameConnection* client = startClient();
   deliver();
   ASSERT_TRUE(client->isEstablished());
   U32 pings = 0;
   // 15 pings 4.5 s apart, then the drop: about 72 s; a limit of 100 s.
   for (U32 step = 0; step < 200 && connectionCount() > 0; ++step)
   {
      advance(500);
      for (const Datagram& datagram : queue())
         pings += U8(datagram.bytes[0]) & 1;
      queue().clear();
   }
   EXPECT_EQ(0u, connectionCount());
   EXPECT_EQ(30u, pings);
   EXPECT_TRUE(printed(capture, "Connection to server timed out"));
   EXPECT_TRUE(printed(capture, "CONNECTION TIMED OUT"));
}

TEST_F(HandshakeTest, DeletingTheClientDropsItOnTheServerWithTheReason)
{
   OutputCapture capture;
   GameConnection* client = startClient();
   deliver();
   const SimId serverId = NetConnection::firstConnection() == client ? client->nextConnection()->getId()
                                                                     : NetConnection::firstConnection()->getId();
   client->setDisconnectReason("bye");
   client->deleteSelf();
   deliver();
   EXPECT_TRUE(printed(capture, "Client " + std::to_string(serverId) + " disconnected."));
   EXPECT_TRUE(printed(capture, "DROP bye"));
   EXPECT_EQ(0u, connectionCount());
}
} // namespace
