// 5,000 join attempts on one server interface, from 200 loopback addresses
// of 25 ports each, every one the connect request a real client sends with
// the digest of its challenge. The counters give the joins accepted and
// rejected and the process's resident growth in MB: once with the server's
// bound as it ships ($Pref::Server::MaxPlayers unset: 68 connections), and
// once with room for every join, which shows what a joined connection costs
// before it ghosts. Target: 5,000 attempts leave the server under 64 MB
// above its start.
#include "benchConsole.h"
#include "core/bitStream.h"
#include "net/connection/netInterface.h"
#include "net/game/gameConnection.h"
#include "support/connectRequest.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace
{
const U32 kAddresses = 200;
const U32 kPortsPerAddress = 25;

U32 acceptedJoins = 0;
U32 rejectedJoins = 0;

S32 countAnswer(const TransportAddress&, const void* data, U32 length)
{
   const U8 type = length ? *static_cast<const U8*>(data) : 0;
   acceptedJoins += type == DemoNetInterface::ConnectAccept ? 1 : 0;
   rejectedJoins += type == DemoNetInterface::ConnectReject ? 1 : 0;
   return 0;
}

double residentMB()
{
   std::ifstream status("/proc/self/status");
   std::string field;
   while (status >> field)
   {
      if (field == "VmRSS:")
      {
         double kiB = 0;
         status >> kiB;
         return kiB / 1024.0;
      }
   }
   return 0;
}

void BM_ServerJoinAttempts(benchmark::State& state)
{
   ensureSimulationStarted();
   const std::string maxPlayers = state.range(0) ? std::to_string(state.range(0)) : std::string();
   Con::writeVariable("Pref::Server::MaxPlayers", maxPlayers.c_str());
   Con::writeVariable("Pref::Server::Password", "");
   const BitStream::DatagramSender previous = BitStream::setDatagramSender(&countAnswer);
   DemoNetInterface* net = DemoNetInterface::instance() ? nullptr : new DemoNetInterface;
   DemoNetInterface* server = DemoNetInterface::instance();
   for (auto _ : state)
   {
      acceptedJoins = rejectedJoins = 0;
      const double before = residentMB();
      for (U32 host = 0; host < kAddresses; ++host)
      {
         for (U32 port = 0; port < kPortsPerAddress; ++port)
         {
            TransportAddress from{};
            from.kind = IPAddress;
            from.network[0] = 127;
            from.network[2] = U8(host / 250);
            from.network[3] = U8(2 + host % 250);
            from.port = U16(20000 + port);
            U8 buffer[BitStream::PacketSize];
            BitStream stream(buffer, sizeof(buffer));
            writeConnectRequest(stream, *server, from, 1000 + port, "GameConnection", "joiner");
            server->dispatchDatagram(from, buffer, stream.tell());
         }
      }
      state.counters["growthMB"] = residentMB() - before;
      state.counters["accepted"] = acceptedJoins;
      state.counters["rejected"] = rejectedJoins;
      state.PauseTiming();
      while (NetConnection* connection = NetConnection::firstConnection())
         connection->deleteSelf();
      state.ResumeTiming();
   }
   delete net;
   BitStream::setDatagramSender(previous);
   Con::writeVariable("Pref::Server::MaxPlayers", "");
}
BENCHMARK(BM_ServerJoinAttempts)->Arg(0)->Arg(kAddresses * kPortsPerAddress)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
