// Fuzz target: datagrams from the network. The first byte chooses the path
// (its value modulo 4), the second, in the handshake modes, a variant:
//   0  the rest into the interface as an out-of-band datagram from a stranger;
//   1  the rest into the server end of a connected pair as a data packet
//      (connect sequence 0, so the header's checks are easy to pass);
//   2  a stranger's connect request as a real peer sends it: the harness asks
//      for a challenge, takes the digest from the server's reply and sends
//      the rest after it; with variant bit 0 the request's class name
//      ("GameConnection") and its class group and checksum come first, so
//      the rest is the game's own request data; with bit 1 as well, a real
//      client's whole request is sent, its join password and connect
//      arguments the rest's pieces between zero bytes;
//   3  an answer to a client's pending connection, with its sequence: a
//      challenge response, a reject or an accept (variant 0, 1 or 2); or,
//      variant 3, a disconnect to the connection once a real accept made it.
// Datagrams the program sends are caught, never put on the network.
#include "fuzzEngine.h"

#include "console/objects/simManager.h"
#include "core/bitStream.h"
#include "net/connection/netInterface.h"
#include "net/game/gameConnection.h"
#include "platform/platform.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> gSent;

S32 catchDatagram(const TransportAddress&, const void* data, U32 length)
{
   gSent.emplace_back(static_cast<const char*>(data), length);
   return 0;
}

TransportAddress peerAddress()
{
   TransportAddress address{};
   address.kind = IPAddress;
   address.network[0] = 127;
   address.network[3] = 1;
   address.port = 4242;
   return address;
}

// An out-of-band datagram: the type, the connect sequence, then the body.
std::vector<U8> outOfBand(U8 type, U32 sequence, const U8* body, size_t size)
{
   std::vector<U8> bytes(5 + size);
   bytes[0] = type;
   for (U32 i = 0; i < 4; ++i)
      bytes[1 + i] = U8(sequence >> (8 * i));
   if (size)
      std::memcpy(bytes.data() + 5, body, size);
   return bytes;
}

void deliver(DemoNetInterface* net, const std::vector<U8>& bytes)
{
   net->dispatchDatagram(peerAddress(), bytes.data(), U32(bytes.size()));
}

void dataPacket(const U8* data, size_t size)
{
   GameConnection* client = new GameConnection;
   if (!client->addToSimulation() || !client->connectLocal().empty())
      return;
   if (NetConnection* server = dynamic_cast<NetConnection*>(Sim::lookupObject("LocalClientConnection")))
   {
      std::vector<U8> bytes(data, data + size);
      BitStream stream(bytes.data(), U32(bytes.size()), 0);
      server->receivePacket(stream);
   }
}

void connectRequest(DemoNetInterface* net, U8 variant, const U8* data, size_t size)
{
   const U32 sequence = 0x12345678;
   gSent.clear();
   deliver(net, outOfBand(DemoNetInterface::ConnectChallengeRequest, sequence, nullptr, 0));
   // The challenge response: type, sequence, then the digest.
   if (gSent.size() != 1 || gSent[0].size() != 21)
      return;
   U8 body[BitStream::PacketSize] = {};
   BitStream stream(body, sizeof(body));
   stream.writeRaw(16, gSent[0].data() + 5);
   if (variant & 1)
   {
      stream.writeString8("GameConnection");
      GameConnection client;
      if (variant & 2)
      {
         std::vector<std::string> pieces(1);
         for (size_t at = 0; at < size; ++at)
         {
            if (data[at])
               pieces.back() += char(data[at]);
            else
               pieces.emplace_back();
         }
         client.setJoinPassword(pieces[0].c_str());
         std::vector<const char*> arguments;
         for (size_t i = 1; i < pieces.size(); ++i)
            arguments.push_back(pieces[i].c_str());
         client.setConnectArgs(S32(arguments.size()), arguments.data());
         client.writeConnectRequest(stream);
         size = 0;
      }
      else
         client.NetConnection::writeConnectRequest(stream);
   }
   const U32 room = U32(sizeof(body)) - stream.tell();
   const U32 rest = U32(size < room ? size : room);
   stream.writeRaw(rest, data);
   deliver(net, outOfBand(DemoNetInterface::ConnectRequest, sequence, body, stream.tell()));
}

void pendingConnection(DemoNetInterface* net, U8 variant, const U8* data, size_t size)
{
   GameConnection* client = new GameConnection;
   if (!client->addToSimulation())
      return;
   client->setAddress(peerAddress());
   net->beginConnectAttempt(client);
   const U32 sequence = client->connectSequence();
   const U8 digest[16] = {};
   switch (variant & 3)
   {
   case 0:
      deliver(net, outOfBand(DemoNetInterface::ConnectChallengeResponse, sequence, data, size));
      return;
   case 1:
      deliver(net, outOfBand(DemoNetInterface::ConnectChallengeResponse, sequence, digest, sizeof(digest)));
      deliver(net, outOfBand(DemoNetInterface::ConnectReject, sequence, data, size));
      return;
   case 2:
      deliver(net, outOfBand(DemoNetInterface::ConnectChallengeResponse, sequence, digest, sizeof(digest)));
      deliver(net, outOfBand(DemoNetInterface::ConnectAccept, sequence, data, size));
      return;
   default:
   {
      deliver(net, outOfBand(DemoNetInterface::ConnectChallengeResponse, sequence, digest, sizeof(digest)));
      const U32 version = GameConnection::CurrentProtocolVersion;
      const U8 accept[4] = {U8(version), U8(version >> 8), U8(version >> 16), U8(version >> 24)};
      deliver(net, outOfBand(DemoNetInterface::ConnectAccept, sequence, accept, sizeof(accept)));
      deliver(net, outOfBand(DemoNetInterface::Disconnect, sequence, data, size));
      return;
   }
   }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size < 2)
      return 0;
   Fuzz::beginInput();
   // A minute between inputs: the answer budget of the stranger is whole.
   Platform::advanceVirtualTime(60000);
   const BitStream::DatagramSender previous = BitStream::setDatagramSender(&catchDatagram);
   DemoNetInterface* net = DemoNetInterface::instance();
   const U8 mode = data[0] & 3;
   if (net && mode == 0)
      net->dispatchDatagram(peerAddress(), data + 1, U32(size - 1));
   else if (mode == 1)
      dataPacket(data + 1, size - 1);
   else if (net && mode == 2)
      connectRequest(net, data[1], data + 2, size - 2);
   else if (net)
      pendingConnection(net, data[1], data + 2, size - 2);
   Fuzz::endInput();
   BitStream::setDatagramSender(previous);
   gSent.clear();
   return 0;
}
