// Fuzz target: what a debugger client sends, through the debugger's own
// socket, line buffer and password step. The debugger listens on a port of
// 127.0.0.1; for each input the harness connects, sends the bytes and closes
// its sending side, and the debugger reads them as it reads any client: the
// first line is the password (with the first byte odd, the harness puts the
// right one before the input, so the rest are commands), lines run under the
// step budget (EVAL and breakpoint conditions run script), and the end of the
// stream drops the client with its breakpoints and stepping. The engine's
// clock moves an hour between inputs, so refusals are due and no lock-out
// of earlier inputs holds.
#include "fuzzEngine.h"

#include "net/remote/telnetDebugger.h"
#include "platform/platform.h"
#include "platform/platformNet.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace
{
const char* const kPassword = "secret";
const U64 kHourNs = 3600ull * 1000 * 1000 * 1000;

U64 gClockNs = kHourNs;
U64 fuzzClock()
{
   return gClockNs;
}

sockaddr_in loopback(U16 port)
{
   sockaddr_in address{};
   address.sin_family = AF_INET;
   address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
   address.sin_port = htons(port);
   return address;
}

// The debugger, listening on a port the system had free.
TelnetDebugger* listeningDebugger(U16& port)
{
   static U16 sPort = 0;
   if (!sPort)
   {
      Platform::setClockSource(&fuzzClock);
      createTelnetDebugger();
      const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in any = loopback(0);
      socklen_t length = sizeof(any);
      bind(probe, reinterpret_cast<sockaddr*>(&any), sizeof(any));
      getsockname(probe, reinterpret_cast<sockaddr*>(&any), &length);
      sPort = ntohs(any.sin_port);
      close(probe);
      TelnetDebugger::instance()->configure(sPort, kPassword, false);
   }
   port = sPort;
   return TelnetDebugger::instance();
}

bool sendAll(int socket, const std::string& bytes)
{
   size_t sent = 0;
   while (sent < bytes.size())
   {
      const ssize_t count = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (count <= 0)
         return false;
      sent += size_t(count);
   }
   return true;
}

// Refusals whose time has come go out, and closed sockets leave the layer.
void passTime(TelnetDebugger* debugger)
{
   gClockNs += kHourNs;
   debugger->pollConnection();
   Net::processStreamSockets();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size < 1)
      return 0;
   Fuzz::beginInput();
   U16 port = 0;
   TelnetDebugger* debugger = listeningDebugger(port);
   passTime(debugger);
   if (debugger && debugger->isListening())
   {
      const int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      const sockaddr_in to = loopback(port);
      if (connect(client, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) == 0)
      {
         debugger->pollConnection();
         std::string bytes = (data[0] & 1) ? std::string(kPassword) + "\r\n" : std::string();
         bytes.append(reinterpret_cast<const char*>(data + 1), size - 1);
         if (sendAll(client, bytes))
         {
            shutdown(client, SHUT_WR);
            debugger->pollConnection();
         }
      }
      close(client);
      debugger->dropClient();
      passTime(debugger);
   }
   Fuzz::endInput();
   return 0;
}
