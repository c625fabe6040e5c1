// A TCP relay between the test's peers and a korval process, standing in for
// a slow network: every byte waits 100 ms each way, the stream is cut into
// pieces of 1 to 700 bytes by a fixed seed, and one piece in ten is held a
// further 200 ms, holding back everything behind it (what a lost segment
// costs a TCP stream). Bytes arrive whole and in order, only late and cut up.
#pragma once

#include <atomic>
#include <thread>
#include <vector>

class TcpRelay
{
public:
   // Relays each connection made to port() to 127.0.0.1:targetPort.
   explicit TcpRelay(int targetPort, unsigned seed = 12345);
   ~TcpRelay();
   TcpRelay(const TcpRelay&) = delete;
   TcpRelay& operator=(const TcpRelay&) = delete;

   int port() const { return mPort; }

private:
   void acceptLoop();

   int mTargetPort;
   unsigned mSeed;
   int mListener = -1;
   int mPort = 0;
   std::atomic<bool> mStopping{false};
   std::thread mAcceptor;
   std::vector<std::thread> mPumps;
};
