// The test's own end of a TCP connection to a korval process on 127.0.0.1:
// a client or an accepting listener, with every wait bounded; and loopback
// sockets of either kind.
#pragma once

#include <string>
#include <vector>

class TcpPeer
{
public:
   TcpPeer() = default;
   explicit TcpPeer(int fd) : mFd(fd) {}
   ~TcpPeer();
   TcpPeer(TcpPeer&& other) noexcept;
   TcpPeer& operator=(TcpPeer&& other) noexcept;
   TcpPeer(const TcpPeer&) = delete;
   TcpPeer& operator=(const TcpPeer&) = delete;

   // Connects to 127.0.0.1:port, retrying while nothing listens yet; false
   // after the time.
   bool connect(int port, int timeoutMs);
   bool connected() const { return mFd >= 0; }
   bool send(const std::string& bytes);
   // The next line (without its CR LF or LF) within the time; false at the
   // end of the stream or after the time.
   bool readLine(std::string& line, int timeoutMs);
   // The first line starting with prefix, skipping others; they are kept in
   // skipped when asked.
   bool readLineStarting(const std::string& prefix, std::string& line, int timeoutMs,
                         std::vector<std::string>* skipped = nullptr);
   // Everything until the peer closes; false after the time.
   bool readToEnd(std::string& bytes, int timeoutMs);
   void close();
   // The peer's close, or an end after the time: true when it closed.
   bool waitForClose(int timeoutMs);

private:
   bool fill(int timeoutMs);

   int mFd = -1;
   std::string mBuffer;
   bool mEnded = false;
};

// A socket of the type (SOCK_STREAM, SOCK_DGRAM) bound to 127.0.0.1 at a
// port the system picks (in port).
int bindOnLoopback(int type, int& port);
// A listening socket on 127.0.0.1 at a port the system picks (in port).
int listenOnLoopback(int& port);

class TcpListener
{
public:
   // Listens on 127.0.0.1, on a port the system picks.
   TcpListener();
   ~TcpListener();
   int port() const { return mPort; }
   // The next connection within the time, or an unconnected peer.
   TcpPeer accept(int timeoutMs);

private:
   int mFd = -1;
   int mPort = 0;
};
