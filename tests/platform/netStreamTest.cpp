// TCP sockets on loopback: listening, connecting by address and by name,
// accepts, sends and receives, closes (a closed socket's number is held until
// the next poll), look-ups that fail or are cancelled, the owner-driven
// operations, numbers the layer never opened, and the address each kind of
// listener binds to.
#include "netTestSupport.h"
#include "platform/settings.h"
#include "platform/socketEvents.h"
#include "platform/threads/semaphore.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace
{
Semaphore gSlowLookupEntered;
Semaphore gSlowLookupRelease;

// Knows "localhost"; "slow.test" answers only once the test lets it.
bool testResolver(const char* host, U32& address)
{
   if (std::strcmp(host, "slow.test") == 0)
   {
      gSlowLookupEntered.post();
      gSlowLookupRelease.wait();
   }
   else if (std::strcmp(host, "localhost") != 0)
      return false;
   address = htonl(INADDR_LOOPBACK);
   return true;
}

class NetStream : public ::testing::Test, public NetSession
{
protected:
   void SetUp() override
   {
      previousResolver = Net::setHostResolver(&testResolver);
      port = freePort(SOCK_STREAM);
   }
   void TearDown() override { Net::setHostResolver(previousResolver); }

   std::string target(const char* host) const { return std::string(host) + ":" + std::to_string(port); }

   bool hasState(U32 state, Net::Socket socket) const
   {
      for (const auto& seen : states())
         if (seen == std::make_pair(state, U32(socket)))
            return true;
      return false;
   }

   // A listener on the port and a client connected to it by address.
   void connectPair()
   {
      listener = Net::startListening(port);
      ASSERT_NE(Net::NoSocket, listener);
      client = Net::beginConnect(target("127.0.0.1").c_str());
      ASSERT_NE(Net::NoSocket, client);
      ASSERT_TRUE(pumpUntil([&] { return hasState(SocketConnected, client) && !eventsOfType(SocketAcceptEventType).empty(); }));
      accept = SocketAcceptEvent::fromRecord(PlatformEvent(eventsOfType(SocketAcceptEventType)[0].bytes.data()));
   }

   Net::HostResolver previousResolver = nullptr;
   U16 port = 0;
   Net::Socket listener = Net::NoSocket;
   Net::Socket client = Net::NoSocket;
   SocketAcceptEvent accept = {};
};
} // namespace

TEST_F(NetStream, AConnectionByAddressIsAcceptedAndCarriesBytesBothWays)
{
   ASSERT_TRUE(Net::openPort(freePort(SOCK_DGRAM)));
   connectPair();
   EXPECT_EQ((std::vector<std::pair<U32, U32>>{{SocketConnected, U32(client)}}), states());
   EXPECT_EQ(U32(listener), accept.listeningSocket);
   EXPECT_TRUE(Net::sameAddress(loopbackAddress(localPort(client)), accept.peer));
   const Net::Socket accepted = S32(accept.acceptedSocket);

   EXPECT_EQ(Net::NoError, Net::sendStream(client, "abc", 3));
   EXPECT_EQ(Net::NoError, Net::sendOnSocket(accepted, "reply", 5));
   ASSERT_TRUE(pumpUntil([&] { return receivedOn(accepted) == "abc" && receivedOn(client) == "reply"; }));
   EXPECT_TRUE(everySocketClosesOnExec());
}

TEST_F(NetStream, EverythingSentBeforeACloseArrivesInOrderBeforeTheDisconnect)
{
   connectPair();
   const Net::Socket accepted = S32(accept.acceptedSocket);
   std::string data(100 * 1024, '\0');
   for (size_t i = 0; i < data.size(); ++i)
      data[i] = char(i * 7 + i / 251);

   // Far more than the system takes at once: the rest leaves as the peer
   // reads, even after the socket is closed.
   EXPECT_EQ(Net::NoError, Net::setBufferSizes(client, 4096));
   EXPECT_EQ(Net::NoError, Net::sendStream(client, data.data(), U32(data.size())));
   EXPECT_EQ(Net::NoError, Net::closeSocketHandle(client));
   EXPECT_EQ(Net::InvalidSocket, Net::sendOnSocket(client, "late", 4));
   ASSERT_TRUE(pumpUntil([&] { return hasState(SocketDisconnected, accepted); }));

   const std::string received = receivedOn(accepted);
   EXPECT_EQ(data.size(), received.size());
   EXPECT_TRUE(received == data);
   const HandledEvent& last = game.handled.back();
   EXPECT_EQ(SocketStateEventType, last.type);
   for (const HandledEvent& event : eventsOfType(ConnectedReceiveEventType))
      EXPECT_LE(event.size, 8u + 1500u);
}

TEST_F(NetStream, AClosedSocketsNumberStaysTakenUntilTheNextPoll)
{
   connectPair();
   const Net::Socket accepted = S32(accept.acceptedSocket);
   EXPECT_EQ(Net::NoError, Net::closeSocketHandle(client));
   // The events the last poll posted for it may still wait to be dispatched:
   // the number stays taken (closed on exec, as everything), and a socket
   // opened meanwhile gets another.
   const int held = fcntl(client, F_GETFD);
   EXPECT_TRUE(held != -1 && (held & FD_CLOEXEC));
   const Net::Socket opened = Net::createStreamSocket();
   ASSERT_NE(Net::NoSocket, opened);
   EXPECT_NE(client, opened);
   EXPECT_EQ(Net::InvalidSocket, Net::sendOnSocket(client, "late", 4));
   // The socket itself closed at once; the number is free after the poll.
   ASSERT_TRUE(pumpUntil([&] { return hasState(SocketDisconnected, accepted); }));
   EXPECT_EQ(-1, fcntl(client, F_GETFD));
   EXPECT_EQ(Net::NoError, Net::closeSocketHandle(opened));
}

// A peer that sends far more than is handled at once: each poll takes at
// most its share of the socket, the rest waits with the system (which then
// holds the peer back), and everything still arrives in order.
TEST_F(NetStream, EachPollTakesABoundedShareOfASocket)
{
   connectPair();
   const Net::Socket accepted = S32(accept.acceptedSocket);
   std::string sent;
   char block[4096];
   for (;;)
   {
      for (size_t i = 0; i < sizeof(block); ++i)
         block[i] = char(sent.size() + i);
      const ssize_t count = send(client, block, sizeof(block), MSG_DONTWAIT | MSG_NOSIGNAL);
      if (count <= 0)
         break;
      sent.append(block, size_t(count));
   }
   ASSERT_GT(sent.size(), 8 * size_t(Net::MaxReceivePerPoll));
   size_t received = 0;
   U32 polls = 0;
   while (received < sent.size() && polls < 100000)
   {
      pumpOnce();
      ++polls;
      const size_t now = receivedOn(accepted).size();
      ASSERT_LE(now - received, size_t(Net::MaxReceivePerPoll));
      received = now;
   }
   EXPECT_TRUE(receivedOn(accepted) == sent);
}

TEST_F(NetStream, SendsTakeAllOrNothingOnceAMegabyteWaits)
{
   connectPair();
   const Net::Socket accepted = S32(accept.acceptedSocket);
   EXPECT_EQ(Net::NoError, Net::setBufferSizes(client, 4096));
   const std::string block(600 * 1024, 'q');
   // Nobody reads meanwhile, so most of the first block waits in the layer.
   EXPECT_EQ(Net::NoError, Net::sendOnSocket(client, block.data(), U32(block.size())));
   EXPECT_EQ(Net::WouldBlock, Net::sendOnSocket(client, block.data(), U32(block.size())));
   EXPECT_EQ(Net::NoError, Net::sendOnSocket(client, "tail", 4));
   ASSERT_TRUE(pumpUntil([&] { return receivedOn(accepted).size() >= block.size() + 4; }));
   EXPECT_TRUE(receivedOn(accepted) == block + "tail");
}

TEST_F(NetStream, AClosedPortFailsTheConnect)
{
   const Net::Socket socket = Net::beginConnect(target("127.0.0.1").c_str());
   ASSERT_NE(Net::NoSocket, socket);
   ASSERT_TRUE(pumpUntil([&] { return !states().empty(); }));
   pumpFor(50);
   EXPECT_EQ((std::vector<std::pair<U32, U32>>{{SocketConnectFailed, U32(socket)}}), states());
   EXPECT_EQ(Net::NoError, Net::closeSocketHandle(socket));
}

TEST_F(NetStream, HostNamesAreLookedUpAwayFromTheMainThread)
{
   ASSERT_NE(Net::NoSocket, Net::startListening(port));
   const Net::Socket socket = Net::beginConnect(target("localhost").c_str());
   ASSERT_NE(Net::NoSocket, socket);
   ASSERT_TRUE(pumpUntil([&] { return hasState(SocketConnected, socket); }));
   EXPECT_EQ((std::vector<std::pair<U32, U32>>{{SocketNameResolved, U32(socket)}, {SocketConnected, U32(socket)}}),
             states());

   const Net::Socket unknown = Net::beginConnect(target("nowhere.test").c_str());
   ASSERT_NE(Net::NoSocket, unknown);
   ASSERT_TRUE(pumpUntil([&] { return hasState(SocketNameLookupFailed, unknown); }));
   // The layer closed it: it is no longer the owner's to close.
   EXPECT_EQ(Net::InvalidSocket, Net::closeSocketHandle(unknown));
}

TEST_F(NetStream, ACancelledLookupIsNeverHeardOfAgain)
{
   ASSERT_NE(Net::NoSocket, Net::startListening(port));
   const Net::Socket cancelled = Net::beginConnect(target("slow.test").c_str());
   ASSERT_NE(Net::NoSocket, cancelled);
   ASSERT_TRUE(gSlowLookupEntered.wait(true, 5000));
   Net::closeOutgoingConnection(cancelled);
   gSlowLookupRelease.post();

   // One worker answers in order, so this one's answer comes after the
   // cancelled one's; the new socket may well reuse the cancelled number.
   const Net::Socket later = Net::beginConnect(target("localhost").c_str());
   ASSERT_TRUE(pumpUntil([&] { return hasState(SocketConnected, later); }));
   EXPECT_EQ((std::vector<std::pair<U32, U32>>{{SocketNameResolved, U32(later)}, {SocketConnected, U32(later)}}),
             states());
}

TEST_F(NetStream, ASendAfterThePeerClosedFails)
{
   connectPair();
   EXPECT_EQ(Net::NoError, Net::closeSocketHandle(S32(accept.acceptedSocket)));
   ASSERT_TRUE(pumpUntil([&] { return hasState(SocketDisconnected, client); }));
   S32 result = Net::NoError;
   // The first send may still be taken; the peer's reset fails the next.
   for (int attempt = 0; attempt < 100 && result == Net::NoError; ++attempt)
   {
      result = Net::sendStream(client, "x", 1);
      pumpFor(5);
   }
   EXPECT_EQ(Net::UnknownError, result);
}

TEST_F(NetStream, OwnersCanDriveSocketsThemselves)
{
   const Net::Socket listening = Net::createStreamSocket();
   ASSERT_NE(Net::NoSocket, listening);
   EXPECT_EQ(Net::NoError, Net::bindToPort(listening, port));
   EXPECT_EQ(Net::NoError, Net::listenOn(listening, 4));
   EXPECT_EQ(Net::NoError, Net::setBufferSizes(listening, 16384));
   // A second listener on a taken port gets no socket rather than another port.
   EXPECT_EQ(Net::NoSocket, Net::startListening(port));

   TransportAddress peer = {};
   EXPECT_EQ(Net::NoSocket, Net::acceptConnection(listening, peer));
   const int raw = rawConnect(port);
   Net::Socket accepted = Net::NoSocket;
   ASSERT_TRUE(pumpUntil([&] { return (accepted = Net::acceptConnection(listening, peer)) != Net::NoSocket; }));
   EXPECT_TRUE(Net::sameAddress(loopbackAddress(localPort(raw)), peer));

   char buffer[16];
   S32 count = 0;
   EXPECT_EQ(Net::WouldBlock, Net::receiveFromSocket(accepted, buffer, sizeof(buffer), count));
   EXPECT_EQ(-1, count);
   ASSERT_EQ(2, write(raw, "hi", 2));
   close(raw);
   pollfd readable = {accepted, POLLIN, 0};
   ASSERT_EQ(1, poll(&readable, 1, 5000));
   EXPECT_EQ(Net::NoError, Net::receiveFromSocket(accepted, buffer, sizeof(buffer), count));
   EXPECT_EQ("hi", std::string(buffer, size_t(count)));
   EXPECT_EQ(Net::NoError, Net::receiveFromSocket(accepted, buffer, sizeof(buffer), count));
   EXPECT_EQ(0, count);
   // Nothing of this reached the event queue: the owner polls these itself.
   EXPECT_TRUE(game.handled.empty());
}

TEST_F(NetStream, NumbersTheLayerDidNotOpenAreLeftAlone)
{
   int ends[2];
   ASSERT_EQ(0, pipe(ends));
   TransportAddress peer = {};
   char buffer[4];
   S32 count = 0;
   for (const Net::Socket socket : {ends[0], ends[1], -1, 100000})
   {
      EXPECT_EQ(Net::InvalidSocket, Net::sendOnSocket(socket, "x", 1));
      EXPECT_EQ(Net::InvalidSocket, Net::receiveFromSocket(socket, buffer, sizeof(buffer), count));
      EXPECT_EQ(Net::InvalidSocket, Net::setSocketBlocking(socket, true));
      EXPECT_EQ(Net::InvalidSocket, Net::bindToPort(socket, port));
      EXPECT_EQ(Net::InvalidSocket, Net::listenOn(socket, 1));
      EXPECT_EQ(Net::InvalidSocket, Net::setBroadcast(socket, true));
      EXPECT_EQ(Net::NoSocket, Net::acceptConnection(socket, peer));
      EXPECT_EQ(Net::InvalidSocket, Net::closeSocketHandle(socket));
      Net::closeOutgoingConnection(socket);
   }
   ASSERT_EQ(1, write(ends[1], "y", 1));
   ASSERT_EQ(1, read(ends[0], buffer, 1));
   EXPECT_EQ('y', buffer[0]);
   close(ends[0]);
   close(ends[1]);
}

namespace
{
// The two address preferences, and nothing else set.
class BindPreferences : public SettingsReader
{
public:
   std::string bind;
   std::string admin;
   const char* readText(const char* name) override
   {
      if (!std::strcmp(name, "$Pref::Net::BindAddress"))
         return bind.c_str();
      if (!std::strcmp(name, "$Pref::Net::AdminBindAddress"))
         return admin.c_str();
      return "";
   }
   bool readBool(const char*, bool fallback) override { return fallback; }
};

std::string boundAddress(int socket)
{
   sockaddr_in bound = {};
   socklen_t size = sizeof(bound);
   getsockname(socket, reinterpret_cast<sockaddr*>(&bound), &size);
   char text[INET_ADDRSTRLEN] = "";
   inet_ntop(AF_INET, &bound.sin_addr, text, sizeof(text));
   return text;
}
} // namespace

// The game's port and TCP listeners follow one preference, the services
// that run commands from outside another, which falls back to 127.0.0.1.
// Every address here is one of the loopback network.
TEST(NetBind, EachScopeBindsToItsOwnPreference)
{
   const struct
   {
      const char* bind;
      const char* admin;
      const char* everyInterface;
      const char* adminInterface;
   } cases[] = {
      {"127.0.0.2", "", "127.0.0.2", "127.0.0.1"},
      {"127.0.0.2", "127.0.0.3", "127.0.0.2", "127.0.0.3"},
      {"127.0.0.2", "not.an.address", "127.0.0.2", "127.0.0.1"},
   };
   NetSession session;
   BindPreferences preferences;
   SettingsReader* previous = Settings::install(&preferences);
   for (const auto& test : cases)
   {
      SCOPED_TRACE(std::string(test.bind) + " / " + test.admin);
      preferences.bind = test.bind;
      preferences.admin = test.admin;
      for (const Net::BindScope scope : {Net::EveryInterface, Net::AdminInterface})
      {
         const Net::Socket socket = Net::createStreamSocket();
         ASSERT_NE(Net::NoSocket, socket);
         EXPECT_EQ(Net::NoError, Net::bindToPort(socket, freePort(SOCK_STREAM), scope));
         EXPECT_EQ(scope == Net::EveryInterface ? test.everyInterface : test.adminInterface, boundAddress(socket));
         Net::closeSocketHandle(socket);
      }
   }
   Settings::install(previous);
}
