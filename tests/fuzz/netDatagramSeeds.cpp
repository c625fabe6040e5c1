// The seeds of the netDatagram target, written by the build into the folder
// named on the command line: the datagrams of a real join, recorded. A
// player's connection and a server's, both networked and in this process,
// join through the net interface (their datagrams are caught and handed to
// the other end's address); the server ghosts its world, the player lacks the
// file one ghost needs, downloads it and registers the ghost, and then a
// normal ghost is made, changed and deleted. Every datagram the server sent
// the player after the handshake is one seed's run, as the player's side of
// the target takes it; every one the player sent, the server's side's. The
// program fails when the join did not get that far.
#include "fuzzEngine.h"
#include "netJoin.h"

#include "console/objects/simManager.h"
#include "core/bitStream.h"
#include "net/connection/netObject.h"
#include "net/game/gameConnection.h"
#include "platform/platformNet.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
struct Datagram
{
   TransportAddress to;
   std::string bytes;
};
std::deque<Datagram> gInFlight;

S32 catchDatagram(const TransportAddress& to, const void* data, U32 length)
{
   gInFlight.push_back(Datagram{to, std::string(static_cast<const char*>(data), length)});
   return 0;
}

// The datagrams of the data phase, in the order each end sent them.
std::vector<std::string> gToPlayer;
std::vector<std::string> gToServer;
bool gRecording = false;

// Hands every datagram in flight to the other end, as from the sender's
// address.
void deliverAll(DemoNetInterface* net)
{
   while (!gInFlight.empty())
   {
      const Datagram datagram = gInFlight.front();
      gInFlight.pop_front();
      const bool toServer = Net::sameAddress(datagram.to, NetJoin::serverAddress());
      if (gRecording)
         (toServer ? gToServer : gToPlayer).push_back(datagram.bytes);
      const TransportAddress from = toServer ? NetJoin::playerAddress() : NetJoin::serverAddress();
      net->dispatchDatagram(from, reinterpret_cast<const U8*>(datagram.bytes.data()), U32(datagram.bytes.size()));
   }
}

bool writeRun(const std::string& folder, const char* name, U8 mode, const std::vector<std::string>& datagrams)
{
   std::vector<U8> input{mode};
   for (const std::string& datagram : datagrams)
      NetJoin::appendDatagram(input, datagram);
   std::ofstream file(folder + "/" + name, std::ios::binary);
   file.write(reinterpret_cast<const char*>(input.data()), std::streamsize(input.size()));
   return bool(file);
}

int fail(const char* what)
{
   std::fprintf(stderr, "netDatagram seeds: %s\n", what);
   return 1;
}
} // namespace

int main(int argc, char** argv)
{
   if (argc != 2)
   {
      std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
      return 2;
   }
   const std::string folder = argv[1];
   Fuzz::beginInput();
   DemoNetInterface* net = DemoNetInterface::instance();
   if (!net)
      return fail("no net interface");
   BitStream::setDatagramSender(&catchDatagram);

   NetJoin::makeServerWorld();
   GameConnection* player = new GameConnection;
   if (!player->addToSimulation())
      return fail("no player connection");
   const SimId playerId = player->getId();
   player->setAddress(NetJoin::serverAddress());
   NetJoin::evenConnectSequence(net);
   net->beginConnectAttempt(player);
   deliverAll(net);
   NetConnection* server = NetConnection::lookup(NetJoin::playerAddress());
   if (!player->isEstablished() || !server)
      return fail("the handshake did not end in a connection");
   const SimId serverId = server->getId();
   server->activateGhosting();

   // Rounds of one packet each way. The file appears on the server once the
   // player asked for it (both ends share this process's files); once the
   // server ghosts normally, a ghost comes, changes and goes.
   enum class Later
   {
      NotMade,
      Made,
      Changed,
      Deleted
   };
   Later later = Later::NotMade;
   SimpleNetObject* object = nullptr;
   U32 since = 0;
   U32 mostGhosts = 0;
   gRecording = true;
   for (U32 round = 0; round < 200 && !(later == Later::Deleted && round > since + 3); ++round)
   {
      NetJoin::passFrame();
      if (Sim::findObjectById(playerId) != player || Sim::findObjectById(serverId) != server)
         return fail("a connection ended");
      // Each as a send phase sends: changes spread to the ghosts first.
      NetObject::spreadDirtyBits();
      player->sendPacketIfDue(true);
      deliverAll(net);
      NetObject::spreadDirtyBits();
      server->sendPacketIfDue(true);
      deliverAll(net);
      mostGhosts = std::max(mostGhosts, player->ghostsActive());
      if (!player->missingFiles().empty() && !std::filesystem::exists(Fuzz::scratchPath(NetJoin::NeededFile)))
         NetJoin::writeNeededFile();
      if (later == Later::NotMade && server->isGhosting())
      {
         object = new SimpleNetObject;
         object->addToSimulation();
         later = Later::Made;
         since = round;
      }
      else if (later == Later::Made && round > since + 3)
      {
         object->setMessage("Changed");
         later = Later::Changed;
         since = round;
      }
      else if (later == Later::Changed && round > since + 3)
      {
         object->deleteSelf();
         later = Later::Deleted;
         since = round;
      }
   }
   gRecording = false;
   if (player->filesDownloaded() != 1)
      return fail("the player did not download the file");
   if (later != Later::Deleted || mostGhosts != 3 || player->ghostsActive() != 2)
      return fail("the player's ghosts did not come and go");

   if (!writeRun(folder, "joinAsPlayer", 4, gToPlayer) || !writeRun(folder, "joinAsServer", 1, gToServer))
      return fail("cannot write the seeds");
   Fuzz::endInput();
   return 0;
}
