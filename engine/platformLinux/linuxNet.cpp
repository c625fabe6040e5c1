// The socket layer on Linux: start-up and shut-down, the datagram socket
// (opening the port, the per-frame poll, sends), binding to the preferred
// address, error codes and the journal's socket results.
#include "core/bitStream.h"
#include "platform/gameInterface.h"
#include "platform/logSink.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "platform/socketEvents.h"
#include "platformLinux/linuxNetInternal.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace
{
const int datagramBufferSize = 32768;

int gDatagramSocket = -1;
// Where our own datagrams come from, to know our broadcasts when they come back.
U16 gBoundPort = 0;
std::vector<U32> gLocalAddresses;

void closeDatagramSocket()
{
   if (gDatagramSocket < 0)
      return;
   Platform::removeWaitDescriptor(gDatagramSocket);
   close(gDatagramSocket);
   gDatagramSocket = -1;
   gBoundPort = 0;
}

// Linux loops a broadcast back with the sending interface's address, not the
// loopback one, so every address of this host counts.
void readLocalAddresses()
{
   gLocalAddresses.assign(1, htonl(INADDR_LOOPBACK));
   ifaddrs* interfaces = nullptr;
   if (getifaddrs(&interfaces) != 0)
      return;
   for (ifaddrs* at = interfaces; at; at = at->ifa_next)
      if (at->ifa_addr && at->ifa_addr->sa_family == AF_INET)
         gLocalAddresses.push_back(reinterpret_cast<const sockaddr_in*>(at->ifa_addr)->sin_addr.s_addr);
   freeifaddrs(interfaces);
}

bool isOwnDatagram(const sockaddr_in& from)
{
   if (ntohs(from.sin_port) != gBoundPort)
      return false;
   for (U32 address : gLocalAddresses)
      if (from.sin_addr.s_addr == address)
         return true;
   return false;
}

S32 prepareDatagramSocket(int socket, S32 port)
{
   S32 error = NetInternal::bindSocket(socket, port);
   if (error == Net::NoError)
      error = NetInternal::setSocketOption(socket, SO_RCVBUF, datagramBufferSize);
   if (error == Net::NoError)
      error = NetInternal::setSocketOption(socket, SO_SNDBUF, datagramBufferSize);
   if (error == Net::NoError)
      error = NetInternal::setSocketOption(socket, SO_BROADCAST, 1);
   return error;
}
} // namespace

namespace NetInternal
{
S32 setSocketOption(int socket, int name, int value)
{
   return setsockopt(socket, SOL_SOCKET, name, &value, sizeof(value)) == 0 ? Net::NoError : errorCode(errno);
}

S32 errorCode(int error)
{
   switch (error)
   {
   case EAGAIN:
#if EWOULDBLOCK != EAGAIN
   case EWOULDBLOCK:
#endif
   case EINPROGRESS:
      return Net::WouldBlock;
   case EBADF:
   case ENOTSOCK:
      return Net::InvalidSocket;
   default:
      return Net::UnknownError;
   }
}

TransportAddress addressOf(const sockaddr_in& from)
{
   TransportAddress address = {};
   address.kind = IPAddress;
   std::memcpy(address.network, &from.sin_addr.s_addr, sizeof(address.network));
   address.port = ntohs(from.sin_port);
   return address;
}

sockaddr_in socketAddressOf(const TransportAddress& address)
{
   sockaddr_in to = {};
   to.sin_family = AF_INET;
   std::memcpy(&to.sin_addr.s_addr, address.network, sizeof(address.network));
   to.sin_port = htons(address.port);
   return to;
}

S32 bindSocket(int socket, S32 port, Net::BindScope scope)
{
   const bool admin = scope == Net::AdminInterface;
   sockaddr_in local = {};
   local.sin_family = AF_INET;
   local.sin_addr.s_addr = htonl(admin ? INADDR_LOOPBACK : INADDR_ANY);
   const char* preferred = Settings::readText(admin ? "$Pref::Net::AdminBindAddress" : "$Pref::Net::BindAddress");
   if (*preferred)
   {
      // inet_pton, unlike inet_addr, tells 255.255.255.255 from a failure;
      // a text that fails leaves the default address.
      in_addr parsed;
      if (inet_pton(AF_INET, preferred, &parsed) == 1)
      {
         local.sin_addr = parsed;
         Log::normal("Binding server port to %s", preferred);
      }
      else
         Log::warning("inet_addr() failed for %s while binding!", preferred);
   }
   else if (admin)
      Log::normal("Binding server port to 127.0.0.1");
   else
      Log::normal("Binding server port to default IP");

   // A port number beyond 16 bits would be cut to another port.
   if (port < 0 || port > 0xFFFF)
      return Net::UnknownError;
   local.sin_port = htons(U16(port));

   int type = 0;
   socklen_t typeSize = sizeof(type);
   if (getsockopt(socket, SOL_SOCKET, SO_TYPE, &type, &typeSize) != 0)
      return errorCode(errno);
   // A restarted server binds its port again while old connections linger in
   // TIME_WAIT; datagram ports stay exclusive.
   if (type == SOCK_STREAM)
   {
      const S32 error = setSocketOption(socket, SO_REUSEADDR, 1);
      if (error != Net::NoError)
         return error;
   }
   return bind(socket, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) == 0 ? Net::NoError
                                                                                     : errorCode(errno);
}

bool isJournalPlaying()
{
   return Game && Game->isJournalPlaying();
}

S32 recordedResult(S32 fallback)
{
   U32 recorded;
   return Game->readJournalWord(recorded) ? S32(recorded) : fallback;
}

void recordResult(S32 result)
{
   if (Game && Game->isJournalRecording())
      Game->writeJournalWord(U32(result));
}
} // namespace NetInternal

namespace Net
{
bool init()
{
   // There is nothing to start: the process entry already ignores SIGPIPE.
   BitStream::setDatagramSender(&sendDatagram);
   return true;
}

void shutdown()
{
   NetInternal::cancelAllLookups();
   NetInternal::closeAllStreamSockets();
   closeDatagramSocket();
   BitStream::setDatagramSender(nullptr);
}

bool openPort(S32 port)
{
   closeDatagramSocket();
   const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
   if (socket >= 0)
   {
      const S32 error = prepareDatagramSocket(socket, port);
      if (error != NoError)
      {
         close(socket);
         Log::error("Unable to initialize UDP - error %d", error);
      }
      else
      {
         sockaddr_in bound = {};
         socklen_t boundSize = sizeof(bound);
         getsockname(socket, reinterpret_cast<sockaddr*>(&bound), &boundSize);
         gDatagramSocket = socket;
         gBoundPort = ntohs(bound.sin_port);
         readLocalAddresses();
         Platform::addWaitDescriptor(socket);
         Log::normal("UDP initialized on port %d", port);
      }
   }
   return gDatagramSocket >= 0;
}

void process()
{
   if (gDatagramSocket < 0)
      return;
   for (;;)
   {
      U8 data[PlatformEventLayout::MaxPacketBytes];
      sockaddr_in from = {};
      socklen_t fromSize = sizeof(from);
      // MSG_TRUNC gives a longer datagram's real length, so a cut one is
      // dropped rather than handed on as if whole.
      const ssize_t length = recvfrom(gDatagramSocket, data, sizeof(data), MSG_TRUNC | MSG_DONTWAIT,
                                      reinterpret_cast<sockaddr*>(&from), &fromSize);
      if (length < 0)
      {
         if (errno == EINTR)
            continue;
         return;
      }
      if (length == 0 || size_t(length) > sizeof(data) || from.sin_family != AF_INET || isOwnDatagram(from))
         continue;
      if (Game)
         Game->postEvent(makeDatagramEvent(NetInternal::addressOf(from), data, U32(length)));
   }
}

S32 sendDatagram(const TransportAddress& address, const void* data, U32 length)
{
   if (NetInternal::isJournalPlaying())
      return NoError;
   // IPX has a slot but never a socket.
   if (address.kind != IPAddress || gDatagramSocket < 0)
      return UnknownError;
   const sockaddr_in to = NetInternal::socketAddressOf(address);
   if (sendto(gDatagramSocket, data, length, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) < 0)
      return NetInternal::errorCode(errno);
   return NoError;
}
} // namespace Net
