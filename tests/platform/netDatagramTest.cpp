// The datagram socket on loopback: what the per-frame poll turns into events
// and what it drops, sends and the packet stream's send, and the frame's wait
// ending when network activity arrives.
#include "core/bitStream.h"
#include "netTestSupport.h"
#include "platform/platform.h"
#include "platform/socketEvents.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
// Gives each test its own session with a datagram socket open on a free port.
class NetDatagram : public ::testing::Test, public NetSession
{
protected:
   void SetUp() override
   {
      port = freePort(SOCK_DGRAM);
      // A fatal failure here keeps the test body from running without a socket.
      ASSERT_TRUE(Net::openPort(port));
   }

   // Rebuilds the payloads from the bytes of the handled events, in the order they were handled.
   // Each string is made with an explicit length, so zero bytes in the data would be kept.
   std::vector<std::string> datagramsReceived() const
   {
      std::vector<std::string> data;
      for (const HandledEvent& event : eventsOfType(DatagramEventType))
      {
         const PlatformEvent record(event.bytes.data());
         data.emplace_back(reinterpret_cast<const char*>(datagramData(record)), datagramLength(record));
      }
      return data;
   }

   U16 port = 0;
};
} // namespace

TEST_F(NetDatagram, ADatagramArrivesAsOneEventWithItsSender)
{
   UdpPeer peer;
   peer.sendTo(port, "hello");
   ASSERT_TRUE(pumpUntil([&] { return !game.handled.empty(); }));

   ASSERT_EQ(1u, game.handled.size());
   const HandledEvent& event = game.handled[0];
   EXPECT_EQ(DatagramEventType, event.type);
   // 20 bytes come before the data, 4 of header and 16 of address; "hello" adds 5.
   EXPECT_EQ(20u + 5u, event.size);
   const PlatformEvent record(event.bytes.data());
   EXPECT_TRUE(Net::sameAddress(loopbackAddress(peer.port()), datagramSender(record)));
   EXPECT_EQ(std::vector<std::string>{"hello"}, datagramsReceived());
}

TEST_F(NetDatagram, OurOwnEmptyAndOversizedDatagramsAreDroppedTheRestKeepTheirOrder)
{
   UdpPeer peer;
   // 1500 bytes is the largest datagram let through; the one of 1501 below is dropped whole, not
   // cut short.
   const std::string whole(1500, 'w');
   Net::sendDatagram(loopbackAddress(port), "own", 3);
   peer.sendTo(port, "first");
   peer.sendTo(port, "");
   peer.sendTo(port, whole);
   peer.sendTo(port, std::string(1501, 'o'));
   peer.sendTo(port, "last");
   // "last" serves as the marker: once it has been handled, whatever was sent before it and is
   // absent from the list counts as dropped, with no need for a fixed delay.
   ASSERT_TRUE(pumpUntil([&] {
      const std::vector<std::string> data = datagramsReceived();
      return !data.empty() && data.back() == "last";
   }));
   EXPECT_EQ((std::vector<std::string>{"first", whole, "last"}), datagramsReceived());
}

TEST_F(NetDatagram, SendsReachThePeer)
{
   UdpPeer peer;
   std::string received;
   EXPECT_EQ(Net::NoError, Net::sendDatagram(loopbackAddress(peer.port()), "ping", 4));
   ASSERT_TRUE(peer.receive(received));
   EXPECT_EQ("ping", received);

   // The packet stream leaves through the layer with exactly what was written.
   BitStream* packet = BitStream::acquirePacketStream();
   // 20 bits don't fill whole bytes, so the text that follows starts in the middle of one.
   packet->writeUnsigned(0xABCDE, 20);
   packet->writeString8("packet");
   // Taken before the send, so the expected length is that of what was written here, whatever
   // sending does to the stream.
   const U32 written = packet->tell();
   EXPECT_EQ(Net::NoError, BitStream::sendPacket(loopbackAddress(peer.port())));
   ASSERT_TRUE(peer.receive(received));
   EXPECT_EQ(std::string(reinterpret_cast<const char*>(packet->getBuffer()), written), received);
}

TEST_F(NetDatagram, SendsWithoutASocketOrToIpxFail)
{
   TransportAddress ipx = loopbackAddress(port);
   // Everything but the kind is a valid loopback address, so the failure can only come from the
   // kind.
   ipx.kind = IPXAddress;
   EXPECT_EQ(Net::UnknownError, Net::sendDatagram(ipx, "x", 1));

   // Keeps its port bound until the end of the test, which makes the openPort below fail.
   UdpPeer holder;
   // The port is taken: the old socket is closed and no new one opens.
   EXPECT_FALSE(Net::openPort(holder.port()));
   EXPECT_EQ(Net::UnknownError, Net::sendDatagram(loopbackAddress(holder.port()), "x", 1));
}

TEST(NetWait, NetworkActivityEndsALongFrameWait)
{
   const struct
   {
      const char* name;
      // A plain function pointer, so the lambdas in the table can't capture anything and get the
      // ports as arguments.
      void (*arrive)(U16 datagramPort, U16 listeningPort);
   } cases[] = {
      {"datagram", [](U16 datagramPort, U16) { UdpPeer().sendTo(datagramPort, "wake"); }},
      {"incoming connection", [](U16, U16 listeningPort) {
          const int client = rawConnect(listeningPort);
          // Holds the connection open for a while, so that the wait is ended by the connection
          // arriving and not by its close.
          Platform::sleepMs(500);
          close(client);
       }},
   };
   for (const auto& c : cases)
   {
      // A fresh session for each case starts with no handled events, which the count of one at the
      // end depends on.
      NetSession session;
      const U16 datagramPort = freePort(SOCK_DGRAM);
      const U16 listeningPort = freePort(SOCK_STREAM);
      ASSERT_TRUE(Net::openPort(datagramPort));
      ASSERT_NE(Net::NoSocket, Net::startListening(listeningPort));

      std::thread arriving([&] {
         // Gives the main thread time to enter the wait, so the activity has to interrupt it
         // rather than be there already.
         Platform::sleepMs(100);
         c.arrive(datagramPort, listeningPort);
      });
      const U32 before = Platform::getRealMilliseconds();
      // A frame interval of 5 seconds; the wait must end long before.
      Platform::waitForInput(5000);
      // The activity comes after about 100 ms, and half the interval leaves room for a slow
      // machine. A failing EXPECT carries on to the join; leaving the scope with the thread
      // unjoined would end the program.
      EXPECT_LT(Platform::getRealMilliseconds() - before, 2500u) << c.name;
      arriving.join();
      session.pumpOnce();
      EXPECT_EQ(1u, session.game.handled.size()) << c.name;
   }
}
