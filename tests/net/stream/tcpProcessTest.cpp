// TCP objects and HTTP objects in a korval process on 127.0.0.1, against the
// test's own peers: lines out of the stream, sends, listening and adopting
// connections, refused connects, HTTP requests and replies. Every run and
// every wait is bounded.
#include "net/support/tcpPeer.h"
#include "support/korvalRun.h"
#include "support/outputLines.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Every outcome prints a marker, and both a failed connect and a disconnect quit, so the process
// ends by itself. The scheduled quit caps a run in which neither happens at 60 seconds. Tests
// append their own connect line, which must come after the object and its callbacks exist.
const char* const kClientScript = R"(
   new TCPObject(Cl);
   function Cl::onConnected(%this) { echo("CONNECTED"); }
   function Cl::onConnectFailed(%this) { echo("CONNECTFAILED"); quit(); }
   function Cl::onLine(%this, %line) { echo("LINE[" @ %line @ "]"); }
   function Cl::onDisconnect(%this) { echo("DISC"); quit(); }
   schedule(60000, 0, quit);
)";

void pause(int ms)
{
   // Only gives the other process time to act. It guarantees nothing, so no expectation may depend
   // on its exact length.
   std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
} // namespace

TEST(TcpProcessTest, LinesArriveAsThePeerSentThem)
{
   const struct
   {
      const char* name;
      // A zero byte ends a line just as \n does. That piece is built with an explicit length of 7,
      // because a plain literal would stop at the zero byte and send only "x".
      std::vector<std::string> pieces;
      std::vector<std::string> lines;
      // Text that must appear nowhere in the output. For the two MiB case, 2 << 20 is 2097152
      // bytes against a limit of 1048576, so not even part of the line may reach onLine.
      std::vector<std::string> never;
   } cases[] = {
      {"joined across receives", {"a\r\nb", "c\n"}, {"LINE[a]", "LINE[bc]", "DISC"}, {}},
      {"last line flushed at the close", {"GET", " ", "/"}, {"LINE[GET /]", "DISC"}, {}},
      {"zero byte and empty line", {std::string("x\0y\n\nz\n", 7)}, {"LINE[x]", "LINE[y]", "LINE[]", "LINE[z]", "DISC"},
       {}},
      {"two MiB without a line end",
       {std::string(2 << 20, 'x')},
       {"TCPObject: a line longer than 1048576 bytes; connection closed.", "DISC"},
       {"LINE["}},
   };
   for (const auto& test : cases)
   {
      SCOPED_TRACE(test.name);
      // The listener opens before the process starts, since its port number is written into the
      // script.
      TcpListener listener;
      ScratchFolder folder;
      folder.writeFile("main.cs", std::string(kClientScript) + "Cl.connect(\"127.0.0.1:" +
                                     std::to_string(listener.port()) + "\");\n");
      KorvalProcess korval(folder, "main.cs");
      TcpPeer peer = listener.accept(30000);
      ASSERT_TRUE(peer.connected());
      for (const std::string& piece : test.pieces)
      {
         peer.send(piece);
         // The gap makes it likely that each piece arrives in a receive of its own. Sent back to
         // back, TCP could merge "a\r\nb" and "c\n", and joining "b" with "c" across receives
         // would go untested.
         pause(100);
      }
      // The close does two jobs: it flushes a line without an end, such as "GET /", and it
      // triggers onDisconnect, whose quit lets the wait below succeed.
      peer.close();
      EXPECT_EQ(0, korval.waitForExit(60000));
      EXPECT_TRUE(containsInOrder(korval.output(), test.lines));
      for (const std::string& text : test.never)
         EXPECT_EQ(std::string::npos, korval.output().find(text)) << text;
   }
}

TEST(TcpProcessTest, SendsListensAndFailsToConnect)
{
   // send writes each argument's bytes and nothing else.
   {
      TcpListener listener;
      ScratchFolder folder;
      // The second definition of Cl::onConnected replaces the one in the common script. The
      // disconnect comes 200 ms after the send and the quit 200 ms after that, so the peer sees
      // the end of the stream while the process is still running.
      folder.writeFile("main.cs", std::string(kClientScript) +
                                     "function Cl::onConnected(%this) { %this.send(\"GET\", \" \", \"/\"); "
                                     "%this.schedule(200, disconnect); schedule(400, 0, quit); }\n"
                                     "Cl.connect(\"127.0.0.1:" + std::to_string(listener.port()) + "\");\n");
      KorvalProcess korval(folder, "main.cs");
      TcpPeer peer = listener.accept(30000);
      ASSERT_TRUE(peer.connected());
      std::string bytes;
      // Returns once the script's disconnect ends the stream, so the comparison covers everything
      // sent: five bytes, with no separator or line end added between the three arguments.
      EXPECT_TRUE(peer.readToEnd(bytes, 30000));
      EXPECT_EQ("GET /", bytes);
      EXPECT_EQ(0, korval.waitForExit(60000));
   }
   // Nothing listening.
   {
      ScratchFolder folder;
      // A port that was just free has no listener, so the connect is refused and onConnectFailed
      // prints its marker and quits.
      folder.writeFile("main.cs", std::string(kClientScript) + "Cl.connect(\"127.0.0.1:" +
                                     std::to_string(freeStreamPort()) + "\");\n");
      KorvalProcess korval(folder, "main.cs");
      EXPECT_EQ(0, korval.waitForExit(60000));
      EXPECT_NE(std::string::npos, korval.output().find("CONNECTFAILED"));
   }
   // A listener adopts two callers by their tags; every object is in TCPGroup.
   {
      const int port = freeStreamPort();
      ScratchFolder folder;
      // Passing the tag as the second constructor argument adopts the waiting connection. The line
      // and disconnect callbacks sit on TCPObject itself, so they serve each adopted object
      // whatever its name. The second disconnect prints the group's count and quits.
      folder.writeFile("main.cs", R"(
         new TCPObject(Server);
         function Server::onConnectRequest(%this, %address, %tag)
         {
            echo("REQUEST" SPC getSubStr(%address, 0, 13));
            %conn = new TCPObject("Conn" @ $count, %tag);
            %conn.send("hello" SPC $count @ "\n");
            $count++;
         }
         function TCPObject::onLine(%this, %line) { echo(%this.getName() SPC "LINE[" @ %line @ "]"); }
         function TCPObject::onDisconnect(%this) { echo(%this.getName() SPC "DISC"); $gone++; if ($gone == 2) { echo("GROUP" SPC TCPGroup.getCount()); quit(); } }
         Server.listen()" + std::to_string(port) + R"();
         echo("LISTENING");
         schedule(60000, 0, quit);
      )");
      KorvalProcess korval(folder, "main.cs");
      // Connecting before the script has called listen would be refused, so the marker printed
      // right after that call is awaited first.
      ASSERT_TRUE(korval.waitForOutput("LISTENING", 30000));
      TcpPeer first;
      TcpPeer second;
      ASSERT_TRUE(first.connect(port, 30000));
      ASSERT_TRUE(second.connect(port, 30000));
      std::string line;
      ASSERT_TRUE(first.readLine(line, 30000));
      std::string other;
      ASSERT_TRUE(second.readLine(other, 30000));
      // $count grows with each accepted connection, so the two greetings must differ. Which caller
      // got which is not assumed; only the common prefix is checked.
      EXPECT_NE(line, other);
      EXPECT_EQ(0u, line.find("hello "));
      EXPECT_EQ(0u, other.find("hello "));
      first.send("from first\n");
      second.send("from second\n");
      // Leaves time for both lines to be read before the closes begin, as the second disconnect
      // ends the process.
      pause(200);
      first.close();
      second.close();
      EXPECT_EQ(0, korval.waitForExit(60000));
      EXPECT_TRUE(containsInOrder(korval.output(), {"REQUEST IP:127.0.0.1", "REQUEST IP:127.0.0.1"}));
      EXPECT_NE(std::string::npos, korval.output().find("LINE[from first]"));
      EXPECT_NE(std::string::npos, korval.output().find("LINE[from second]"));
      // The listener and both adopted connections.
      EXPECT_NE(std::string::npos, korval.output().find("GROUP 3"));
   }
}

namespace
{
// One HTTP request as the server reads it: head and, by Content-Length, body.
std::string readRequest(TcpPeer& peer)
{
   std::string request;
   std::string line;
   // Stays 0 for a request without the header, such as a GET, and the body loop is then skipped.
   size_t bodyLength = 0;
   while (peer.readLine(line, 30000))
   {
      // readLine hands back the line without its end, so it is put back here to allow a byte for
      // byte comparison. The empty line closing the head is added too, before the loop stops on
      // it.
      request += line + "\r\n";
      // The prefix is 16 characters long, so "Content-Length: 8" leaves "8" to convert. The match
      // is case-sensitive.
      if (line.rfind("Content-Length: ", 0) == 0)
         bodyLength = size_t(std::stoul(line.substr(16)));
      if (line.empty())
         break;
   }
   // The body has no line end: read it whole.
   std::string body;
   while (body.size() < bodyLength)
   {
      std::string rest;
      // "name=bob" has no line end, so this gives up after two seconds and the bytes that did
      // arrive are collected below. The loop then stops even if the body is short, which shows up
      // as a mismatch in the caller.
      if (!peer.readLine(rest, 2000))
      {
         peer.readToEnd(rest, 0);
         body += rest;
         break;
      }
      body += rest + "\n";
   }
   return request + body;
}

// The disconnect handler quits, so a test that needs a second request must replace it.
const char* const kHttpScript = R"(
   new HTTPObject(H);
   function H::onLine(%this, %line) { echo("LINE[" @ %line @ "]"); }
   function H::onDisconnect(%this) { echo("DISC"); quit(); }
   function H::onConnectFailed(%this) { echo("CONNECTFAILED"); quit(); }
   schedule(60000, 0, quit);
)";
} // namespace

TEST(HttpProcessTest, RequestsAreSentWhole)
{
   const struct
   {
      const char* call;
      // The exact bytes expected. Host leaves out the port even though the address has one, and
      // Content-Length counts the body: "name=bob" is 8.
      std::string request;
   } cases[] = {
      {"H.get($address, \"/a b\", \"x=1&y=2\");",
       "GET /a%20b?x=1%26y=2 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"},
      {"H.get($address, \"/caf\xC3\xA9\");", "GET /caf%C3%A9 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"},
      {"H.post($address, \"/form\", \"\", \"name=bob\");",
       "POST /form HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Type: application/x-www-form-urlencoded\r\n"
       "Content-Length: 8\r\n\r\nname=bob"},
   };
   for (const auto& test : cases)
   {
      SCOPED_TRACE(test.call);
      TcpListener listener;
      ScratchFolder folder;
      // $address is set ahead of the call because the calls in the table read it.
      folder.writeFile("main.cs", std::string(kHttpScript) + "$address = \"127.0.0.1:" +
                                     std::to_string(listener.port()) + "\";\n" + test.call + "\n");
      KorvalProcess korval(folder, "main.cs");
      TcpPeer peer = listener.accept(30000);
      ASSERT_TRUE(peer.connected());
      EXPECT_EQ(test.request, readRequest(peer));
      // No length is given, so the body runs to the close, and "ok", having no line end, is
      // delivered only by the flush at that point.
      peer.send("HTTP/1.1 200 OK\r\n\r\nok");
      peer.close();
      EXPECT_EQ(0, korval.waitForExit(60000));
      EXPECT_TRUE(containsInOrder(korval.output(), {"LINE[ok]", "DISC"}));
   }
}

TEST(HttpProcessTest, RepliesReachOnLineAndBadChunkSizesEndThem)
{
   const std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nX-Secret-Header: 1\r\n\r\n";
   const struct
   {
      const char* name;
      // In the first reply 1a is 26 bytes: 24 letters plus \r\n. The chunks "sp" and "lit\n" then
      // join into "split", so a chunk's edge must not end a line.
      std::string reply;
      std::vector<std::string> lines;
   } cases[] = {
      {"chunked, a line across chunks", chunked + "1a;ext=1\r\nabcdefghijklmnopqrstuvwx\r\n\r\n2\r\nsp\r\n4\r\nlit\n\r\n0\r\n\r\n",
       {"LINE[abcdefghijklmnopqrstuvwx]", "LINE[split]"}},
      {"ended by the close", "HTTP/1.1 200 OK\r\n\r\nfirst\r\nlast", {"LINE[first]", "LINE[last]", "DISC"}},
      {"error page", "HTTP/1.1 404 Not Found\r\n\r\nnot here\n", {"LINE[not here]", "DISC"}},
   };
   for (const auto& test : cases)
   {
      SCOPED_TRACE(test.name);
      TcpListener listener;
      ScratchFolder folder;
      folder.writeFile("main.cs", std::string(kHttpScript) + "H.get(\"127.0.0.1:" + std::to_string(listener.port()) +
                                     "\", \"/\");\n");
      KorvalProcess korval(folder, "main.cs");
      TcpPeer peer = listener.accept(30000);
      ASSERT_TRUE(peer.connected());
      // The request is read before replying because closing a socket with unread bytes can reset
      // the connection and lose the reply.
      readRequest(peer);
      // Steps of five bytes cut through headers, size lines and line ends alike.
      for (size_t at = 0; at < test.reply.size(); at += 5)
         peer.send(test.reply.substr(at, 5));
      peer.close();
      EXPECT_EQ(0, korval.waitForExit(60000));
      EXPECT_TRUE(containsInOrder(korval.output(), test.lines));
      // Neither the status line nor the headers may be handed to onLine.
      EXPECT_EQ(std::string::npos, korval.output().find("Secret-Header"));
      EXPECT_EQ(std::string::npos, korval.output().find("LINE[HTTP"));
   }

   // Crafted sizes end the reply with the connection still open; the same
   // object then makes another request.
   for (const char* size : {"zzzzzzzzzz", "fffffffff", "-5", ""})
   {
      // Each size is invalid in its own way: letters that are not hex, nine digits, a sign, and no
      // digits at all.
      SCOPED_TRACE(size);
      TcpListener listener;
      ScratchFolder folder;
      // This onDisconnect replaces the quitting one, so the process survives the end of the first
      // reply. The second request follows 1.5 seconds after the start, on the same object.
      folder.writeFile("main.cs", std::string(kHttpScript) + R"(
         function H::onDisconnect(%this) { echo("DISC"); }
         function again() { H.get($address, "/again"); }
         $address = "127.0.0.1:)" + std::to_string(listener.port()) +
                                     R"(";
         H.get($address, "/");
         schedule(1500, 0, again);
      )");
      KorvalProcess korval(folder, "main.cs");
      TcpPeer peer = listener.accept(30000);
      ASSERT_TRUE(peer.connected());
      readRequest(peer);
      peer.send(chunked + size + "\r\nhidden\n" + "5\r\nmore\n\r\n");
      // The first peer is still open here, so a second connection shows that the object ended the
      // reply itself instead of waiting for the close.
      TcpPeer second = listener.accept(30000);
      ASSERT_TRUE(second.connected());
      EXPECT_EQ(0u, readRequest(second).find("GET /again HTTP/1.1"));
      second.send("HTTP/1.1 200 OK\r\n\r\nsecond\n");
      second.close();
      ASSERT_TRUE(korval.waitForOutput("LINE[second]", 30000));
      // Checked only after the second reply was seen, when text wrongly taken from the first would
      // already have been printed.
      EXPECT_EQ(std::string::npos, korval.output().find("LINE[hidden]"));
      EXPECT_EQ(std::string::npos, korval.output().find("LINE[more]"));
   }
}
