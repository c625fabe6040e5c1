// A hostile peer against a korval server on 127.0.0.1: an injector speaks the
// handshake with plain datagrams and the engine's own bit streams, then sends
// what no honest peer would. After each row the server still runs, stays
// within a resident size, and a real korval client connects and gets its
// command answered; at the end a browser finds it and a client ghosts its
// object. The injector also plays a server to a korval client.
#include "console/objects/consoleObject.h"
#include "core/bitStream.h"
#include "net/connection/netInterface.h"
#include "net/game/gameConnection.h"
#include "net/protocol/connectionProtocol.h"
#include "net/support/processStatus.h"
#include "net/support/tcpPeer.h"
#include "support/korvalRun.h"
#include "support/outputLines.h"
#include "support/scratchFolder.h"
#include "support/startedConsole.h"

#include <gtest/gtest.h>

#include <chrono>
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
::testing::Environment* const gHostilePeerTestEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);

class Injector
{
public:
   Injector()
   {
      mSocket = bindOnLoopback(SOCK_DGRAM, mPort);
   }
   ~Injector() { close(mSocket); }

   int port() const { return mPort; }
   // The port of the last datagram's sender.
   int senderPort() const { return mSenderPort; }

   void send(int port, const void* data, size_t size) const
   {
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      address.sin_port = htons(U16(port));
      sendto(mSocket, data, size, 0, reinterpret_cast<sockaddr*>(&address), sizeof(address));
   }
   void send(int port, BitStream& stream) const { send(port, stream.getBuffer(), stream.tell()); }

   // The next datagram within the time, or "".
   std::string receive(int timeoutMs) const
   {
      pollfd waiting{mSocket, POLLIN, 0};
      if (poll(&waiting, 1, timeoutMs) <= 0)
         return "";
      char buffer[1500];
      sockaddr_in from{};
      socklen_t length = sizeof(from);
      const ssize_t size = recvfrom(mSocket, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &length);
      if (size <= 0)
         return "";
      mSenderPort = ntohs(from.sin_port);
      return std::string(buffer, size_t(size));
   }

   // The next datagram of the type within the time, others skipped; "".
   std::string receiveOfType(U8 type, int timeoutMs) const
   {
      const auto stop = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
      while (std::chrono::steady_clock::now() < stop)
      {
         const std::string datagram = receive(100);
         if (!datagram.empty() && U8(datagram[0]) == type)
            return datagram;
      }
      return "";
   }

   // Asks for a challenge; the digest the server answers, or false.
   bool challenge(int port, U32 sequence, U32 digest[4]) const
   {
      U8 buffer[16];
      BitStream stream(buffer, sizeof(buffer));
      stream.write(U8(DemoNetInterface::ConnectChallengeRequest));
      stream.write(sequence);
      send(port, stream);
      for (int attempt = 0; attempt < 20; ++attempt)
      {
         std::string reply = receive(3000);
         if (reply.size() == 21 && U8(reply[0]) == DemoNetInterface::ConnectChallengeResponse)
         {
            BitStream read(&reply[0], U32(reply.size()), 0);
            U8 type;
            U32 echoed;
            read.read(&type);
            read.read(&echoed);
            for (U32 i = 0; i < 4; ++i)
               read.read(&digest[i]);
            return echoed == sequence;
         }
      }
      return false;
   }

   void connectRequest(int port, U32 sequence, const U32 digest[4], const char* className, const char* password) const
   {
      U8 buffer[1500];
      BitStream stream(buffer, sizeof(buffer));
      stream.write(U8(DemoNetInterface::ConnectRequest));
      stream.write(sequence);
      for (U32 i = 0; i < 4; ++i)
         stream.write(digest[i]);
      stream.writeString8(className);
      GameConnection request;
      const char* args[] = {"injector"};
      request.setConnectArgs(1, args);
      request.setJoinPassword(password);
      request.writeConnectRequest(stream);
      send(port, stream);
   }

   // A real handshake with the right password; true once the server accepted.
   bool join(int port, U32 sequence) const
   {
      U32 digest[4];
      if (!challenge(port, sequence, digest))
         return false;
      connectRequest(port, sequence, digest, "GameConnection", "sesame");
      for (int attempt = 0; attempt < 20; ++attempt)
      {
         const std::string reply = receive(3000);
         if (!reply.empty() && U8(reply[0]) == DemoNetInterface::ConnectAccept)
            return true;
      }
      return false;
   }

private:
   int mSocket = -1;
   int mPort = 0;
   mutable int mSenderPort = 0;
};

// The injector's end of a connection: writes data packet headers and, fed
// the server's datagrams, acknowledges them and counts its data packets.
class InjectorEnd : public ConnectionProtocol
{
public:
   explicit InjectorEnd(U32 sequence) { setConnectSequence(sequence); }

   U32 dataPacketsRead = 0;

   void receivePacket(BitStream& stream)
   {
      if (receiveHeader(stream))
         ++dataPacketsRead;
   }

protected:
   void transmitPacket(BitStream&) override {}
   void noteActivity() override {}
   void onLinkEstablished() override {}
   void onPacketNotify(bool) override {}
};

U32 eventClassId(const char* className)
{
   return U32(AbstractClassRep::findClassRep(className)->classId(0));
}

// A data packet from the injector's end, laid out as a game connection's:
// the two rate fields, unordered events, then ordered ones, with strings
// sharing their prefixes within the packet.
class DataPacket
{
public:
   // A current rate of zeros asks for a packet each frame, of any size.
   explicit DataPacket(InjectorEnd& end, bool zeroCurrentRate = false) : mStream(mBuffer, sizeof(mBuffer))
   {
      end.writePacketHeader(mStream, ConnectionProtocol::DataPacket);
      if (mStream.putFlag(zeroCurrentRate))
      {
         mStream.writeUnsigned(0, 10);
         mStream.writeUnsigned(0, 10);
      }
      // No maximum rate.
      mStream.putFlag(false);
      mStream.setStringBuffer(mStrings);
   }

   // Each returns the stream for the event's payload.
   BitStream& unordered(U32 classId)
   {
      mStream.putFlag(true);
      mStream.writeClassIndex(classId, AbstractClassRep::NetEventClass, 0);
      return mStream;
   }
   BitStream& ordered(U32 classId, U32 sequence)
   {
      if (!mInOrderedPhase)
         mStream.putFlag(false);
      mInOrderedPhase = true;
      mStream.putFlag(true);
      mStream.putFlag(false);
      mStream.writeUnsigned(sequence & 127, 7);
      mStream.writeClassIndex(classId, AbstractClassRep::NetEventClass, 0);
      return mStream;
   }
   U32 bytes() { return mStream.tell(); }

   // Ends the events; the stream for the ghost section that follows them.
   BitStream& ghosts()
   {
      endEvents();
      return mStream;
   }

   void send(const Injector& injector, int port)
   {
      endEvents();
      mStream.setStringBuffer(nullptr);
      injector.send(port, mStream);
   }

private:
   U8 mBuffer[1400];
   char mStrings[BitStream::StringBufferSize] = {};
   void endEvents()
   {
      if (mEventsEnded)
         return;
      if (!mInOrderedPhase)
         mStream.putFlag(false);
      mStream.putFlag(false);
      mEventsEnded = true;
   }

   BitStream mStream;
   bool mInOrderedPhase = false;
   bool mEventsEnded = false;
};

void writeNetString(BitStream& stream, U32 index, const std::string& text)
{
   stream.writeUnsigned(index & 31, 5);
   stream.writeString8(text.c_str());
}

// Texts long enough that keeping each would show in the server's size, yet
// cheap to send: all but their last digits travel as a shared prefix.
std::string floodText(U32 number)
{
   return std::string(120, 'f') + std::to_string(number);
}

// Reads one datagram from the server within the time into the injector's end
// (acknowledging it with the next packet); false when none came.
bool readServerPacket(const Injector& injector, InjectorEnd& end, int timeoutMs)
{
   std::string datagram = injector.receive(timeoutMs);
   if (datagram.empty())
      return false;
   if (U8(datagram[0]) & 1)
   {
      BitStream stream(&datagram[0], U32(datagram.size()), 0);
      end.receivePacket(stream);
   }
   return true;
}

// Waits, for at most a few seconds, until the server has acknowledged all
// but a few of the injector's packets: a server slowed down (by a sanitizer)
// then never loses a run of them to a full receive buffer.
void waitForWindow(const Injector& injector, InjectorEnd& end)
{
   const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(10);
   while (end.lastSendSequence() - end.highestAckedSequence() >= 16 && std::chrono::steady_clock::now() < stop)
      readServerPacket(injector, end, 100);
}

// Empty data packets each 20 ms for the time, the server's packets read;
// how many data packets the server sent.
U32 serverDataPacketsWithin(const Injector& injector, int port, InjectorEnd& end, int ms)
{
   const U32 before = end.dataPacketsRead;
   const auto stop = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
   while (std::chrono::steady_clock::now() < stop)
   {
      DataPacket(end).send(injector, port);
      const auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
      for (;;)
      {
         const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - std::chrono::steady_clock::now());
         if (left.count() <= 0)
            break;
         readServerPacket(injector, end, int(left.count()));
      }
   }
   return end.dataPacketsRead - before;
}

// The rows flood the server with events on purpose, to reach what lies
// behind the events a client may send in a packet and a second; those
// bounds have a test of their own.
const char* const kServer = R"(
   setNetPort($port);
   $Pref::Net::MaxEventsPerPacket = 1000000;
   $Pref::Net::MaxEventsPerSecond = 1000000;
   $Pref::Server::Password = "sesame";
   $Pref::Server::Name = "Besieged";
   new SimpleNetObject(Sno);
   Sno.setScopeAlways();
   function GameConnection::onConnect(%this, %name) { echo("ONCONNECT" SPC %name); %this.activateGhosting(); }
   function serverCmdHello(%client, %n) { echo("SERVERCMD" SPC %n); commandToClient(%client, 'Reply', %n); }
   function serverCmd(%client) { echo("BARE SERVERCMD"); }
   function GameConnection::onDrop(%this, %reason) { echo("ONDROP" SPC %reason); }
   schedule(120000, 0, quit);
)";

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

struct Row
{
   const char* name;
   std::function<void(const Injector&, int port)> attack;
   // What the server prints because of it.
   std::string serverLine;
   // Checks the server's output once the line is there.
   std::function<void(const std::string& serverOutput)> verify;
};

TEST(HostilePeerTest, TheServerSurvivesEveryRowAndStillServesARealClient)
{
   const int port = freeDatagramPort();
   const std::string portLine = "$port = " + std::to_string(port) + ";\n";
   ScratchFolder serverFolder;
   serverFolder.writeFile("server.cs", portLine + kServer);
   serverFolder.writeFile("prefs.cs", "$Pref::Server::Password = \"sesame\";");
   KorvalProcess server(serverFolder, "server.cs");
   ASSERT_TRUE(server.waitForOutput("UDP initialized on port", 30000));
   const long startKiB = statusKiB(server.pid(), "VmRSS:");
   ASSERT_GT(startKiB, 0);
   // AddressSanitizer keeps freed blocks resident a while: a server built
   // with it has its leak check instead of the bound.
   const bool boundsResidentSize = !mapsLibrary(server.pid(), "libasan");

   const U32 commandClass = eventClassId("RemoteCommandEvent");
   const U32 stringClass = eventClassId("NetStringEvent");
   const U32 floodCount = 100000;
   const U32 requestClass = eventClassId("FileDownloadRequestEvent");
   const std::string absolutePath = serverFolder / "prefs.cs";

   const std::vector<Row> rows = {
      {"connect requests for classes peers may not create",
       [](const Injector& injector, int port) {
          for (const char* className : {"SimGroup", "GuiControl", "NoSuchClass"})
          {
             U32 digest[4];
             ASSERT_TRUE(injector.challenge(port, 1000, digest));
             injector.connectRequest(port, 1000, digest, className, "sesame");
          }
       },
       "", nullptr},
      {"a zero digest",
       [](const Injector& injector, int port) {
          const U32 zero[4] = {};
          injector.connectRequest(port, 2000, zero, "GameConnection", "sesame");
       },
       "", nullptr},
      {"a wrong password followed by remote commands",
       [&](const Injector& injector, int port) {
          U32 digest[4];
          ASSERT_TRUE(injector.challenge(port, 3000, digest));
          injector.connectRequest(port, 3000, digest, "GameConnection", "guess");
          InjectorEnd end(3000);
          for (U32 i = 0; i < 10; ++i)
          {
             DataPacket packet(end);
             BitStream& command = packet.ordered(commandClass, i);
             command.writeUnsigned(1, 5);
             command.writeUnsigned(1, 2);
             command.writeString8("\x01" "0 Hello");
             packet.send(injector, port);
          }
       },
       "", nullptr},
      {"a command of 31 arguments after a real handshake",
       [&](const Injector& injector, int port) {
          ASSERT_TRUE(injector.join(port, 4000));
          InjectorEnd end(4000);
          DataPacket packet(end);
          BitStream& command = packet.ordered(commandClass, 0);
          command.writeUnsigned(31, 5);
          for (int i = 0; i < 31; ++i)
             command.writeUnsigned(0, 2);
          packet.send(injector, port);
       },
       "packet error: Invalid packet.", nullptr},
      {"an event class id beyond the classes",
       [](const Injector& injector, int port) {
          ASSERT_TRUE(injector.join(port, 4500));
          InjectorEnd end(4500);
          DataPacket packet(end);
          packet.unordered(AbstractClassRep::classCount(0, AbstractClassRep::NetEventClass));
          packet.send(injector, port);
       },
       "packet error: Invalid packet.", nullptr},
      {"ordered events around a gap, each sent 200 times, then the gap filled and one past the window",
       [&](const Injector& injector, int port) {
          ASSERT_TRUE(injector.join(port, 4700));
          InjectorEnd end(4700);
          for (int round = 0; round < 200; ++round)
          {
             waitForWindow(injector, end);
             DataPacket packet(end);
             for (U32 sequence = 1; sequence <= 126; ++sequence)
                writeNetString(packet.ordered(stringClass, sequence), sequence, "gap" + std::to_string(sequence));
             packet.send(injector, port);
          }
          waitForWindow(injector, end);
          DataPacket filler(end);
          writeNetString(filler.ordered(stringClass, 0), 0, "gap0");
          filler.send(injector, port);
          waitForWindow(injector, end);
          // The next to run is 127: 126 travels as 254, past the window.
          DataPacket beyond(end);
          writeNetString(beyond.ordered(stringClass, 126), 0, "beyond");
          beyond.send(injector, port);
       },
       "packet error: Invalid packet.",
       [](const std::string& output) {
          size_t previous = 0;
          for (U32 sequence = 0; sequence <= 126; ++sequence)
          {
             const std::string line = "Mapping string: gap" + std::to_string(sequence) + " to";
             EXPECT_EQ(1u, occurrences(output, line)) << line;
             const size_t at = output.find(line);
             EXPECT_TRUE(at != std::string::npos && at >= previous) << line;
             previous = at == std::string::npos ? previous : at;
          }
          EXPECT_EQ(0u, occurrences(output, "Mapping string: beyond"));
       }},
      {"100,000 net strings with distinct texts",
       [&](const Injector& injector, int port) {
          ASSERT_TRUE(injector.join(port, 4800));
          InjectorEnd end(4800);
          U32 sent = 0;
          while (sent < floodCount)
          {
             waitForWindow(injector, end);
             DataPacket packet(end);
             while (sent < floodCount && packet.bytes() < 1300)
             {
                writeNetString(packet.unordered(stringClass), sent, floodText(sent));
                ++sent;
             }
             packet.send(injector, port);
          }
       },
       "Mapping string: " + floodText(floodCount - 1) + " to index: 31", nullptr},
      {"rate fields of delay 0 and size 0",
       [](const Injector& injector, int port) {
          ASSERT_TRUE(injector.join(port, 4900));
          InjectorEnd end(4900);
          const U32 before = serverDataPacketsWithin(injector, port, end, 2000);
          DataPacket(end, true).send(injector, port);
          const U32 after = serverDataPacketsWithin(injector, port, end, 2000);
          // Its own pace is a packet each 102 ms.
          EXPECT_GE(before, 10u);
          EXPECT_LE(after, before + before / 2);
       },
       "", nullptr},
      {"10,000 disconnects with guessed sequences, then the right one",
       [](const Injector& injector, int port) {
          ASSERT_TRUE(injector.join(port, 5000));
          const auto disconnect = [&](U32 sequence, const char* reason) {
             U8 buffer[64];
             BitStream stream(buffer, sizeof(buffer));
             stream.write(U8(DemoNetInterface::Disconnect));
             stream.write(sequence);
             stream.writeString8(reason);
             injector.send(port, stream);
          };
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
       "ONDROP injector leaves", nullptr},
      {"100,000 challenge requests",
       [](const Injector& injector, int port) {
          for (U32 i = 0; i < 100000; ++i)
          {
             U8 bytes[5] = {U8(DemoNetInterface::ConnectChallengeRequest), U8(i), U8(i >> 8), U8(i >> 16), 0};
             injector.send(port, bytes, sizeof(bytes));
          }
       },
       "", nullptr},
      {"download requests for paths outside the game's files",
       [&](const Injector& injector, int port) {
          ASSERT_TRUE(injector.join(port, 5100));
          InjectorEnd end(5100);
          DataPacket packet(end);
          BitStream& request = packet.ordered(requestClass, 0);
          request.writeUnsigned(3, 5);
          for (const std::string& path : {std::string("../x"), absolutePath, std::string("prefs.cs")})
             request.writeString8(path.c_str());
          packet.send(injector, port);
          // Nothing the server sends back carries the file's text.
          const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(2);
          while (std::chrono::steady_clock::now() < stop)
          {
             const std::string datagram = injector.receive(100);
             EXPECT_EQ(std::string::npos, datagram.find("sesame"));
          }
       },
       "No such file 'prefs.cs'.",
       [&](const std::string& output) {
          EXPECT_EQ(1u, occurrences(output, "No such file '../x'."));
          EXPECT_EQ(1u, occurrences(output, "No such file '" + absolutePath + "'."));
          EXPECT_EQ(0u, occurrences(output, "Sending file"));
       }},
      {"100,000 ping and info requests",
       [](const Injector& injector, int port) {
          for (U32 i = 0; i < 100000; ++i)
          {
             const U8 bytes[6] = {U8(i & 1 ? 14 : 18), 0, U8(i), U8(i >> 8), U8(i >> 16), 0};
             injector.send(port, bytes, sizeof(bytes));
          }
       },
       "", nullptr},
      {"10,000 seeded random datagrams of 1 to 1,500 bytes",
       [](const Injector& injector, int port) {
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
       "", nullptr},
   };

   U32 answered = 0;
   for (const Row& row : rows)
   {
      SCOPED_TRACE(row.name);
      {
         Injector injector;
         row.attack(injector, port);
      }
      if (!row.serverLine.empty())
      {
         EXPECT_TRUE(server.waitForOutput(row.serverLine, 30000));
      }
      if (row.verify)
         row.verify(server.output());
      ScratchFolder clientFolder;
      clientFolder.writeFile("client.cs", portLine + kClient);
      KorvalProcess client(clientFolder, "client.cs");
      EXPECT_EQ(0, client.waitForExit(60000));
      EXPECT_NE(std::string::npos, client.output().find("ANSWERED 7")) << client.output();
      answered += client.output().find("ANSWERED 7") != std::string::npos;
      // A peer's texts, waiting events and floods leave no lasting growth.
      if (boundsResidentSize)
      {
         EXPECT_LT(statusKiB(server.pid(), "VmRSS:"), startKiB + 8 * 1024);
      }
   }
   EXPECT_EQ(rows.size(), answered);

   // Afterwards a browser still finds the server and a client ghosts its
   // object.
   ScratchFolder lastFolder;
   lastFolder.writeFile("client.cs", portLine + R"(
      setNetPort(0);
      function onServerQueryStatus(%state, %text, %value)
      {
         if (%state !$= "done")
            return;
         setServerInfo(0);
         echo("QUERY" SPC %text SPC $ServerInfo::Name);
         new GameConnection(ServerConnection);
         ServerConnection.setConnectArgs("last");
         ServerConnection.setJoinPassword("sesame");
         ServerConnection.connect("127.0.0.1:" @ $port);
      }
      function onGhostAlwaysObjectReceived() { echo("GHOST RECEIVED"); ServerConnection.delete("bye"); schedule(300, 0, quit); }
      querySingleServer("IP:127.0.0.1:" @ $port, 0);
      schedule(30000, 0, quit);)");
   KorvalProcess last(lastFolder, "client.cs");
   EXPECT_EQ(0, last.waitForExit(60000));
   const std::string lastOutput = last.output();
   EXPECT_NE(std::string::npos, lastOutput.find("QUERY One server found. Besieged")) << lastOutput;
   EXPECT_NE(std::string::npos, lastOutput.find("Got message: Hello World!")) << lastOutput;
   EXPECT_NE(std::string::npos, lastOutput.find("GHOST RECEIVED")) << lastOutput;
   EXPECT_EQ(std::string::npos, server.output().find("BARE SERVERCMD"));
   EXPECT_EQ(std::string::npos, server.output().find("ONDROP forged"));
   // Only the rows with the right password got in.
   EXPECT_EQ(7u, occurrences(server.output(), "ONCONNECT injector"));
   EXPECT_EQ(std::string::npos, server.output().find("SERVERCMD 0"));
}

// A client past its bounds against a server with the bounds as they ship
// (but a quarter of the bytes a connection may hold, which a client reaches
// sooner): tagged formats that would multiply one command, commands faster
// than a client may send them, and commands well within that rate whose
// replies it never acknowledges. Each is dropped with a line naming it, the server's size
// comes back within a few megabytes of its start, and a real client is
// answered after each.
TEST(HostilePeerTest, AClientPastItsBoundsIsDroppedAndTheServerKeepsItsSize)
{
   const int port = freeDatagramPort();
   const std::string portLine = "$port = " + std::to_string(port) + ";\n";
   ScratchFolder serverFolder;
   serverFolder.writeFile("server.cs", portLine + R"(
      setNetPort($port);
      $Pref::Server::Password = "sesame";
      $Pref::Net::MaxQueuedBytes = 262144;
      $padding = "";
      for ($i = 0; $i < 200; $i++) $padding = $padding @ "p";
      function serverCmdHello(%client, %n) { commandToClient(%client, 'Reply', %n, $padding); }
      function serverCmdQuiet(%client, %n) {}
      function GameConnection::onDrop(%this, %reason) { echo("ONDROP" SPC %reason); }
      schedule(120000, 0, quit);)");
   KorvalProcess server(serverFolder, "server.cs");
   ASSERT_TRUE(server.waitForOutput("UDP initialized on port", 30000));
   const long startKiB = statusKiB(server.pid(), "VmRSS:");
   const bool boundsResidentSize = !mapsLibrary(server.pid(), "libasan");

   const U32 commandClass = eventClassId("RemoteCommandEvent");
   const U32 stringClass = eventClassId("NetStringEvent");
   std::string manyTimes;
   for (U32 i = 0; i < 127; ++i)
      manyTimes += "%1";
   // Unordered events, performed as they are read: the names the commands
   // use (the command's at 0, "%1" 127 times at 1), then commands of that
   // name and a number.
   const auto addNames = [&](DataPacket& packet, const char* command) {
      writeNetString(packet.unordered(stringClass), 0, command);
      writeNetString(packet.unordered(stringClass), 1, manyTimes);
   };
   const auto addCommands = [&](DataPacket& packet, U32 first, U32 count) {
      for (U32 i = 0; i < count; ++i)
      {
         BitStream& command = packet.unordered(commandClass);
         command.writeUnsigned(2, 5);
         command.writeUnsigned(2, 2);
         command.writeUnsigned(0, 5);
         command.writeUnsigned(1, 2);
         command.writeString8(std::to_string(first + i).c_str());
      }
   };
   const std::vector<Row> rows = {
      {"tagged formats that would multiply one command",
       [&](const Injector& injector, int port) {
          ASSERT_TRUE(injector.join(port, 6000));
          InjectorEnd end(6000);
          DataPacket packet(end);
          addNames(packet, "Hello");
          BitStream& command = packet.unordered(commandClass);
          command.writeUnsigned(4, 5);
          for (U32 index : {0u, 1u, 1u})
          {
             command.writeUnsigned(2, 2);
             command.writeUnsigned(index, 5);
          }
          command.writeUnsigned(1, 2);
          command.writeString8("xxxxxxxx");
          packet.send(injector, port);
       },
       "packet error: Remote command argument expands past 4096 bytes.", nullptr},
      {"commands that ask nothing back, as fast as the acknowledgements allow",
       [&](const Injector& injector, int port) {
          ASSERT_TRUE(injector.join(port, 6100));
          InjectorEnd end(6100);
          for (U32 sent = 0; sent < 15000; sent += 150)
          {
             waitForWindow(injector, end);
             // Nothing acknowledges once the server has dropped it.
             if (end.lastSendSequence() - end.highestAckedSequence() >= 16)
                break;
             DataPacket packet(end);
             if (!sent)
                addNames(packet, "Quiet");
             addCommands(packet, sent, 150);
             packet.send(injector, port);
          }
       },
       "packet error: More than 1000 events a second.", nullptr},
      {"commands within the rate whose replies are never acknowledged",
       [&](const Injector& injector, int port) {
          ASSERT_TRUE(injector.join(port, 6200));
          InjectorEnd end(6200);
          for (U32 sent = 0; sent < 4000; sent += 40)
          {
             DataPacket packet(end);
             if (!sent)
                addNames(packet, "Hello");
             addCommands(packet, sent, 40);
             packet.send(injector, port);
             usleep(100000);
          }
       },
       "packet error: More than 262144 bytes of events queued to send.", nullptr},
   };
   for (const Row& row : rows)
   {
      SCOPED_TRACE(row.name);
      {
         Injector injector;
         row.attack(injector, port);
      }
      EXPECT_TRUE(server.waitForOutput(row.serverLine, 30000));
      ScratchFolder clientFolder;
      clientFolder.writeFile("client.cs", portLine + kClient);
      KorvalProcess client(clientFolder, "client.cs");
      EXPECT_EQ(0, client.waitForExit(60000));
      EXPECT_NE(std::string::npos, client.output().find("ANSWERED 7")) << client.output();
      if (boundsResidentSize)
      {
         EXPECT_LT(statusKiB(server.pid(), "VmRSS:"), startKiB + 8 * 1024);
      }
   }
   EXPECT_EQ(rows.size(), occurrences(server.output(), "ONDROP Packet Error."));
}

// The injector as a server to a korval client. Before a handshake is
// accepted, data packets with ghost sections are dropped; after a real one,
// each crafted ghost section or control message ends that connection with
// "Invalid packet." and nothing else. The client then joins a real server
// and ghosts its object.
TEST(HostilePeerTest, AKorvalClientRefusesCraftedGhostRowsAndThenJoinsARealServer)
{
   const U32 controlClass = eventClassId("ConnectionMessageEvent");
   const U32 simpleClass = U32(AbstractClassRep::findClassRep("SimpleNetObject")->classId(0));
   const auto control = [controlClass](U32 type, U32 sequence) {
      return [=](DataPacket& packet) {
         BitStream& message = packet.ordered(controlClass, 0);
         message.write(sequence);
         message.writeUnsigned(type, 3);
         message.writeUnsigned(0, 13);
      };
   };
   const auto ghostSection = [](U32 widthField, U32 index, const std::function<void(BitStream&)>& rest) {
      return [=](DataPacket& packet) {
         BitStream& section = packet.ghosts();
         section.putFlag(true);
         section.writeUnsigned(widthField, 4);
         section.putFlag(true);
         section.writeUnsigned(index, widthField + 3);
         rest(section);
         section.putFlag(false);
      };
   };
   struct ClientRow
   {
      const char* name;
      std::function<void(DataPacket&)> write;
   };
   const std::vector<ClientRow> rows = {
      {"index 5000 in 15 bits", ghostSection(12, 5000, [](BitStream& s) { s.putFlag(false); })},
      {"delete of an empty slot", ghostSection(0, 3, [](BitStream& s) { s.putFlag(true); })},
      {"class id out of range", ghostSection(0, 3, [](BitStream& s) {
          s.putFlag(false);
          s.writeUnsigned(0xFFFF, 16);
       })},
      {"control message 1 to a client", control(1, 0)},
      {"control message 6", control(6, 0)},
      {"control message 7", control(7, 0)},
      {"a download of 0xFFFFFFF0 bytes", control(5, 0xFFFFFFF0u)},
   };

   const int port = freeDatagramPort();
   ScratchFolder serverFolder;
   serverFolder.writeFile("server.cs", "setNetPort(" + std::to_string(port) + R"();
      $Pref::Server::Password = "sesame";
      new SimpleNetObject(Sno);
      Sno.setScopeAlways();
      function GameConnection::onConnect(%this, %name) { echo("ONCONNECT" SPC %name); %this.activateGhosting(); }
      schedule(120000, 0, quit);)");
   KorvalProcess server(serverFolder, "server.cs");
   ASSERT_TRUE(server.waitForOutput("UDP initialized on port", 30000));

   Injector injector;
   ScratchFolder clientFolder;
   clientFolder.writeFile("client.cs", "setNetPort(0); $port = " + std::to_string(port) + "; $injector = " +
                                          std::to_string(injector.port()) + "; $rows = " +
                                          std::to_string(rows.size()) + ";" + R"(
      $n = 0;
      function joinNext()
      {
         if ($n < $rows)
         {
            $n++;
            %connection = new GameConnection();
            %connection.setConnectArgs("victim");
            %connection.connect("127.0.0.1:" @ $injector);
            return;
         }
         new GameConnection(ServerConnection);
         ServerConnection.setConnectArgs("honest");
         ServerConnection.setJoinPassword("sesame");
         ServerConnection.connect("127.0.0.1:" @ $port);
      }
      function GameConnection::onConnectionAccepted(%this) { echo("ACCEPTED"); }
      function GameConnection::onConnectionError(%this, %error) { echo("ERROR" SPC %error); schedule(100, 0, joinNext); }
      function onGhostAlwaysObjectReceived() { echo("GHOST RECEIVED"); schedule(500, 0, quit); }
      schedule(90000, 0, quit);
      joinNext();)");
   KorvalProcess client(clientFolder, "client.cs");

   bool first = true;
   for (const ClientRow& row : rows)
   {
      SCOPED_TRACE(row.name);
      const std::string request = injector.receiveOfType(U8(DemoNetInterface::ConnectChallengeRequest), 30000);
      ASSERT_EQ(5u, request.size());
      const int clientPort = injector.senderPort();
      U32 sequence = 0;
      {
         std::string bytes = request;
         BitStream read(&bytes[0], U32(bytes.size()), 0);
         U8 type;
         read.read(&type);
         read.read(&sequence);
      }
      U8 buffer[64];
      BitStream response(buffer, sizeof(buffer));
      response.write(U8(DemoNetInterface::ConnectChallengeResponse));
      response.write(sequence);
      for (int i = 0; i < 4; ++i)
         response.write(U32(0x5eed + i));
      injector.send(clientPort, response);
      ASSERT_FALSE(injector.receiveOfType(U8(DemoNetInterface::ConnectRequest), 30000).empty());

      InjectorEnd end(sequence);
      if (first)
      {
         // A well-formed creation of a ghost, before the handshake is done.
         for (int i = 0; i < 3; ++i)
         {
            DataPacket packet(end);
            ghostSection(0, 3, [simpleClass](BitStream& s) {
               s.putFlag(false);
               s.writeClassIndex(simpleClass, AbstractClassRep::NetObjectClass, 0);
               s.writeString8("Injected");
            })(packet);
            packet.send(injector, clientPort);
         }
         first = false;
      }
      BitStream accept(buffer, sizeof(buffer));
      accept.write(U8(DemoNetInterface::ConnectAccept));
      accept.write(sequence);
      accept.write(U32(GameConnection::CurrentProtocolVersion));
      injector.send(clientPort, accept);
      ASSERT_TRUE(client.waitForOutput("ACCEPTED", 30000));

      DataPacket packet(end);
      row.write(packet);
      packet.send(injector, clientPort);
      EXPECT_TRUE(client.waitForOutput("ERROR Invalid packet.", 30000));
   }
   EXPECT_EQ(0, client.waitForExit(60000));
   const std::string output = client.output();
   EXPECT_EQ(rows.size(), occurrences(output, "Connection error: Invalid packet."));
   EXPECT_EQ(rows.size(), occurrences(output, "Connection error:"));
   EXPECT_EQ(0u, occurrences(output, "Injected"));
   EXPECT_TRUE(server.waitForOutput("ONCONNECT honest", 30000));
   EXPECT_NE(std::string::npos, output.find("Got message: Hello World!")) << output;
   EXPECT_NE(std::string::npos, output.find("GHOST RECEIVED"));
}
} // namespace
