// The datagram shim and the fixture.
#include "net/support/netHarness.h"

#include "console/console.h"
#include "core/bitStream.h"
#include "net/connection/netConnection.h"
#include "platform/platform.h"
#include "platform/platformNet.h"

namespace
{
// Lives outside the fixture because the sender is a plain function and has no fixture to reach it
// through.
std::deque<Datagram> gQueue;
BitStream::DatagramSender gReplaced = nullptr;

S32 capture(const TransportAddress& address, const void* data, U32 length)
{
   // Copies the bytes, zero bytes included, as the caller's buffer need not outlast the call.
   gQueue.push_back(Datagram{address, std::string(static_cast<const char*>(data), length)});
   return 0;
}

TransportAddress loopback(U16 port)
{
   TransportAddress address{};
   address.kind = IPAddress;
   address.network[0] = 127;
   address.network[3] = 1;
   address.port = port;
   return address;
}
} // namespace

TransportAddress testServerAddress()
{
   return loopback(1000);
}

TransportAddress testClientAddress()
{
   return loopback(2000);
}

void NetTest::SetUp()
{
   SimTest::SetUp();
   Platform::resetVirtualTime();
   // Every test starts at the same virtual time, 10000 ms, set before the interface is created.
   Platform::advanceVirtualTime(10000);
   gQueue.clear();
   gReplaced = BitStream::setDatagramSender(&capture);
   net = new DemoNetInterface;
   Con::writeVariable("Pref::Server::Password", "");
   ConnectionProtocol::setLogging(false);
}

void NetTest::TearDown()
{
   // The simulation is torn down while the interface still exists and the shim still catches what
   // is sent; the queue is cleared last to discard that.
   SimTest::TearDown();
   delete net;
   BitStream::setDatagramSender(gReplaced);
   gQueue.clear();
}

std::deque<Datagram>& NetTest::queue()
{
   return gQueue;
}

U32 NetTest::deliver(const std::function<bool(const Datagram&)>& drop)
{
   U32 delivered = 0;
   // Bounded: a reply loop would show up as a failure, not a hang.
   for (U32 step = 0; step < 10000 && !gQueue.empty(); ++step)
   {
      Datagram datagram = gQueue.front();
      // Removed before dispatch, so replies join the back of the queue and are delivered in this
      // same call. A dropped datagram uses up a step but is not counted.
      gQueue.pop_front();
      if (drop && drop(datagram))
         continue;
      // The queue records only the destination, so the sender is taken to be the other of the two
      // ends.
      const TransportAddress sender =
         Net::sameAddress(datagram.to, testServerAddress()) ? testClientAddress() : testServerAddress();
      net->dispatchDatagram(sender, reinterpret_cast<const U8*>(datagram.bytes.data()), U32(datagram.bytes.size()));
      ++delivered;
   }
   return delivered;
}

U32 NetTest::queuedTo(const TransportAddress& address) const
{
   U32 count = 0;
   for (const Datagram& datagram : gQueue)
      count += Net::sameAddress(datagram.to, address) ? 1 : 0;
   return count;
}

void NetTest::advance(U32 ms)
{
   Platform::advanceVirtualTime(ms);
   net->handleTimeouts();
}

void NetTest::run(const char* script)
{
   Con::evaluateText(script);
}
