// Transport addresses: their texts both ways, comparison, and their bytes in
// the socket layer's event records.
#include "platform/platformNet.h"
#include "platform/socketEvents.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Copies the whole record, header included, which is why the expected vectors below begin with a
// type and a size.
std::vector<U8> bytesOf(const EventRecord& record)
{
   const PlatformEvent view = record.view();
   return std::vector<U8>(view.bytes(), view.bytes() + view.size());
}

std::string formatted(const TransportAddress& address)
{
   char text[Net::AddressTextSize];
   Net::formatAddress(address, text);
   return text;
}

// What an address holds before a parse that must leave it alone.
TransportAddress untouched()
{
   // The nines differ from what a cleared address would hold and from every address parsed below,
   // so a failed parse that cleared or partly filled the address shows up in the comparison.
   TransportAddress address = {};
   address.kind = IPAddress;
   address.network[0] = 9;
   address.port = 9;
   return address;
}

// Only the last node byte and the port vary; the network stays zero, so two of these always count
// as the same host.
TransportAddress ipx(U8 lastNodeByte, U16 port)
{
   TransportAddress address = {};
   address.kind = IPXAddress;
   address.node[5] = lastNodeByte;
   address.port = port;
   return address;
}

// Fails for every name and leaves the output address unwritten.
bool failingResolver(const char*, U32&)
{
   return false;
}
} // namespace

TEST(NetAddress, TextsParseAndFormat)
{
   const U8 all[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
   const U8 none[6] = {};
   // A missing port becomes 28000 and a missing prefix means IP. Formatting gives one fixed form
   // whatever the input looked like: "Broadcast" comes back as "IP:Broadcast:28000", and hex
   // digits come back in upper case. The rejected IPX texts have bad digits, an empty port and no
   // node.
   const struct
   {
      // A std::string rather than a literal, so that the overlong row can be built as 256 repeated
      // digits.
      std::string text;
      bool parses;
      U32 kind;
      std::vector<U8> network;
      // Null stands for parsedNode below. It is read for IPX rows only.
      const U8* node;
      U16 port;
      // Null where the text doesn't parse; the loop moves on before reading it.
      const char* formatted;
   } cases[] = {
      {"ip:127.0.0.1", true, IPAddress, {127, 0, 0, 1}, none, 28000, "IP:127.0.0.1:28000"},
      {"IP:broadcast:28000", true, IPAddress, {255, 255, 255, 255}, none, 28000, "IP:Broadcast:28000"},
      {"Broadcast", true, IPAddress, {255, 255, 255, 255}, none, 28000, "IP:Broadcast:28000"},
      {"10.20.30.40:80", true, IPAddress, {10, 20, 30, 40}, none, 80, "IP:10.20.30.40:80"},
      {"localhost:80", true, IPAddress, {127, 0, 0, 1}, none, 80, "IP:127.0.0.1:80"},
      {std::string(256, '1'), false, 0, {}, none, 0, nullptr},
      {"ipx:broadcast", true, IPXAddress, {0xFF, 0xFF, 0xFF, 0xFF}, all, 28000, "IPX:FFFFFFFF:FFFFFFFFFFFF:28000"},
      {"IPX:Broadcast:77", true, IPXAddress, {0xFF, 0xFF, 0xFF, 0xFF}, all, 77, "IPX:FFFFFFFF:FFFFFFFFFFFF:77"},
      {"ipx:0102030a:0b0c0d0e0f10:99", true, IPXAddress, {1, 2, 3, 10}, nullptr, 99, "IPX:0102030A:0B0C0D0E0F10:99"},
      {"ipx:0102030a:0b0c0d0e0f10", true, IPXAddress, {1, 2, 3, 10}, nullptr, 28000, "IPX:0102030A:0B0C0D0E0F10:28000"},
      {"ipx:zz", false, 0, {}, none, 0, nullptr},
      {"ipx:broadcast:", false, 0, {}, none, 0, nullptr},
      {"ipx:01020304", false, 0, {}, none, 0, nullptr},
   };
   // The bytes of the node text 0b0c0d0e0f10, two hex digits each, in the order they are written.
   const U8 parsedNode[6] = {0x0b, 0x0c, 0x0d, 0x0e, 0x0f, 0x10};
   for (const auto& c : cases)
   {
      // Cut to 40 characters so that the overlong row doesn't flood a failure message.
      SCOPED_TRACE(c.text.substr(0, 40));
      TransportAddress address = untouched();
      ASSERT_EQ(c.parses, Net::parseAddress(c.text.c_str(), address));
      if (!c.parses)
      {
         // A rejected text must leave the caller's address as it was, so callers can keep a
         // default across a failed parse.
         EXPECT_TRUE(Net::sameAddress(untouched(), address));
         continue;
      }
      EXPECT_EQ(c.kind, address.kind);
      EXPECT_EQ(c.network, std::vector<U8>(address.network, address.network + 4));
      if (c.kind == IPXAddress)
      {
         const U8* node = c.node ? c.node : parsedNode;
         EXPECT_EQ(std::vector<U8>(node, node + 6), std::vector<U8>(address.node, address.node + 6));
      }
      EXPECT_EQ(c.port, address.port);
      EXPECT_EQ(c.formatted, formatted(address));
   }
}

TEST(NetAddress, AHostNameTheResolverDoesNotKnowDoesNotParse)
{
   // The resolver outlives this test, so the previous one is kept and put back at the end. The
   // checks in between are EXPECTs because a failing ASSERT would return early and leave the
   // failing resolver installed for later tests.
   const Net::HostResolver previous = Net::setHostResolver(&failingResolver);
   TransportAddress address = untouched();
   EXPECT_FALSE(Net::parseAddress("nowhere.test:80", address));
   EXPECT_TRUE(Net::sameAddress(untouched(), address));
   // Dotted addresses and broadcast never ask the resolver.
   EXPECT_TRUE(Net::parseAddress("192.168.0.1:80", address));
   EXPECT_TRUE(Net::parseAddress("ip:broadcast", address));
   Net::setHostResolver(previous);
}

// The same address compares kind, network, port and the node of IPX; the
// same host compares the network bytes alone.
TEST(NetAddress, SameAddressComparesKindNetworkPortAndTheNodeOfIpxAndSameHostTheNetwork)
{
   TransportAddress otherNetwork = untouched();
   otherNetwork.network[3] = 1;
   TransportAddress otherFirstByte = untouched();
   // Flips the lowest bit, 9 to 8: together with the change to the last byte above, this covers
   // both ends of the network field.
   otherFirstByte.network[0] ^= 1;
   TransportAddress otherPort = untouched();
   otherPort.port = 10;
   TransportAddress otherKind = untouched();
   // Only the kind changes. The network bytes still match, so it remains the same host while no
   // longer being the same address.
   otherKind.kind = IPXAddress;
   // IP addresses have no node: whatever it holds doesn't count.
   TransportAddress otherNode = untouched();
   otherNode.node[2] = 7;
   const struct
   {
      const char* name;
      TransportAddress a;
      TransportAddress b;
      bool sameAddress;
      bool sameHost;
   } cases[] = {
      {"equal", untouched(), untouched(), true, true},
      {"network", untouched(), otherNetwork, false, false},
      {"first network byte", untouched(), otherFirstByte, false, false},
      {"port", untouched(), otherPort, false, true},
      {"kind", untouched(), otherKind, false, true},
      {"node of IP", untouched(), otherNode, true, true},
      {"node of IPX", ipx(1, 5), ipx(2, 5), false, true},
      {"equal IPX", ipx(1, 5), ipx(1, 5), true, true},
   };
   for (const auto& c : cases)
   {
      // Both orders are tried, since a comparison that looked at the kind or node of just one side
      // could answer differently when swapped.
      EXPECT_EQ(c.sameAddress, Net::sameAddress(c.a, c.b)) << c.name;
      EXPECT_EQ(c.sameAddress, Net::sameAddress(c.b, c.a)) << c.name;
      EXPECT_EQ(c.sameHost, Net::sameHost(c.a, c.b)) << c.name;
      EXPECT_EQ(c.sameHost, Net::sameHost(c.b, c.a)) << c.name;
   }
}

TEST(NetAddress, EventRecordsCarryAddressesFieldByFieldLittleEndian)
{
   // Nearly every byte gets a value of its own, so fields that are swapped, shifted or reversed
   // can't pass by chance.
   TransportAddress address = {};
   address.kind = IPXAddress;
   const U8 network[4] = {0x0A, 0x0B, 0x0C, 0x0D};
   const U8 node[6] = {1, 2, 3, 4, 5, 6};
   std::memcpy(address.network, network, 4);
   std::memcpy(address.node, node, 6);
   address.port = 0x1234;
   // Sixteen bytes: the kind as four (1 is IPX), the network's four and the node's six in their
   // own order, then the port as two. Only the numbers are turned low byte first, so port 0x1234
   // becomes 0x34, 0x12.
   const std::vector<U8> addressBytes = {1, 0, 0, 0, 0x0A, 0x0B, 0x0C, 0x0D, 1, 2, 3, 4, 5, 6, 0x34, 0x12};

   // The header is the type and then the size, two bytes each, low byte first. The size counts the
   // header too: 4 + 16 of address + 3 of data = 23.
   std::vector<U8> datagram = {2, 0, 23, 0};
   datagram.insert(datagram.end(), addressBytes.begin(), addressBytes.end());
   datagram.insert(datagram.end(), {'a', 'b', 'c'});
   const EventRecord datagramRecord = makeDatagramEvent(address, "abc", 3);
   EXPECT_EQ(datagram, bytesOf(datagramRecord));
   EXPECT_TRUE(Net::sameAddress(address, datagramSender(datagramRecord)));
   EXPECT_EQ(3u, datagramLength(datagramRecord));

   // 4 of header + 4 for the listening socket + 4 for the accepted one + 16 of address = 28. The
   // record below is created with this full size.
   std::vector<U8> accept = {7, 0, 28, 0, 0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF};
   accept.insert(accept.end(), addressBytes.begin(), addressBytes.end());
   EventRecord acceptRecord(SocketAcceptEventType, 28);
   SocketAcceptEvent{0x12345678, 0xFFFFFFFF, address}.toRecord(acceptRecord);
   EXPECT_EQ(accept, bytesOf(acceptRecord));
   const SocketAcceptEvent acceptRead = SocketAcceptEvent::fromRecord(acceptRecord);
   EXPECT_EQ(0x12345678u, acceptRead.listeningSocket);
   // A socket number with every bit set must survive the round trip unchanged.
   EXPECT_EQ(0xFFFFFFFFu, acceptRead.acceptedSocket);
   EXPECT_TRUE(Net::sameAddress(address, acceptRead.peer));

   EventRecord stateRecord(SocketStateEventType, 12);
   SocketStateEvent{SocketDisconnected, 0x0102}.toRecord(stateRecord);
   // 4 + 4 + 4 = 12: the state, here 4, comes before the socket, and 0x0102 is stored as 2, 1, 0,
   // 0.
   EXPECT_EQ((std::vector<U8>{8, 0, 12, 0, 4, 0, 0, 0, 2, 1, 0, 0}), bytesOf(stateRecord));

   const EventRecord received = makeConnectedReceiveEvent(0x0102, "xy", 2);
   // The socket takes four bytes and the data follows with no length of its own: the size 10 less
   // 8 leaves the two characters.
   EXPECT_EQ((std::vector<U8>{6, 0, 10, 0, 2, 1, 0, 0, 'x', 'y'}), bytesOf(received));
   EXPECT_EQ(0x0102u, receivedSocket(received));

   // Every record built is one the journal takes back.
   for (const EventRecord* record : std::vector<const EventRecord*>{&datagramRecord, &acceptRecord, &stateRecord, &received})
   {
      const PlatformEvent view = record->view();
      EXPECT_TRUE(isWellFormedRecord(view.type(), view.size(), view.bytes())) << view.type();
   }
}
