// Fuzz target: datagrams from the network, each handed to the net interface
// as the socket layer hands it over, with its sender's address. The first
// byte chooses the path (its value modulo 5), the second, in the handshake
// modes, a variant:
//   0  the rest as an out-of-band datagram from a stranger;
//   1  a player who joined this server: the server has a world of
//      always-in-scope objects (one names a file it has) and the player
//      joins as a real client does (challenge, digest, a real request); the
//      server ghosts its world, and the rest is a run of the player's
//      datagrams (each one's length in two bytes, low byte first, then its
//      bytes), the server sending a packet of its own before each;
//   2  a stranger's connect request as a real peer sends it: the harness asks
//      for a challenge, takes the digest from the server's reply and sends
//      the rest after it; with variant bit 0 the request's class name
//      ("GameConnection") and its class group and checksum come first, so
//      the rest is the game's own request data; with bit 1 as well, a real
//      client's whole request is sent, its join password and connect
//      arguments the rest's pieces between zero bytes;
//   3  an answer to a client's pending connection, with its sequence: a
//      challenge response, a reject or an accept (variant 0, 1 or 2); or,
//      variant 3, a disconnect to the connection once a real accept made it;
//   4  a hostile server to a player who joins it: the harness answers the
//      player's handshake, and the rest is a run of the server's datagrams,
//      the player sending a packet of its own before each. The player lacks
//      every file; the test-only net object whose ghost needs a file
//      (tests/netClasses/peer) is linked in, so a server's ghost-always
//      object can start a download, as a game's own classes may.
// A frame's time passes before each datagram of a run. Seeds of both runs
// are a real join's datagrams, recorded by netDatagramSeeds.cpp. Datagrams
// the program sends are caught, never put on the network; files an input
// made (downloads) are deleted after it.
#include "fuzzEngine.h"
#include "netJoin.h"

#include "console/objects/simManager.h"
#include "core/bitStream.h"
#include "core/resManager.h"
#include "net/connection/netInterface.h"
#include "net/game/gameConnection.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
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

TransportAddress strangerAddress()
{
   return NetJoin::serverAddress();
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

void deliver(DemoNetInterface* net, const TransportAddress& from, const std::vector<U8>& bytes)
{
   net->dispatchDatagram(from, bytes.data(), U32(bytes.size()));
}

// The connection while it is there: a datagram may end it.
NetConnection* stillThere(SimId id)
{
   NetConnection* connection = dynamic_cast<NetConnection*>(Sim::findObjectById(id));
   return connection && !connection->isDeleted() ? connection : nullptr;
}

// A run of datagrams from `from`, the connection `own` sending a packet
// before each, a frame apart.
void deliverRun(DemoNetInterface* net, const TransportAddress& from, SimId own, const U8* data, size_t size)
{
   const U8* at = data;
   std::vector<U8> datagram;
   while (NetJoin::nextDatagram(at, data + size, datagram))
   {
      NetJoin::passFrame();
      if (NetConnection* connection = stillThere(own))
         connection->sendPacketIfDue(true);
      net->dispatchDatagram(from, datagram.data(), U32(datagram.size()));
   }
}

// Asks for a challenge from `from` and sends a connect request with its
// digest, `request` writing what follows the digest.
template <class Request>
void connectWithChallenge(DemoNetInterface* net, const TransportAddress& from, U32 sequence, Request request)
{
   gSent.clear();
   deliver(net, from, outOfBand(DemoNetInterface::ConnectChallengeRequest, sequence, nullptr, 0));
   // The challenge response: type, sequence, then the digest.
   if (gSent.size() != 1 || gSent[0].size() != 21)
      return;
   U8 body[BitStream::PacketSize] = {};
   BitStream stream(body, sizeof(body));
   stream.writeRaw(16, gSent[0].data() + 5);
   request(stream);
   deliver(net, from, outOfBand(DemoNetInterface::ConnectRequest, sequence, body, stream.tell()));
}

void joinedPlayer(DemoNetInterface* net, const U8* data, size_t size)
{
   NetJoin::makeServerWorld();
   NetJoin::writeNeededFile();
   connectWithChallenge(net, NetJoin::playerAddress(), 0x12345678, [](BitStream& stream) {
      stream.writeString8("GameConnection");
      GameConnection().writeConnectRequest(stream);
   });
   NetConnection* server = NetConnection::lookup(NetJoin::playerAddress());
   if (!server)
      return;
   server->activateGhosting();
   deliverRun(net, NetJoin::playerAddress(), server->getId(), data, size);
}

void connectRequest(DemoNetInterface* net, U8 variant, const U8* data, size_t size)
{
   connectWithChallenge(net, strangerAddress(), 0x12345678, [&](BitStream& stream) {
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
      const U32 room = U32(BitStream::PacketSize) - stream.tell();
      const U32 rest = U32(size < room ? size : room);
      stream.writeRaw(rest, data);
   });
}

// A player's connection that asked the server at `to` for a challenge.
GameConnection* pendingPlayer(DemoNetInterface* net, const TransportAddress& to)
{
   GameConnection* player = new GameConnection;
   if (!player->addToSimulation())
      return nullptr;
   player->setAddress(to);
   NetJoin::evenConnectSequence(net);
   net->beginConnectAttempt(player);
   return player;
}

void acceptPlayer(DemoNetInterface* net, const TransportAddress& from, U32 sequence)
{
   const U8 digest[16] = {};
   deliver(net, from, outOfBand(DemoNetInterface::ConnectChallengeResponse, sequence, digest, sizeof(digest)));
   const U32 version = GameConnection::CurrentProtocolVersion;
   const U8 accept[4] = {U8(version), U8(version >> 8), U8(version >> 16), U8(version >> 24)};
   deliver(net, from, outOfBand(DemoNetInterface::ConnectAccept, sequence, accept, sizeof(accept)));
}

void pendingConnection(DemoNetInterface* net, U8 variant, const U8* data, size_t size)
{
   GameConnection* client = pendingPlayer(net, strangerAddress());
   if (!client)
      return;
   const U32 sequence = client->connectSequence();
   const U8 digest[16] = {};
   switch (variant & 3)
   {
   case 0:
      deliver(net, strangerAddress(), outOfBand(DemoNetInterface::ConnectChallengeResponse, sequence, data, size));
      return;
   case 1:
      deliver(net, strangerAddress(), outOfBand(DemoNetInterface::ConnectChallengeResponse, sequence, digest, sizeof(digest)));
      deliver(net, strangerAddress(), outOfBand(DemoNetInterface::ConnectReject, sequence, data, size));
      return;
   case 2:
      deliver(net, strangerAddress(), outOfBand(DemoNetInterface::ConnectChallengeResponse, sequence, digest, sizeof(digest)));
      deliver(net, strangerAddress(), outOfBand(DemoNetInterface::ConnectAccept, sequence, data, size));
      return;
   default:
      acceptPlayer(net, strangerAddress(), sequence);
      deliver(net, strangerAddress(), outOfBand(DemoNetInterface::Disconnect, sequence, data, size));
      return;
   }
}

void hostileServer(DemoNetInterface* net, const U8* data, size_t size)
{
   GameConnection* player = pendingPlayer(net, NetJoin::serverAddress());
   if (!player)
      return;
   const SimId id = player->getId();
   acceptPlayer(net, NetJoin::serverAddress(), player->connectSequence());
   if (stillThere(id) && player->isEstablished())
      deliverRun(net, NetJoin::serverAddress(), id, data, size);
}

// The scratch folder's entries, to delete what an input added.
std::set<std::filesystem::path> scratchEntries()
{
   std::set<std::filesystem::path> entries;
   std::error_code error;
   for (std::filesystem::recursive_directory_iterator at(Fuzz::scratchPath(""), error), end; !error && at != end;
        at.increment(error))
      entries.insert(at->path());
   return entries;
}

void deleteAddedEntries(const std::set<std::filesystem::path>& before)
{
   const std::set<std::filesystem::path> after = scratchEntries();
   // Deepest first, so a folder is empty when its turn comes.
   for (auto at = after.rbegin(); at != after.rend(); ++at)
   {
      if (before.count(*at))
         continue;
      std::error_code ignored;
      std::filesystem::remove(*at, ignored);
      ResManager::removeMatchingPaths(at->c_str());
   }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size < 2)
      return 0;
   Fuzz::beginInput();
   const std::set<std::filesystem::path> entriesBefore = scratchEntries();
   // A minute between inputs: the answer budget of the stranger is whole.
   Platform::advanceVirtualTime(60000);
   const BitStream::DatagramSender previous = BitStream::setDatagramSender(&catchDatagram);
   if (DemoNetInterface* net = DemoNetInterface::instance())
   {
      switch (data[0] % 5)
      {
      case 0:
         net->dispatchDatagram(strangerAddress(), data + 1, U32(size - 1));
         break;
      case 1:
         joinedPlayer(net, data + 1, size - 1);
         break;
      case 2:
         connectRequest(net, data[1], data + 2, size - 2);
         break;
      case 3:
         pendingConnection(net, data[1], data + 2, size - 2);
         break;
      default:
         hostileServer(net, data + 1, size - 1);
         break;
      }
   }
   Fuzz::endInput();
   BitStream::setDatagramSender(previous);
   gSent.clear();
   deleteAddedEntries(entriesBefore);
   return 0;
}
