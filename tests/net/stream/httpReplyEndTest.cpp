// Where an HTTP object's reply ends, in process on 127.0.0.1 against the
// test's own peer and Python's standard HTTP/1.1 server: at its length or
// last chunk as well as at the server's close, with the socket closed from
// here and "onDisconnect" raised either way, whether or not the server keeps
// the connection open; a reply cut short, or silent for too long, is
// reported in one line naming the host and path. Every wait is bounded; the
// silence is timed on the engine's clocks, moved by the test.
#include "console/console.h"
#include "console/objects/simEvents.h"
#include "net/stream/httpObject.h"
#include "net/support/pythonPeer.h"
#include "net/support/tcpGame.h"
#include "net/support/tcpPeer.h"
#include "platform/platform.h"
#include "support/consoleCapture.h"
#include "support/scratchFolder.h"
#include "support/simTest.h"

#include <string>
#include <vector>

namespace
{
class HttpReplyEndTest : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      ASSERT_TRUE(Net::init());
      Con::evaluateText("function Web::onLine(%this, %line) { echo(\"LINE[\" @ %line @ \"]\"); }"
                        "function Web::onDisconnect(%this) { echo(\"DISC\"); }"
                        "function Web::onConnectFailed(%this) { echo(\"FAILED\"); }");
      web = make<HTTPObject>("Web");
   }
   void TearDown() override
   {
      Sim::closeDown();
      Net::shutdown();
   }

   // The script's callbacks and the object's reports, in order.
   static std::vector<std::string> heard(const OutputCapture& capture)
   {
      std::vector<std::string> lines;
      for (const std::string& line : capture.texts())
         if (line.rfind("LINE[", 0) == 0 || line == "DISC" || line == "FAILED" || line.rfind("HTTPObject:", 0) == 0)
            lines.push_back(line);
      return lines;
   }
   // Frames until the script heard the end of the reply; false when it
   // didn't within ten seconds.
   bool framesUntilTheEnd(const OutputCapture& capture)
   {
      for (U32 frame = 0; frame < 2000; ++frame)
      {
         const std::vector<std::string> lines = heard(capture);
         if (!lines.empty() && (lines.back() == "DISC" || lines.back() == "FAILED"))
            return true;
         Platform::sleepMs(5);
         game.frame();
      }
      return false;
   }
   // Frames until the request has come to the peer, whole; its text, every
   // line ended by CR LF.
   std::string requestAt(TcpPeer& peer)
   {
      std::string request;
      for (U32 frame = 0; frame < 500; ++frame)
      {
         game.frame();
         std::string line;
         while (peer.readLine(line, 20))
         {
            request += line + "\r\n";
            if (line.empty())
               return request;
         }
      }
      return request;
   }
   // Moves the engine's virtual and simulation clocks as frames would.
   void advance(U32 ms)
   {
      Platform::advanceVirtualTime(ms);
      Sim::advanceBy(ms);
      game.frame();
   }

   TcpGame game;
   HTTPObject* web = nullptr;
};
} // namespace

TEST_F(HttpReplyEndTest, TheReplyEndsAtItsLengthOrLastChunkAsWellAsAtTheClose)
{
   const std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
   const std::string cutShort = "HTTPObject: the reply from 127.0.0.1:{port} for /page was cut short.";
   const struct
   {
      const char* name;
      std::string reply;
      bool serverCloses;
      std::vector<std::string> heard;
   } cases[] = {
      {"302 with length 0, left open", "HTTP/1.1 302 Found\r\nLocation: /there\r\nContent-Length: 0\r\n\r\n", false,
       {"DISC"}},
      {"length, left open", "HTTP/1.1 200 OK\r\nContent-length:  11 \r\n\r\nhello\nworldHTTP/1.1 200 OK\r\n", false,
       {"LINE[hello]", "LINE[world]", "DISC"}},
      {"last chunk, left open", chunked + "6\r\nhello\n\r\n5\r\nworld\r\n0\r\n\r\nmore", false,
       {"LINE[hello]", "LINE[world]", "DISC"}},
      {"chunked wins over a length", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nTransfer-Encoding: chunked\r\n\r\n"
                                     "6\r\nhello\n\r\n0\r\n\r\n",
       false, {"LINE[hello]", "DISC"}},
      {"bad chunk size, left open", chunked + "zz\r\nhidden\n", false, {cutShort, "DISC"}},
      {"no length, ended by the close", "HTTP/1.1 200 OK\r\n\r\none\ntwo", true, {"LINE[one]", "LINE[two]", "DISC"}},
      {"length cut short", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc\nde", true,
       {"LINE[abc]", cutShort, "LINE[de]", "DISC"}},
      {"chunk cut short", chunked + "6\r\nhello\n\r\n10\r\npart", true,
       {"LINE[hello]", cutShort, "LINE[part]", "DISC"}},
      {"before the last chunk", chunked + "6\r\nhello\n\r\n", true, {"LINE[hello]", cutShort, "DISC"}},
      {"no reply at all", "", true, {cutShort, "DISC"}},
      {"headers cut short", "HTTP/1.1 200 OK\r\nContent-Len", true, {cutShort, "DISC"}},
   };
   for (const auto& test : cases)
   {
      SCOPED_TRACE(test.name);
      TcpListener listener;
      const std::string address = "127.0.0.1:" + std::to_string(listener.port());
      OutputCapture capture;
      web->get(address.c_str(), "/page", nullptr);
      TcpPeer peer = listener.accept(30000);
      ASSERT_TRUE(peer.connected());
      EXPECT_EQ("GET /page HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n", requestAt(peer));
      peer.send(test.reply);
      if (test.serverCloses)
         peer.close();
      EXPECT_TRUE(framesUntilTheEnd(capture));
      std::vector<std::string> expected = test.heard;
      for (std::string& line : expected)
         if (line == cutShort)
            line = "HTTPObject: the reply from " + address + " for /page was cut short.";
      EXPECT_EQ(expected, heard(capture));
      // The object closed its end: a server that kept it open sees the close.
      EXPECT_EQ(Net::NoSocket, web->socket());
      if (!test.serverCloses)
      {
         EXPECT_TRUE(peer.waitForClose(30000));
      }
      // Nothing of the old connection comes later.
      for (U32 frame = 0; frame < 5; ++frame)
         game.frame();
      EXPECT_EQ(expected, heard(capture));
   }
}

TEST_F(HttpReplyEndTest, AReplyThatKeepsSilentIsGivenUp)
{
   // Silent from the start, or after its status line: the time counts from
   // the last bytes that came.
   for (const bool statusLineFirst : {false, true})
   {
      SCOPED_TRACE(statusLineFirst);
      TcpListener listener;
      const std::string address = "127.0.0.1:" + std::to_string(listener.port());
      OutputCapture capture;
      web->get(address.c_str(), "/slow", "token=1");
      TcpPeer peer = listener.accept(30000);
      ASSERT_TRUE(peer.connected());
      requestAt(peer);
      if (statusLineFirst)
      {
         advance(HTTPObject::ReplyTimeoutMs / 2);
         peer.send("HTTP/1.1 200 OK\r\n");
         for (U32 frame = 0; frame < 500 && web->reply().state() == HttpReply::StatusLine; ++frame)
         {
            Platform::sleepMs(5);
            game.frame();
         }
         ASSERT_EQ(HttpReply::Headers, web->reply().state());
      }
      advance(HTTPObject::ReplyTimeoutMs - 1);
      EXPECT_TRUE(heard(capture).empty());
      EXPECT_FALSE(peer.waitForClose(0));
      advance(1);
      const std::vector<std::string> expected = {
         "HTTPObject: the reply from " + address + " for /slow was cut short: nothing came for 30 s.", "DISC"};
      EXPECT_EQ(expected, heard(capture));
      EXPECT_TRUE(peer.waitForClose(30000));
      // The watch ends with the reply: no event is left behind for it.
      U32 left = 0;
      EXPECT_FALSE(Sim::timeToNextEvent(left));
   }
}

// Python's standard server keeps an HTTP/1.1 connection open after its reply
// unless the request asks otherwise.
TEST_F(HttpReplyEndTest, PythonsHttp11ServerEndsTheReply)
{
   ScratchFolder folder;
   folder.writeFile("site/data.txt", "first\nsecond\n");
   PythonPeer server("tests/net/stream/keepAliveServer.py", folder / "port.txt", {folder / "site", "60"});
   const int port = server.port();
   ASSERT_NE(0, port) << "python3 keepAliveServer.py did not start";
   OutputCapture capture;
   web->get(("127.0.0.1:" + std::to_string(port)).c_str(), "/data.txt", nullptr);
   ASSERT_TRUE(framesUntilTheEnd(capture));
   EXPECT_EQ((std::vector<std::string>{"LINE[first]", "LINE[second]", "DISC"}), heard(capture));
}
