// TCP objects in process: the socket layer's state, accept and receive
// events reach the callbacks of the object whose socket they name, and
// nothing else; a failed connect leaves the object no socket.
#include "console/console.h"
#include "console/objects/simManager.h"
#include "net/stream/tcpObject.h"
#include "platform/socketEvents.h"
#include "support/consoleCapture.h"
#include "support/simTest.h"

#include <string>
#include <vector>

namespace
{
class TcpObjectTest : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      Con::evaluateText("function Sock::onDNSResolved(%this) { echo(\"onDNSResolved\"); }"
                        "function Sock::onDNSFailed(%this) { echo(\"onDNSFailed\"); }"
                        "function Sock::onConnected(%this) { echo(\"onConnected\"); }"
                        "function Sock::onConnectFailed(%this) { echo(\"onConnectFailed\"); }"
                        "function Sock::onDisconnect(%this) { echo(\"onDisconnect\"); }"
                        "function Sock::onLine(%this, %line) { echo(\"onLine\" SPC %line); }"
                        "function Sock::onConnectRequest(%this, %address, %tag) { echo(\"onConnectRequest\" SPC %address SPC %tag); }");
      object = make<TCPObject>("Sock");
      // A number the socket layer never opened: closing it touches nothing.
      object->adoptSocket(socket);
   }
   void TearDown() override
   {
      object->adoptSocket(Net::NoSocket);
      SimTest::TearDown();
   }

   std::vector<std::string> stateEvent(U32 state, Net::Socket on)
   {
      OutputCapture capture;
      EventRecord record(SocketStateEventType, PlatformEventLayout::SocketStateEventSize);
      SocketStateEvent{state, U32(on)}.toRecord(record);
      TCPObject::handleStateEvent(record);
      return capture.texts();
   }

   const Net::Socket socket = 4097;
   TCPObject* object = nullptr;
};
} // namespace

TEST_F(TcpObjectTest, StateEventsReachTheOwnersCallbacks)
{
   const struct
   {
      U32 state;
      std::vector<std::string> lines;
   } cases[] = {{SocketNameResolved, {"onDNSResolved"}},   {SocketNameLookupFailed, {"onDNSFailed"}},
                {SocketConnected, {"onConnected"}},       {SocketConnectFailed, {"onConnectFailed"}},
                {SocketDisconnected, {"onDisconnect"}},   {9, {}}};
   for (const auto& test : cases)
   {
      // A failed connect gives the socket up (below).
      object->adoptSocket(socket);
      EXPECT_EQ(test.lines, stateEvent(test.state, socket)) << test.state;
      // Another socket's event reaches nobody.
      EXPECT_TRUE(stateEvent(test.state, socket + 256).empty()) << test.state;
   }
}

TEST_F(TcpObjectTest, ReceivedBytesBecomeLinesAndStrangersAreReported)
{
   OutputCapture capture;
   const std::string data = "one\r\ntw";
   TCPObject::handleReceiveEvent(makeConnectedReceiveEvent(U32(socket), data.data(), U32(data.size())));
   TCPObject::handleReceiveEvent(makeConnectedReceiveEvent(U32(socket), "o\n", 2));
   TCPObject::handleReceiveEvent(makeConnectedReceiveEvent(U32(socket + 1), "x\n", 2));
   TCPObject::handleReceiveEvent(makeConnectedReceiveEvent(U32(socket), "last", 4));
   EXPECT_EQ((std::vector<std::string>{"onLine one", "onLine two", "Got bad connected receive event."}),
             capture.texts());
   capture.clear();
   EXPECT_EQ((std::vector<std::string>{"onLine last", "onDisconnect"}), stateEvent(SocketDisconnected, socket));
   // The peer is gone, and so is the socket; the object stays for the script.
   EXPECT_EQ(Net::NoSocket, object->socket());
   EXPECT_EQ(nullptr, TCPObject::find(socket));
   EXPECT_EQ(object, Sim::lookupObject("Sock"));
}

TEST_F(TcpObjectTest, AcceptedConnectionsAreOfferedToTheListener)
{
   OutputCapture capture;
   EventRecord record(SocketAcceptEventType, PlatformEventLayout::SocketAcceptEventSize);
   TransportAddress peer{};
   peer.network[0] = 127;
   peer.network[3] = 1;
   peer.port = 5000;
   SocketAcceptEvent{U32(socket), 77, peer}.toRecord(record);
   TCPObject::handleAcceptEvent(record);
   SocketAcceptEvent{U32(socket + 1), 78, peer}.toRecord(record);
   TCPObject::handleAcceptEvent(record);
   EXPECT_EQ((std::vector<std::string>{"onConnectRequest IP:127.0.0.1:5000 77"}), capture.texts());

   // The tag handed over is adopted by a new object; a second argument refuses it.
   Con::evaluateText("$conn = new TCPObject(Adopted, 77); $refused = new TCPObject(Refused, 77, 1);");
   TCPObject* adopted = TCPObject::find(77);
   ASSERT_NE(nullptr, adopted);
   EXPECT_STREQ("Adopted", adopted->getName());
   EXPECT_STREQ("0", Con::readVariable("$refused"));
   EXPECT_EQ(Sim::tcpGroup(), adopted->getGroup());
   adopted->adoptSocket(Net::NoSocket);
}

TEST_F(TcpObjectTest, AFailedConnectLeavesTheObjectNoSocket)
{
   // Once the look-up or the connect failed, the number is no longer the
   // object's: events naming it later belong to whatever socket takes it.
   const struct
   {
      U32 state;
      const char* callback;
   } cases[] = {{SocketNameLookupFailed, "onDNSFailed"}, {SocketConnectFailed, "onConnectFailed"}};
   for (const auto& test : cases)
   {
      object->adoptSocket(socket);
      EXPECT_EQ((std::vector<std::string>{test.callback}), stateEvent(test.state, socket)) << test.callback;
      EXPECT_EQ(Net::NoSocket, object->socket()) << test.callback;
      EXPECT_EQ(nullptr, TCPObject::find(socket)) << test.callback;
      EXPECT_TRUE(stateEvent(SocketDisconnected, socket).empty()) << test.callback;
   }
}
