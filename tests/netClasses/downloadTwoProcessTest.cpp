// Two peers on 127.0.0.1, each korval's start-up with the test-only network
// classes, in folders of their own: the server's always-in-scope object
// needs a 100 KB file the client lacks; under 10% loss and 100 ms latency
// on both ends the client downloads it byte for byte and then registers the
// object.
#include "support/buildPaths.h"
#include "support/korvalRun.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace
{
// The test writes a script for each peer, runs both as separate processes and judges the run by
// their output and the file left in the client's folder. The client connects, asks for the file
// its ghost lacks and polls until that ghost is active. Once the server hears that its
// always-in-scope objects arrived, it sends a command that makes the client report and disconnect.
// That drop in turn makes the server quit, so each side's exit hangs on the other's progress.
TEST(DownloadTwoProcessTest, FileArrivesWholeUnderLossAndLatencyAndTheObjectRegisters)
{
   const int port = freeDatagramPort();
   const std::string portLine = "$port = " + std::to_string(port) + ";\n";
   // A fixed seed gives the same bytes on each run, and random content lets a swapped or repeated
   // chunk show up in the final comparison.
   std::mt19937 random(107);
   // 102400 bytes are 1625 chunks of 63 bytes and a last one of 25, which gives the count expected
   // below.
   std::string contents(100 * 1024, '\0');
   for (char& byte : contents)
      byte = char(random());
   ScratchFolder serverFolder;
   ScratchFolder clientFolder;
   serverFolder.writeFile("art/needed.bin", contents);
   serverFolder.writeFile("server.cs", portLine + R"(
      setNetPort($port);
      $pref::Net::PacketRateToClient = 32;
      $pref::Net::PacketSize = 450;
      new FileNeedingObject(Needy) { path = "art/needed.bin"; };
      Needy.setScopeAlways();
      function GameConnection::onConnect(%this, %name)
      {
         %this.setSimulatedNetParams(0.1, 100);
         %this.checkMaxRate();
         %this.activateGhosting();
      }
      function GameConnection::onGhostAlwaysObjectsReceived(%this)
      {
         echo("ALL RECEIVED");
         commandToClient(%this, 'AllReceived');
      }
      function GameConnection::onDrop(%this, %reason) { echo("ONDROP" SPC %reason); schedule(300, 0, quit); }
      schedule(110000, 0, quit);
   )");
   // report() runs from the poll and from the server's command, so the line is printed even when
   // the command comes between two polls; $reported keeps it to one.
   clientFolder.writeFile("client.cs", portLine + R"(
      setNetPort(0);
      $pref::Net::PacketRateToServer = 32;
      $pref::Net::PacketSize = 450;
      $chunks = 0;
      function onFileChunkReceived(%path, %got, %size) { $chunks++; }
      function onGhostAlwaysObjectReceived() { echo("OBJECT RECEIVED"); }
      function GameConnection::onConnectionAccepted(%this)
      {
         %this.setSimulatedNetParams(0.1, 100);
         %this.checkMaxRate();
         schedule(500, 0, watch);
      }
      // The client leaves only once the server has heard that every object
      // arrived: the message saying so may be lost and sent again.
      function report()
      {
         if (!$reported && ServerConnection.getGhostsActive() == 1)
         {
            echo("REGISTERED AFTER" SPC $chunks SPC "CHUNKS");
            $reported = 1;
         }
      }
      function watch()
      {
         report();
         if (!$reported)
            schedule(500, 0, watch);
      }
      function clientCmdAllReceived()
      {
         report();
         ServerConnection.delete("bye");
         schedule(300, 0, quit);
      }
      function GameConnection::onConnectionError(%this, %error) { echo("ERROR" SPC %error); quit(); }
      new GameConnection(ServerConnection);
      ServerConnection.connect("127.0.0.1:" @ $port);
      schedule(100000, 0, quit);
   )");
   // The client connects as soon as its script runs, so the server must have its port open first.
   KorvalProcess server(serverFolder, "server.cs", buildPaths::netPeerExecutable());
   ASSERT_TRUE(server.waitForOutput("UDP initialized on port", 30000));
   KorvalProcess client(clientFolder, "client.cs", buildPaths::netPeerExecutable());
   // The script's own quit after 100 s comes before this limit. Errors and that timeout leave
   // through quit() too, so the output checks below have to tell them from success.
   EXPECT_EQ(0, client.waitForExit(120000));
   server.waitForExit(30000);
   const std::string clientOutput = client.output();
   EXPECT_NE(std::string::npos, clientOutput.find("Sending request for file art/needed.bin")) << clientOutput;
   EXPECT_NE(std::string::npos, clientOutput.find("Saving file art/needed.bin.")) << clientOutput;
   // Every chunk but the last one is reported.
   EXPECT_NE(std::string::npos, clientOutput.find("REGISTERED AFTER 1625 CHUNKS")) << clientOutput;
   EXPECT_EQ(std::string::npos, clientOutput.find("ERROR"));
   EXPECT_NE(std::string::npos, server.output().find("Sending file 'art/needed.bin'.")) << server.output();
   EXPECT_NE(std::string::npos, server.output().find("ALL RECEIVED")) << server.output();
   // Compared inside EXPECT_TRUE so that a mismatch doesn't print 100 KB of binary data.
   EXPECT_TRUE(clientFolder.readFile("art/needed.bin") == contents);
}
} // namespace
