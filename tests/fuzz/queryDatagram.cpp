// Fuzz target: server-query datagrams into the program's interface while a
// query runs on the engine's clocks, which the harness drives a millisecond
// at a time, so the query's own steps send its requests, retry and give up.
//
// The first byte starts the query. Its bits 0-1: a master query, whose
// master hears nothing but what the input sends (0); a master query whose
// master's list names three servers, which are then pinged (1); a
// local-network query whose broadcast goes to the first server's port (2);
// or the query of 1 with the first server answering its ping, followed by a
// refresh of that server (3). Bit 2: the master's list says it is the first
// of two packets, so the second is asked for again until it comes. Bits 3-7
// set the master query's filter: dedicated servers only, no password, this
// version only, a maximum ping of 100 ms with a minimum processor of
// 1000 MHz, and the game type "Race" with the mission type "CTF".
//
// Then datagrams, each as a record: a byte whose bits 0-1 choose the sender
// (the master or one of the three servers), bits 2-5 the packet type (0-22,
// even) and bit 6 the key; a byte of time that passes before it arrives, in
// steps of 8 ms (a minute in all at most); the header's flags; with bit 6
// the key's four bytes (without it, the key is that of the request the sender
// was sent last); then the length of the packet's body in a byte and the
// body. Datagrams the program sends are caught, never put on the network.
#include "fuzzEngine.h"
#include "queryPeers.h"

#include "console/console.h"
#include "console/objects/simEvents.h"
#include "core/bitStream.h"
#include "net/connection/netInterface.h"
#include "net/query/serverQuery.h"
#include "platform/platform.h"

#include <algorithm>
#include <map>
#include <string>

namespace
{
using namespace QueryPeers;

// Time enough for every retry and time-out of a query.
const U32 kTimePerInputMs = 60000;

// The key of the last request sent to each port (every host is 127.0.0.x,
// and the local-network broadcast goes to the first server's port).
std::map<U16, U32> gLastKey;

S32 catchDatagram(const TransportAddress& to, const void* data, U32 length)
{
   const U8* bytes = static_cast<const U8*>(data);
   if (length >= 6)
      gLastKey[to.port] = U32(bytes[2]) | U32(bytes[3]) << 8 | U32(bytes[4]) << 16 | U32(bytes[5]) << 24;
   return 0;
}

// Time passes as frames pass it: the virtual clock and the simulation's
// steps together, a millisecond at a time, up to the input's share.
U32 gTimePassed = 0;
void pass(U32 ms)
{
   for (U32 i = 0; i < ms && gTimePassed < kTimePerInputMs; ++i, ++gTimePassed)
   {
      Platform::advanceVirtualTime(1);
      Sim::advanceBy(1);
   }
}

// A query packet: type, flags, key, then what `body` writes.
template <class Body>
void deliver(DemoNetInterface* net, const TransportAddress& from, U8 type, U8 flags, U32 key, Body body)
{
   U8 buffer[BitStream::PacketSize] = {};
   BitStream stream(buffer, sizeof(buffer));
   stream.write(type);
   stream.write(flags);
   stream.write(key);
   body(stream);
   net->dispatchDatagram(from, buffer, stream.tell());
}

void answerFirstPing(DemoNetInterface* net)
{
   deliver(net, address(First), ServerQuery::PingAnswerPacket, 0, gLastKey[address(First).port],
           [](BitStream& s) { writePingAnswer(s, "VER1", "Fuzzed"); });
}

void startMasterQuery(U8 start)
{
   std::string filter = (start & 128) ? "0, \"Race\", \"CTF\", 0, 255, 255, 2, " : "0, \"any\", \"any\", 0, 255, 255, 2, ";
   filter += (start & 64) ? "100, 1000, " : "0, 0, ";
   filter += std::to_string(((start >> 3) & 3) | ((start & 32) ? 128 : 0));
   Con::evaluateText(("$Pref::Master0 = \"2:IP:127.0.0.1:4242\"; queryMasterServer(" + filter + ");").c_str());
   // The master step sends its request.
   pass(2);
}

void listThreeServers(DemoNetInterface* net, U8 start)
{
   deliver(net, address(Master), ServerQuery::ListPacket, 0, gLastKey[MasterPort], [&](BitStream& s) {
      writeList(s, 0, (start & TwoListPackets) ? 2 : 1, {First, Second, Third});
   });
   // The missing-packet step hands over to the pings.
   pass(40);
}

void startQuery(DemoNetInterface* net, U8 start)
{
   switch (start & 3)
   {
   case MasterOnly:
      startMasterQuery(start);
      return;
   case Listed:
      startMasterQuery(start);
      listThreeServers(net, start);
      return;
   case LocalNetwork:
      Con::evaluateText("queryLanServers(5001, 0, \"\", \"\", 0, 255, 255, 0, 0, 0, 0);");
      pass(10);
      return;
   default:
      startMasterQuery(start);
      listThreeServers(net, start);
      answerFirstPing(net);
      pass(10);
      Con::evaluateText("querySingleServer(\"IP:127.0.0.2:5001\", 0);");
      pass(10);
      return;
   }
}

// Reads the records one by one; false at the end of the input.
bool deliverRecord(DemoNetInterface* net, const uint8_t*& at, const uint8_t* end)
{
   if (end - at < 3)
      return false;
   const U8 head = at[0];
   const U32 time = U32(at[1]) * 8;
   const U8 flags = at[2];
   at += 3;
   const TransportAddress from = address(head & 3);
   const U8 type = U8((((head >> 2) & 15) % 12) * 2);
   U32 ownKey = 0;
   if (head & 64)
   {
      for (U32 i = 0; i < 4 && at < end; ++i)
         ownKey |= U32(*at++) << (8 * i);
   }
   const size_t wanted = at < end ? *at++ : 0;
   const size_t length = std::min<size_t>(wanted, size_t(end - at));
   const uint8_t* body = at;
   at += length;
   pass(time);
   const U32 key = (head & 64) ? ownKey : gLastKey[from.port];
   deliver(net, from, type, flags, key, [&](BitStream& s) {
      const U32 room = U32(BitStream::PacketSize) - s.tell();
      s.writeRaw(U32(length < room ? length : room), body);
   });
   return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size < 1)
      return 0;
   Fuzz::beginInput();
   // A minute between inputs: no budget or retry of an earlier one is left.
   Platform::advanceVirtualTime(60000);
   gTimePassed = 0;
   const BitStream::DatagramSender previous = BitStream::setDatagramSender(&catchDatagram);
   if (DemoNetInterface* net = DemoNetInterface::instance())
   {
      startQuery(net, data[0]);
      const uint8_t* at = data + 1;
      while (deliverRecord(net, at, data + size))
      {
      }
   }
   Con::evaluateText("cancelServerQuery();");
   Fuzz::endInput();
   BitStream::setDatagramSender(previous);
   gLastKey.clear();
   return 0;
}
