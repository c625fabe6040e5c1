// The connection protocol's header: a million writes and reads of one data
// packet header (with a full ack mask) against a bare bit stream writing and
// reading fields of the same widths, the floor. And ordered events over a
// local pair with 10% simulated loss, per delivered event, against the same
// payloads written into and read from one bit stream.
#include "benchConsole.h"
#include "core/bitStream.h"
#include "net/connection/netStringTable.h"
#include "net/game/gameConnection.h"
#include "net/protocol/connectionProtocol.h"

#include <benchmark/benchmark.h>

#include <string>

// Times packet headers and ordered remote commands, each beside a floor that passes plain fields
// through a BitStream with no connection. For the headers, two LoopedEnd objects point at each
// other and the benchmark carries each packet across by hand. For the commands, a client and its
// local server end are made anew on each pass, all commands are sent first, and then both ends
// exchange packets in rounds.
void sendRemoteCommand(NetConnection* connection, S32 argc, const char* const* argv);

namespace
{
class LoopedEnd : public ConnectionProtocol
{
public:
   // Not owned. Both ends need it set before either transmits, since transmitPacket follows it
   // unchecked.
   LoopedEnd* peer = nullptr;
   U32 bodies = 0;

   // Counts only the packets whose header receiveHeader accepts.
   void receivePacket(BitStream& stream)
   {
      if (receiveHeader(stream))
         ++bodies;
   }

protected:
   void transmitPacket(BitStream& stream) override
   {
      // Reads the sender's buffer in place, up to what was written. The peer handles the packet
      // inside the sender's call.
      BitStream reading(stream.getBuffer(), stream.tell(), 0);
      peer->receivePacket(reading);
   }
   void noteActivity() override {}
   void onLinkEstablished() override {}
   void onPacketNotify(bool) override {}
};

void BM_ConnectionHeaderRoundTrip(benchmark::State& state)
{
   LoopedEnd a, b;
   a.peer = &b;
   b.peer = &a;
   U8 buffer[32];
   for (auto _ : state)
   {
      // Each end sends one packet, so both headers carry an ack mask.
      BitStream stream(buffer, sizeof(buffer));
      // The order matters: b takes in a's packet before writing its own, and a reads that one
      // before the next pass. Both packets can share one buffer because the first has been read
      // before the second is written.
      a.writePacketHeader(stream, ConnectionProtocol::DataPacket);
      BitStream reading(buffer, stream.tell(), 0);
      b.receivePacket(reading);
      BitStream back(buffer, sizeof(buffer));
      b.writePacketHeader(back, ConnectionProtocol::DataPacket);
      BitStream returned(buffer, back.tell(), 0);
      a.receivePacket(returned);
   }
   benchmark::DoNotOptimize(b.bodies);
   // Two headers a pass, so 500,000 passes make the million.
   state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_ConnectionHeaderRoundTrip)->Iterations(500000);

void BM_ConnectionHeaderFloor(benchmark::State& state)
{
   U8 buffer[32];
   U32 sum = 0;
   for (auto _ : state)
   {
      for (int side = 0; side < 2; ++side)
      {
         BitStream stream(buffer, sizeof(buffer));
         // Each field holds its own width as its value, which always fits: 9 in 9 bits, 1 in 1
         // bit. One side comes to 33 bits.
         for (U32 width : {1u, 1u, 9u, 9u, 2u, 3u, 8u})
            stream.writeUnsigned(width, width);
         BitStream reading(buffer, stream.tell(), 0);
         for (U32 width : {1u, 1u, 9u, 9u, 2u, 3u, 8u})
            sum += reading.readUnsigned(width);
      }
   }
   benchmark::DoNotOptimize(sum);
   state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_ConnectionHeaderFloor)->Iterations(500000);

void BM_OrderedCommandsUnderLoss(benchmark::State& state)
{
   ensureSimulationStarted();
   Con::evaluateText("function serverCmdBench(%client, %n) {}");
   const std::string name = taggedValueText(addNetString("Bench"));
   U64 delivered = 0;
   for (auto _ : state)
   {
      GameConnection* client = new GameConnection;
      client->addToSimulation();
      client->connectLocal();
      NetConnection* server = dynamic_cast<NetConnection*>(Sim::lookupObject("LocalClientConnection"));
      // Loss is set on both ends, so packets are dropped in either direction.
      client->setSimulatedNetParams(0.1f, 0);
      server->setSimulatedNetParams(0.1f, 0);
      const U32 count = U32(state.range(0));
      for (U32 i = 0; i < count; ++i)
      {
         const std::string number = std::to_string(i);
         const char* argv[] = {name.c_str(), number.c_str()};
         sendRemoteCommand(client, 2, argv);
      }
      // Each round forces one packet from each end, which leaves room to send lost commands again.
      // Making and deleting the two ends is timed as well, spread over all the commands.
      for (U32 round = 0; round < count; ++round)
      {
         client->sendPacketIfDue(true);
         server->sendPacketIfDue(true);
      }
      delivered += count;
      client->deleteSelf();
      server->deleteSelf();
   }
   state.SetItemsProcessed(S64(delivered));
}
BENCHMARK(BM_OrderedCommandsUnderLoss)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_OrderedCommandsFloor(benchmark::State& state)
{
   // A command takes 23 bits while i is below 128 and 31 after that, so 10,000 of them need
   // 308,976 bits, about 38 KB of this 1 MB.
   static U8 buffer[1 << 20];
   U64 total = 0;
   for (auto _ : state)
   {
      const U32 count = U32(state.range(0));
      BitStream stream(buffer, sizeof(buffer));
      for (U32 i = 0; i < count; ++i)
      {
         stream.writeUnsigned(2, 5);
         stream.writeUnsigned(2, 2);
         stream.writeUnsigned(0, 5);
         stream.writeUnsigned(3, 2);
         stream.putFlag(false);
         // This flag tells the reader the width of the number: 127 goes out in 7 bits, 128 in 15.
         // With 15 bits, i can't go past 32,767.
         stream.putFlag(i < 128);
         stream.writeUnsigned(i, i < 128 ? 7 : 15);
      }
      BitStream reading(buffer, stream.tell(), 0);
      for (U32 i = 0; i < count; ++i)
      {
         total += reading.readUnsigned(5) + reading.readUnsigned(2) + reading.readUnsigned(5) + reading.readUnsigned(2);
         // The first flag is read only to step past it; the second picks the width.
         reading.getFlag();
         total += reading.readUnsigned(reading.getFlag() ? 7 : 15);
      }
   }
   benchmark::DoNotOptimize(total);
   state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OrderedCommandsFloor)->Arg(10000);
} // namespace
