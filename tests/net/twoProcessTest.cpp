// Two korval processes on 127.0.0.1, a server and a client, each running its
// own script to its end: the handshake, remote commands and messages both
// ways, refusals, the protocol's own lines, unanswered handshakes, and
// ordered delivery under simulated loss and latency. Every run is bounded in
// time; expected lines are matched as ordered subsequences of each output.
#include "support/korvalRun.h"
#include "support/outputLines.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace
{
// Put in front of each server script, after the line that sets $port. $refusal stays empty unless
// a case sets it, and an empty answer accepts the client. A dropped client ends the server 300 ms
// later; the 50 s limit lies below the 60 s that runPair() waits, so a stuck script still ends by
// itself.
const char* const kServerCommon = R"(
   setNetPort($port);
   allowConnections(true);
   function GameConnection::onConnectRequest(%this, %address, %name) { echo("REQ" SPC %name); return $refusal; }
   function GameConnection::onConnect(%this, %name) { echo("ONCONNECT" SPC %name); }
   function GameConnection::onDrop(%this, %reason) { echo("ONDROP" SPC %reason); schedule(300, 0, quit); }
   schedule(50000, 0, quit);
)";

// Rejection, timeout and drop each print a line and quit, so a failed connection ends the client
// at once. Connecting is left to each case, which can first set a password or logging.
const char* const kClientCommon = R"(
   setNetPort(0);
   function GameConnection::onConnectRequestRejected(%this, %reason) { echo("REJECTED" SPC %reason); quit(); }
   function GameConnection::onConnectRequestTimedOut(%this) { echo("REQUEST TIMED OUT"); quit(); }
   function GameConnection::onConnectionDropped(%this, %reason) { echo("DROPPED" SPC %reason); quit(); }
   new GameConnection(ServerConnection);
   ServerConnection.setConnectArgs("alice");
   schedule(50000, 0, quit);
)";

// One run of runPair(): the scripts added to the common ones, and what each end has to print. The
// lines are searched as parts of the output, in their order, with other text allowed between them.
struct PairCase
{
   const char* name;
   std::string server;
   std::string client;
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
   std::string server;
   std::string client;
};

// Runs both scripts in folders of their own and checks their outputs after both have ended. The
// outputs are returned for tests that need more than a search for lines.
PairOutputs runPair(const PairCase& pair)
{
   SCOPED_TRACE(pair.name);
   // Both scripts get the same number: the server opens this port and the client connects to it.
   const int port = freeDatagramPort();
   const std::string portLine = "$port = " + std::to_string(port) + ";\n";
   ScratchFolder serverFolder;
   ScratchFolder clientFolder;
   serverFolder.writeFile("server.cs", portLine + kServerCommon + pair.server);
   clientFolder.writeFile("client.cs", portLine + kClientCommon + pair.client);
   KorvalProcess server(serverFolder, "server.cs");
   // The client starts once the port is open; its requests could otherwise go unheard, which would
   // upset the cases that count them.
   if (!server.waitForOutput("UDP initialized on port", 30000))
   {
      ADD_FAILURE() << "the server did not open its port";
      return {};
   }
   KorvalProcess client(clientFolder, "client.cs");
   // The client is awaited first because its leaving is what makes the server quit in the cases
   // where a connection was made.
   EXPECT_EQ(0, client.waitForExit(60000));
   server.waitForExit(60000);
   EXPECT_TRUE(containsInOrder(server.output(), pair.serverLines));
   EXPECT_TRUE(containsInOrder(client.output(), pair.clientLines));
   for (const std::string& text : pair.serverNever)
      EXPECT_EQ(std::string::npos, server.output().find(text)) << text;
   // Searching in order would not notice a line printed twice, so the occurrences are counted as
   // well.
   if (pair.onceEach)
   {
      for (const std::string& line : pair.serverLines)
         EXPECT_EQ(1u, occurrences(server.output(), line)) << line;
      for (const std::string& line : pair.clientLines)
         EXPECT_EQ(1u, occurrences(client.output(), line)) << line;
   }
   return {server.output(), client.output()};
}

TEST(TwoProcessTest, ServerAndClientScriptPairs)
{
   // In the core pair each step sets off the next: the accepted client sends Hello with 41, the
   // server answers with Reply and 42, and the client then leaves with "bye", which the server
   // prints as the reason. Where the client is refused there is no drop to end the server, so
   // those scripts quit after 3 s. The password must stay out of the server's output; "open
   // sesame" contains "sesame", so one text covers the right and the wrong one.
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
   // Each listed line needs a match of its own after the one before, so five equal lines ask for
   // five challenges. Since no connection comes about, the server ends by its own 20 s schedule.
   // The forbidden "Got Connect Request" is not part of "Got Connect challenge Request", so it
   // shows that the handshake went no further.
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
   // Loss is switched on after the handshake, as the connection could not be made otherwise. The
   // client stays for 9 s, long enough for the server's ping at 4.5 s to appear before "ONDROP
   // bye".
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
   // The group takes the packet's number. The loops below keep the last match, so they give the
   // final packet built and the final one acknowledged.
   const std::regex built("build hdr ([0-9]+) 0");
   const std::regex acked("Ack ([0-9]+) [01]");
   // If neither line is found, both stay -1 and the check fails, since -1 + 30 is 29.
   long lastBuilt = -1;
   long lastAcked = -1;
   for (std::sregex_iterator at(outputs.client.begin(), outputs.client.end(), built), end; at != end; ++at)
      lastBuilt = std::stol((*at)[1]);
   for (std::sregex_iterator at(outputs.client.begin(), outputs.client.end(), acked), end; at != end; ++at)
      lastAcked = std::stol((*at)[1]);
   // With packet 1 as the last acknowledged, the last one built has to be 31.
   EXPECT_EQ(lastAcked + 30, lastBuilt);
}

// 10% loss and 100 ms latency on both ends: 200 messages and 100 numbered
// commands each way arrive once each and in order.
TEST(TwoProcessTest, LossAndLatencyLoseNothingAndKeepTheOrder)
{
   std::vector<std::string> serverLines;
   std::vector<std::string> clientLines;
   // Two messages and one command per round, in the order in which the scripts send them: round 3
   // expects c6, c7 and then SERVERCMD 3. This also checks the order between messages and
   // commands.
   for (int i = 0; i < 100; ++i)
   {
      // The line feed belongs to the expected text: without it "  c1" would also be found in "
      // c10", and the count of one per line would fail.
      serverLines.push_back("  c" + std::to_string(2 * i) + "\n");
      serverLines.push_back("  c" + std::to_string(2 * i + 1) + "\n");
      serverLines.push_back("SERVERCMD " + std::to_string(i) + "\n");
      clientLines.push_back("  s" + std::to_string(2 * i) + "\n");
      clientLines.push_back("  s" + std::to_string(2 * i + 1) + "\n");
      clientLines.push_back("CLIENTCMD " + std::to_string(i) + "\n");
   }
   serverLines.push_back("ONDROP bye");
   // Finished is sent after the numbered commands, so its arrival tells the client that the
   // server's part is complete. The client then waits 3 s before it leaves, which gives its own
   // delayed or repeated packets time to reach the server. The final true asks for each line
   // exactly once, so a message delivered twice fails too.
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
