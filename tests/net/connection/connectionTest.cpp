// Connections and what they carry, on local pairs: rates, pacing, simulated
// loss and latency, events in order under loss, remote commands and their
// packing, string tables, crafted event lists, and removal.
#include "net/support/netHarness.h"

#include "console/console.h"
#include "console/objects/simEvents.h"
#include "core/bitStream.h"
#include "net/connection/netConnection.h"
#include "net/connection/netStringTable.h"
#include "net/game/gameConnection.h"
#include "platform/platform.h"
#include "support/consoleCapture.h"
#include "support/startedConsole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

// Runs both ends of a connection in one process, so each test can look at the sender and the
// receiver. localPair() connects a client and finds the server end by its object name; exchange()
// then moves time on and makes both ends send. Commands and strings given to one end reach the
// other in packets, so a test queues them, exchanges, and then reads script variables or captured
// console lines. Other tests write the bits of a packet body or an event list themselves and hand
// them straight to the reader. Preferences and the string table are shared by both ends.
void sendRemoteCommand(NetConnection* connection, S32 argc, const char* const* argv);

namespace
{
::testing::Environment* const gConnectionTestEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);

// The packet body reader, open to the tests.
class OpenConnection : public GameConnection
{
public:
   using NetConnection::readPacketBody;
};

// Each test gets the script handlers defined afresh and an empty $received. The connections are
// made by the tests themselves, with localPair() or make().
class ConnectionTest : public NetTest
{
protected:
   void SetUp() override
   {
      NetTest::SetUp();
      // A serverCmd function gets the client's connection as its first parameter, a clientCmd
      // function only the arguments sent. Only $received is cleared here; a test that reads
      // $clientReceived clears it itself.
      run(R"(
         $received = "";
         function serverCmdNumbered(%client, %n) { $received = $received @ %n @ ","; }
         function clientCmdNumbered(%n) { $clientReceived = $clientReceived @ %n @ ","; }
         function serverCmdEcho(%client, %a, %b, %c) { echo("ECHO" SPC %a SPC %b SPC %c); }
      )");
   }

   // A connected local pair; the server end is "LocalClientConnection".
   GameConnection* localPair()
   {
      GameConnection* client = make<GameConnection>();
      // An empty string means the connection was made; otherwise it holds the error.
      EXPECT_EQ("", client->connectLocal());
      server = dynamic_cast<GameConnection*>(Sim::lookupObject("LocalClientConnection"));
      EXPECT_NE(nullptr, server);
      return client;
   }

   // Both ends send until nothing is left to send, within a bound; an end
   // that an error dropped sends no more.
   void exchange(GameConnection* client, U32 rounds)
   {
      // Ids are kept instead of pointers, because an error in a packet can delete an end while the
      // loop is still running.
      const SimId ends[] = {client->getId(), server->getId()};
      for (U32 i = 0; i < rounds; ++i)
      {
         // The platform's clock and the simulation's are separate, so both are moved by the same
         // 40.
         Platform::advanceVirtualTime(40);
         Sim::advanceBy(40);
         for (SimId id : ends)
         {
            // Looked up again every round: the result is null once the end is gone. Passing true
            // sends without waiting for the pacing.
            if (NetConnection* end = dynamic_cast<NetConnection*>(Sim::findObjectById(id)))
               end->sendPacketIfDue(true);
         }
      }
   }

   // Set by localPair() to the newest pair's server end; not valid after that end has been
   // deleted.
   GameConnection* server = nullptr;
};

TEST_F(ConnectionTest, CheckMaxRateClampsThePreferences)
{
   // Packet sizes are held to 100 to 450 and the rate to clients to 1 to 32, while the rate to the
   // server is raised to at least 8. A value within its limits, such as 16, stays.
   struct Case
   {
      const char* variable;
      const char* value;
      const char* expected;
   } cases[] = {
      {"pref::Net::PacketSize", "1000", "450"},       {"pref::Net::PacketSize", "50", "100"},
      {"pref::Net::PacketRateToClient", "0", "1"},    {"pref::Net::PacketRateToClient", "40", "32"},
      {"pref::Net::PacketRateToServer", "2", "8"},    {"pref::Net::PacketRateToServer", "16", "16"},
   };
   GameConnection* connection = make<GameConnection>();
   for (const Case& c : cases)
   {
      Con::writeVariable(c.variable, c.value);
      // The clamped value is written back to the variable itself, which is where the check reads
      // it.
      connection->checkMaxRate();
      EXPECT_STREQ(c.expected, Con::readVariable(c.variable)) << c.variable << " " << c.value;
   }
   // The preferences outlive this test, so they are set back to ordinary values for the tests that
   // follow.
   Con::writeVariable("pref::Net::PacketSize", "200");
   Con::writeVariable("pref::Net::PacketRateToClient", "10");
   Con::writeVariable("pref::Net::PacketRateToServer", "32");
}

TEST_F(ConnectionTest, APeersRateOfDelayZeroAndSizeZeroIsHeldToOurs)
{
   OpenConnection connection;
   U8 buffer[16] = {};
   BitStream stream(buffer, sizeof(buffer));
   // The set flag announces a rate, which follows as two ten-bit numbers, both 0.
   stream.putFlag(true);
   stream.writeUnsigned(0, 10);
   stream.writeUnsigned(0, 10);
   stream.putFlag(false);
   stream.putFlag(false);
   stream.putFlag(false);
   BitStream reading(buffer, stream.tell(), 0);
   connection.readPacketBody(reading);
   // A delay of zero would let packets go out without a pause, so the connection keeps its own.
   // The size is raised to 100, the same lower limit as for the preference.
   EXPECT_EQ(connection.maxRate().updateDelay, connection.currentRate().updateDelay);
   EXPECT_EQ(100u, connection.currentRate().packetSize);
}

TEST_F(ConnectionTest, TwoEndsSettleOnTheSlowerDelayAndTheSmallerSize)
{
   GameConnection* client = localPair();
   // checkMaxRate() takes the preferences as they stand when it is called. Changing them between
   // the two calls gives the ends different limits: 300 bytes for the client, 200 for the server.
   Con::writeVariable("pref::Net::PacketSize", "300");
   client->checkMaxRate();
   Con::writeVariable("pref::Net::PacketSize", "200");
   Con::writeVariable("pref::Net::PacketRateToClient", "16");
   server->checkMaxRate();
   Con::writeVariable("pref::Net::PacketRateToClient", "10");
   exchange(client, 10);
   EXPECT_EQ(200u, client->currentRate().packetSize);
   EXPECT_EQ(200u, server->currentRate().packetSize);
   EXPECT_EQ(102u, client->currentRate().updateDelay);
   EXPECT_EQ(102u, server->currentRate().updateDelay);
}

TEST_F(ConnectionTest, TotalLossConsumesSequencesAndFillsTheWindow)
{
   GameConnection* client = localPair();
   // A loss of 1.0 drops every packet this end sends.
   client->setSimulatedNetParams(1.0f, 0);
   for (U32 i = 0; i < 40; ++i)
      client->sendPacketIfDue(true);
   // A dropped packet still uses up its sequence number. The server gets none and so acknowledges
   // none, and the 40 attempts stop at 30 packets outstanding.
   EXPECT_EQ(30u, client->lastSendSequence());
   EXPECT_TRUE(client->sendWindowExhausted());
   EXPECT_EQ(0u, server->lastReceivedSequence());
}

TEST_F(ConnectionTest, AForcedSendIgnoresPacingButNotAFullWindow)
{
   GameConnection* client = localPair();
   // With everything lost, no acknowledgement can reopen the window while the test counts.
   server->setSimulatedNetParams(1.0f, 0);
   // Time saved up while idle lets a few packets out at once; then pacing holds.
   for (U32 i = 0; i < 20; ++i)
   {
      const U32 before = server->lastSendSequence();
      server->sendPacketIfDue(false);
      // An unchanged sequence number means the pacing held the packet back. No time passes in this
      // loop, so once that happens it stays so.
      if (server->lastSendSequence() == before)
         break;
   }
   const U32 paced = server->lastSendSequence();
   server->sendPacketIfDue(false);
   EXPECT_EQ(paced, server->lastSendSequence());
   server->sendPacketIfDue(true);
   EXPECT_EQ(paced + 1, server->lastSendSequence());
   for (U32 i = 0; i < 40; ++i)
      server->sendPacketIfDue(true);
   // The packets sent earlier count towards the window too, so the forced ones stop at 30 in
   // total.
   EXPECT_EQ(30u, server->lastSendSequence());
   (void)client;
}

TEST_F(ConnectionTest, TheReceivedSizeIsCountedEvenForADroppedPacket)
{
   GameConnection* client = localPair();
   U8 bytes[40] = {0x03};
   BitStream stream(bytes, sizeof(bytes), 0);
   client->receivePacket(stream);
   // The statistic grows by the size of the buffer, 40 for these 40 bytes, before the packet is
   // judged. The sequence stays 0, which shows that it was not accepted.
   EXPECT_STREQ("40", Con::readVariable("Stats::netBitsReceived"));
   EXPECT_EQ(0u, client->lastReceivedSequence());
}

TEST_F(ConnectionTest, ALocalPairNeverTimesOut)
{
   GameConnection* client = localPair();
   const SimId clientId = client->getId();
   const SimId serverId = server->getId();
   for (U32 i = 0; i < 200; ++i)
      advance(1000);
   // Comparing with a lookup by id shows that the object still exists, without reading through a
   // pointer that might be stale.
   EXPECT_EQ(client, Sim::findObjectById(clientId));
   EXPECT_EQ(server, Sim::findObjectById(serverId));
}

TEST_F(ConnectionTest, LatencyDelaysPacketsInBuildOrder)
{
   GameConnection* client = localPair();
   // Each packet arrives 200 after it was sent. The first goes out at 0 and is due at 200, the
   // second at 100 and due at 300. The checks fall at 199, 200 and 300.
   client->setSimulatedNetParams(0.0f, 200);
   client->sendPacketIfDue(true);
   Sim::advanceBy(100);
   client->sendPacketIfDue(true);
   Sim::advanceBy(99);
   EXPECT_EQ(0u, server->lastReceivedSequence());
   Sim::advanceBy(1);
   EXPECT_EQ(1u, server->lastReceivedSequence());
   Sim::advanceBy(100);
   EXPECT_EQ(2u, server->lastReceivedSequence());
}

TEST_F(ConnectionTest, OrderedCommandsUnderLossRunOnceEachInOrder)
{
   GameConnection* client = localPair();
   // Loss in both directions drops acknowledgements as well as commands, so an event can be sent
   // again although it had already arrived.
   client->setSimulatedNetParams(0.3f, 0);
   server->setSimulatedNetParams(0.3f, 0);
   std::string expected;
   std::string expectedClient;
   // A command's name travels as a tagged string: the text is interned and its tag, written as
   // text, is the first argument.
   const std::string name = taggedValueText(addNetString("Numbered"));
   // 300 commands are more than the 128 values of a seven-bit event sequence, so the numbering has
   // to wrap correctly too.
   for (U32 i = 0; i < 300; ++i)
   {
      const std::string number = std::to_string(i);
      const char* argv[] = {name.c_str(), number.c_str()};
      sendRemoteCommand(client, 2, argv);
      sendRemoteCommand(server, 2, argv);
      expected += number + ",";
   }
   Con::writeVariable("clientReceived", "");
   exchange(client, 2000);
   // The handlers append each number as it runs, so one command lost, repeated or out of order
   // makes the strings differ.
   EXPECT_EQ(expected, Con::readVariable("received"));
   EXPECT_EQ(expected, Con::readVariable("clientReceived"));
}

TEST_F(ConnectionTest, RemoteCommandArgumentsArePackedAndTaggedFormatsExpand)
{
   GameConnection* client = localPair();
   OutputCapture capture;
   const std::string name = taggedValueText(addNetString("Echo"));
   const std::string format = taggedValueText(addNetString("hello %1!"));
   for (const char* const* argv :
        {std::initializer_list<const char*>{name.c_str(), "127", "-128", "2147483647"}.begin(),
         std::initializer_list<const char*>{name.c_str(), "007", "+5", "32767"}.begin(),
         std::initializer_list<const char*>{name.c_str(), format.c_str(), "bob", ""}.begin()})
      sendRemoteCommand(client, 4, argv);
   exchange(client, 5);
   const std::vector<std::string> texts = capture.texts();
   const auto has = [&](const std::string& text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
   EXPECT_TRUE(has("ECHO 127 -128 2147483647"));
   // Sent as numbers, 007 would come back as 7 and +5 as 5, so both have to keep their text form.
   EXPECT_TRUE(has("ECHO 007 +5 32767"));
   // A tagged format arrives as its tag, a space and the expanded text, with %1 replaced by the
   // next argument. That argument is still passed on its own as well. The space at the end comes
   // before the empty last one.
   const std::string expanded = format + " hello bob! bob ";
   EXPECT_TRUE(has("ECHO " + expanded)) << "ECHO " + expanded;
}

// A tagged argument goes into a format as the text its sender tagged, never
// as its own expansion, and a command whose expansion passes its bound, per
// argument or whole, is an error of its packet: the receiver, server or
// client, drops its peer and runs nothing. Without the rule a format of
// "%1" 127 times given twice multiplies its last argument 127 * 127 times.
TEST_F(ConnectionTest, TaggedArgumentsExpandOnlyWhatTheirSenderTagged)
{
   // shownText() cuts off the tag up to the first space, so the expected lines needn't know tag
   // numbers. SHOWN is printed as soon as the handler runs, which lets a refused command be
   // recognised by its absence.
   run(R"(
      function shownText(%t) { %b = strpos(%t, " "); return %b < 0 ? %t : getSubStr(%t, %b + 1, 1000000); }
      function show(%a, %b, %c, %d, %e, %f)
      {
         echo("SHOWN" SPC shownText(%a) SPC shownText(%b) SPC %c);
         echo("LENGTHS" SPC strlen(%a) SPC strlen(%b) SPC strlen(%c) SPC strlen(%d) SPC strlen(%e) SPC strlen(%f));
      }
      function serverCmdShow(%client, %a, %b, %c, %d, %e, %f) { show(%a, %b, %c, %d, %e, %f); }
      function clientCmdShow(%a, %b, %c, %d, %e, %f) { show(%a, %b, %c, %d, %e, %f); }
   )");
   const auto tag = [](const std::string& text) { return taggedValueText(addNetString(text.c_str())); };
   std::string twiceEach;
   for (U32 i = 0; i < 127; ++i)
      twiceEach += "%1";
   // 127 times "%1" is 254 characters. Filled with the same 254 characters it would expand to 127
   // * 254 = 32258, far past the 4096 allowed for one argument.
   const std::string manyTimes = tag(twiceEach);
   // Filled with the 255 characters of longest this expands to 12 * 255 = 3060, within the bound
   // for one argument. Three of them make 9180, which is past the 8192 for a whole command.
   const std::string twelveTimes = tag("%1%1%1%1%1%1%1%1%1%1%1%1");
   const std::string longest(255, 'w');
   struct Case
   {
      const char* name;
      std::vector<std::string> arguments;
      // The line the receiver prints; an error's text when it refuses.
      std::string shown;
      std::string error;
   };
   const Case cases[] = {
      {"a tagged argument goes into a format as tagged", {tag("<%1|%2>"), tag("(%1)"), "z"}, "SHOWN <(%1)|z> (z) z", ""},
      {"formats that would multiply", {manyTimes, manyTimes, "xxxxxxxx"}, "",
       "Remote command argument expands past 4096 bytes"},
      {"arguments within their bound, the command past its own",
       {twelveTimes, longest, twelveTimes, longest, twelveTimes, longest}, "",
       "Remote command expands past 8192 bytes"},
   };
   const std::string name = tag("Show");
   for (const Case& c : cases)
   {
      // Both directions are tried, as each kind of end words its error differently.
      for (bool toServer : {true, false})
      {
         SCOPED_TRACE(std::string(c.name) + (toServer ? ", to the server" : ", to the client"));
         GameConnection* client = localPair();
         GameConnection* sender = toServer ? client : server;
         const SimId ends[] = {client->getId(), server->getId()};
         const SimId receiverId = toServer ? server->getId() : client->getId();
         std::vector<const char*> argv{name.c_str()};
         for (const std::string& argument : c.arguments)
            argv.push_back(argument.c_str());
         OutputCapture capture;
         // argv only borrows its pointers; name and c.arguments own the texts and outlive the
         // call.
         sendRemoteCommand(sender, S32(argv.size()), argv.data());
         exchange(client, 5);
         if (c.error.empty())
            EXPECT_TRUE(hasLine(capture, c.shown));
         else
         {
            EXPECT_TRUE(hasLine(capture, toServer ? "Client " + std::to_string(receiverId) + " packet error: " + c.error + "."
                                                  : "Connection error: " + c.error + "."));
            // The end that received the bad command is deleted, not just the command refused.
            EXPECT_EQ(nullptr, Sim::findObjectById(receiverId));
            for (const std::string& text : capture.texts())
               EXPECT_EQ(std::string::npos, text.find("SHOWN")) << text.substr(0, 80) << " (" << text.size() << " bytes)";
         }
         // Removes whatever is left of the pair, so that the next localPair() finds its own server
         // under the shared name.
         for (SimId id : ends)
         {
            if (SimObject* end = Sim::findObjectById(id))
               end->deleteSelf();
         }
      }
   }
}

// The bits of an ordered event list holding one remote command, as a peer
// could craft it.
template <class WriteArguments>
std::string craftedCommand(WriteArguments writeArguments)
{
   U8 buffer[256] = {};
   BitStream stream(buffer, sizeof(buffer));
   char strings[256] = {};
   stream.setStringBuffer(strings);
   // The first flag leaves the unordered part empty. Then a set flag announces an event, and a
   // clear one says that its sequence number is written out in seven bits.
   stream.putFlag(false);
   stream.putFlag(true);
   stream.putFlag(false);
   stream.writeUnsigned(0, 7);
   // The class index is looked up when the test runs, so the bits stay right if classes are added
   // or reordered.
   stream.writeClassIndex(U32(AbstractClassRep::findClassRep("RemoteCommandEvent")->classId(0)),
                          AbstractClassRep::NetEventClass, 0);
   writeArguments(stream);
   stream.putFlag(false);
   // The length is passed explicitly because the bits may contain zero bytes, which would end a
   // plain C string early.
   return std::string(reinterpret_cast<char*>(buffer), stream.tell());
}

TEST_F(ConnectionTest, CraftedCommandsWithTooManyArgumentsOrAnUnmappedNameRunNothing)
{
   GameConnection* client = localPair();
   (void)client;
   // The bare prefix is the function that would be called if a command with an empty name were
   // run.
   run("function serverCmd(%client) { echo(\"BARE\"); }");
   const std::string tooMany = craftedCommand([](BitStream& stream) {
      // 31 is the largest count that five bits can hold. The list is otherwise well formed, so the
      // count alone has to get it refused.
      stream.writeUnsigned(31, 5);
      for (U32 i = 0; i < 31; ++i)
         stream.writeUnsigned(0, 2);
   });
   const std::string unmapped = craftedCommand([](BitStream& stream) {
      // One argument, of the kind that refers to a string slot. Slot 7 was never mapped on this
      // connection, so there is no text for the command's name.
      stream.writeUnsigned(1, 5);
      stream.writeUnsigned(2, 2);
      stream.writeUnsigned(7, 5);
   });
   for (const std::string& bytes : {tooMany, unmapped})
   {
      OutputCapture capture;
      // The stream takes a pointer to writable bytes, so it works on a copy.
      std::string copy = bytes;
      BitStream stream(&copy[0], U32(copy.size()), 0);
      char strings[256] = {};
      stream.setStringBuffer(strings);
      EXPECT_STREQ("Invalid packet.", server->readEvents(stream).errorText());
      for (const std::string& text : capture.texts())
         EXPECT_NE("BARE", text);
   }
}

TEST_F(ConnectionTest, OrderedSequencesPastTheWindowAreRefusedAndRepeatsDropped)
{
   GameConnection* client = localPair();
   (void)client;
   run("function serverCmdEcho(%client) { echo(\"RAN\"); }");
   const std::string name = taggedValueText(addNetString("Echo"));
   // Builds a list of ordered events with the given sequence numbers written out, so that gaps and
   // repeats can be made at will.
   const auto listWithSequences = [](std::initializer_list<U32> sequences) {
      U8 buffer[256] = {};
      BitStream stream(buffer, sizeof(buffer));
      stream.putFlag(false);
      for (U32 sequence : sequences)
      {
         stream.putFlag(true);
         stream.putFlag(false);
         stream.writeUnsigned(sequence, 7);
         stream.writeClassIndex(U32(AbstractClassRep::findClassRep("SimpleMessageEvent")->classId(0)),
                                AbstractClassRep::NetEventClass, 0);
         stream.writeString8("m");
      }
      stream.putFlag(false);
      return std::string(reinterpret_cast<char*>(buffer), stream.tell());
   };
   struct Case
   {
      std::string bytes;
      // 127 is too far ahead of a connection that has had no events yet and counts as an error.
      // The repeated 5 is within the window, so the copies are dropped without one.
      const char* error;
   } cases[] = {
      {listWithSequences({127}), "Invalid packet."},
      {listWithSequences({5, 5, 5}), ""},
   };
   for (Case& c : cases)
   {
      BitStream stream(&c.bytes[0], U32(c.bytes.size()), 0);
      EXPECT_STREQ(c.error, server->readEvents(stream).errorText());
   }
}

TEST_F(ConnectionTest, AThirtyThirdTagReplacesTheLeastRecentlyUsedSlot)
{
   GameConnection* client = localPair();
   std::vector<std::string> tags;
   // One text more than the 32 slots of a connection's table.
   for (U32 i = 0; i < 33; ++i)
      tags.push_back(taggedValueText(addNetString(("text" + std::to_string(i)).c_str())));
   for (U32 i = 0; i < 32; ++i)
      client->ensureStringMapped(tags[i].c_str());
   exchange(client, 3);
   OutputCapture capture;
   // text31 already has a slot, so using it again must not map anything, and the capture stays
   // empty. text0 is still the one unused for longest.
   client->ensureStringMapped(tags[31].c_str());
   exchange(client, 3);
   EXPECT_TRUE(capture.texts().empty());
   client->ensureStringMapped(tags[32].c_str());
   exchange(client, 3);
   // The capture began after the first 32 were mapped, so this must be its only line. Index 0 is
   // the slot that text0 held.
   EXPECT_EQ(std::vector<std::string>{"Mapping string: text32 to index: 0"}, capture.texts());
}

TEST_F(ConnectionTest, APeerCyclingNewTextsLeavesTheTableBounded)
{
   GameConnection* client = localPair();
   const U32 before = NetStringTable::global().liveCount();
   OutputCapture capture;
   for (U32 i = 0; i < 10000; ++i)
   {
      // The reference lasts for one pass. After that a text stays alive only through whatever the
      // connections still hold.
      NetStringRef text;
      text.adopt(NetStringTable::global().intern(("cycled " + std::to_string(i)).c_str()));
      client->ensureStringMapped(taggedValueText(text.tag()).c_str());
      // Exchanging only every twentieth pass lets new texts pile up in between, so slots are
      // reused while mappings are still on their way.
      if (i % 20 == 0)
         exchange(client, 2);
   }
   exchange(client, 5);
   // Each of the two ends has a table of SlotCount entries, so at most that many texts from each
   // may still be alive.
   EXPECT_LE(NetStringTable::global().liveCount(), before + 2 * ConnectionStringTable::SlotCount);
}

TEST_F(ConnectionTest, ConnectLocalFailsForAClassPeersMayNotCreate)
{
   NetConnection* plain = make<NetConnection>();
   // The failed call deletes the connection, so its id is taken first and plain must not be used
   // afterwards.
   const SimId id = plain->getId();
   EXPECT_EQ("Unknown Error", plain->connectLocal());
   EXPECT_EQ(nullptr, Sim::findObjectById(id));
}

} // namespace
