// A peer on 127.0.0.1 that sends as fast as loopback goes, 128 MB of short
// lines to a TCPObject and of endless header lines to an HTTPObject: korval
// takes a bounded share a frame and leaves the rest to the system's window,
// so its memory stays within 64 MB of where it started and its frames keep
// running (the script's heartbeat sees the lines arrive a part at a time).
// Memory is read from the process; heartbeats are counted by the lines each
// one saw. Every wait is bounded.
#include "net/support/processStatus.h"
#include "net/support/tcpPeer.h"
#include "support/korvalRun.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

namespace
{
const size_t kFloodBytes = 128u << 20;
const long kMaxGrowthKb = 64 * 1024;

// Heartbeats that saw some of the lines but not all: frames that ran while
// the flood went on.
size_t beatsDuringTheFlood(const std::string& output, double lines)
{
   std::istringstream text(output);
   std::string line;
   size_t beats = 0;
   while (std::getline(text, line))
   {
      if (line.compare(0, 5, "BEAT ") != 0)
         continue;
      const double seen = std::atof(line.c_str() + 5);
      beats += seen > 0 && seen < lines ? 1 : 0;
   }
   return beats;
}
} // namespace

TEST(FastPeerTest, AFloodKeepsMemoryBoundedAndFramesRunning)
{
   const struct
   {
      const char* name;
      const char* object;
      const char* start;
      std::string head;
      std::string unit;
      std::string tail;
   } cases[] = {
      {"TCP lines", "TCPObject", "Peer.connect($address);", "", "a line of the flood, 64 bytes long, to make the script work.\n",
       "END\n"},
      {"HTTP header lines", "HTTPObject", "Peer.get($address, \"/\");", "HTTP/1.1 200 OK\r\n",
       "X-Filler: a header line that never ends the headers, 64 bytes\r\n", "\r\nEND\n"},
   };
   for (const auto& test : cases)
   {
      SCOPED_TRACE(test.name);
      TcpListener listener;
      ScratchFolder folder;
      folder.writeFile("main.cs", "$address = \"127.0.0.1:" + std::to_string(listener.port()) + "\";\nnew " +
                                     test.object + "(Peer);\n" + R"(
         function Peer::onConnected(%this) { echo("CONNECTED"); }
         function Peer::onLine(%this, %line) { $lines++; if (%line $= "END") echo("END" SPC $lines); }
         function Peer::onDisconnect(%this) { new TCPObject(Bye); Bye.connect($address); }
         function Bye::onDisconnect(%this) { quit(); }
         function beat() { echo("BEAT" SPC $lines); schedule(100, 0, beat); }
         beat();
         schedule(300000, 0, quit);
      )" + test.start + "\n");
      KorvalProcess korval(folder, "main.cs");
      TcpPeer peer = listener.accept(30000);
      ASSERT_TRUE(peer.connected());
      ASSERT_TRUE(korval.waitForOutput("CONNECTED", 30000));
      // The request is read first: unread bytes would make the close a reset,
      // which may throw away what korval has not read yet.
      if (!test.head.empty())
      {
         std::string line;
         while (peer.readLine(line, 30000) && !line.empty())
            ;
      }
      const long startKb = statusKiB(korval.pid(), "VmRSS:");
      ASSERT_GT(startKb, 0);

      std::thread sender([&] {
         std::string block;
         while (block.size() < (1u << 20))
            block += test.unit;
         peer.send(test.head);
         for (size_t sent = 0; sent < kFloodBytes; sent += block.size())
            peer.send(block);
         peer.send(test.tail);
         peer.close();
      });
      const bool ended = korval.waitForOutput("END", 240000);
      sender.join();
      ASSERT_TRUE(ended);
      const long peakKb = statusKiB(korval.pid(), "VmHWM:");
      TcpPeer bye = listener.accept(30000);
      bye.close();
      EXPECT_EQ(0, korval.waitForExit(30000));

      // AddressSanitizer keeps freed blocks resident a while: a korval built
      // with it has its leak check and the heartbeat instead of the bound.
      if (!mapsLibrary(korval.pid(), "libasan"))
      {
         EXPECT_LE(peakKb - startKb, kMaxGrowthKb);
      }
      // Header lines reach no script and go by too fast to count beats in.
      if (test.head.empty())
      {
         EXPECT_GE(beatsDuringTheFlood(korval.output(), double(kFloodBytes / test.unit.size())), 3u);
      }
   }
}
