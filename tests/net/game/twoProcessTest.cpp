// Two korval processes on 127.0.0.1, a server and a client, each running its
// own script to its end: the handshake, remote commands and messages both
// ways, refusals, the protocol's own lines, unanswered handshakes, and
// ordered delivery under simulated loss and latency. Every run is bounded in
// time; expected lines are matched as ordered subsequences of each output.
#include "net/support/tcpPeer.h"
#include "support/korvalRun.h"
#include "support/outputLines.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// Start of each server script that runPair writes. runPair puts the line defining $port before it
// and the pair's own script after it. $refusal is unset here, and a pair that wants the server to
// turn the client away sets it, as the "script refusal" case does with "full". A dropped
// connection ends the server 300 ms later. The 50 s timer ends it when no connection ever came up
// and the pair set no shorter timer.
const char* const kServerCommon = R"(
   setNetPort($port);
   allowConnections(true);
   function GameConnection::onConnectRequest(%this, %address, %name) { echo("REQ" SPC %name); return $refusal; }
   function GameConnection::onConnect(%this, %name) { echo("ONCONNECT" SPC %name); }
   function GameConnection::onDrop(%this, %reason) { echo("ONDROP" SPC %reason); schedule(300, 0, quit); }
   schedule(50000, 0, quit);
)";

// Start of each client script. It creates ServerConnection before the pair's script runs, so that
// script can set a password and connect at once. Rejection, timeout and drop each print a line of
// their own and quit, so a failed attempt ends the process early and shows its cause in the
// output.
const char* const kClientCommon = R"(
   setNetPort(0);
   function GameConnection::onConnectRequestRejected(%this, %reason) { echo("REJECTED" SPC %reason); quit(); }
   function GameConnection::onConnectRequestTimedOut(%this) { echo("REQUEST TIMED OUT"); quit(); }
   function GameConnection::onConnectionDropped(%this, %reason) { echo("DROPPED" SPC %reason); quit(); }
   new GameConnection(ServerConnection);
   ServerConnection.setConnectArgs("alice");
   schedule(50000, 0, quit);
)";

// One run of a server and a client: the script each end adds to its common part, and what their
// outputs must and must not hold.
struct PairCase
{
   // Shown by SCOPED_TRACE with each failure of the pair, which tells the rows of a table apart.
   const char* name;
   // Appended after the common script, so it can use $port and quit earlier than the common timer.
   std::string server;
   std::string client;
   // Matched as pieces of text in this order, with other output allowed between them. An empty
   // list demands nothing of that end.
   std::vector<std::string> serverLines;
   std::vector<std::string> clientLines;
   // Texts that must not be printed by the server.
   std::vector<std::string> serverNever;
   // Every expected line is printed exactly once.
   bool onceEach = false;
};

// The outputs of the two ends, once both ran to their end.
struct PairOutputs
{
   // Both strings stay empty when the server did not open its port, so a caller that counts or
   // searches in them must fail on empty text too.
   std::string server;
   std::string client;
};

// Writes both scripts, starts the server, then the client, waits for both to end and only then
// checks the outputs. Failures are recorded without stopping the test, so a table of pairs runs on
// after a bad one.
PairOutputs runPair(const PairCase& pair)
{
   SCOPED_TRACE(pair.name);
   // Picked before either process starts, because both scripts carry it as $port: the server opens
   // it and the client connects to it.
   const int port = freeDatagramPort();
   const std::string portLine = "$port = " + std::to_string(port) + ";\n";
   // Each process gets a folder of its own, so files written by one end cannot mix with those of
   // the other.
   ScratchFolder serverFolder;
   ScratchFolder clientFolder;
   serverFolder.writeFile("server.cs", portLine + kServerCommon + pair.server);
   clientFolder.writeFile("client.cs", portLine + kClientCommon + pair.client);
   KorvalProcess server(serverFolder, "server.cs");
   // The client starts only once the port is open. Otherwise its first challenges could go to a
   // port nobody listens on, and the runs that expect a fixed series of lines would depend on
   // start-up time.
   if (!server.waitForOutput("UDP initialized on port", 30000))
   {
      ADD_FAILURE() << "the server did not open its port";
      return {};
   }
   KorvalProcess client(clientFolder, "client.cs");
   // The limit is longer than the 50 s timer in the common script, so a client that hangs in its
   // exchange still quits by itself and leaves a full output to look at.
   EXPECT_EQ(0, client.waitForExit(60000));
   // The server outlives the client by at least the 300 ms of its onDrop timer. Waiting here makes
   // sure that late lines such as "ONDROP bye" are in the output before it is matched.
   server.waitForExit(60000);
   EXPECT_TRUE(containsInOrder(server.output(), pair.serverLines));
   EXPECT_TRUE(containsInOrder(client.output(), pair.clientLines));
   for (const std::string& text : pair.serverNever)
      EXPECT_EQ(std::string::npos, server.output().find(text)) << text;
   // containsInOrder accepts a line that is printed twice, so a duplicate delivery shows up only
   // through this count. The count looks for text and not for whole lines: a text that begins
   // another one, such as "c1" and "c10", needs its newline in the expected string.
   if (pair.onceEach)
   {
      for (const std::string& line : pair.serverLines)
         EXPECT_EQ(1u, occurrences(server.output(), line)) << line;
      for (const std::string& line : pair.clientLines)
         EXPECT_EQ(1u, occurrences(client.output(), line)) << line;
   }
   return {server.output(), client.output()};
}

// Runs the table below one pair after another, each with new processes, folders and a new port.
TEST(TwoProcessTest, ServerAndClientScriptPairs)
{
   // In the core pair the numbers show the way taken: the client sends Hello with 41, the server
   // prints "SERVERCMD 41" and sends Reply with 42, the client prints "CLIENTCMD 42" and deletes
   // its connection with "bye", which the server prints as the reason of the drop. The two refused
   // pairs never reach onDrop, so their servers quit on a 3 s timer. "sesame" among the forbidden
   // texts checks that the server does not print its password.
   const std::vector<PairCase> cases = {
      {"core pair",
       R"($Pref::Server::Password = "sesame";
          function serverCmdHello(%client, %n) { echo("SERVERCMD" SPC %n); commandToClient(%client, 'Reply', 42); })",
       R"(ServerConnection.setJoinPassword("sesame");
          function GameConnection::onConnectionAccepted(%this) { echo("ACCEPTED"); commandToServer('Hello', 41); msg(%this, "hi"); }
          function clientCmdReply(%n) { echo("CLIENTCMD" SPC %n); ServerConnection.delete("bye"); schedule(300, 0, quit); }
          ServerConnection.connect("127.0.0.1:" @ $port);)",
       {"Got Connect challenge Request from IP:127.0.0.1:", "Got Connect Request", "REQ alice", "ONCONNECT alice",
        "Mapping string: Hello to index: 0", "SERVERCMD 41", "  hi", "disconnected.", "ONDROP bye"},
       {"Adding a pending connection", "Sending Connect challenge Request", "Got Connect challenge Response",
        "Sending Connect Request", "Connection established", "ACCEPTED", "Mapping string: Reply to index: 0",
        "CLIENTCMD 42", "Issuing Disconnect packet."},
       {"sesame"}},
      {"wrong password",
       R"($Pref::Server::Password = "sesame"; schedule(3000, 0, quit);)",
       R"(ServerConnection.setJoinPassword("open sesame"); ServerConnection.connect("127.0.0.1:" @ $port);)",
       {"Got Connect Request"},
       {"REJECTED CHR_PASSWORD"},
       {"ONCONNECT", "sesame"}},
      {"script refusal",
       R"($refusal = "full"; schedule(3000, 0, quit);)",
       R"(ServerConnection.connect("127.0.0.1:" @ $port);)",
       {"REQ alice"},
       {"REJECTED full"},
       {"ONCONNECT"}},
      {"protocol lines",
       R"(DNetSetLogging(true);)",
       R"(DNetSetLogging(true);
          function GameConnection::onConnectionAccepted(%this) { schedule(1500, 0, leave); }
          function leave() { ServerConnection.delete("bye"); schedule(300, 0, quit); }
          ServerConnection.connect("127.0.0.1:" @ $port);)",
       // Either end may send its first packet before it receives one.
       {"Recv 1 DataPacket", "Ack 1 1", "ONDROP bye"},
       {"build hdr 1 0", "Ack 1 1"},
       {}},
   };
   for (const PairCase& pair : cases)
      runPair(pair);
}

TEST(TwoProcessTest, WithConnectionsRefusedTheClientGivesUpAfterFiveChallenges)
{
   // The five equal entries must match five separate places in the output, since the match moves
   // forward with each one. "Got Connect Request" is forbidden because the client must not get
   // past the challenge; it is not a part of "Got Connect challenge Request", so the expected
   // lines do not trip it. No connection is ever dropped here, so the server needs its own 20 s
   // timer.
   runPair({"allow connections off",
            R"(allowConnections(false); schedule(20000, 0, quit);)",
            R"(ServerConnection.connect("127.0.0.1:" @ $port);)",
            {"Got Connect challenge Request", "Got Connect challenge Request", "Got Connect challenge Request",
             "Got Connect challenge Request", "Got Connect challenge Request"},
            {"Sending Connect challenge Request", "Sending Connect challenge Request",
             "Sending Connect challenge Request", "Sending Connect challenge Request",
             "Sending Connect challenge Request", "REQUEST TIMED OUT"},
            {"Got Connect Request"}});
}

// With every data packet of the client lost once it is accepted, the client
// builds 30 beyond the last one acknowledged and no more, and the server,
// hearing nothing, pings it after 4.5 s.
TEST(TwoProcessTest, TotalLossStopsTheClientThirtyPastItsLastAcknowledgedPacket)
{
   // The client stays for 9 s after it is accepted, well past the 4.5 s after which the server
   // pings. "ONDROP bye" is still expected, so the disconnect has to get through although the
   // simulated loss is total for data packets.
   const PairOutputs outputs =
      runPair({"window",
               R"(DNetSetLogging(true);)",
               R"(DNetSetLogging(true);
                  function GameConnection::onConnectionAccepted(%this)
                  {
                     %this.setSimulatedNetParams(1.0, 0);
                     schedule(9000, 0, leave);
                  }
                  function leave() { ServerConnection.delete("bye"); schedule(300, 0, quit); }
                  ServerConnection.connect("127.0.0.1:" @ $port);)",
               {"send ping", "ONDROP bye"},
               {"build hdr 1 0", "Ack 1 0"},
               {}});
   // The group captures the packet number. Only headers whose second number is 0 count as built
   // here.
   const std::regex built("build hdr ([0-9]+) 0");
   // Both endings are accepted, because what matters is the highest point the acknowledgements
   // reached and not which of the two was printed.
   const std::regex acked("Ack ([0-9]+) [01]");
   // With no match at all both stay at -1, and the final check compares 29 with -1 and fails, so
   // an empty output cannot pass.
   long lastBuilt = -1;
   long lastAcked = -1;
   // Each match overwrites the one before, which leaves the number of the last header in the
   // output.
   for (std::sregex_iterator at(outputs.client.begin(), outputs.client.end(), built), end; at != end; ++at)
      lastBuilt = std::stol((*at)[1]);
   for (std::sregex_iterator at(outputs.client.begin(), outputs.client.end(), acked), end; at != end; ++at)
      lastAcked = std::stol((*at)[1]);
   // If the last acknowledgement was for packet 2, the last header built must be number 32: a
   // lower number means the client stopped too soon, a higher one that it ran past its window.
   EXPECT_EQ(lastAcked + 30, lastBuilt);
}

// 10% loss and 100 ms latency on both ends: 200 messages and 100 numbered
// commands each way arrive once each and in order.
TEST(TwoProcessTest, LossAndLatencyLoseNothingAndKeepTheOrder)
{
   // Built in the order in which the scripts below send, since the match checks the order between
   // messages and commands as well as within each kind.
   std::vector<std::string> serverLines;
   std::vector<std::string> clientLines;
   for (int i = 0; i < 100; ++i)
   {
      // For i = 3 the server must print "  c6", "  c7" and "SERVERCMD 3". The newline keeps "  c1"
      // from also being counted in "  c10", which would break the check that each line appears
      // once.
      serverLines.push_back("  c" + std::to_string(2 * i) + "\n");
      serverLines.push_back("  c" + std::to_string(2 * i + 1) + "\n");
      serverLines.push_back("SERVERCMD " + std::to_string(i) + "\n");
      clientLines.push_back("  s" + std::to_string(2 * i) + "\n");
      clientLines.push_back("  s" + std::to_string(2 * i + 1) + "\n");
      clientLines.push_back("CLIENTCMD " + std::to_string(i) + "\n");
   }
   serverLines.push_back("ONDROP bye");
   // Both ends switch on loss and latency first and then queue all their traffic in one go, with a
   // Finished command last. As delivery is ordered, Finished reaching the client means that the
   // server's numbered traffic came before it. The client then waits another 3 s before it leaves,
   // which gives its own traffic time to be sent again and arrive.
   runPair({"loss and latency",
            R"(function GameConnection::onConnect(%this, %name)
               {
                  %this.setSimulatedNetParams(0.1, 100);
                  for (%i = 0; %i < 100; %i++)
                  {
                     msg(%this, "s" @ 2 * %i);
                     msg(%this, "s" @ 2 * %i + 1);
                     commandToClient(%this, 'Numbered', %i);
                  }
                  commandToClient(%this, 'Finished');
               }
               function serverCmdNumbered(%client, %n) { echo("SERVERCMD" SPC %n); }
               function serverCmdFinished(%client) { echo("SERVER FINISHED"); })",
            R"(function GameConnection::onConnectionAccepted(%this)
               {
                  %this.setSimulatedNetParams(0.1, 100);
                  for (%i = 0; %i < 100; %i++)
                  {
                     msg(%this, "c" @ 2 * %i);
                     msg(%this, "c" @ 2 * %i + 1);
                     commandToServer('Numbered', %i);
                  }
                  commandToServer('Finished');
               }
               function clientCmdNumbered(%n) { echo("CLIENTCMD" SPC %n); }
               function clientCmdFinished() { schedule(3000, 0, leave); }
               function leave() { ServerConnection.delete("bye"); schedule(300, 0, quit); }
               ServerConnection.connect("127.0.0.1:" @ $port);)",
            serverLines,
            clientLines,
            {},
            true});
}
} // namespace

namespace
{
size_t count(const std::string& output, const std::string& text)
{
   return occurrences(output, text);
}

// A server object always in scope reaches the client when ghosting starts,
// and its next message follows in a later packet.
TEST(TwoProcessTest, GhostAlwaysObjectAndItsMessageReachTheClient)
{
   // The server starts ghosting on connect, and its callback changes the message to "Second" once
   // the client has the object. The client therefore prints "Hello World!" first and "Second"
   // later. It leaves 3 s after being accepted, and "ACTIVE 1" shows that the one object is still
   // held then. Each line may appear once only, so an object or message delivered twice fails.
   runPair({"ghost pair",
            R"(new SimpleNetObject(Sno);
               Sno.setScopeAlways();
               function GameConnection::onConnect(%this, %name) { %this.activateGhosting(); }
               function GameConnection::onGhostAlwaysObjectsReceived(%this)
               {
                  echo("GHOSTID" SPC %this.getGhostID(Sno));
                  Sno.setMessage("Second");
               })",
            R"(function onGhostAlwaysStarted(%count) { echo("STARTED" SPC %count); }
               function onGhostAlwaysObjectReceived() { echo("OBJECT RECEIVED"); }
               function GameConnection::onConnectionAccepted(%this) { schedule(3000, 0, leave); }
               function leave()
               {
                  echo("ACTIVE" SPC ServerConnection.getGhostsActive());
                  ServerConnection.delete("bye");
                  schedule(300, 0, quit);
               }
               ServerConnection.connect("127.0.0.1:" @ $port);)",
            // The callback runs before the line; the object is read with its
            // packet, before the ordered events of that packet run.
            {"GHOSTID 4095", "Ghost Always objects received.", "ONDROP bye"},
            {"Got message: Hello World!", "STARTED 1", "OBJECT RECEIVED", "Got message: Second", "ACTIVE 1"},
            {},
            true});
}

// 10% loss and 100 ms latency on both ends: 200 objects whose messages
// change 20 times each end with the server's last message on the client.
TEST(TwoProcessTest, GhostsEndWithTheServersMessagesUnderLossAndLatency)
{
   // Round n runs n * 150 ms after the client has its objects, so the twentieth comes at 3 s and
   // new changes overtake ones still on their way. The client leaves 14 s after it was accepted,
   // which leaves time for lost updates to be sent again. The messages m1 to m19 are not checked,
   // as only the final state has to agree.
   const PairOutputs outputs = runPair(
      {"ghosts under loss",
       R"($pref::Net::PacketRateToClient = 32;
          $pref::Net::PacketSize = 450;
          for ($i = 0; $i < 200; $i++)
             new SimpleNetObject("Object" @ $i);
          function GameConnection::onConnect(%this, %name)
          {
             %this.setSimulatedNetParams(0.1, 100);
             %this.checkMaxRate();
             %this.activateGhosting();
          }
          function GameConnection::onGhostAlwaysObjectsReceived(%this)
          {
             for (%round = 1; %round <= 20; %round++)
                schedule(%round * 150, 0, change, %round);
          }
          function change(%round)
          {
             for (%i = 0; %i < 200; %i++)
                ("Object" @ %i).setMessage("m" @ %round);
             if (%round == 20)
                echo("SERVER DONE");
          })",
       R"($pref::Net::PacketRateToServer = 32;
          $pref::Net::PacketSize = 450;
          function GameConnection::onConnectionAccepted(%this)
          {
             %this.setSimulatedNetParams(0.1, 100);
             %this.checkMaxRate();
             schedule(14000, 0, leave);
          }
          function leave()
          {
             echo("ACTIVE" SPC ServerConnection.getGhostsActive());
             ServerConnection.delete("bye");
             schedule(300, 0, quit);
          }
          ServerConnection.connect("127.0.0.1:" @ $port);)",
       {"Ghost Always objects received.", "SERVER DONE", "ONDROP bye"},
       {"ACTIVE 200"},
       {}});
   // The count is exact: an object left at an earlier round makes it fall short, and one that
   // prints its last message twice pushes it over 200.
   EXPECT_EQ(200u, count(outputs.client, "Got message: m20\n"));
   // The first message must also show once for each of the 200 objects, so no object may be
   // created a second time after a loss.
   EXPECT_EQ(200u, count(outputs.client, "Got message: Hello World!\n"));
}

// A datagram relay on 127.0.0.1 between one client and a server port: it
// drops 10% of what passes (a fixed seed) and delays the rest by 100 ms.
class LossyRelay
{
public:
   // Opens the socket before the thread starts, because run() uses it from its first step and
   // port() must be valid as soon as the constructor returns.
   explicit LossyRelay(int serverPort) : mServerPort(serverPort)
   {
      mSocket = bindOnLoopback(SOCK_DGRAM, mPort);
      mThread = std::thread([this] { run(); });
   }
   // The order matters: the flag ends the loop, the join waits for it, and the socket is closed
   // only when the thread can no longer use it. The wait is short, as run() looks at the flag
   // after a poll of at most 5 ms.
   ~LossyRelay()
   {
      mStop = true;
      mThread.join();
      close(mSocket);
   }
   int port() const { return mPort; }
   // May be called while the relay is running, which is why the counter is atomic.
   unsigned dropped() const { return mDropped; }

private:
   // A datagram waiting for its delay to pass, with the address it goes to fixed on arrival.
   struct Held
   {
      std::chrono::steady_clock::time_point due;
      sockaddr_in to;
      std::string bytes;
   };

   // Runs on the relay's own thread: takes in at most one datagram per turn, then sends on
   // whatever is due.
   void run()
   {
      std::mt19937 random(73);
      // The address of the last sender that was not the server, which is where the server's
      // answers go. With a single place to remember it, the relay can serve one client at a time.
      sockaddr_in client{};
      // The delay is the same for all datagrams, so they fall due in the order they arrived and
      // looking at the front is enough.
      std::deque<Held> held;
      while (!mStop)
      {
         pollfd waiting{mSocket, POLLIN, 0};
         // The 5 ms limit also sets how late a held datagram may leave when nothing new arrives.
         if (poll(&waiting, 1, 5) > 0)
         {
            char buffer[1500];
            sockaddr_in from{};
            socklen_t length = sizeof(from);
            const ssize_t size =
               recvfrom(mSocket, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &length);
            // A number is drawn only for a datagram that was really read, so the seed ties each
            // loss to a position in the traffic, whichever end sent it.
            if (size > 0 && random() % 10 == 0)
               ++mDropped;
            else if (size > 0)
            {
               const bool fromServer = ntohs(from.sin_port) == mServerPort;
               if (!fromServer)
                  client = from;
               sockaddr_in to = client;
               if (!fromServer)
               {
                  // Starts from the sender's address, which is on the same loopback host as the
                  // server, and changes the port only.
                  to = from;
                  to.sin_port = htons(uint16_t(mServerPort));
               }
               // The bytes are copied with their length, since the buffer is used again on the
               // next turn and the data may contain zeros.
               held.push_back(
                  {std::chrono::steady_clock::now() + std::chrono::milliseconds(100), to, std::string(buffer, size_t(size))});
            }
         }
         while (!held.empty() && held.front().due <= std::chrono::steady_clock::now())
         {
            // A reference into the queue, valid only until pop_front below, so the send has to
            // come first.
            const Held& next = held.front();
            sendto(mSocket, next.bytes.data(), next.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&next.to),
                   sizeof(next.to));
            held.pop_front();
         }
      }
   }

   int mServerPort;
   int mSocket = -1;
   int mPort = 0;
   // Set by the destructor on the test's thread and read by the relay's thread.
   std::atomic<bool> mStop{false};
   std::atomic<unsigned> mDropped{0};
   std::thread mThread;
};

// The favourites query of a client finds a server process, directly and
// through the lossy relay; the broadcast of the same query goes to a port
// nobody answers on.
TEST(TwoProcessTest, FavouritesQueryFindsTheServer)
{
   const std::string quietPort = std::to_string(freeDatagramPort());
   // The favourite is a name and an address separated by a tab. The status callback acts only on
   // "done", then setServerInfo(0) selects the first result and the $ServerInfo values are
   // printed. Nobody connects, so the server ends on its 8 s timer and nothing is expected of its
   // output.
   runPair({"favourites query",
            R"($Pref::Server::Name = "Loop";
               $Pref::Server::Info = "A server on the loopback";
               schedule(8000, 0, quit);)",
            R"($pref::Client::ServerFavoriteCount = 1;
               $Pref::Client::ServerFavorite0 = "Loop" TAB "IP:127.0.0.1:" @ $port;
               function onServerQueryStatus(%state, %text, %value)
               {
                  echo("STATUS" SPC %state SPC %text SPC %value);
                  if (%state !$= "done")
                     return;
                  setServerInfo(0);
                  echo("NAME" SPC $ServerInfo::Name);
                  echo("INFO" SPC $ServerInfo::Info);
                  echo("ADDRESS" SPC $ServerInfo::Address);
                  quit();
               }
               queryLanServers()" +
               quietPort + R"(, 0, "", "", 0, 255, 255, 0, 0, 0, 0);)",
            {},
            {"STATUS start Querying LAN servers 0", "Pinging Server IP:127.0.0.1:", "STATUS done One server found. 1",
             "NAME Loop", "INFO A server on the loopback", "ADDRESS IP:127.0.0.1:"},
            {}});

   // The second half does not use runPair, because the client must be given the relay's port and
   // not the server's.
   const int port = freeDatagramPort();
   // Declared before the processes, so it is destroyed after them and keeps passing datagrams for
   // as long as either runs. Its port is needed for the client script below.
   LossyRelay relay(port);
   ScratchFolder serverFolder;
   ScratchFolder clientFolder;
   serverFolder.writeFile("server.cs", "setNetPort(" + std::to_string(port) + R"();
      $Pref::Server::Name = "Loop";
      $Pref::Server::Info = "Behind the relay";
      schedule(20000, 0, quit);)");
   // The script knows only $relay, so an answer with the text "Behind the relay" must have passed
   // through it both ways.
   clientFolder.writeFile("client.cs", "setNetPort(0); $relay = " + std::to_string(relay.port()) + ";" + R"(
      $pref::Client::ServerFavoriteCount = 1;
      $Pref::Client::ServerFavorite0 = "Loop" TAB "IP:127.0.0.1:" @ $relay;
      function onServerQueryStatus(%state, %text, %value)
      {
         if (%state !$= "done")
            return;
         echo("DONE" SPC %text);
         setServerInfo(0);
         echo("INFO" SPC $ServerInfo::Info);
         quit();
      }
      schedule(15000, 0, quit);
      queryLanServers()" + quietPort + R"(, 0, "", "", 0, 255, 255, 0, 0, 0, 0);)");
   KorvalProcess server(serverFolder, "server.cs");
   // Stops the test here if the port never opens; the destructors still end the relay's thread.
   ASSERT_TRUE(server.waitForOutput("UDP initialized on port", 30000));
   KorvalProcess client(clientFolder, "client.cs");
   EXPECT_EQ(0, client.waitForExit(60000));
   EXPECT_TRUE(containsInOrder(client.output(), {"DONE One server found.", "INFO Behind the relay"}));
   // The seed loses datagrams of this short exchange (the fourth through the
   // relay), so the server was found through a retry.
   EXPECT_GT(relay.dropped(), 0u);
}
} // namespace
