// In-process networking for the tests: a datagram shim that catches what the
// packet stream sends and hands it back to the interface as if it came from
// the other end, with a server at 127.0.0.1:1000 and a client at :2000; and
// the fixture that starts the simulation, the interface and the virtual clock.
#pragma once

#include "net/connection/netInterface.h"
#include "platform/transportAddress.h"
#include "support/simTest.h"

#include <deque>
#include <functional>
#include <string>

struct Datagram
{
   TransportAddress to;
   std::string bytes;
};

TransportAddress testServerAddress();
TransportAddress testClientAddress();

class NetTest : public SimTest
{
protected:
   void SetUp() override;
   void TearDown() override;

   // Hands every queued datagram to the interface; `drop` may lose some.
   // Returns how many were delivered.
   U32 deliver(const std::function<bool(const Datagram&)>& drop = nullptr);
   // Datagrams sent to the address, oldest first, still queued.
   U32 queuedTo(const TransportAddress& address) const;
   // Moves the virtual clock and runs the time-out pass.
   void advance(U32 ms);
   void run(const char* script);

   DemoNetInterface* net = nullptr;
   std::deque<Datagram>& queue();
};
