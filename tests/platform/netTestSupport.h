// Loopback helpers for the socket layer's tests: free ports, plain POSIX
// peers to talk to, and a session that starts the layer, runs its polls into
// a recording application object and stops it again.
#pragma once

#include "platform/platformNet.h"
#include "support/recordingGame.h"

#include <functional>
#include <string>
#include <vector>

// A port nobody on this host uses right now (SOCK_DGRAM or SOCK_STREAM).
U16 freePort(int type);

TransportAddress loopbackAddress(U16 port);

// The port a socket of the test is bound to.
U16 localPort(int socket);
// A plain TCP socket connecting to 127.0.0.1 at the port.
int rawConnect(U16 port);

// Every socket of the process is close-on-exec.
bool everySocketClosesOnExec();

// A UDP socket of its own on 127.0.0.1.
class UdpPeer
{
public:
   UdpPeer();
   ~UdpPeer();
   UdpPeer(const UdpPeer&) = delete;
   UdpPeer& operator=(const UdpPeer&) = delete;

   U16 port() const { return mPort; }
   void sendTo(U16 port, const std::string& bytes) const;
   // The next datagram, waiting up to timeoutMs; false when none came.
   bool receive(std::string& bytes, int timeoutMs = 2000) const;

private:
   int mSocket;
   U16 mPort;
};

class NetSession
{
public:
   NetSession();
   ~NetSession();

   // One frame's datagram poll, TCP poll and dispatch of what they posted.
   void pumpOnce();
   // Rounds of it until done() holds; false when it still doesn't after 5 seconds.
   bool pumpUntil(const std::function<bool()>& done);
   // Rounds of it for a while, to show that something doesn't happen.
   void pumpFor(U32 ms);

   std::vector<HandledEvent> eventsOfType(U16 type) const;
   // The socket state events, as (state, socket) pairs.
   std::vector<std::pair<U32, U32>> states() const;
   // The bytes of every receive event of the socket, joined in order.
   std::string receivedOn(Net::Socket socket) const;

   RecordingGame game;
};
