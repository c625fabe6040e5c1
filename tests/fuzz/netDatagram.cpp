// Fuzz target: datagrams from the network. The first byte chooses where the
// rest goes: even, into the interface as an out-of-band datagram from a
// stranger; odd, into the server end of a connected pair as a data packet
// (connect sequence 0, so the header's checks are easy to pass).
#include "fuzzEngine.h"

#include "console/objects/simManager.h"
#include "core/bitStream.h"
#include "net/connection/netInterface.h"
#include "net/game/gameConnection.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size < 2)
      return 0;
   Fuzz::beginInput();
   if ((data[0] & 1) == 0)
   {
      TransportAddress stranger{};
      stranger.network[0] = 127;
      stranger.network[3] = 1;
      stranger.port = 4242;
      if (DemoNetInterface* net = DemoNetInterface::instance())
         net->dispatchDatagram(stranger, data + 1, U32(size - 1));
   }
   else
   {
      GameConnection* client = new GameConnection;
      if (client->addToSimulation() && client->connectLocal().empty())
      {
         if (NetConnection* server = dynamic_cast<NetConnection*>(Sim::lookupObject("LocalClientConnection")))
         {
            std::vector<U8> bytes(data + 1, data + size);
            BitStream stream(bytes.data(), U32(bytes.size()), 0);
            server->receivePacket(stream);
         }
      }
   }
   Fuzz::endInput();
   return 0;
}
