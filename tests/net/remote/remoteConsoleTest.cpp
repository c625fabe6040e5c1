// The remote console and the script debugger of a korval process on
// 127.0.0.1, driven by the test's own clients: the greeting and close, the
// debugger's login, commands, breakpoints, stepping, evaluation and holds.
// Every run and every wait is bounded.
#include "net/support/tcpPeer.h"
#include "support/korvalRun.h"
#include "support/outputLines.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
const std::string kGreeting = std::string("Korval Telnet Remote Console\r\n\r\nEnter Password:") + '\0';

void pause(int ms)
{
   std::this_thread::sleep_for(std::chrono::milliseconds(ms));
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

namespace
{
// A function that reschedules itself every 100 ms; line 3 is its first
// statement, line 4 a call, line 2 holds no code.
const char* const kTickScript = R"(function tick()
{
   $ticks++;
   inner(1);
   schedule(100, 0, tick);
}

function inner(%a)
{
   %b = %a + 1;
   $inner = %b;
}
)";

// Watches dbgIsConnected from the running program.
const char* const kDebuggee = R"(
   function watchConnection()
   {
      %now = dbgIsConnected();
      if (%now !$= $lastConnected)
         echo("ISCONNECTED" SPC %now);
      $lastConnected = %now;
      schedule(50, 0, watchConnection);
   }
   exec("tick.cs");
   tick();
   watchConnection();
   echo("READY");
   schedule(120000, 0, quit);
)";

struct Debuggee
{
   // setUp runs first; extra files are written beside the scripts.
   explicit Debuggee(const std::string& setUp = "",
                     const std::vector<std::pair<std::string, std::string>>& extraFiles = {})
   {
      for (const auto& file : extraFiles)
         folder.writeFile(file.first, file.second);
      folder.writeFile("tick.cs", kTickScript);
      folder.writeFile("later.cs", "\n\nfunction later()\n{\n   echo(\"later\");\n}\n");
      folder.writeFile("main.cs", setUp + "dbgSetParameters(" + std::to_string(port) + ", \"secret\");\n" + kDebuggee);
      korval.reset(new KorvalProcess(folder, "main.cs"));
   }

   // A client that gave the password.
   bool login(TcpPeer& client)
   {
      std::string reply;
      return client.connect(port, 30000) && client.send("secret\r\n") && client.readLine(reply, 30000) &&
             reply == "PASS Connected.";
   }

   const int port = freeStreamPort();
   ScratchFolder folder;
   std::unique_ptr<KorvalProcess> korval;
};

// Sends the line and reads up to the first reply line starting with expect
// (console lines and others in between are skipped).
::testing::AssertionResult exchange(TcpPeer& client, const std::string& line, const std::string& expect,
                                    std::string* reply = nullptr)
{
   if (!client.send(line + "\r\n"))
      return ::testing::AssertionFailure() << "could not send " << line;
   std::string got;
   if (!client.readLineStarting(expect, got, 30000))
      return ::testing::AssertionFailure() << "no reply starting \"" << expect << "\" to " << line;
   if (reply)
      *reply = got;
   return ::testing::AssertionSuccess();
}

// The next line starting with prefix, sent by the debugger on its own.
::testing::AssertionResult arrives(TcpPeer& client, const std::string& prefix, std::string* reply = nullptr)
{
   std::string got;
   if (!client.readLineStarting(prefix, got, 30000))
      return ::testing::AssertionFailure() << "no line starting \"" << prefix << "\"";
   if (reply)
      *reply = got;
   return ::testing::AssertionSuccess();
}

// True when no line starting with prefix arrives within the time.
bool quietFor(TcpPeer& client, const std::string& prefix, int ms)
{
   std::string line;
   return !client.readLineStarting(prefix, line, ms);
}
} // namespace

TEST(DebuggerProcess, LoginAndCommands)
{
   Debuggee debuggee;
   ASSERT_TRUE(debuggee.korval->waitForOutput("READY", 30000));

   // Nothing runs before the password: the first line is a wrong password
   // (its refusal comes a second later; the other first lines and the
   // growing delays are in debuggerGuardTest.cpp, on a clock of its own).
   {
      TcpPeer client;
      ASSERT_TRUE(client.connect(debuggee.port, 30000));
      std::string bytes;
      client.send("CEVAL quit();\r\n");
      EXPECT_TRUE(client.readToEnd(bytes, 30000));
      EXPECT_EQ("PASS WrongPassword.\r\n", bytes);
   }
   // Connected but not logged in: not connected for the script.
   TcpPeer client;
   ASSERT_TRUE(client.connect(debuggee.port, 30000));
   pause(500);
   EXPECT_EQ(std::string::npos, debuggee.korval->output().find("ISCONNECTED 1"));
   std::string reply;
   client.send("secret\r\n");
   ASSERT_TRUE(client.readLine(reply, 30000));
   EXPECT_EQ("PASS Connected.", reply);
   EXPECT_TRUE(debuggee.korval->waitForOutput("ISCONNECTED 1", 30000));
   EXPECT_NE(std::string::npos, debuggee.korval->output().find("Debugger connection from 127.0.0.1"));

   const std::string longText(2000, 'L');
   const struct
   {
      std::string line;
      std::string reply;
   } commands[] = {
      {"EVAL t 0 1+2", "EVALOUT t 3"},
      {"EVAL t 0 \"\"", "EVALOUT t \"\""},
      {"BRKCLRALL x", "DBGERR Invalid command(BRKCLRALL x)!"},
      {"BREAKLIST nosuch.cs", "DBGERR No such file!"},
      {"BREAKLIST TICK.CS", "BREAKLISTOUT tick.cs "},
      {"FILELIST", "FILELISTOUT "},
      {"CEVAL echo(\"fromdbg\");", "COUT fromdbg"},
      {"CEVAL echo(\"" + longText + "\");", "DBGERR Invalid command(CEVAL echo(\"LLLL"},
      {"BRKVARSET v 1 x", "addVariableBreakpoint"},
   };
   for (const auto& command : commands)
      EXPECT_TRUE(exchange(client, command.line, command.reply)) << command.line;
   EXPECT_TRUE(debuggee.korval->waitForOutput("fromdbg", 30000));
   EXPECT_EQ(std::string::npos, debuggee.korval->output().find("LLLLLLLLLL"));

   // Other clients are refused at once while one is connected; the session
   // goes on.
   for (int i = 0; i < 20; ++i)
   {
      TcpPeer other;
      ASSERT_TRUE(other.connect(debuggee.port, 30000));
      std::string bytes;
      EXPECT_TRUE(other.readToEnd(bytes, 30000));
      EXPECT_EQ("", bytes);
   }
   EXPECT_TRUE(exchange(client, "EVAL again 0 2*3", "EVALOUT again 6"));

   // A line of 2,048 bytes closes the connection.
   client.send(std::string(2048, 'x'));
   EXPECT_TRUE(client.waitForClose(30000));
   EXPECT_TRUE(debuggee.korval->waitForOutput("ISCONNECTED 0", 30000));
}

TEST(DebuggerProcess, BreakpointsAndStepping)
{
   Debuggee debuggee;
   ASSERT_TRUE(debuggee.korval->waitForOutput("READY", 30000));
   TcpPeer client;
   ASSERT_TRUE(debuggee.login(client));
   std::string reply;

   // A breakpoint stops with the call stack; EVAL reads any frame.
   EXPECT_TRUE(exchange(client, "BRKSET tick.cs 3 false 0 true", "BREAK ", &reply));
   EXPECT_EQ("BREAK tick.cs 3 tick", reply);
   EXPECT_TRUE(exchange(client, "STEPIN", "BREAK ", &reply));
   EXPECT_EQ("BREAK tick.cs 4 tick", reply);
   EXPECT_TRUE(exchange(client, "STEPIN", "BREAK ", &reply));
   EXPECT_EQ("BREAK tick.cs 10 inner tick.cs 4 tick", reply);
   const struct
   {
      const char* line;
      const char* reply;
   } watches[] = {{"EVAL w 0 %a", "EVALOUT w 1"},
                  {"EVAL w -4 %a", "EVALOUT w 1"},
                  {"EVAL w 1 %a", "EVALOUT w \"\""},
                  {"EVAL w 9 %a", "EVALOUT w \"\""}};
   for (const auto& watch : watches)
   {
      EXPECT_TRUE(exchange(client, watch.line, "EVALOUT w", &reply));
      EXPECT_EQ(watch.reply, reply) << watch.line;
   }
   // Out of inner: the next statement of the caller.
   EXPECT_TRUE(exchange(client, "STEPOUT", "BREAK ", &reply));
   EXPECT_EQ("BREAK tick.cs 5 tick", reply);
   // The breakpoint stops the next call; STEPOVER across the call to inner
   // stops in tick again.
   EXPECT_TRUE(exchange(client, "CONTINUE", "BREAK ", &reply));
   EXPECT_EQ("BREAK tick.cs 3 tick", reply);
   EXPECT_TRUE(exchange(client, "STEPOVER", "BREAK ", &reply));
   EXPECT_EQ("BREAK tick.cs 4 tick", reply);
   EXPECT_TRUE(exchange(client, "STEPOVER", "BREAK ", &reply));
   EXPECT_EQ("BREAK tick.cs 5 tick", reply);
   // With one frame STEPOUT is CONTINUE: the breakpoint is the next stop.
   EXPECT_TRUE(exchange(client, "STEPOUT", "BREAK ", &reply));
   EXPECT_EQ("BREAK tick.cs 3 tick", reply);

   // Placement: moved, dropped, updated without a word.
   client.send("BRKCLR tick.cs 3\r\n");
   EXPECT_TRUE(exchange(client, "BRKSET tick.cs 2 false 0 0", "BRKMOV", &reply));
   EXPECT_EQ("BRKMOV tick.cs 2 3", reply);
   EXPECT_TRUE(exchange(client, "BRKSET tick.cs 100 false 0 true", "BRKCLR", &reply));
   EXPECT_EQ("BRKCLR tick.cs 100", reply);
   client.send("BRKSET tick.cs 3 false 0 0\r\n");
   EXPECT_TRUE(quietFor(client, "BRK", 300));
   // Its condition is false: running on, nothing stops.
   EXPECT_TRUE(exchange(client, "CONTINUE", "RUNNING"));
   EXPECT_TRUE(quietFor(client, "BREAK", 600));

   // Pass count 3 with a true condition: every third call.
   client.send("BRKSET tick.cs 3 false 3 true\r\n");
   std::string first;
   std::string second;
   EXPECT_TRUE(arrives(client, "BREAK "));
   EXPECT_TRUE(exchange(client, "EVAL n 0 $ticks", "EVALOUT n ", &first));
   EXPECT_TRUE(exchange(client, "CONTINUE", "BREAK "));
   EXPECT_TRUE(exchange(client, "EVAL n 0 $ticks", "EVALOUT n ", &second));
   EXPECT_EQ(std::stoi(first.substr(10)) + 3, std::stoi(second.substr(10)));

   // Clear-on-hit: one stop, then none, and no message.
   client.send("BRKSET tick.cs 3 true 0 true\r\n");
   EXPECT_TRUE(exchange(client, "CONTINUE", "BREAK "));
   EXPECT_TRUE(exchange(client, "CONTINUE", "RUNNING"));
   EXPECT_TRUE(quietFor(client, "BR", 600));

   // A file not loaded yet: no reply, then the move when it loads.
   client.send("BRKSET later.cs 1 false 0 true\r\n");
   EXPECT_TRUE(quietFor(client, "BRK", 300));
   EXPECT_TRUE(exchange(client, "CEVAL exec(\"later.cs\");", "BRKMOV", &reply));
   EXPECT_EQ("BRKMOV later.cs 1 5", reply);
   EXPECT_TRUE(exchange(client, "CEVAL later();", "BREAK ", &reply));
   EXPECT_EQ(0u, reply.find("BREAK later.cs 5 later"));
   EXPECT_TRUE(exchange(client, "CONTINUE", "RUNNING"));
   // An EVAL that reaches a breakpoint holds inside the EVAL; the client's
   // next lines are read there, and the EVAL answers once it goes on. It
   // runs once: the hold never reads the EVAL's own line again.
   EXPECT_TRUE(exchange(client, "EVAL e 0 later()", "BREAK ", &reply));
   EXPECT_EQ(0u, reply.find("BREAK later.cs 5 later"));
   std::vector<std::string> beforeAnswer;
   ASSERT_TRUE(client.send("CONTINUE\r\n"));
   EXPECT_TRUE(client.readLineStarting("EVALOUT e ", reply, 30000, &beforeAnswer));
   EXPECT_EQ("EVALOUT e \"\"", reply);
   EXPECT_EQ((std::vector<std::string>{"RUNNING", "COUT later"}), beforeAnswer);
   EXPECT_TRUE(quietFor(client, "BREAK", 300));


   // The client going away during a hold: the program runs on and every
   // breakpoint is gone.
   EXPECT_TRUE(exchange(client, "BRKSET tick.cs 3 false 0 true", "BREAK "));
   client.close();
   EXPECT_TRUE(debuggee.korval->waitForOutput("ISCONNECTED 0", 30000));
   TcpPeer next;
   ASSERT_TRUE(debuggee.login(next));
   EXPECT_TRUE(exchange(next, "EVAL a 0 $ticks", "EVALOUT a ", &first));
   pause(500);
   EXPECT_TRUE(exchange(next, "EVAL a 0 $ticks", "EVALOUT a ", &second));
   EXPECT_LT(std::stoi(first.substr(10)), std::stoi(second.substr(10)));
   EXPECT_TRUE(quietFor(next, "BREAK", 300));
}

TEST(DebuggerProcess, StartUpWaitsForTheClient)
{
   // With a port, start-up waits (no frame, nothing scheduled runs) until
   // the client's CONTINUE; the client may work meanwhile.
   {
      const int port = freeStreamPort();
      ScratchFolder folder;
      folder.writeFile("main.cs", "schedule(0, 0, echo, \"FRAME RAN\");\necho(\"WAITING\");\n"
                                  "dbgSetParameters(" + std::to_string(port) + ", \"secret\", true);\n"
                                  "echo(\"STARTED\" SPC dbgIsConnected());\nschedule(300, 0, quit);\n");
      KorvalProcess korval(folder, "main.cs");
      ASSERT_TRUE(korval.waitForOutput("WAITING", 30000));
      TcpPeer client;
      ASSERT_TRUE(client.connect(port, 30000));
      std::string reply;
      client.send("secret\r\n");
      ASSERT_TRUE(client.readLine(reply, 30000));
      EXPECT_EQ("PASS Connected.", reply);
      EXPECT_TRUE(exchange(client, "EVAL c 0 dbgIsConnected()", "EVALOUT c ", &reply));
      EXPECT_EQ("EVALOUT c 0", reply);
      pause(300);
      EXPECT_EQ(std::string::npos, korval.output().find("FRAME RAN"));
      EXPECT_EQ(std::string::npos, korval.output().find("STARTED"));
      client.send("CONTINUE\r\n");
      EXPECT_TRUE(korval.waitForOutput("STARTED 1", 30000));
      EXPECT_TRUE(korval.waitForOutput("FRAME RAN", 30000));
      EXPECT_TRUE(arrives(client, "COUT STARTED 1"));
      EXPECT_EQ(0, korval.waitForExit(60000));
   }
   // With port 0 there is nothing to wait on: a warning, and start-up goes on.
   {
      ScratchFolder folder;
      folder.writeFile("main.cs", "dbgSetParameters(0, \"secret\", true);\necho(\"STARTED\");\nquit();\n");
      KorvalProcess korval(folder, "main.cs");
      EXPECT_EQ(0, korval.waitForExit(60000));
      EXPECT_NE(std::string::npos, korval.output().find("dbgSetParameters: no port to wait for a client on."));
      EXPECT_NE(std::string::npos, korval.output().find("STARTED"));
   }
}

TEST(DebuggerProcess, ADeepCallStackIsSentWhole)
{
   Debuggee debuggee("exec(\"deep.cs\");\n", {{"deep.cs", "function deep(%n)\n{\n   if (%n > 0)\n      return deep(%n - 1);\n"
                                                           "   return \"bottom\";\n}\n"}});
   ASSERT_TRUE(debuggee.korval->waitForOutput("READY", 30000));
   TcpPeer client;
   ASSERT_TRUE(debuggee.login(client));
   client.send("BRKSET deep.cs 5 false 0 true\r\n");
   std::string reply;
   EXPECT_TRUE(exchange(client, "CEVAL deep(600);", "BREAK ", &reply));
   EXPECT_EQ(601u, occurrences(reply, " deep.cs "));
   EXPECT_EQ(0u, reply.find("BREAK deep.cs 5 deep deep.cs 4 deep"));
   EXPECT_TRUE(exchange(client, "CONTINUE", "RUNNING"));
}
