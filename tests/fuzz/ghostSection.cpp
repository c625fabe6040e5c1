// Fuzz target: the ghost section of a data packet, read by the client end of
// a connected pair whose server end ghosts an always-in-scope object, so the
// bytes meet a table that already holds a ghost.
#include "fuzzEngine.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/bitStream.h"
#include "net/connection/netObject.h"
#include "net/game/gameConnection.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Fuzz::beginInput();
   Con::evaluateText("new SimpleNetObject();");
   GameConnection* client = new GameConnection;
   if (client->addToSimulation() && client->connectLocal().empty())
   {
      NetConnection* server = dynamic_cast<NetConnection*>(Sim::lookupObject("LocalClientConnection"));
      if (server)
      {
         server->activateGhosting();
         for (int i = 0; i < 4; ++i)
         {
            client->sendPacketIfDue(true);
            server->sendPacketIfDue(true);
         }
         std::vector<U8> bytes(data, data + size);
         BitStream stream(bytes.data(), U32(bytes.size()), 0);
         static_cast<void>(client->readGhosts(stream));
      }
   }
   Fuzz::endInput();
   return 0;
}
