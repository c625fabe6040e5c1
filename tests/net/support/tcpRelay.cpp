// The slow relay of the network tests.
#include "net/support/tcpRelay.h"

#include "net/support/tcpPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <deque>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
using Clock = std::chrono::steady_clock;

// A cut of the stream and the earliest time it may be sent on.
struct Piece
{
   Clock::time_point due;
   std::string bytes;
};

// Copies from one socket to the other until the source ends (then the
// destination's sending side shuts) or either breaks, or the relay stops.
void pump(int from, int to, unsigned seed, const std::atomic<bool>& stopping)
{
   std::mt19937 random(seed);
   std::uniform_int_distribution<int> pieceSize(1, 700);
   std::uniform_int_distribution<int> percent(0, 99);
   std::deque<Piece> waiting;
   Clock::time_point lastDue = Clock::now();
   bool sourceEnded = false;
   while (!stopping)
   {
      const Clock::time_point now = Clock::now();
      while (!waiting.empty() && waiting.front().due <= now)
      {
         const std::string& bytes = waiting.front().bytes;
         // The socket blocks, so a short count means that the connection broke.
         if (send(to, bytes.data(), bytes.size(), MSG_NOSIGNAL) != ssize_t(bytes.size()))
            return;
         waiting.pop_front();
      }
      // The end is passed on after the last held piece is out. Shutting just the sending side
      // leaves the opposite direction, run by its own pump, open.
      if (sourceEnded && waiting.empty())
      {
         shutdown(to, SHUT_WR);
         return;
      }
      // At most 50 ms pass before stopping is looked at again.
      int waitMs = 50;
      if (!waiting.empty())
      {
         // The cast cuts off fractions: 0.4 ms left would give 0 and a busy loop, so 1 is added. A
         // piece due in 20 ms waits 21, one due in 250 ms waits the 50 of the cap.
         const auto untilDue =
            std::chrono::duration_cast<std::chrono::milliseconds>(waiting.front().due - now).count() + 1;
         waitMs = untilDue < waitMs ? int(untilDue) : waitMs;
      }
      // A socket at its end polls as readable at once, so the rest of the queue is waited out by
      // sleeping.
      if (sourceEnded)
      {
         usleep(unsigned(waitMs) * 1000);
         continue;
      }
      pollfd readable{from, POLLIN, 0};
      if (poll(&readable, 1, waitMs) <= 0)
         continue;
      char data[65536];
      const ssize_t count = recv(from, data, sizeof(data), 0);
      if (count <= 0)
      {
         sourceEnded = true;
         continue;
      }
      // One recv may become many pieces: of 1000 bytes, a draw of 700 leaves 300, and a following
      // draw of 450 is cut to those 300.
      for (ssize_t at = 0; at < count;)
      {
         const ssize_t size = std::min<ssize_t>(pieceSize(random), count - at);
         Clock::time_point due = Clock::now() + std::chrono::milliseconds(100);
         if (percent(random) < 10)
            due += std::chrono::milliseconds(200);
         // Nothing overtakes a piece held back.
         if (due < lastDue)
            due = lastDue;
         // A held piece is due after 300 ms; one read 10 ms later would be due at 110 and is moved
         // to 300, so due times in the queue don't go down.
         lastDue = due;
         waiting.push_back(Piece{due, std::string(data + at, size_t(size))});
         at += size;
      }
   }
}

int connectTo(int port)
{
   const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
   sockaddr_in to{};
   to.sin_family = AF_INET;
   to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
   to.sin_port = htons(uint16_t(port));
   if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof(to)) != 0)
   {
      close(fd);
      return -1;
   }
   return fd;
}
} // namespace

TcpRelay::TcpRelay(int targetPort, unsigned seed) : mTargetPort(targetPort), mSeed(seed)
{
   mListener = listenOnLoopback(mPort);
   // The thread starts last because it uses mListener at once.
   mAcceptor = std::thread([this] { acceptLoop(); });
}

TcpRelay::~TcpRelay()
{
   mStopping = true;
   mAcceptor.join();
   for (std::thread& pumpThread : mPumps)
      pumpThread.join();
   // Closed after the acceptor has ended, as that thread polls it.
   close(mListener);
}

void TcpRelay::acceptLoop()
{
   std::vector<int> sockets;
   while (!mStopping)
   {
      pollfd readable{mListener, POLLIN, 0};
      if (poll(&readable, 1, 50) <= 0)
         continue;
      const int client = accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0)
         continue;
      const int server = connectTo(mTargetPort);
      if (server < 0)
      {
         close(client);
         continue;
      }
      sockets.push_back(client);
      sockets.push_back(server);
      // Two pumps are added per connection, so with seed 12345 the first pair draws from 12345 and
      // 13345, the second from 12347 and 13347.
      const unsigned seed = mSeed + unsigned(mPumps.size());
      mPumps.emplace_back([=] { pump(client, server, seed, mStopping); });
      mPumps.emplace_back([=] { pump(server, client, seed + 1000, mStopping); });
   }
   // Both pumps of a connection use both sockets, so these are closed after the joins; a
   // descriptor closed earlier could be reused for another connection while a pump still reads it.
   for (std::thread& pumpThread : mPumps)
      pumpThread.join();
   mPumps.clear();
   for (int fd : sockets)
      close(fd);
}
