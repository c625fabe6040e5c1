// Fuzz target: server-query datagrams into the program's interface during a
// master query. Before each input the harness plays its start: the listed
// master's list names three servers, which are pinged; with bit 0 of the
// second byte the first server answers its ping, and is asked for its info.
// Then the input's datagram arrives from the sender its first byte chooses
// (modulo 4: the master or one of the three servers). The second byte's bits
// 1-4 give the packet type (0-22, even); with its bit 5 the header carries
// the key of the request that sender was sent last, else the input's own.
// The third byte is the header's flags; the rest follows the header.
// Datagrams the program sends are caught, never put on the network.
#include "fuzzEngine.h"

#include "console/console.h"
#include "console/objects/simEvents.h"
#include "core/bitStream.h"
#include "net/connection/netInterface.h"
#include "net/query/serverQuery.h"
#include "platform/engineVersion.h"
#include "platform/platform.h"

#include <map>
#include <vector>

namespace
{
// The key of the last request sent to each port (every host is 127.0.0.x).
std::map<U16, U32> gLastKey;

S32 catchDatagram(const TransportAddress& to, const void* data, U32 length)
{
   const U8* bytes = static_cast<const U8*>(data);
   if (length >= 6)
      gLastKey[to.port] = U32(bytes[2]) | U32(bytes[3]) << 8 | U32(bytes[4]) << 16 | U32(bytes[5]) << 24;
   return 0;
}

TransportAddress sender(U8 index)
{
   TransportAddress address{};
   address.kind = IPAddress;
   address.network[0] = 127;
   address.network[3] = U8(1 + index);
   address.port = U16(index == 0 ? 4242 : 5000 + index);
   return address;
}

void step(U32 ms)
{
   Platform::advanceVirtualTime(ms);
   Sim::advanceBy(ms);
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

void startQuery(DemoNetInterface* net, bool answerFirstPing)
{
   Con::evaluateText("$Pref::Master0 = \"2:IP:127.0.0.1:4242\";"
                     "queryMasterServer(0, \"any\", \"any\", 0, 255, 255, 2, 0, 0, 0);");
   step(10);
   deliver(net, sender(0), ServerQuery::ListPacket, 0, gLastKey[sender(0).port], [](BitStream& s) {
      s.write(U8(0));
      s.write(U8(1));
      s.write(U16(3));
      for (U8 i = 1; i <= 3; ++i)
      {
         const TransportAddress server = sender(i);
         s.writeRaw(4, server.network);
         s.write(server.port);
      }
   });
   step(10);
   if (!answerFirstPing)
      return;
   deliver(net, sender(1), ServerQuery::PingAnswerPacket, 0, gLastKey[sender(1).port], [](BitStream& s) {
      s.writeString8("VER1");
      s.write(U32(12));
      s.write(U32(12));
      s.write(U32(EngineVersionNumber));
      s.writeString8("Fuzzed");
   });
   step(10);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size < 3)
      return 0;
   Fuzz::beginInput();
   // A minute between inputs: no budget or retry of an earlier one is left.
   Platform::advanceVirtualTime(60000);
   const BitStream::DatagramSender previous = BitStream::setDatagramSender(&catchDatagram);
   if (DemoNetInterface* net = DemoNetInterface::instance())
   {
      startQuery(net, data[1] & 1);
      const TransportAddress from = sender(data[0] & 3);
      const U8 type = U8((((data[1] >> 1) & 15) % 12) * 2);
      U32 key = gLastKey[from.port];
      const U8* rest = data + 3;
      size_t restSize = size - 3;
      if (!(data[1] & 32))
      {
         key = 0;
         for (size_t i = 0; i < 4 && i < restSize; ++i)
            key |= U32(rest[i]) << (8 * i);
         const size_t taken = restSize < 4 ? restSize : 4;
         rest += taken;
         restSize -= taken;
      }
      deliver(net, from, type, data[2], key, [&](BitStream& s) {
         const U32 room = U32(BitStream::PacketSize) - s.tell();
         s.writeRaw(U32(restSize < room ? restSize : room), rest);
      });
   }
   Con::evaluateText("cancelServerQuery();");
   Fuzz::endInput();
   BitStream::setDatagramSender(previous);
   gLastKey.clear();
   return 0;
}
