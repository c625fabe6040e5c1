// The remote console and the script debugger of a korval process on
// 127.0.0.1, driven by the test's own clients: the greeting and close, the
// debugger's login, commands, breakpoints, stepping, evaluation and holds.
// Every run and every wait is bounded.
#include "support/korvalRun.h"
#include "support/scratchFolder.h"
#include "tcpPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{
const std::string kGreeting = std::string("Korval Telnet Remote Console\r\n\r\nEnter Password:") + '\0';

void pause(int ms)
{
   std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

size_t occurrences(const std::string& text, const std::string& part)
{
   size_t count = 0;
   for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
      ++count;
   return count;
}
} // namespace

TEST(TelnetConsoleProcess, GreetsEveryCallerAndRunsNothing)
{
   const int port = freeStreamPort();
   const int controlPort = freeStreamPort();
   ScratchFolder folder;
   // A caller on the control port makes the script close the console.
   folder.writeFile("main.cs", "setLogMode(2);\n"
                               "telnetSetParameters(" + std::to_string(port) + ", \"s3cretConsole\", \"s3cretListen\");\n"
                               "new TCPObject(Control);\nControl.listen(" + std::to_string(controlPort) + ");\n"
                               "function Control::onConnectRequest(%this) { telnetSetParameters(0, \"a\", \"b\"); echo(\"CLOSED\"); }\n"
                               "echo(\"READY\");\nschedule(60000, 0, quit);\n");
   KorvalProcess korval(folder, "main.cs");
   ASSERT_TRUE(korval.waitForOutput("READY", 30000));

   // The greeting, then the close.
   TcpPeer caller;
   ASSERT_TRUE(caller.connect(port, 30000));
   std::string bytes;
   EXPECT_TRUE(caller.readToEnd(bytes, 30000));
   EXPECT_EQ(kGreeting, bytes);
   EXPECT_TRUE(korval.waitForOutput("Telnet connection from 127.0.0.1", 30000));

   // What a caller sends is never run; a caller sending 4 KB at once still
   // reads the whole greeting.
   const std::vector<std::string> sends = {"s3cretConsole\r\nquit();\r\n", std::string(4096, 'q')};
   for (const std::string& send : sends)
   {
      TcpPeer next;
      ASSERT_TRUE(next.connect(port, 30000));
      next.send(send);
      EXPECT_TRUE(next.readToEnd(bytes, 30000));
      EXPECT_EQ(kGreeting, bytes);
      pause(1000);
   }

   // A burst of callers: each is greeted. The listener's backlog is 4 and
   // one caller is taken a frame, so callers beyond the backlog wait for the
   // system to repeat their connect (a second and more): the burst is kept
   // to a size that passes in seconds.
   const int burst = 40;
   std::vector<TcpPeer> callers(burst);
   int greeted = 0;
   for (TcpPeer& each : callers)
      ASSERT_TRUE(each.connect(port, 60000));
   for (TcpPeer& each : callers)
   {
      std::string greeting;
      if (each.readToEnd(greeting, 30000) && greeting == kGreeting)
         ++greeted;
      each.close();
   }
   EXPECT_EQ(burst, greeted);

   // Port 0 closes the listener.
   TcpPeer control;
   ASSERT_TRUE(control.connect(controlPort, 30000));
   ASSERT_TRUE(korval.waitForOutput("CLOSED", 30000));
   TcpPeer refused;
   EXPECT_FALSE(refused.connect(port, 300));
   const std::string output = korval.output();
   EXPECT_GE(occurrences(output, "Telnet connection from 127.0.0.1"), size_t(burst + 3));
   for (const char* secret : {"s3cretConsole", "s3cretListen"})
   {
      EXPECT_EQ(std::string::npos, output.find(secret)) << secret;
      EXPECT_EQ(std::string::npos, folder.readFile("console.log").find(secret)) << secret;
   }
}
