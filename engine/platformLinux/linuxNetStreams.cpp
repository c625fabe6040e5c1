// TCP sockets on Linux: the table of sockets the layer opened (it acts on no
// other number), listening and connecting with their journaled results,
// sends that take all or nothing, and the poll of each platform step that
// turns accepts, connections, received bytes and closes into events; the
// number of a closed socket stays taken until the events it may have left
// are dispatched.
#include "platform/gameInterface.h"
#include "platform/logSink.h"
#include "platform/platform.h"
#include "platform/socketEvents.h"
#include "platformLinux/linuxNetInternal.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace Net;

namespace
{
const S32 listenBacklog = 4;
// Output the peer has not taken yet, per socket; a send beyond it would block.
const size_t maxQueuedOutput = 1 << 20;
// How long a socket closed with output still queued may take to deliver it.
const U32 closingLingerMs = 10000;

enum class Watch
{
   // Driven by its owner, who polls it.
   None,
   Listening,
   Connecting,
   Open
};

struct StreamSocket
{
   int fd;
   Watch watch;
   // Closed by its owner while output was still queued: no longer the
   // owner's, it stays until the output is out or its time is up.
   bool closing;
   // Closing gracefully: the sending side shuts once the output is out, and
   // input is read and dropped until the peer closes.
   bool draining;
   bool sendingShut;
   U32 closeBy;
   std::vector<U8> output;
   size_t outputSent;

   bool hasOutput() const { return outputSent < output.size(); }
};

std::vector<StreamSocket> gSockets;

// Numbers of sockets closed since the last poll. Events the poll posted for
// such a socket may still wait in the event queue, naming it by its number:
// until they are dispatched (before the next poll) the number stays taken, by
// a copy of the holder, so that no socket opened meanwhile gets it and its
// owner the events of the closed one.
std::vector<int> gHeldNumbers;
int gNumberHolder = -1;

// Closes the socket and keeps its number taken; false when it can't be kept.
bool closeHoldingNumber(int fd)
{
   if (gNumberHolder < 0)
      gNumberHolder = open("/dev/null", O_RDONLY | O_CLOEXEC);
   // dup3 closes the socket as it puts the holder in its place.
   if (gNumberHolder < 0 || dup3(gNumberHolder, fd, O_CLOEXEC) < 0)
      return false;
   gHeldNumbers.push_back(fd);
   return true;
}

void releaseHeldNumbers()
{
   for (int fd : gHeldNumbers)
      close(fd);
   gHeldNumbers.clear();
}

StreamSocket* findEntry(int fd)
{
   for (StreamSocket& entry : gSockets)
      if (entry.fd == fd)
         return &entry;
   return nullptr;
}

// The socket as its owner sees it: opened by the layer and not closed.
StreamSocket* ownedSocket(Socket socket)
{
   StreamSocket* entry = findEntry(socket);
   return entry && !entry->closing ? entry : nullptr;
}

void addEntry(int fd, Watch watch)
{
   gSockets.push_back(StreamSocket{fd, watch, false, false, false, 0, {}, 0});
}

// What the layer waits for on the socket: input on one it watches, room for
// output on one connecting or with output queued.
U32 interestIn(const StreamSocket& entry)
{
   U32 waitFor = 0;
   if ((!entry.closing && entry.watch != Watch::None) || entry.draining)
      waitFor |= Platform::WaitReadable;
   if (entry.watch == Watch::Connecting || entry.hasOutput())
      waitFor |= Platform::WaitWritable;
   return waitFor;
}

void updateWait(const StreamSocket& entry)
{
   if (const U32 waitFor = interestIn(entry))
      Platform::addWaitDescriptor(entry.fd, waitFor);
   else
      Platform::removeWaitDescriptor(entry.fd);
}

S32 closeEntry(int fd)
{
   NetInternal::cancelLookup(fd);
   Platform::removeWaitDescriptor(fd);
   for (auto at = gSockets.begin(); at != gSockets.end(); ++at)
   {
      if (at->fd == fd)
      {
         gSockets.erase(at);
         break;
      }
   }
   if (closeHoldingNumber(fd))
      return NoError;
   return close(fd) == 0 ? NoError : NetInternal::errorCode(errno);
}

void post(const EventRecord& record)
{
   if (Game)
      Game->postEvent(record);
}

void postState(SocketState state, int fd)
{
   EventRecord record(SocketStateEventType, PlatformEventLayout::SocketStateEventSize);
   SocketStateEvent{state, U32(fd)}.toRecord(record);
   post(record);
}

// Sends what the system takes now; false after a failure, with the error.
bool sendNow(int fd, const U8* data, size_t length, size_t& sent, S32& error)
{
   while (sent < length)
   {
      const ssize_t count = send(fd, data + sent, length - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (count >= 0)
      {
         sent += size_t(count);
         continue;
      }
      if (errno == EINTR)
         continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK)
         return true;
      error = NetInternal::errorCode(errno);
      return false;
   }
   return true;
}

// False when the peer can no longer take it; the output is dropped then.
bool flushOutput(StreamSocket& entry)
{
   S32 error = NoError;
   const bool sound = sendNow(entry.fd, entry.output.data(), entry.output.size(), entry.outputSent, error);
   if (!sound || !entry.hasOutput())
   {
      entry.output.clear();
      entry.outputSent = 0;
   }
   return sound;
}

// A connect started on the socket (the connection comes later through the
// poll), or the error that stopped it.
S32 startConnect(int fd, U32 address, U16 port)
{
   sockaddr_in to = {};
   to.sin_family = AF_INET;
   to.sin_addr.s_addr = address;
   to.sin_port = htons(port);
   if (connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) != 0 && errno != EINPROGRESS)
      return NetInternal::errorCode(errno);
   if (StreamSocket* entry = findEntry(fd))
   {
      entry->watch = Watch::Connecting;
      updateWait(*entry);
   }
   return NoError;
}

void finishLookup(Socket socket, bool found, U32 address, U16 port)
{
   if (!ownedSocket(socket))
      return;
   if (!found)
   {
      closeEntry(socket);
      postState(SocketNameLookupFailed, socket);
      return;
   }
   const S32 error = startConnect(socket, address, port);
   if (error == NoError)
   {
      postState(SocketNameResolved, socket);
      return;
   }
   Log::error("Connect error: %d", error);
   closeEntry(socket);
   postState(SocketConnectFailed, socket);
}

Socket openListener(U16 port)
{
   const Socket socket = createStreamSocket();
   if (socket == NoSocket)
      return NoSocket;
   // A socket that failed to bind would listen on a port of the system's choosing.
   if (bindToPort(socket, port) != NoError || listen(socket, listenBacklog) != 0)
   {
      closeEntry(socket);
      return NoSocket;
   }
   StreamSocket* entry = findEntry(socket);
   entry->watch = Watch::Listening;
   updateWait(*entry);
   return socket;
}

Socket connectTo(const char* host, U16 port)
{
   const Socket socket = createStreamSocket();
   if (socket == NoSocket)
      return NoSocket;
   U32 address;
   if (inet_pton(AF_INET, host, &address) != 1)
   {
      NetInternal::beginLookup(socket, host, port);
      return socket;
   }
   const S32 error = startConnect(socket, address, port);
   if (error == NoError)
      return socket;
   Log::error("Connect error: %d", error);
   closeEntry(socket);
   return NoSocket;
}

void acceptWaiting(int listening)
{
   for (;;)
   {
      sockaddr_in from = {};
      socklen_t fromSize = sizeof(from);
      const int accepted =
         accept4(listening, reinterpret_cast<sockaddr*>(&from), &fromSize, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (accepted < 0)
      {
         if (errno == EINTR || errno == ECONNABORTED)
            continue;
         return;
      }
      addEntry(accepted, Watch::Open);
      updateWait(gSockets.back());
      EventRecord record(SocketAcceptEventType, PlatformEventLayout::SocketAcceptEventSize);
      SocketAcceptEvent{U32(listening), U32(accepted), NetInternal::addressOf(from)}.toRecord(record);
      post(record);
   }
}

// What is waiting, up to the poll's share, in pieces of at most one packet;
// true when the peer has closed (or the connection broke) behind it. The
// rest stays with the system, whose window then holds the peer back: a peer
// sending faster than the owner handles grows nothing here.
bool receiveWaiting(int fd, short revents)
{
   U32 taken = 0;
   while (taken < MaxReceivePerPoll)
   {
      U8 data[PlatformEventLayout::MaxPacketBytes];
      const size_t room = std::min<size_t>(sizeof(data), MaxReceivePerPoll - taken);
      const ssize_t count = recv(fd, data, room, MSG_DONTWAIT);
      if (count > 0)
      {
         post(makeConnectedReceiveEvent(U32(fd), data, U32(count)));
         taken += U32(count);
         continue;
      }
      if (count == 0)
         return true;
      if (errno == EINTR)
         continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK)
         return (revents & (POLLHUP | POLLERR)) != 0;
      return true;
   }
   return false;
}

bool connectSucceeded(int fd)
{
   int error = 0;
   socklen_t errorSize = sizeof(error);
   return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &errorSize) == 0 && error == 0;
}

void shutSendingWhenSent(StreamSocket& entry)
{
   if (entry.hasOutput() || entry.sendingShut)
      return;
   shutdown(entry.fd, SHUT_WR);
   entry.sendingShut = true;
}

// True once the peer has closed its side (or the connection broke).
bool dropWaitingInput(int fd)
{
   for (;;)
   {
      U8 data[PlatformEventLayout::MaxPacketBytes];
      const ssize_t count = recv(fd, data, sizeof(data), MSG_DONTWAIT);
      if (count > 0)
         continue;
      if (count < 0 && errno == EINTR)
         continue;
      return count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
   }
}

void serveDraining(int fd, short revents)
{
   StreamSocket* entry = findEntry(fd);
   if (entry->hasOutput() && !flushOutput(*entry))
   {
      closeEntry(fd);
      return;
   }
   shutSendingWhenSent(*entry);
   if ((revents & (POLLIN | POLLHUP | POLLERR)) && dropWaitingInput(fd))
   {
      closeEntry(fd);
      return;
   }
   updateWait(*entry);
}

void serveClosing(int fd, short revents)
{
   StreamSocket* entry = findEntry(fd);
   if (entry->draining)
   {
      serveDraining(fd, revents);
      return;
   }
   const bool broken = (revents & (POLLHUP | POLLERR)) != 0 || !flushOutput(*entry);
   if (broken || !entry->hasOutput())
      closeEntry(fd);
}

void serveOpen(int fd, short revents)
{
   StreamSocket* entry = findEntry(fd);
   // A broken connection fails the flush too, which drops the output.
   if ((revents & (POLLOUT | POLLHUP | POLLERR)) && entry->hasOutput())
      flushOutput(*entry);
   if (entry->watch == Watch::Open && (revents & (POLLIN | POLLHUP | POLLERR)) && receiveWaiting(fd, revents))
   {
      postState(SocketDisconnected, fd);
      entry->watch = Watch::None;
   }
   updateWait(*entry);
}

void serve(int fd, short revents)
{
   StreamSocket* entry = findEntry(fd);
   if (!entry)
      return;
   if (entry->closing)
   {
      serveClosing(fd, revents);
      return;
   }
   switch (entry->watch)
   {
   case Watch::Listening:
      if (revents & POLLIN)
         acceptWaiting(fd);
      return;
   case Watch::Connecting:
      if (!connectSucceeded(fd))
      {
         // Nothing more is watched: the owner closes it.
         entry->watch = Watch::None;
         entry->output.clear();
         entry->outputSent = 0;
         updateWait(*entry);
         postState(SocketConnectFailed, fd);
         return;
      }
      entry->watch = Watch::Open;
      postState(SocketConnected, fd);
      // What is already waiting on the new connection is taken at once.
      serveOpen(fd, short(revents | POLLOUT));
      return;
   default:
      serveOpen(fd, revents);
      return;
   }
}

void closeOverdueSockets()
{
   const U32 now = Platform::getRealMilliseconds();
   std::vector<int> overdue;
   for (const StreamSocket& entry : gSockets)
      if (entry.closing && S32(now - entry.closeBy) >= 0)
         overdue.push_back(entry.fd);
   for (int fd : overdue)
      closeEntry(fd);
}
} // namespace

namespace NetInternal
{
void closeAllStreamSockets()
{
   while (!gSockets.empty())
      closeEntry(gSockets.back().fd);
   releaseHeldNumbers();
   if (gNumberHolder >= 0)
      close(gNumberHolder);
   gNumberHolder = -1;
}
} // namespace NetInternal

namespace Net
{
Socket createStreamSocket()
{
   const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
   if (fd < 0)
      return NoSocket;
   addEntry(fd, Watch::None);
   return fd;
}

S32 setSocketBlocking(Socket socket, bool blocking)
{
   if (!ownedSocket(socket))
      return InvalidSocket;
   const int flags = fcntl(socket, F_GETFL);
   if (flags < 0 || fcntl(socket, F_SETFL, blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK)) < 0)
      return NetInternal::errorCode(errno);
   return NoError;
}

S32 bindToPort(Socket socket, U16 port, BindScope scope)
{
   return ownedSocket(socket) ? NetInternal::bindSocket(socket, port, scope) : InvalidSocket;
}

S32 listenOn(Socket socket, S32 backlog)
{
   if (!ownedSocket(socket))
      return InvalidSocket;
   return listen(socket, backlog) == 0 ? NoError : NetInternal::errorCode(errno);
}

S32 setBufferSizes(Socket socket, S32 size)
{
   if (!ownedSocket(socket))
      return InvalidSocket;
   const S32 error = NetInternal::setSocketOption(socket, SO_RCVBUF, size);
   return error != NoError ? error : NetInternal::setSocketOption(socket, SO_SNDBUF, size);
}

S32 setBroadcast(Socket socket, bool broadcast)
{
   return ownedSocket(socket) ? NetInternal::setSocketOption(socket, SO_BROADCAST, broadcast ? 1 : 0) : InvalidSocket;
}

Socket acceptConnection(Socket listening, TransportAddress& peer)
{
   if (!ownedSocket(listening))
      return NoSocket;
   sockaddr_in from = {};
   socklen_t fromSize = sizeof(from);
   const int accepted =
      accept4(listening, reinterpret_cast<sockaddr*>(&from), &fromSize, SOCK_NONBLOCK | SOCK_CLOEXEC);
   if (accepted < 0)
      return NoSocket;
   addEntry(accepted, Watch::None);
   peer = NetInternal::addressOf(from);
   return accepted;
}

Socket startListening(U16 port)
{
   if (NetInternal::isJournalPlaying())
      return NetInternal::recordedResult(NoSocket);
   const Socket socket = openListener(port);
   NetInternal::recordResult(socket);
   return socket;
}

Socket beginConnect(const char* address)
{
   if (NetInternal::skipIpxPrefix(address))
      return NoSocket;
   char host[AddressTextSize];
   U16 port;
   if (!NetInternal::splitHostAndPort(address, host, port) || NetInternal::isBroadcastHost(host))
      return NoSocket;
   if (NetInternal::isJournalPlaying())
      return NetInternal::recordedResult(NoSocket);
   const Socket socket = connectTo(host, port);
   NetInternal::recordResult(socket);
   return socket;
}

S32 sendOnSocket(Socket socket, const void* data, U32 length)
{
   StreamSocket* entry = ownedSocket(socket);
   if (!entry)
      return InvalidSocket;
   const U8* bytes = static_cast<const U8*>(data);
   if (entry->hasOutput())
   {
      // Bytes must leave in order, so these wait behind the queued ones.
      if (entry->output.size() - entry->outputSent + length > maxQueuedOutput)
         return WouldBlock;
      entry->output.erase(entry->output.begin(), entry->output.begin() + entry->outputSent);
      entry->outputSent = 0;
      entry->output.insert(entry->output.end(), bytes, bytes + length);
      return NoError;
   }
   size_t sent = 0;
   S32 error = NoError;
   if (!sendNow(socket, bytes, length, sent, error))
      return error;
   if (sent < length)
   {
      entry->output.assign(bytes + sent, bytes + length);
      entry->outputSent = 0;
      updateWait(*entry);
   }
   return NoError;
}

S32 sendStream(Socket socket, const void* data, U32 length)
{
   if (NetInternal::isJournalPlaying())
      return NetInternal::recordedResult(UnknownError);
   const S32 result = sendOnSocket(socket, data, length);
   NetInternal::recordResult(result);
   return result;
}

S32 receiveFromSocket(Socket socket, void* buffer, U32 size, S32& count)
{
   count = -1;
   if (!ownedSocket(socket))
      return InvalidSocket;
   for (;;)
   {
      const ssize_t received = recv(socket, buffer, size, 0);
      if (received >= 0)
      {
         count = S32(received);
         return NoError;
      }
      if (errno != EINTR)
         return NetInternal::errorCode(errno);
   }
}

S32 closeSocketHandle(Socket socket)
{
   StreamSocket* entry = ownedSocket(socket);
   if (!entry)
      return InvalidSocket;
   if (!entry->hasOutput())
      return closeEntry(socket);
   NetInternal::cancelLookup(socket);
   entry->closing = true;
   entry->watch = Watch::None;
   entry->closeBy = Platform::getRealMilliseconds() + closingLingerMs;
   updateWait(*entry);
   return NoError;
}

void closeAfterSending(Socket socket)
{
   StreamSocket* entry = ownedSocket(socket);
   if (!entry)
      return;
   NetInternal::cancelLookup(socket);
   entry->closing = true;
   entry->draining = true;
   entry->watch = Watch::None;
   entry->closeBy = Platform::getRealMilliseconds() + closingLingerMs;
   shutSendingWhenSent(*entry);
   updateWait(*entry);
}

void closeOutgoingConnection(Socket socket)
{
   if (NetInternal::isJournalPlaying())
      return;
   closeSocketHandle(socket);
}

void processStreamSockets()
{
   // Every event the last poll posted has been dispatched since.
   releaseHeldNumbers();
   NetInternal::takeFinishedLookups(&finishLookup);
   closeOverdueSockets();

   std::vector<pollfd> ready;
   for (const StreamSocket& entry : gSockets)
   {
      const U32 waitFor = interestIn(entry);
      if (waitFor)
         ready.push_back(pollfd{entry.fd,
                                short(((waitFor & Platform::WaitReadable) ? POLLIN : 0) |
                                      ((waitFor & Platform::WaitWritable) ? POLLOUT : 0)),
                                0});
   }
   if (ready.empty() || poll(ready.data(), ready.size(), 0) <= 0)
      return;
   // Serving may add and remove sockets, so each is looked up afresh.
   for (const pollfd& descriptor : ready)
      if (descriptor.revents)
         serve(descriptor.fd, descriptor.revents);
}
} // namespace Net
