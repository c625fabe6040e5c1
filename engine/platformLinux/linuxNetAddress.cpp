// Transport addresses as text: parsing (with the blocking host look-up),
// formatting and comparing; and the host resolver that tests may replace.
#include "platform/platformString.h"
#include "platformLinux/linuxNetInternal.h"

#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <netdb.h>
#include <sys/socket.h>

namespace
{
// The blocking look-up used unless another resolver is set. It asks for IPv4 only and takes the
// first answer, left in network byte order as parseAddress copies it.
bool systemResolver(const char* host, U32& address)
{
   addrinfo hints = {};
   hints.ai_family = AF_INET;
   hints.ai_socktype = SOCK_STREAM;
   addrinfo* answers = nullptr;
   if (getaddrinfo(host, nullptr, &hints, &answers) != 0 || !answers)
      return false;
   address = reinterpret_cast<const sockaddr_in*>(answers->ai_addr)->sin_addr.s_addr;
   freeaddrinfo(answers);
   return true;
}

// Read by the look-up worker while the main thread may replace it.
std::atomic<Net::HostResolver> gResolver{&systemResolver};

// Moves the caller's pointer past the prefix only on a match; otherwise the pointer stays put, so
// the caller can go on parsing the same text.
bool skipPrefix(const char*& text, const char* prefix)
{
   const size_t length = stringLength(prefix);
   if (compareStringNoCaseN(text, prefix, length) != 0)
      return false;
   text += length;
   return true;
}

// Takes the text after "ipx:". The result is built in a local, so address keeps its old value when
// parsing fails.
bool parseIpxAddress(const char* text, TransportAddress& address)
{
   TransportAddress parsed;
   parsed.kind = IPXAddress;
   // All bytes 0xFF is the broadcast address, which the "broadcast" branch returns as it stands;
   // the numeric form overwrites every one of them.
   std::memset(parsed.network, 0xFF, sizeof(parsed.network));
   std::memset(parsed.node, 0xFF, sizeof(parsed.node));
   parsed.port = Net::DefaultPort;

   S32 port = 0;
   if (skipPrefix(text, "broadcast"))
   {
      // Bare "broadcast" keeps the default port; anything after it has to scan as a colon and a
      // number.
      if (*text && scanString(text, ":%d", &port) != 1)
         return false;
      if (*text)
         parsed.port = U16(port);
      address = parsed;
      return true;
   }

   U32 fields[10];
   const S32 count = scanString(text, "%2x%2x%2x%2x:%2x%2x%2x%2x%2x%2x:%d", &fields[0], &fields[1], &fields[2],
                                &fields[3], &fields[4], &fields[5], &fields[6], &fields[7], &fields[8], &fields[9],
                                &port);
   // Ten fields are the four network and six node bytes without a port; the eleventh is the port.
   if (count != 10 && count != 11)
      return false;
   for (U32 i = 0; i < 4; ++i)
      parsed.network[i] = U8(fields[i]);
   for (U32 i = 0; i < 6; ++i)
      parsed.node[i] = U8(fields[4 + i]);
   if (count == 11)
      parsed.port = U16(port);
   address = parsed;
   return true;
}
} // namespace

namespace NetInternal
{
bool resolveHost(const char* host, U32& address)
{
   // Runs on the look-up worker for connecting sockets and on the caller's thread for
   // parseAddress, so a resolver has to stand being called from both.
   return gResolver.load()(host, address);
}

bool skipIpxPrefix(const char*& text)
{
   return skipPrefix(text, "ipx:");
}

bool splitHostAndPort(const char* text, char (&host)[Net::AddressTextSize], U16& port)
{
   skipPrefix(text, "ip:");
   // A text of exactly AddressTextSize characters is refused too, as its terminator would not fit.
   if (stringLength(text) >= Net::AddressTextSize)
      return false;
   copyString(host, text);
   port = Net::DefaultPort;
   if (char* colon = findChar(host, ':'))
   {
      *colon = '\0';
      port = U16(parseInt(colon + 1));
   }
   return true;
}

bool isBroadcastHost(const char* host)
{
   return compareStringNoCase(host, "broadcast") == 0;
}
} // namespace NetInternal

namespace Net
{
// Returns the resolver that was set before, so a caller can put it back; null brings back the
// system one. A look-up already under way finishes with the old resolver.
HostResolver setHostResolver(HostResolver resolver)
{
   return gResolver.exchange(resolver ? resolver : &systemResolver);
}

bool parseAddress(const char* text, TransportAddress& address)
{
   if (NetInternal::skipIpxPrefix(text))
      return parseIpxAddress(text, address);
   char host[AddressTextSize];
   TransportAddress parsed = {};
   if (!NetInternal::splitHostAndPort(text, host, parsed.port))
      return false;

   U32 value;
   // Cheapest test first: only a host that is neither "broadcast" nor a dotted address reaches the
   // resolver, which may block.
   if (NetInternal::isBroadcastHost(host))
      value = htonl(INADDR_BROADCAST);
   else if (inet_pton(AF_INET, host, &value) != 1 && !NetInternal::resolveHost(host, value))
      return false;
   parsed.kind = IPAddress;
   std::memcpy(parsed.network, &value, sizeof(parsed.network));
   address = parsed;
   return true;
}

void formatAddress(const TransportAddress& address, char* text, U32 size)
{
   const U8* net = address.network;
   if (address.kind == IPXAddress)
   {
      const U8* node = address.node;
      formatString(text, size, "IPX:%.2X%.2X%.2X%.2X:%.2X%.2X%.2X%.2X%.2X%.2X:%d", net[0], net[1], net[2], net[3],
                   node[0], node[1], node[2], node[3], node[4], node[5], address.port);
   }
   else if (net[0] == 255 && net[1] == 255 && net[2] == 255 && net[3] == 255)
      formatString(text, size, "IP:Broadcast:%d", address.port);
   else
      formatString(text, size, "IP:%d.%d.%d.%d:%d", net[0], net[1], net[2], net[3], address.port);
}

bool sameAddress(const TransportAddress& a, const TransportAddress& b)
{
   if (a.kind != b.kind || a.port != b.port || std::memcmp(a.network, b.network, sizeof(a.network)) != 0)
      return false;
   // Node bytes count only for IPX; an IP address is told apart by network and port alone.
   return a.kind != IPXAddress || std::memcmp(a.node, b.node, sizeof(a.node)) == 0;
}

bool sameHost(const TransportAddress& a, const TransportAddress& b)
{
   return a.hostKey() == b.hostKey();
}
} // namespace Net
