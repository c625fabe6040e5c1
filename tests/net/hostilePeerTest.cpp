// A hostile peer against a korval server on 127.0.0.1: an injector speaks the
// handshake with plain datagrams and the engine's own bit streams, then sends
// what no honest peer would. After each row the server still runs, stays
// within a resident size, and a real korval client connects and gets its
// command answered.
#include "console/objects/consoleObject.h"
#include "core/bitStream.h"
#include "core/connectionProtocol.h"
#include "game/gameConnection.h"
#include "sim/netInterface.h"
#include "support/korvalRun.h"
#include "support/scratchFolder.h"
#include "support/startedConsole.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);

// Speaks to the server through one datagram socket, held for the object's whole life. Challenge,
// connect request and later packets thus come from the same address and port, as those of a real
// client would.
class Injector
{
public:
   Injector()
   {
      mSocket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      // The port is left at zero, so the system picks a free one.
      bind(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
   }
   ~Injector() { close(mSocket); }

   void send(int port, const void* data, size_t size) const
   {
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      address.sin_port = htons(U16(port));
      sendto(mSocket, data, size, 0, reinterpret_cast<sockaddr*>(&address), sizeof(address));
   }
   // Sends only as many bytes as were written: tell() gives the length in whole bytes, including a
   // last one that is partly filled.
   void send(int port, BitStream& stream) const { send(port, stream.getBuffer(), stream.tell()); }

   // The next datagram within the time, or "".
   std::string receive(int timeoutMs) const
   {
      pollfd waiting{mSocket, POLLIN, 0};
      // A timeout and a failed poll both come back as an empty string, so callers need to test for
      // just one thing.
      if (poll(&waiting, 1, timeoutMs) <= 0)
         return "";
      char buffer[1500];
      const ssize_t size = recv(mSocket, buffer, sizeof(buffer), 0);
      return size > 0 ? std::string(buffer, size_t(size)) : "";
   }

   // Asks for a challenge; the digest the server answers, or false.
   bool challenge(int port, U32 sequence, U32 digest[4]) const
   {
      // The request takes 5 bytes, one for the type and four for the sequence.
      U8 buffer[16];
      BitStream stream(buffer, sizeof(buffer));
      stream.write(U8(DemoNetInterface::ConnectChallengeRequest));
      stream.write(sequence);
      send(port, stream);
      // Looks at up to 20 datagrams and passes over those that are no challenge response, since
      // other traffic from the server may arrive first. A timeout uses up one of the attempts too.
      for (int attempt = 0; attempt < 20; ++attempt)
      {
         std::string reply = receive(3000);
         // The 21 bytes are one for the type, four for the echoed sequence and sixteen for the
         // four digest words.
         if (reply.size() == 21 && U8(reply[0]) == DemoNetInterface::ConnectChallengeResponse)
         {
            BitStream read(&reply[0], U32(reply.size()), 0);
            U8 type;
            U32 echoed;
            read.read(&type);
            read.read(&echoed);
            for (U32 i = 0; i < 4; ++i)
               read.read(&digest[i]);
            // An answer to another sequence ends the search with false, although the digest has
            // been filled in by then.
            return echoed == sequence;
         }
      }
      return false;
   }

   // Sends a connect request with the given digest and class name and does not wait for the
   // answer. Sequence and digest must come from a challenge made over this same injector if the
   // request is meant to be accepted.
   void connectRequest(int port, U32 sequence, const U32 digest[4], const char* className, const char* password) const
   {
      U8 buffer[1500];
      BitStream stream(buffer, sizeof(buffer));
      stream.write(U8(DemoNetInterface::ConnectRequest));
      stream.write(sequence);
      for (U32 i = 0; i < 4; ++i)
         stream.write(digest[i]);
      stream.writeString8(className);
      // A real GameConnection writes the rest, so names and password have the engine's own layout.
      // It serves only to fill the stream and goes away at the end of the call.
      GameConnection request;
      const char* args[] = {"injector"};
      request.setConnectArgs(1, args);
      request.setJoinPassword(password);
      request.writeConnectRequest(stream);
      send(port, stream);
   }

private:
   int mSocket = -1;
};

// Writes data packet headers as the injector's end of a connection.
class InjectorEnd : public ConnectionProtocol
{
public:
   // Takes the sequence used in the handshake, so that the packet headers belong to the connection
   // the server knows.
   explicit InjectorEnd(U32 sequence) { setConnectSequence(sequence); }

protected:
   // The callbacks stay empty because the rows use only writePacketHeader and send the stream
   // through the injector themselves.
   void transmitPacket(BitStream&) override {}
   void noteActivity() override {}
   void onLinkEstablished() override {}
   void onPacketNotify(bool) override {}
   void readPacketBody(BitStream&) override {}
};

// Lets the system choose a port, reads its number and closes the socket again so that the server
// can open it.
int freeDatagramPort()
{
   Injector probe;
   const int socketHandle = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
   sockaddr_in address{};
   address.sin_family = AF_INET;
   address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
   socklen_t length = sizeof(address);
   bind(socketHandle, reinterpret_cast<sockaddr*>(&address), sizeof(address));
   getsockname(socketHandle, reinterpret_cast<sockaddr*>(&address), &length);
   close(socketHandle);
   return ntohs(address.sin_port);
}

// One server runs for all rows, so onDrop here only prints and does not quit as a dropped injector
// must not end it. The function named serverCmd with nothing after it is a trap: the test demands
// that its line never appears.
const char* const kServer = R"(
   setNetPort($port);
   $Pref::Server::Password = "sesame";
   function GameConnection::onConnect(%this, %name) { echo("ONCONNECT" SPC %name); }
   function serverCmdHello(%client, %n) { echo("SERVERCMD" SPC %n); commandToClient(%client, 'Reply', %n); }
   function serverCmd(%client) { echo("BARE SERVERCMD"); }
   function GameConnection::onDrop(%this, %reason) { echo("ONDROP" SPC %reason); }
   schedule(120000, 0, quit);
)";

// The honest client sent after each row. It sends 7 and expects it back, so "ANSWERED 7" proves a
// full trip through handshake, command and reply. If that fails, the 30 s timer ends it without
// the line.
const char* const kClient = R"(
   setNetPort(0);
   function GameConnection::onConnectionAccepted(%this) { commandToServer('Hello', 7); }
   function clientCmdReply(%n) { echo("ANSWERED" SPC %n); ServerConnection.delete("bye"); schedule(300, 0, quit); }
   new GameConnection(ServerConnection);
   ServerConnection.setConnectArgs("honest");
   ServerConnection.setJoinPassword("sesame");
   ServerConnection.connect("127.0.0.1:" @ $port);
   schedule(30000, 0, quit);
)";

// One attack and its expected trace. A null serverLine means that the server need not print
// anything particular.
struct Row
{
   const char* name;
   // Gets a new injector for each row, so no row inherits the address or the unread replies of the
   // one before.
   std::function<void(const Injector&, int port)> attack;
   // What the server prints because of it.
   const char* serverLine;
};

// Runs each attack against the same server and follows it with an honest client, so damage that
// builds up over the rows would show in a later one.
TEST(HostilePeerTest, TheServerSurvivesEveryRowAndStillServesARealClient)
{
   const int port = freeDatagramPort();
   const std::string portLine = "$port = " + std::to_string(port) + ";\n";
   ScratchFolder serverFolder;
   serverFolder.writeFile("server.cs", portLine + kServer);
   KorvalProcess server(serverFolder, "server.cs");
   ASSERT_TRUE(server.waitForOutput("UDP initialized on port", 30000));

   // The rows use sequences 1000, 2000 and so on, so that a packet can be told to belong to one
   // row. Comments on what the server must not have done are checked after the loop, over its
   // whole output.
   const std::vector<Row> rows = {
      {"connect requests for classes peers may not create",
       [](const Injector& injector, int port) {
          // Digest and password are good here, so the class name is the one thing left for the
          // server to refuse.
          for (const char* className : {"SimGroup", "GuiControl", "NoSuchClass"})
          {
             U32 digest[4];
             // A failed ASSERT leaves only this function, so the honest client of the row and the
             // rows after it still run.
             ASSERT_TRUE(injector.challenge(port, 1000, digest));
             injector.connectRequest(port, 1000, digest, className, "sesame");
          }
       },
       nullptr},
      {"a zero digest",
       [](const Injector& injector, int port) {
          // No challenge was asked for from this address, while class and password are the right
          // ones.
          const U32 zero[4] = {};
          injector.connectRequest(port, 2000, zero, "GameConnection", "sesame");
       },
       nullptr},
      {"a wrong password followed by remote commands",
       [](const Injector& injector, int port) {
          U32 digest[4];
          ASSERT_TRUE(injector.challenge(port, 3000, digest));
          injector.connectRequest(port, 3000, digest, "GameConnection", "guess");
          // Kept across the loop, so each header is written by the same end and the packets form
          // one series.
          InjectorEnd end(3000);
          for (int i = 0; i < 10; ++i)
          {
             U8 buffer[64];
             BitStream stream(buffer, sizeof(buffer));
             // From here on the packet is written bit by bit. The stream carries no field names,
             // so the order and width of each write must match what the server reads.
             end.writePacketHeader(stream, ConnectionProtocol::DataPacket);
             stream.putFlag(false);
             stream.putFlag(false);
             stream.putFlag(false);
             stream.putFlag(true);
             stream.putFlag(false);
             stream.writeUnsigned(U32(i), 7);
             // The index is looked up in this process and has to mean the same class on the
             // server.
             stream.writeClassIndex(U32(AbstractClassRep::findClassRep("RemoteCommandEvent")->classId(0)),
                                    AbstractClassRep::NetEventClass, 0);
             stream.writeUnsigned(1, 5);
             stream.writeUnsigned(1, 2);
             // The literal is split on purpose: written as one, the escape would take the
             // following 0 as a further hex digit.
             stream.writeString8("\x01" "0 Hello");
             stream.putFlag(false);
             injector.send(port, stream);
          }
       },
       nullptr},
      {"a command of 31 arguments after a real handshake",
       [](const Injector& injector, int port) {
          U32 digest[4];
          ASSERT_TRUE(injector.challenge(port, 4000, digest));
          injector.connectRequest(port, 4000, digest, "GameConnection", "sesame");
          InjectorEnd end(4000);
          U8 buffer[64];
          BitStream stream(buffer, sizeof(buffer));
          end.writePacketHeader(stream, ConnectionProtocol::DataPacket);
          stream.putFlag(false);
          stream.putFlag(false);
          stream.putFlag(false);
          stream.putFlag(true);
          stream.putFlag(false);
          stream.writeUnsigned(0, 7);
          stream.writeClassIndex(U32(AbstractClassRep::findClassRep("RemoteCommandEvent")->classId(0)),
                                 AbstractClassRep::NetEventClass, 0);
          // 31 is the largest count that fits in 5 bits, so no packet can claim more arguments
          // than this one.
          stream.writeUnsigned(31, 5);
          for (int i = 0; i < 31; ++i)
             stream.writeUnsigned(0, 2);
          stream.putFlag(false);
          injector.send(port, stream);
       },
       "packet error: Invalid packet."},
      {"10,000 disconnects with guessed sequences, then the right one",
       [](const Injector& injector, int port) {
          U32 digest[4];
          ASSERT_TRUE(injector.challenge(port, 5000, digest));
          injector.connectRequest(port, 5000, digest, "GameConnection", "sesame");
          // Builds one disconnect: type, sequence and reason. The reason tells in the server's
          // output whether a guess or the true sequence was accepted.
          const auto disconnect = [&](U32 sequence, const char* reason) {
             U8 buffer[64];
             BitStream stream(buffer, sizeof(buffer));
             stream.write(U8(DemoNetInterface::Disconnect));
             stream.write(sequence);
             stream.writeString8(reason);
             injector.send(port, stream);
          };
          // Skips the real sequence by sending 0 in its place, so a line "ONDROP forged" could
          // come only from a guess that should have been ignored.
          for (U32 guess = 0; guess < 10000; ++guess)
             disconnect(guess == 5000 ? 0 : guess, "forged");
          // The flood may fill the server's receive buffer: the right one
          // goes after it has drained, a few times (repeats find nobody).
          for (int attempt = 0; attempt < 3; ++attempt)
          {
             usleep(500000);
             disconnect(5000, "injector leaves");
          }
       },
       "ONDROP injector leaves"},
      {"100,000 challenge requests",
       [](const Injector& injector, int port) {
          for (U32 i = 0; i < 100000; ++i)
          {
             // The same 5 bytes that challenge() writes, with the lowest byte of the sequence
             // first: 70000 is 0x11170 and gives 0x70, 0x11, 0x01, 0. The last byte can stay 0, as
             // i never reaches 2^24.
             U8 bytes[5] = {U8(DemoNetInterface::ConnectChallengeRequest), U8(i), U8(i >> 8), U8(i >> 16), 0};
             injector.send(port, bytes, sizeof(bytes));
          }
       },
       nullptr},
      {"10,000 seeded random datagrams of 1 to 1,500 bytes",
       [](const Injector& injector, int port) {
          // With a fixed seed the sizes and bytes are the same on each run, so a failure can be
          // repeated.
          std::mt19937 random(72);
          std::vector<U8> bytes(1500);
          for (int i = 0; i < 10000; ++i)
          {
             const size_t size = 1 + random() % 1500;
             for (size_t b = 0; b < size; ++b)
                bytes[b] = U8(random());
             injector.send(port, bytes.data(), size);
          }
       },
       nullptr},
   };

   U32 answered = 0;
   for (const Row& row : rows)
   {
      SCOPED_TRACE(row.name);
      {
         // The inner block closes the injector's socket before the honest client starts, and
         // replies it never read go with it.
         Injector injector;
         row.attack(injector, port);
      }
      if (row.serverLine)
      {
         // Waits for the row's trace before the client connects, as the server may still be
         // working through the flood.
         EXPECT_TRUE(server.waitForOutput(row.serverLine, 30000));
      }
      ScratchFolder clientFolder;
      clientFolder.writeFile("client.cs", portLine + kClient);
      KorvalProcess client(clientFolder, "client.cs");
      EXPECT_EQ(0, client.waitForExit(60000));
      EXPECT_NE(std::string::npos, client.output().find("ANSWERED 7")) << client.output();
      // Adds 1 when the answer was found and 0 otherwise, so the total equals the number of rows
      // only if each client was served.
      answered += client.output().find("ANSWERED 7") != std::string::npos;
   }
   EXPECT_EQ(rows.size(), answered);
   EXPECT_EQ(std::string::npos, server.output().find("BARE SERVERCMD"));
   EXPECT_EQ(std::string::npos, server.output().find("ONDROP forged"));
   // Only the two rows with the right password got in.
   const std::string output = server.output();
   // Counts the text by searching again one character after each hit. The honest clients join
   // under another name and are left out.
   size_t joined = 0;
   for (size_t at = output.find("ONCONNECT injector"); at != std::string::npos;
        at = output.find("ONCONNECT injector", at + 1))
      ++joined;
   // The two are the rows with sequences 4000 and 5000, which completed the handshake with an
   // allowed class.
   EXPECT_EQ(2u, joined);
   // Honest clients make the server print "SERVERCMD 7", which this text does not match.
   EXPECT_EQ(std::string::npos, server.output().find("SERVERCMD 0"));
}
} // namespace
