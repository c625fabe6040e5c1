// The server browser and the server's answers: a client asks master servers
// for a list of addresses, or broadcasts on the local network, or reloads its
// favourites, then pings and queries every address, filters what answers and
// keeps the records for scripts; a server answers pings and info requests and
// sends heartbeats to its masters. All of it rides on out-of-band datagrams
// that the program's net interface hands over.
#pragma once

#include "net/connection/netInterface.h"
#include "platform/transportAddress.h"

#include <string>
#include <vector>

class BitStream;

namespace ServerQuery
{
enum PacketType : U8
{
   TypeListPacket = 4,
   ListRequestPacket = 6,
   ListPacket = 8,
   MasterInfoRequestPacket = 10,
   MasterInfoAnswerPacket = 12,
   PingPacket = 14,
   PingAnswerPacket = 16,
   InfoRequestPacket = 18,
   InfoAnswerPacket = 20,
   HeartbeatPacket = 22
};

enum ServerStatus : U32
{
   StatusDedicated = 1 << 0,
   StatusPassworded = 1 << 1,
   StatusQuerying = 1u << 28,
   StatusUpdating = 1u << 29,
   StatusResponded = 1u << 30,
   StatusTimedOut = 1u << 31
};

struct ServerRecord
{
   U8 playerCount = 0;
   U8 maxPlayers = 0;
   U8 botCount = 0;
   std::string name;
   std::string gameType;
   std::string missionName;
   std::string missionType;
   std::string statusText;
   std::string infoText;
   TransportAddress address{};
   U32 version = 0;
   U32 ping = 0;
   U32 cpuSpeed = 0;
   bool favorite = false;
   U32 status = 0;
};

struct Filter
{
   enum Kind : U8
   {
      MasterQuery = 0,
      LocalNetwork = 2
   };
   enum Flags : U8
   {
      DedicatedOnly = 1 << 0,
      NoPassword = 1 << 1,
      CurrentVersion = 1 << 7
   };
   U8 kind = LocalNetwork;
   std::string gameType = "Any";
   std::string missionType = "Any";
   U8 queryFlags = 0;
   U8 minPlayers = 0;
   U8 maxPlayers = 255;
   U8 maxBots = 255;
   U32 regionMask = 0xFFFFFFFF;
   U32 maxPing = 0;
   U16 minCpu = 0;
   U8 filterFlags = 0;
};

// The client's side.
void queryLanServers(U32 port, const Filter& filter);
void queryMasterServer(const Filter& filter);
void querySingleServer(const char* address);
void cancelServerQuery();
void stopServerQuery();
const std::vector<ServerRecord>& servers();
// Copies a record into the "ServerInfo::" variables; false out of range.
bool setServerInfo(U32 index);

// The server's side.
void startHeartbeat();
void stopHeartbeat();

// Every query datagram, its type byte already read.
void handlePacket(const TransportAddress& sender, U32 type, BitStream& stream);

// What is in flight, for tests: pings and info requests outstanding.
U32 pingsWaiting();
U32 queriesWaiting();
} // namespace ServerQuery

// The program's net interface: the connect handshake and the server query.
class QueryNetInterface : public DemoNetInterface
{
public:
   void onQueryPacket(const TransportAddress& sender, U32 type, BitStream& stream) override
   {
      ServerQuery::handlePacket(sender, type, stream);
   }
};
