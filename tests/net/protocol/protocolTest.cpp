// The packet-notify protocol between two ends wired back to back: header
// checks, sequence widening, the send window, pings, and the fate of each data
// packet as the peer reports it. Also the MD5 block of the challenge digest.
#include "core/bitStream.h"
#include "core/md5Block.h"
#include "net/protocol/connectionProtocol.h"
#include "support/consoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace
{
class TestEnd : public ConnectionProtocol
{
public:
   std::deque<std::string> sent;
   std::vector<bool> notices;
   std::vector<std::string> bodies;
   U32 activity = 0;

   // A data packet whose body is the text.
   void sendData(const std::string& body)
   {
      U8 buffer[64];
      BitStream stream(buffer, sizeof(buffer));
      writePacketHeader(stream, DataPacket);
      stream.writeString8(body.c_str());
      transmitPacket(stream);
   }
   // One datagram, with its body when it is a new data packet.
   void receivePacket(BitStream& stream)
   {
      if (!receiveHeader(stream))
         return;
      char text[256];
      stream.readString8(text);
      bodies.emplace_back(text);
   }
   // Hands the oldest datagram sent to the peer (or drops it).
   void deliverTo(TestEnd& peer, bool lose = false)
   {
      std::string bytes = sent.front();
      sent.pop_front();
      if (lose)
         return;
      BitStream stream(&bytes[0], U32(bytes.size()), 0);
      peer.receivePacket(stream);
   }

protected:
   void transmitPacket(BitStream& stream) override
   {
      sent.emplace_back(reinterpret_cast<const char*>(stream.getBuffer()), stream.tell());
   }
   void noteActivity() override { ++activity; }
   void onLinkEstablished() override {}
   void onPacketNotify(bool delivered) override { notices.push_back(delivered); }
};

// A header with every field chosen by the test.
std::string craftedHeader(U32 parity, U32 sequence, U32 highestAck, U32 type, U32 ackBytes, U32 mask = 0)
{
   U8 buffer[16] = {};
   BitStream stream(buffer, sizeof(buffer));
   stream.writeUnsigned(1, 1);
   stream.writeUnsigned(parity, 1);
   stream.writeUnsigned(sequence, 9);
   stream.writeUnsigned(highestAck, 9);
   stream.writeUnsigned(type, 2);
   stream.writeUnsigned(ackBytes, 3);
   stream.writeUnsigned(mask, ackBytes > 4 ? 32 : ackBytes * 8);
   return std::string(reinterpret_cast<char*>(buffer), stream.tell());
}

void receive(TestEnd& end, std::string bytes)
{
   BitStream stream(&bytes[0], U32(bytes.size()), 0);
   end.receivePacket(stream);
}

TEST(ConnectionProtocolTest, MalformedHeadersAreDroppedWithoutActivity)
{
   struct Case
   {
      const char* what;
      U32 parity, sequence, type, ackBytes;
   } cases[] = {
      {"ack byte count 5", 0, 1, 0, 5}, {"ack byte count 6", 0, 1, 0, 6}, {"ack byte count 7", 0, 1, 0, 7},
      {"type 3", 0, 1, 3, 0},           {"wrong parity", 1, 1, 0, 0},     {"32 ahead", 0, 32, 0, 0},
   };
   for (const Case& c : cases)
   {
      TestEnd end;
      receive(end, craftedHeader(c.parity, c.sequence, 0, c.type, c.ackBytes));
      EXPECT_EQ(0u, end.activity) << c.what;
      EXPECT_EQ(0u, end.lastReceivedSequence()) << c.what;
   }
}

TEST(ConnectionProtocolTest, ThirtyOneAheadIsAcceptedAndTheGapCountsAsLost)
{
   TestEnd end;
   OutputCapture capture;
   ConnectionProtocol::setLogging(true);
   receive(end, craftedHeader(0, 31, 0, ConnectionProtocol::PingPacket, 0));
   ConnectionProtocol::setLogging(false);
   std::vector<std::string> expected;
   for (U32 missed = 1; missed <= 30; ++missed)
      expected.push_back("Not recv " + std::to_string(missed));
   expected.emplace_back("Recv 31 PingPacket");
   std::vector<std::string> texts = capture.texts();
   texts.resize(std::min(texts.size(), expected.size()));
   EXPECT_EQ(expected, texts);
   EXPECT_EQ(1u, end.activity);
   EXPECT_EQ(31u, end.lastReceivedSequence());
   // The ack answering it reports only nothing received (a ping is no data).
   ASSERT_EQ(1u, end.sent.size());
}

TEST(ConnectionProtocolTest, DuplicateIsAcknowledgedButItsBodyNotReadTwice)
{
   TestEnd a, b;
   a.sendData("one");
   const std::string copy = a.sent.front();
   a.deliverTo(b);
   receive(b, copy);
   EXPECT_EQ(std::vector<std::string>{"one"}, b.bodies);
   EXPECT_EQ(2u, b.activity);
   b.sendData("reply");
   b.deliverTo(a);
   EXPECT_EQ(std::vector<bool>{true}, a.notices);
}

TEST(ConnectionProtocolTest, SequencesWidenAcrossTheWrapAt512)
{
   TestEnd a, b;
   for (U32 i = 1; i <= 520; ++i)
   {
      a.sendData(std::to_string(i));
      a.deliverTo(b);
      b.sendData("ack");
      b.deliverTo(a);
   }
   EXPECT_EQ(520u, b.lastReceivedSequence());
   EXPECT_EQ(520u, b.bodies.size());
   EXPECT_EQ("512", b.bodies[511]);
   EXPECT_EQ(520u, a.notices.size());
}

TEST(ConnectionProtocolTest, APingIsAnsweredByOneAckWithoutANewSequence)
{
   TestEnd a, b;
   a.emitPingPacket();
   a.deliverTo(b);
   ASSERT_EQ(1u, b.sent.size());
   EXPECT_EQ(0u, b.lastSendSequence());
   EXPECT_EQ(0u, a.lastSendSequence());
   b.deliverTo(a);
   EXPECT_TRUE(a.sent.empty());
}

TEST(ConnectionProtocolTest, TheWindowClosesAfterThirtyUnacknowledgedPackets)
{
   TestEnd a;
   for (U32 i = 0; i < 29; ++i)
      a.sendData("x");
   EXPECT_FALSE(a.sendWindowExhausted());
   a.sendData("x");
   EXPECT_TRUE(a.sendWindowExhausted());
}

// The peer's last data packet is lost and its ping arrives with that
// sequence, new to us: the ack answering it must report each of the peer's
// packets truly, or the peer resends what arrived and takes a loss for a
// delivery.
TEST(ConnectionProtocolTest, AnAckAnsweringAPingReportsEveryEarlierPacketTruly)
{
   TestEnd a, b;
   b.sendData("1");
   b.deliverTo(a);
   b.sendData("2");
   b.deliverTo(a);
   b.sendData("3");
   b.deliverTo(a, true);
   b.emitPingPacket();
   b.deliverTo(a);
   ASSERT_EQ(1u, a.sent.size());
   a.deliverTo(b);
   EXPECT_EQ((std::vector<bool>{true, true, false}), b.notices);
}

TEST(Md5BlockTest, CompressingThePaddedBlockGivesTheRfcDigests)
{
   struct Case
   {
      const char* text;
      U32 digest[4];
   } cases[] = {
      // d41d8cd98f00b204e9800998ecf8427e and 900150983cd24fb0d6963f7d28e17f72, as little-endian words.
      {"", {0xd98c1dd4, 0x04b2008f, 0x980980e9, 0x7e42f8ec}},
      {"abc", {0x98500190, 0xb04fd23c, 0x7d3f96d6, 0x727fe128}},
   };
   for (const Case& c : cases)
   {
      U8 bytes[64] = {};
      const size_t length = std::strlen(c.text);
      std::memcpy(bytes, c.text, length);
      bytes[length] = 0x80;
      const U64 bits = U64(length) * 8;
      for (U32 i = 0; i < 8; ++i)
         bytes[56 + i] = U8(bits >> (8 * i));
      U32 block[16];
      for (U32 i = 0; i < 16; ++i)
         block[i] = U32(bytes[4 * i]) | (U32(bytes[4 * i + 1]) << 8) | (U32(bytes[4 * i + 2]) << 16) |
                    (U32(bytes[4 * i + 3]) << 24);
      U32 state[4];
      md5InitialState(state);
      md5Compress(state, block);
      for (U32 i = 0; i < 4; ++i)
         EXPECT_EQ(c.digest[i], state[i]) << c.text << " word " << i;
   }
}
} // namespace
