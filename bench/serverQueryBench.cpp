// The server browser over a master's list of 2,000 servers, each ping and
// info request answered at once by fake servers (this process's own answers,
// handed back as if each server sent them). Simulated time to "done" against
// the query's own pacing: at most 10 pings and then 2 info requests out at
// once, the step running each millisecond, so 2,000 / 10 + 2,000 / 2 ms.
// Target: at most 1.5 x.
#include "benchConsole.h"

#include "console/console.h"
#include "console/objects/simEvents.h"
#include "console/objects/simManager.h"
#include "core/bitStream.h"
#include "net/query/serverQuery.h"
#include "platform/platform.h"
#include "platform/platformNet.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace
{
// Runs the server query against a simulated network and clock. Outgoing datagrams are caught in a
// queue instead of being sent, and each simulated millisecond the loop drains that queue, plays
// master or server, and feeds the replies back into the same net interface. The result that
// matters is the simulated time until the script callback reports "done", given as a ratio to the
// ideal pacing.
const U32 kServers = 2000;
// Each server takes 6 bytes, so a packet is 10 + 200 * 6 = 1210 bytes and has to fit
// BitStream::PacketSize. The number of servers must stay a multiple of this, as the packet count
// is a plain division.
const U32 kServersPerListPacket = 200;

struct Sent
{
   TransportAddress to;
   std::string bytes;
};

std::deque<Sent> gSent;

// Stands in for the real sender: copies the bytes, queues them and reports the full length as
// sent.
S32 capture(const TransportAddress& address, const void* data, U32 length)
{
   gSent.push_back({address, std::string(static_cast<const char*>(data), length)});
   return S32(length);
}

TransportAddress addressOf(U8 a, U8 b, U8 c, U8 d, U16 port)
{
   TransportAddress address{};
   address.kind = IPAddress;
   address.network[0] = a;
   address.network[1] = b;
   address.network[2] = c;
   address.network[3] = d;
   address.port = port;
   return address;
}

// Reads the key from bytes 2 to 5, lowest byte first, after the type and one more byte: 78 56 34
// 12 gives 0x12345678.
U32 keyOf(const std::string& datagram)
{
   U32 key = 0;
   for (int i = 0; i < 4; ++i)
      key |= U32(U8(datagram[size_t(2 + i)])) << (8 * i);
   return key;
}

void deliver(QueryNetInterface& net, const TransportAddress& from, const std::string& bytes)
{
   net.dispatchDatagram(from, reinterpret_cast<const U8*>(bytes.data()), U32(bytes.size()));
}

void BM_MasterListOf2000Servers(benchmark::State& state)
{
   ensureSimulationStarted();
   Platform::resetVirtualTime();
   Platform::advanceVirtualTime(10000);
   const BitStream::DatagramSender previous = BitStream::setDatagramSender(&capture);
   QueryNetInterface net;
   const TransportAddress master = addressOf(127, 0, 0, 3, 3000);
   const TransportAddress self = addressOf(127, 0, 0, 1, 2000);
   std::vector<TransportAddress> servers;
   for (U32 i = 0; i < kServers; ++i)
      servers.push_back(addressOf(10, 0, U8(i / 250), U8(i % 250 + 1), U16(1000 + i)));
   Con::evaluateText(R"(
      $Pref::Master0 = "2:IP:127.0.0.3:3000";
      for ($i = 1; $i < 10; $i++) $Pref::Master[$i] = "";
      $pref::Net::RegionMask = 2;
      $Server::ServerType = "MultiPlayer";
      $Pref::Server::Name = "Fake";
      function onServerQueryStatus(%state, %text, %value) { if (%state $= "done") $queryDone = %text; }
   )");
   // Both divisions round up: 200 + 1000 = 1200 ms for 2000 servers.
   const U32 anchorMs = (kServers + 9) / 10 + (kServers + 1) / 2;
   U32 simulatedMs = 0;
   for (auto _ : state)
   {
      gSent.clear();
      // Cleared so that the previous run's result does not end the wait at once.
      Con::writeVariable("queryDone", "");
      ServerQuery::queryMasterServer(ServerQuery::Filter());
      const U32 start = Platform::virtualTimeMs();
      bool listed = false;
      // Gives up after 60 simulated seconds if "done" never comes.
      for (U32 ms = 0; ms < 60000 && !Con::readVariable("queryDone")[0]; ++ms)
      {
         Platform::advanceVirtualTime(1);
         Sim::advanceBy(1);
         std::deque<Sent> batch;
         // Delivering a datagram can queue new ones through capture, so the batch is detached
         // first; growing the deque while looping over it would invalidate the iterators.
         batch.swap(gSent);
         for (const Sent& sent : batch)
         {
            const U8 type = U8(sent.bytes[0]);
            // Only the first list request of a run is answered; repeats are dropped.
            if (type == ServerQuery::ListRequestPacket && !listed)
            {
               listed = true;
               const U8 count = U8(kServers / kServersPerListPacket);
               for (U8 index = 0; index < count; ++index)
               {
                  U8 buffer[BitStream::PacketSize] = {};
                  BitStream stream(buffer, sizeof(buffer));
                  stream.write(U8(ServerQuery::ListPacket));
                  stream.write(U8(0));
                  // The reply carries the key of the request it answers.
                  stream.write(keyOf(sent.bytes));
                  stream.write(index);
                  stream.write(count);
                  stream.write(U16(kServersPerListPacket));
                  for (U32 i = 0; i < kServersPerListPacket; ++i)
                  {
                     const TransportAddress& server = servers[index * kServersPerListPacket + i];
                     stream.writeRaw(4, server.network);
                     stream.write(server.port);
                  }
                  deliver(net, master, std::string(reinterpret_cast<const char*>(buffer), stream.tell()));
               }
            }
            else if (type == ServerQuery::PingPacket || type == ServerQuery::InfoRequestPacket)
            {
               // This process answers as the server; the answer comes back
               // from the address that was asked.
               deliver(net, self, sent.bytes);
               if (gSent.empty())
                  continue;
               // The answer just produced is the newest entry. Requests queued earlier in this
               // batch stay in front of it and go out in the next millisecond.
               const Sent answer = gSent.back();
               gSent.pop_back();
               deliver(net, sent.to, answer.bytes);
            }
         }
      }
      simulatedMs = Platform::virtualTimeMs() - start;
      // Anything short of all 2000 servers makes the timing meaningless, so the run is marked as
      // failed.
      if (std::strcmp(Con::readVariable("queryDone"), "2000 servers found.") != 0)
         state.SkipWithError(Con::readVariable("queryDone"));
      ServerQuery::cancelServerQuery();
   }
   // The sender is global, so the earlier one is put back for whatever runs next.
   BitStream::setDatagramSender(previous);
   // The counters hold the last iteration's simulated time, not a mean.
   state.counters["simulated_ms"] = simulatedMs;
   state.counters["anchor_ms"] = anchorMs;
   state.counters["ratio"] = double(simulatedMs) / anchorMs;
   state.counters["target_ratio"] = 1.5;
}
BENCHMARK(BM_MasterListOf2000Servers)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
