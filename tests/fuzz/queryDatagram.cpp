// Fuzz target: server-query datagrams into the program's interface, from a
// listed master while a master query waits for its list. The first byte is
// the packet type; the rest follows it.
#include "fuzzEngine.h"

#include "console/console.h"
#include "net/connection/netInterface.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size < 1)
      return 0;
   Fuzz::beginInput();
   Con::evaluateText("$Pref::Master0 = \"2:IP:127.0.0.1:4242\";"
                     "queryMasterServer(0, \"any\", \"any\", 0, 255, 255, 2, 0, 0, 0);");
   TransportAddress master{};
   master.network[0] = 127;
   master.network[3] = 1;
   master.port = 4242;
   std::vector<U8> bytes(data, data + size);
   // Query packets have even types of 22 or less.
   bytes[0] = U8((bytes[0] % 12) * 2);
   if (DemoNetInterface* net = DemoNetInterface::instance())
      net->dispatchDatagram(master, bytes.data(), U32(bytes.size()));
   Con::evaluateText("cancelServerQuery();");
   Fuzz::endInput();
   return 0;
}
