// HTTP requests started from the callbacks of other connections, in a korval
// process against a peer that logs every request (requestLogServer.py): a
// callback that closes its own connection and starts a request, as the
// peer's close of that connection still waits to be dispatched, must not
// hand that close to the new request. Every run and every wait is bounded.
#include "net/support/pythonPeer.h"
#include "support/korvalRun.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> linesOf(const std::string& text)
{
   std::vector<std::string> lines;
   std::istringstream stream(text);
   for (std::string line; std::getline(stream, line);)
      lines.push_back(line);
   return lines;
}

// requestLogServer.py in the background, its port file and log in the folder.
class RequestLogServer
{
public:
   explicit RequestLogServer(const ScratchFolder& folder)
      : mFolder(folder),
        mPeer("tests/net/stream/requestLogServer.py", folder / "port.txt", {folder / "requests.log", "60"})
   {
   }

   int port() const { return mPeer.port(); }
   std::vector<std::string> requests() const { return linesOf(mFolder.readFile("requests.log")); }

private:
   const ScratchFolder& mFolder;
   PythonPeer mPeer;
};

// Each step starts the next from a callback: a TCP object's line, an HTTP
// object's line, a scheduled function, an HTTP object's and a TCP object's
// disconnect. The first two close their own connection first.
const char* const kChainScript = R"(
   new TCPObject(Raw);
   new TCPObject(Last);
   new HTTPObject(Plain);
   new HTTPObject(Query);
   function Raw::onConnected(%this) { %this.send("raw\n"); }
   function Raw::onLine(%this, %line)
   {
      echo("Raw: " @ %line);
      %this.disconnect();
      Plain.get($address, "/plain");
   }
   function Raw::onDisconnect(%this) { echo("Raw: disconnect"); }
   function Plain::onLine(%this, %line)
   {
      echo("Plain: " @ %line);
      if (%line !$= "/plain")
         return;
      %this.disconnect();
      Query.get($address, "/query", "a=1&b=2");
   }
   function Plain::onDisconnect(%this) { echo("Plain: disconnect"); Last.connect($address); }
   function Query::onLine(%this, %line) { echo("Query: " @ %line); }
   function Query::onDisconnect(%this)
   {
      echo("Query: disconnect");
      if ($scheduled)
         quit();
      $scheduled = 1;
      schedule(10, 0, fromSchedule);
   }
   function fromSchedule() { echo("scheduled"); Plain.get($address, "/scheduled"); }
   function Last::onConnected(%this) { %this.send("last\n"); }
   function Last::onLine(%this, %line) { echo("Last: " @ %line); }
   function Last::onDisconnect(%this) { echo("Last: disconnect"); Query.get($address, "/last"); }
   schedule(20000, 0, quit);
   Raw.connect($address);
)";
} // namespace

TEST(HttpRequestChain, EachGetSendsOneWholeRequestWhicheverCallbackStartsIt)
{
   ScratchFolder folder;
   RequestLogServer server(folder);
   const int port = server.port();
   ASSERT_NE(0, port) << "python3 requestLogServer.py did not start";
   folder.writeFile("main.cs", "$address = \"127.0.0.1:" + std::to_string(port) + "\";\n" + kChainScript);
   KorvalProcess korval(folder, "main.cs");
   ASSERT_EQ(0, korval.waitForExit(30000)) << korval.output();

   const std::vector<std::string> requests = {
      "raw",
      "GET /plain HTTP/1.1 | Host: 127.0.0.1",
      "GET /query?a=1%26b=2 HTTP/1.1 | Host: 127.0.0.1",
      "GET /scheduled HTTP/1.1 | Host: 127.0.0.1",
      "last",
      "GET /last HTTP/1.1 | Host: 127.0.0.1",
   };
   EXPECT_EQ(requests, server.requests());
   // The connections closed in their own callbacks raise nothing more: no
   // other object hears of their close.
   const std::vector<std::string> callbacks = {
      "Raw: hello raw",  "Plain: /plain",      "Query: /query?a=1%26b=2", "Query: disconnect",
      "scheduled",       "Plain: /scheduled",  "Plain: disconnect",       "Last: hello last",
      "Last: disconnect", "Query: /last",      "Query: disconnect",
   };
   std::vector<std::string> seen;
   for (const std::string& line : linesOf(korval.output()))
      for (const char* prefix : {"Raw:", "Plain:", "Query:", "Last:", "scheduled"})
         if (line.rfind(prefix, 0) == 0)
            seen.push_back(line);
   EXPECT_EQ(callbacks, seen);
}
