// Ghost writing: 4,000 SimpleNetObjects ghosted over a local pair at packet
// size 450, 10% of them changed each tick; the server's ghost sections are
// written until nothing is left to send, per packet and per ghost update.
// The floor writes the same changed messages with bare bit-stream calls
// (update flag, 12-bit index, delete flag, the text) into buffers of the
// packet size.
#include "benchConsole.h"
#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/bitStream.h"
#include "net/connection/netObject.h"
#include "net/game/gameConnection.h"
#include "platform/platform.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
const U32 kObjects = 4000;
const U32 kChangedPerTick = kObjects / 10;
const U32 kPacketSize = 450;

struct GhostedPair
{
   GameConnection* client = nullptr;
   NetConnection* server = nullptr;
   std::vector<NetObject*> objects;
};

// Built at the first call and then reused; a set server pointer marks it as done. Later benchmark
// runs therefore go on with the same objects and connection.
GhostedPair& ghostedPair()
{
   static GhostedPair pair;
   if (pair.server)
      return pair;
   ensureSimulationStarted();
   // The 450 and 4000 in the script repeat kPacketSize and kObjects and must change with them: the
   // loop below looks up the names GhostBench0 to GhostBench3999 by counting to kObjects.
   Con::evaluateText("$pref::Net::PacketSize = 450; $pref::Net::PacketRateToClient = 32;"
                     "for ($i = 0; $i < 4000; $i++) new SimpleNetObject(\"GhostBench\" @ $i);");
   for (U32 i = 0; i < kObjects; ++i)
      pair.objects.push_back(dynamic_cast<NetObject*>(Sim::lookupObject(("GhostBench" + std::to_string(i)).c_str())));
   pair.client = new GameConnection;
   pair.client->addToSimulation();
   pair.client->connectLocal();
   pair.server = dynamic_cast<NetConnection*>(Sim::lookupObject("LocalClientConnection"));
   pair.server->activateGhosting();
   // Packets are pumped both ways until the server end reports ghosting, because activation needs
   // an exchange between the two ends. The limit of 2,000 rounds keeps a stalled exchange from
   // hanging the run.
   for (U32 round = 0; round < 2000 && !pair.server->isGhosting(); ++round)
   {
      pair.client->sendPacketIfDue(true);
      pair.server->sendPacketIfDue(true);
   }
   return pair;
}

void report(benchmark::State& state, U64 packets, U64 updates, U64 bytes)
{
   state.SetItemsProcessed(S64(packets));
   // kIsRate divides the packets by the elapsed seconds and kInvert turns that over into seconds
   // per packet: 1,000 packets in 2 ms give 0.000002.
   state.counters["us_per_packet"] =
      benchmark::Counter(double(packets), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
   state.counters["bytes_per_update"] = updates ? double(bytes) / double(updates) : 0.0;
   state.counters["packets_per_tick"] = double(packets) / double(state.iterations());
}

void setMessage(NetObject* object, const char* text)
{
   const char* argv[] = {"setMessage", "", text};
   Con::execute(object, 3, argv);
}

void BM_GhostWriting(benchmark::State& state)
{
   GhostedPair& pair = ghostedPair();
   U8 buffer[BitStream::PacketSize];
   U64 packets = 0;
   U64 updates = 0;
   U64 bytes = 0;
   U32 tick = 0;
   for (auto _ : state)
   {
      // Changing the messages through the console and spreading the dirty bits are setup, so they
      // stay outside the timing.
      state.PauseTiming();
      const std::string text = "message " + std::to_string(tick);
      // The window of 400 objects moves on each tick and wraps: tick 0 changes 0 to 399, tick 9
      // changes 3600 to 3999, tick 10 starts at 0 again. The tick number in the text makes each
      // message differ from the object's previous one.
      for (U32 i = 0; i < kChangedPerTick; ++i)
         setMessage(pair.objects[(tick * kChangedPerTick + i) % kObjects], text.c_str());
      ++tick;
      NetObject::spreadDirtyBits();
      state.ResumeTiming();
      while (pair.server->updateRegionEnd())
      {
         // A new stream over the same buffer starts at bit 0, so tell() below gives this packet's
         // bytes alone.
         BitStream stream(buffer, sizeof(buffer));
         NetConnection::PacketNotify notify;
         pair.server->writeGhosts(stream, &notify);
         // The updates are counted from the list in notify before notify is handed to
         // ghostsDelivered.
         for (GhostSend* send = notify.ghostList; send; send = send->nextInPacket)
            ++updates;
         bytes += stream.tell();
         ++packets;
         // Each packet is reported delivered as soon as it is written, so no loss or resending
         // enters the figures.
         pair.server->ghostsDelivered(&notify);
      }
   }
   report(state, packets, updates, bytes);
}
// The fixed count gives both benchmarks the same ticks and so the same message lengths: 200 ticks
// of 400 changes are 80,000 updates, 20 per object.
BENCHMARK(BM_GhostWriting)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_GhostWritingFloor(benchmark::State& state)
{
   U8 buffer[BitStream::PacketSize];
   U64 packets = 0;
   U64 updates = 0;
   U64 bytes = 0;
   U32 tick = 0;
   for (auto _ : state)
   {
      const std::string text = "message " + std::to_string(tick++);
      U32 written = 0;
      while (written < kChangedPerTick)
      {
         BitStream stream(buffer, sizeof(buffer));
         stream.putFlag(true);
         stream.writeUnsigned(9, 4);
         // The position is tested before a message is written, so a packet takes messages until it
         // reaches 3,600 bits and the last one may go past that mark.
         while (written < kChangedPerTick && stream.getBitPosition() < kPacketSize * 8)
         {
            stream.putFlag(true);
            // 12 bits hold 0 to 4095, enough for the highest index, 3999; a larger kObjects may
            // need a wider field.
            stream.writeUnsigned((tick * kChangedPerTick + written) % kObjects, 12);
            stream.putFlag(false);
            stream.writeString8(text.c_str());
            ++written;
            ++updates;
         }
         // Each update opens with a true flag, so a false one in its place ends the list.
         stream.putFlag(false);
         bytes += stream.tell();
         ++packets;
      }
   }
   report(state, packets, updates, bytes);
}
BENCHMARK(BM_GhostWritingFloor)->Iterations(200)->Unit(benchmark::kMicrosecond);
} // namespace
