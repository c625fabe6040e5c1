// The test's end of TCP connections.
#include "net/support/tcpPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{
// Milliseconds left until the deadline, cut down to whole ones and at least 0, because poll takes
// a negative timeout as a wait without limit. The reading methods fix one deadline at their start
// and ask again before each wait, so many small arrivals can't stretch the total time.
int remainingMs(std::chrono::steady_clock::time_point end)
{
   const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
   return left.count() > 0 ? int(left.count()) : 0;
}
} // namespace

TcpPeer::~TcpPeer()
{
   close();
}

TcpPeer::TcpPeer(TcpPeer&& other) noexcept
{
   *this = std::move(other);
}

TcpPeer& TcpPeer::operator=(TcpPeer&& other) noexcept
{
   // Moving onto itself would otherwise close the connection and drop its buffered bytes.
   if (this != &other)
   {
      close();
      mFd = other.mFd;
      mBuffer = std::move(other.mBuffer);
      mEnded = other.mEnded;
      // The descriptor has one owner: without this the other's destructor would close it under the
      // new one.
      other.mFd = -1;
   }
   return *this;
}

bool TcpPeer::connect(int port, int timeoutMs)
{
   // Drops an earlier connection together with its unread bytes and its end mark.
   close();
   const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
   for (;;)
   {
      // Each try takes a new socket, since a socket's state is unspecified after a failed connect.
      mFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in to{};
      to.sin_family = AF_INET;
      to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      to.sin_port = htons(uint16_t(port));
      if (::connect(mFd, reinterpret_cast<sockaddr*>(&to), sizeof(to)) == 0)
         return true;
      close();
      // Checked after the try, so even a timeout of 0 makes one attempt.
      if (!remainingMs(end))
         return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
   }
}

bool TcpPeer::send(const std::string& bytes)
{
   size_t sent = 0;
   while (sent < bytes.size())
   {
      // MSG_NOSIGNAL turns a broken connection into an error return; SIGPIPE would end the whole
      // test program.
      const ssize_t count = ::send(mFd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (count < 0)
      {
         if (errno == EINTR)
            continue;
         return false;
      }
      sent += size_t(count);
   }
   return true;
}

bool TcpPeer::fill(int timeoutMs)
{
   // An ended stream gives no more bytes, but lines already in mBuffer can still be read.
   if (mFd < 0 || mEnded)
      return false;
   pollfd waitFor{mFd, POLLIN, 0};
   if (poll(&waitFor, 1, timeoutMs) <= 0)
      return false;
   char data[65536];
   const ssize_t count = recv(mFd, data, sizeof(data), 0);
   // 0 is the peer's orderly close and a negative count an error; both count as the end.
   if (count <= 0)
   {
      mEnded = true;
      return false;
   }
   mBuffer.append(data, size_t(count));
   return true;
}

bool TcpPeer::readLine(std::string& line, int timeoutMs)
{
   const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
   for (;;)
   {
      // The buffer is searched before waiting, so a line that came along with an earlier one is
      // returned even when no time is left.
      const size_t feed = mBuffer.find('\n');
      if (feed != std::string::npos)
      {
         line = mBuffer.substr(0, feed);
         if (!line.empty() && line.back() == '\r')
            line.pop_back();
         mBuffer.erase(0, feed + 1);
         return true;
      }
      if (!fill(remainingMs(end)))
         return false;
   }
}

bool TcpPeer::readLineStarting(const std::string& prefix, std::string& line, int timeoutMs,
                               std::vector<std::string>* skipped)
{
   const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
   while (readLine(line, remainingMs(end)))
   {
      if (line.compare(0, prefix.size(), prefix) == 0)
         return true;
      if (skipped)
         skipped->push_back(line);
   }
   return false;
}

bool TcpPeer::readToEnd(std::string& bytes, int timeoutMs)
{
   const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
   // On a timeout the bytes read so far are still handed over and leave the buffer; the result
   // tells whether the end was reached.
   while (!mEnded && remainingMs(end))
      fill(remainingMs(end));
   bytes = mBuffer;
   mBuffer.clear();
   return mEnded;
}

bool TcpPeer::waitForClose(int timeoutMs)
{
   std::string ignored;
   return readToEnd(ignored, timeoutMs);
}

void TcpPeer::close()
{
   if (mFd >= 0)
      ::close(mFd);
   mFd = -1;
   mBuffer.clear();
   mEnded = false;
}

int bindOnLoopback(int type, int& port)
{
   const int fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
   sockaddr_in address{};
   address.sin_family = AF_INET;
   address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
   socklen_t length = sizeof(address);
   bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
   // The address was bound with port 0, so the port the system chose has to be read back.
   getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
   port = ntohs(address.sin_port);
   return fd;
}

int listenOnLoopback(int& port)
{
   const int fd = bindOnLoopback(SOCK_STREAM, port);
   listen(fd, 16);
   return fd;
}

TcpListener::TcpListener()
{
   mFd = listenOnLoopback(mPort);
}

TcpListener::~TcpListener()
{
   ::close(mFd);
}

TcpPeer TcpListener::accept(int timeoutMs)
{
   pollfd waitFor{mFd, POLLIN, 0};
   if (poll(&waitFor, 1, timeoutMs) <= 0)
      return TcpPeer();
   // A failed accept gives -1, which is the same unconnected peer as after a timeout.
   return TcpPeer(accept4(mFd, nullptr, nullptr, SOCK_CLOEXEC));
}
