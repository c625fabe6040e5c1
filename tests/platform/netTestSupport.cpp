// Loopback helpers for the socket layer's tests.
#include "netTestSupport.h"

#include "platform/platform.h"
#include "platform/socketEvents.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace
{
// Builds IPv4 loopback addresses, opens plain POSIX sockets on them and drives the socket layer
// from a test. The raw helpers bind to port 0, so the kernel picks a free port, and localPort
// reads back which one it was. A NetSession keeps the layer running for its lifetime, and its pump
// methods move what the polls find into game.handled. The query methods then filter that record by
// event type, so a test pumps first and asks afterwards.
sockaddr_in loopback(U16 port)
{
   sockaddr_in address = {};
   address.sin_family = AF_INET;
   address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
   address.sin_port = htons(port);
   return address;
}
} // namespace

U16 freePort(int type)
{
   const int socket = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
   const sockaddr_in any = loopback(0);
   bind(socket, reinterpret_cast<const sockaddr*>(&any), sizeof(any));
   const U16 port = localPort(socket);
   // Closing gives the port up again so the caller can bind it; nothing reserves the number in
   // between.
   close(socket);
   return port;
}

U16 localPort(int socket)
{
   sockaddr_in bound = {};
   socklen_t size = sizeof(bound);
   getsockname(socket, reinterpret_cast<sockaddr*>(&bound), &size);
   // The kernel stores the port in network byte order, while the helpers here pass ports in host
   // order.
   return ntohs(bound.sin_port);
}

int rawConnect(U16 port)
{
   const int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
   const sockaddr_in to = loopback(port);
   // The kernel finishes the handshake for a listening port before accept is called, so one test
   // thread can connect first and accept later. The caller owns the returned descriptor and closes
   // it.
   connect(client, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
   return client;
}

TransportAddress loopbackAddress(U16 port)
{
   TransportAddress address = {};
   address.kind = IPAddress;
   const U8 network[4] = {127, 0, 0, 1};
   std::memcpy(address.network, network, sizeof(network));
   address.port = port;
   return address;
}

bool everySocketClosesOnExec()
{
   DIR* folder = opendir("/proc/self/fd");
   if (!folder)
      return false;
   bool all = true;
   while (dirent* entry = readdir(folder))
   {
      // Skips "." and "..", which are not descriptors.
      if (entry->d_name[0] == '.')
         continue;
      const std::string path = std::string("/proc/self/fd/") + entry->d_name;
      char target[64] = {};
      // readlink adds no terminator; the zeroed array and the one byte held back keep target a
      // valid string. Sockets show up as "socket:[inode]", so files, pipes and the folder's own
      // descriptor are passed over.
      if (readlink(path.c_str(), target, sizeof(target) - 1) <= 0 || std::strncmp(target, "socket:", 7) != 0)
         continue;
      const int flags = fcntl(std::atoi(entry->d_name), F_GETFD);
      // The loop goes on after a miss, so closedir is reached on every path that opened the
      // folder.
      all = all && flags >= 0 && (flags & FD_CLOEXEC);
   }
   closedir(folder);
   return all;
}

UdpPeer::UdpPeer() : mSocket(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0))
{
   const sockaddr_in any = loopback(0);
   bind(mSocket, reinterpret_cast<const sockaddr*>(&any), sizeof(any));
   mPort = localPort(mSocket);
}

UdpPeer::~UdpPeer()
{
   close(mSocket);
}

void UdpPeer::sendTo(U16 port, const std::string& bytes) const
{
   const sockaddr_in to = loopback(port);
   sendto(mSocket, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
}

bool UdpPeer::receive(std::string& bytes, int timeoutMs) const
{
   pollfd ready = {mSocket, POLLIN, 0};
   // poll gives 0 on a timeout and -1 on an error, and both count as nothing received.
   if (poll(&ready, 1, timeoutMs) != 1)
      return false;
   // Larger than any UDP payload over IPv4 (65507 bytes), so a datagram is never cut.
   char data[65536];
   const ssize_t length = recv(mSocket, data, sizeof(data), 0);
   // A length of 0 is an empty datagram, which is a success with empty bytes.
   if (length < 0)
      return false;
   bytes.assign(data, size_t(length));
   return true;
}

NetSession::NetSession()
{
   Net::init();
}

NetSession::~NetSession()
{
   // Members are destroyed after this body, so game still exists while the layer shuts down.
   Net::shutdown();
}

void NetSession::pumpOnce()
{
   Net::process();
   Net::processStreamSockets();
   // Dispatch comes last, so what both polls posted is in game.handled by the end of the same
   // round.
   game.processEvents();
}

bool NetSession::pumpUntil(const std::function<bool()>& done)
{
   // The bound only ends a wait for what never comes: a busy machine may
   // take seconds over what an idle one does at once.
   const U32 start = Platform::getRealMilliseconds();
   for (;;)
   {
      pumpOnce();
      if (done())
         return true;
      // Unsigned subtraction stays right when the millisecond counter wraps. The check follows
      // done(), so a condition met in the last round still counts.
      if (Platform::getRealMilliseconds() - start > 60000)
         return false;
      Platform::waitForInput(5);
   }
}

void NetSession::pumpFor(U32 ms)
{
   const U32 start = Platform::getRealMilliseconds();
   for (;;)
   {
      pumpOnce();
      // Tested after the pump, so even 0 ms runs one round.
      if (Platform::getRealMilliseconds() - start >= ms)
         return;
      Platform::sleepMs(5);
   }
}

std::vector<HandledEvent> NetSession::eventsOfType(U16 type) const
{
   std::vector<HandledEvent> events;
   for (const HandledEvent& event : game.handled)
      if (event.type == type)
         events.push_back(event);
   return events;
}

std::vector<std::pair<U32, U32>> NetSession::states() const
{
   std::vector<std::pair<U32, U32>> states;
   for (const HandledEvent& event : eventsOfType(SocketStateEventType))
   {
      const SocketStateEvent state = SocketStateEvent::fromRecord(PlatformEvent(event.bytes.data()));
      states.emplace_back(state.state, state.socket);
   }
   return states;
}

std::string NetSession::receivedOn(Net::Socket socket) const
{
   std::string bytes;
   for (const HandledEvent& event : eventsOfType(ConnectedReceiveEventType))
   {
      const PlatformEvent record(event.bytes.data());
      // Appends by length, so zero bytes in the payload survive.
      if (receivedSocket(record) == U32(socket))
         bytes.append(reinterpret_cast<const char*>(receivedData(record)), receivedLength(record));
   }
   return bytes;
}
