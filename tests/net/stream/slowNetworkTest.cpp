// The TCP services of a korval process through a slow relay that cuts the
// stream into pieces and holds some back: lines, a chunked HTTP body and a
// debugger session arrive as they do on a direct connection.
#include "net/support/tcpPeer.h"
#include "net/support/tcpRelay.h"
#include "support/korvalRun.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
// Counts numbered lines ("<prefix> N") and says at the end whether they came
// whole, once and in order.
std::string countingScript(const char* object, const char* prefix)
{
   // snprintf turns each %% into the single % of a script variable, while the three %s take
   // object, prefix and object, in that order. The text must fit in 1024 bytes, as anything longer
   // would be cut off without an error.
   char script[1024];
   std::snprintf(script, sizeof(script), R"(
      $next = 0;
      function %s::onLine(%%this, %%line)
      {
         if (%%line !$= ("%s" SPC $next) && !$bad) { echo("BAD" SPC $next SPC %%line); $bad = 1; }
         $next++;
      }
      function %s::onDisconnect(%%this) { echo("LINES" SPC $next SPC ($bad ? "BAD" : "OK")); quit(); }
      schedule(120000, 0, quit);
   )",
                 object, prefix, object);
   return script;
}
} // namespace

TEST(SlowNetwork, TenThousandLinesArriveWholeOnceAndInOrder)
{
   TcpListener listener;
   // korval connects to the relay's port, so the peer accepted below is the relay's onward
   // connection.
   TcpRelay relay(listener.port());
   ScratchFolder folder;
   folder.writeFile("main.cs", "new TCPObject(Cl);\n" + countingScript("Cl", "line") + "Cl.connect(\"127.0.0.1:" +
                                  std::to_string(relay.port()) + "\");\n");
   KorvalProcess korval(folder, "main.cs");
   TcpPeer peer = listener.accept(30000);
   ASSERT_TRUE(peer.connected());
   std::string lines;
   // Even numbers end in LF and odd ones in CR LF, so both endings must give the script the same
   // bare text.
   for (int i = 0; i < 10000; ++i)
      lines += "line " + std::to_string(i) + (i % 2 ? "\r\n" : "\n");
   peer.send(lines);
   peer.close();
   EXPECT_EQ(0, korval.waitForExit(120000));
   // The exit code alone proves little, because the script's 120 s limit also calls quit(). Only
   // onDisconnect prints the total, and one lost, repeated or torn line turns OK into BAD.
   EXPECT_NE(std::string::npos, korval.output().find("LINES 10000 OK")) << korval.output();
}

TEST(SlowNetwork, AChunkedBodyArrivesIntact)
{
   TcpListener listener;
   TcpRelay relay(listener.port());
   ScratchFolder folder;
   folder.writeFile("main.cs", "new HTTPObject(H);\n" + countingScript("H", "row") + "H.get(\"127.0.0.1:" +
                                  std::to_string(relay.port()) + "\", \"/rows\");\n");
   KorvalProcess korval(folder, "main.cs");
   TcpPeer peer = listener.accept(30000);
   ASSERT_TRUE(peer.connected());
   std::string line;
   // Takes the request up to its blank line, so no unread bytes are left when the peer closes.
   while (peer.readLine(line, 30000) && !line.empty())
   {
   }
   std::string body;
   for (int i = 0; i < 2000; ++i)
      body += "row " + std::to_string(i) + "\n";
   std::string reply = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
   // Chunks ignore line ends. The body is 16890 bytes, giving four chunks of size "1000" in hex
   // and a last one of "1fa"; the first ends after "row 52" of row 525, which the client must join
   // again.
   for (size_t at = 0; at < body.size(); at += 4096)
   {
      const std::string chunk = body.substr(at, 4096);
      char size[16];
      std::snprintf(size, sizeof(size), "%zx", chunk.size());
      reply += std::string(size) + "\r\n" + chunk + "\r\n";
   }
   reply += "0\r\n\r\n";
   peer.send(reply);
   peer.close();
   EXPECT_EQ(0, korval.waitForExit(120000));
   EXPECT_NE(std::string::npos, korval.output().find("LINES 2000 OK")) << korval.output();
}

TEST(SlowNetwork, ADebuggerSessionRunsAsItDoesDirectly)
{
   const int port = freeStreamPort();
   ScratchFolder folder;
   folder.writeFile("tick.cs", "function tick()\n{\n   $ticks++;\n   schedule(100, 0, tick);\n}\n");
   folder.writeFile("main.cs", "dbgSetParameters(" + std::to_string(port) +
                                  ", \"secret\");\nexec(\"tick.cs\");\ntick();\necho(\"READY\");\n"
                                  "schedule(120000, 0, quit);\n");
   KorvalProcess korval(folder, "main.cs");
   // READY is echoed after dbgSetParameters has run, so the client doesn't connect before the port
   // is set.
   ASSERT_TRUE(korval.waitForOutput("READY", 30000));
   TcpRelay relay(port);
   TcpPeer client;
   ASSERT_TRUE(client.connect(relay.port(), 30000));
   std::string reply;
   client.send("secret\r\n");
   ASSERT_TRUE(client.readLine(reply, 30000));
   EXPECT_EQ("PASS Connected.", reply);
   client.send("BRKSET tick.cs 3 false 0 true\r\n");
   ASSERT_TRUE(client.readLineStarting("BREAK ", reply, 30000));
   EXPECT_EQ("BREAK tick.cs 3 tick", reply);
   client.send("EVAL t 0 1+2\r\n");
   ASSERT_TRUE(client.readLineStarting("EVALOUT ", reply, 30000));
   EXPECT_EQ("EVALOUT t 3", reply);
   // The breakpoint is cleared before CONTINUE, otherwise a later tick would stop there again.
   client.send("BRKCLR tick.cs 3\r\nCONTINUE\r\n");
   ASSERT_TRUE(client.readLineStarting("RUNNING", reply, 30000));
}
