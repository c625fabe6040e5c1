// TCP objects on 127.0.0.1 with the socket layer's real numbers: a handler
// that closes its connection and runs frames of its own (as a modal pop-up
// does) lets the next poll give the closed number to a newly accepted
// caller before the rest of the old connection's events is dispatched. The
// old connection's disconnect notice, stale by then, must leave the new
// caller's socket open. Every wait is bounded.
#include "console/console.h"
#include "net/stream/tcpObject.h"
#include "net/support/tcpGame.h"
#include "net/support/tcpPeer.h"
#include "platform/platform.h"
#include "support/simTest.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace
{
class TcpObjectNumberReuseTest : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      ASSERT_TRUE(Net::init());
      Con::evaluateText("$Pref::Net::BindAddress = \"127.0.0.1\";"
                        // The first caller is taken over at once, the second not yet.
                        "function Server::onConnectRequest(%this, %address, %tag)"
                        "{ $offers++; $tag[$offers] = %tag; if ($offers == 1) new TCPObject(First, %tag); }"
                        // The owner closes its connection on the caller's last line.
                        "function First::onLine(%this, %line) { %this.disconnect(); }");
   }
   void TearDown() override
   {
      Sim::closeDown();
      Net::shutdown();
      Con::evaluateText("$Pref::Net::BindAddress = \"\";");
   }

   void frame() { game.frame(); }
   // Frames until $offers reaches the count; false when it doesn't in 5 seconds.
   bool framesUntilOffers(S32 count)
   {
      const U32 start = Platform::getRealMilliseconds();
      while (Con::readIntVariable("$offers", 0) < count)
      {
         if (Platform::getRealMilliseconds() - start > 5000)
            return false;
         Platform::sleepMs(5);
         frame();
      }
      return true;
   }

   TcpGame game;
};

TCPObject* named(const char* name)
{
   return dynamic_cast<TCPObject*>(Sim::lookupObject(name));
}

// Opens descriptors into every free number below the socket's, so that the
// socket's number is the next the system hands out once it is free.
std::vector<int> fillNumbersBelow(int socket)
{
   std::vector<int> fillers;
   for (;;)
   {
      const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
      if (fd < 0)
         break;
      if (fd > socket)
      {
         close(fd);
         break;
      }
      fillers.push_back(fd);
   }
   return fillers;
}
} // namespace

TEST_F(TcpObjectNumberReuseTest, AStaleDisconnectLeavesACallerAcceptedUnderTheSameNumberOpen)
{
   TCPObject* server = make<TCPObject>("Server");
   ASSERT_TRUE(server->listen(0));
   sockaddr_in bound = {};
   socklen_t size = sizeof(bound);
   ASSERT_EQ(0, getsockname(server->socket(), reinterpret_cast<sockaddr*>(&bound), &size));
   ASSERT_EQ(htonl(INADDR_LOOPBACK), bound.sin_addr.s_addr);
   const int port = ntohs(bound.sin_port);

   TcpPeer first;
   ASSERT_TRUE(first.connect(port, 5000));
   ASSERT_TRUE(framesUntilOffers(1));
   const Net::Socket firstSocket = Con::readIntVariable("$tag1", Net::NoSocket);
   TCPObject* firstObject = named("First");
   ASSERT_NE(nullptr, firstObject);
   ASSERT_EQ(firstSocket, firstObject->socket());

   // The last line and the close: the next poll posts the bytes and the
   // disconnect together once the close is in.
   ASSERT_TRUE(first.send("bye\n"));
   first.close();
   pollfd closed = {firstSocket, POLLRDHUP, 0};
   ASSERT_EQ(1, poll(&closed, 1, 5000));

   TcpPeer second;
   bool secondOffered = false;
   game.afterReceive = [&] {
      // First has closed its socket; its disconnect notice is still to come.
      ASSERT_EQ(Net::NoSocket, firstObject->socket());
      const std::vector<int> fillers = fillNumbersBelow(firstSocket);
      ASSERT_TRUE(second.connect(port, 5000));
      secondOffered = framesUntilOffers(2);
      for (int fd : fillers)
         close(fd);
   };
   frame();
   ASSERT_TRUE(secondOffered);
   // The scene this test is about: the second caller got the first's number.
   ASSERT_EQ(firstSocket, Con::readIntVariable("$tag2", Net::NoSocket));

   // Taken over late, the second caller's connection still carries bytes.
   Con::evaluateText("new TCPObject(Second, $tag2); Second.send(\"hello\\n\");");
   std::string line;
   EXPECT_TRUE(second.readLine(line, 5000));
   EXPECT_EQ("hello", line);
}
