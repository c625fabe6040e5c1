// Fuzz target: what a debugger client sends, through the debugger's own
// socket, line buffer and password step, while a script runs. The debugger
// listens on a port of 127.0.0.1; for each input the harness connects and
// sends the bytes, and the debugger reads them as it reads any client: the
// first line is the password (with the first byte odd, the harness puts the
// right one before the input, so the rest are commands), lines run under the
// step budget (EVAL and breakpoint conditions run script).
//
// The input's empty lines divide it into pieces. The first is read before
// the script "target.cs" is compiled and run: breakpoints set there bind when
// it loads, BRKNEXT traps its first line. A breakpoint or a step that fires
// holds and sends the call stack, and while it holds the debugger sleeps and
// reads its client by turns: each sleep the client sends its next piece
// (EVAL in the frames held, steps, CONTINUE...), and after the last one it
// ends the stream, which drops it and lets the script go on. Then the console
// lines queued with CEVAL run, as the next frame runs them (they may hold as
// well), the client sends what is left and the debugger reads it.
//
// Sleeps pass on the engine's clock, which the harness drives, and the clock
// moves an hour between inputs, so refusals are due and no lock-out of
// earlier inputs holds. With KORVAL_FUZZ_PRINT=1 the debugger's replies are
// printed too.
#include "fuzzEngine.h"

#include "console/console.h"
#include "console/objects/simEvents.h"
#include "net/remote/telnetDebugger.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platform/platformNet.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
const char* const kPassword = "secret";
const U64 kHourNs = 3600ull * 1000 * 1000 * 1000;

// The script the client debugs, by line: plain calls, a loop, a method and a
// packaged function that calls its parent, so the call stack has frames of
// every kind of scope.
const char* const kScriptName = "target.cs";
const char* const kScript = R"(// The script the debugger's client steps through.
function targetLeaf(%depth)
{
   %sum = 0;
   for (%i = 0; %i < 3; %i++)
      %sum += %i * %depth;
   return %sum;
}

function targetMiddle(%depth)
{
   %first = targetLeaf(%depth);
   %second = targetLeaf(%depth + 1);
   return %first + %second;
}

function TargetCounter::add(%this, %amount)
{
   %this.total += %amount;
   return %this.total;
}

package TargetPackage
{
   function targetMiddle(%depth)
   {
      return Parent::targetMiddle(%depth) * 2;
   }
};

activatePackage(TargetPackage);
$targetCounter = new ScriptObject() { class = TargetCounter; };
for ($targetRound = 0; $targetRound < 2; $targetRound++)
   $targetTotal = $targetCounter.add(targetMiddle($targetRound));
$targetCounter.delete();
)";

// Declarations that take the script's functions over before each input: the
// block the last input compiled is let go, so every input's breakpoints meet
// a file not loaded yet, as the first input's do.
const char* const kForgetScript = "function targetLeaf(%depth) {}\n"
                                  "function targetMiddle(%depth) {}\n"
                                  "function TargetCounter::add(%this, %amount) {}\n"
                                  "package TargetPackage { function targetMiddle(%depth) {} };\n";

U64 gClockNs = kHourNs;
U64 fuzzClock()
{
   return gClockNs;
}

// The client of the input being run: its socket, the debugger's end of it,
// and its pieces still to send.
struct Client
{
   int socket = -1;
   int debuggerEnd = -1;
   std::vector<std::string> pieces;
   size_t next = 0;
   bool ended = false;
};
Client gClient;

// Bytes waiting in a socket.
int waitingBytes(int socket)
{
   int count = 0;
   return ioctl(socket, FIONREAD, &count) == 0 ? count : -1;
}

// Sent whole and waiting in the debugger's end, so that its next read takes
// all of it (a busy machine may take a while to carry bytes over loopback).
bool sendAll(const std::string& bytes)
{
   const int waiting = gClient.debuggerEnd < 0 ? 0 : waitingBytes(gClient.debuggerEnd);
   size_t sent = 0;
   while (sent < bytes.size())
   {
      const ssize_t count = send(gClient.socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (count <= 0)
         return false;
      sent += size_t(count);
   }
   // A client the debugger dropped is read no more.
   for (int wait = 0; wait < 100000 && gClient.debuggerEnd >= 0 &&
                      TelnetDebugger::instance()->state() != TelnetDebugger::NotConnected;
        ++wait)
   {
      const int now = waitingBytes(gClient.debuggerEnd);
      if (now < 0 || size_t(now) >= size_t(waiting) + bytes.size())
         break;
      usleep(50);
   }
   return true;
}

// The debugger's end of the client's connection, found among the process's
// sockets by its addresses: the one whose peer is the client's end.
int debuggerEndOf(int client)
{
   sockaddr_in own{};
   socklen_t length = sizeof(own);
   if (getsockname(client, reinterpret_cast<sockaddr*>(&own), &length) != 0)
      return -1;
   for (int socket = 3; socket < 4096; ++socket)
   {
      sockaddr_in peer{};
      length = sizeof(peer);
      if (socket != client && getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &length) == 0 &&
          peer.sin_family == AF_INET && peer.sin_port == own.sin_port && peer.sin_addr.s_addr == own.sin_addr.s_addr)
         return socket;
   }
   return -1;
}

// The next piece, or the end of the stream after the last.
void sendNextPiece()
{
   if (gClient.socket < 0 || gClient.ended)
      return;
   if (gClient.next < gClient.pieces.size() && sendAll(gClient.pieces[gClient.next++]))
      return;
   shutdown(gClient.socket, SHUT_WR);
   gClient.ended = true;
}

// The pieces left, at once (to a debugger that reads them later), and the
// end of the stream.
void sendRest()
{
   if (gClient.socket < 0 || gClient.ended)
      return;
   std::string rest;
   for (; gClient.next < gClient.pieces.size(); ++gClient.next)
      rest += gClient.pieces[gClient.next];
   sendAll(rest);
   shutdown(gClient.socket, SHUT_WR);
   gClient.ended = true;
}

void fuzzSleep(U32 ms)
{
   gClockNs += U64(ms) * 1000 * 1000;
   sendNextPiece();
}

bool printing()
{
   const char* print = std::getenv("KORVAL_FUZZ_PRINT");
   return print && std::string(print) == "1";
}

sockaddr_in loopback(U16 port)
{
   sockaddr_in address{};
   address.sin_family = AF_INET;
   address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
   address.sin_port = htons(port);
   return address;
}

// The debugger, listening on a port the system had free. Scripts can't move
// it elsewhere or make the program wait for a client of their own.
TelnetDebugger* listeningDebugger(U16& port)
{
   static U16 sPort = 0;
   if (!sPort)
   {
      Platform::setClockSource(&fuzzClock);
      Platform::setSleeper(&fuzzSleep);
      createTelnetDebugger();
      const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in any = loopback(0);
      socklen_t length = sizeof(any);
      bind(probe, reinterpret_cast<sockaddr*>(&any), sizeof(any));
      getsockname(probe, reinterpret_cast<sockaddr*>(&any), &length);
      sPort = ntohs(any.sin_port);
      close(probe);
      TelnetDebugger::instance()->configure(sPort, kPassword, false);
      Con::evaluateText("function dbgSetParameters(%port, %password, %waitForClient) {}");
   }
   port = sPort;
   return TelnetDebugger::instance();
}

// What the debugger sent, printed on request.
void readReplies(int socket)
{
   char buffer[4096];
   for (;;)
   {
      const ssize_t count = recv(socket, buffer, sizeof(buffer), MSG_DONTWAIT);
      if (count <= 0)
         return;
      if (printing())
         std::fprintf(stderr, "%.*s", int(count), buffer);
   }
}

// The pieces of the input: each ends with the line end that an empty line
// ("\n\n" or "\n\r\n") follows, the last with the input.
std::vector<std::string> piecesOf(const std::string& text)
{
   std::vector<std::string> pieces;
   size_t start = 0;
   for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
   {
      if (text.compare(at + 1, 1, "\n") == 0 || text.compare(at + 1, 2, "\r\n") == 0)
      {
         pieces.push_back(text.substr(start, at + 1 - start));
         start = at + 1;
      }
   }
   pieces.push_back(text.substr(start));
   return pieces;
}

// Console lines queued with CEVAL run as a frame runs them.
void runQueuedLines()
{
   Game->processEvents();
   Sim::advanceBy(0);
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
   Con::evaluateText(kForgetScript);
   if (debugger && debugger->isListening())
   {
      const int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      // Each piece leaves at once, not when the last one is acknowledged.
      const int noDelay = 1;
      setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));
      const sockaddr_in to = loopback(port);
      if (connect(client, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) == 0)
      {
         // The connection, once the debugger's side has it.
         for (int wait = 0; wait < 100000 && debugger->state() == TelnetDebugger::NotConnected; ++wait)
         {
            debugger->pollConnection();
            if (debugger->state() == TelnetDebugger::NotConnected)
               usleep(50);
         }
         gClient = Client();
         gClient.socket = client;
         gClient.debuggerEnd = debuggerEndOf(client);
         gClient.pieces = piecesOf(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
         if (data[0] & 1)
            gClient.pieces.front().insert(0, std::string(kPassword) + "\r\n");
         sendNextPiece();
         debugger->pollConnection();
         Con::evaluateText(kScript, false, kScriptName);
         runQueuedLines();
         sendRest();
         debugger->pollConnection();
         runQueuedLines();
         readReplies(client);
      }
      gClient = Client();
      close(client);
      debugger->dropClient();
      passTime(debugger);
   }
   Fuzz::endInput();
   return 0;
}
