// The script debugger against callers without the password, in process on
// 127.0.0.1 with the engine's clock driven by hand: each wrong password is
// refused only after a delay that doubles, a few lock the address out, a
// caller that keeps quiet is closed after LoginTimeMs, and callers that never
// send a password keep no caller with the password out. Each poll reads the
// clock once.
#include "net/remote/passwordGuard.h"
#include "net/remote/telnetDebugger.h"
#include "net/support/tcpPeer.h"
#include "support/drivenClock.h"
#include "support/korvalRun.h"
#include "support/startedConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
::testing::Environment* const gDebuggerGuardTestEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);

class DebuggerGuardTest : public ::testing::Test
{
protected:
   void SetUp() override
   {
      debugger.configure(port, "secret", false);
      ASSERT_TRUE(debugger.isListening());
   }

   void advance(U32 ms)
   {
      clock.advanceMs(ms);
      debugger.pollConnection();
   }

   // A caller that sent its line, taken in by the debugger.
   TcpPeer caller(const std::string& line)
   {
      TcpPeer peer;
      EXPECT_TRUE(peer.connect(port, 30000));
      if (!line.empty())
         peer.send(line + "\r\n");
      debugger.pollConnection();
      return peer;
   }

   // What reaches a caller before the debugger closes it; "" also when it
   // is closed without a word.
   std::string answer(TcpPeer& peer)
   {
      std::string bytes;
      EXPECT_TRUE(peer.readToEnd(bytes, 30000));
      return bytes;
   }

   // Nothing has come to the caller, and it is still open.
   bool quiet(TcpPeer& peer)
   {
      std::string line;
      return !peer.readLine(line, 50) && !peer.waitForClose(0);
   }

   const int port = freeStreamPort();
   DrivenClock clock;
   TelnetDebugger debugger;
};
} // namespace

TEST_F(DebuggerGuardTest, WrongPasswordsWaitLongerEachTimeAndLockTheAddressOut)
{
   // Nothing runs before the password: every first line is a wrong one.
   const char* const guesses[] = {"wrong", "EVAL t 0 1+2", "CEVAL quit();", "BRKSET tick.cs 3 false 0 true",
                                  "FILELIST"};
   U32 delay = PasswordGuard::FirstDelayMs;
   for (const char* guess : guesses)
   {
      SCOPED_TRACE(guess);
      TcpPeer peer = caller(guess);
      EXPECT_EQ(TelnetDebugger::NotConnected, debugger.state());
      // Another caller from the address meanwhile is closed at once, without
      // taking the slot or guessing.
      TcpPeer eager = caller("secret");
      EXPECT_EQ("", answer(eager));
      advance(delay - 1);
      EXPECT_TRUE(quiet(peer));
      advance(1);
      EXPECT_EQ("PASS WrongPassword.\r\n", answer(peer));
      delay *= 2;
   }

   // Locked out from the last guess on: even the password gets no answer
   // until the time is over.
   const U32 sinceLastGuess = delay / 2;
   TcpPeer locked = caller("secret");
   EXPECT_EQ("", answer(locked));
   advance(PasswordGuard::LockOutMs - sinceLastGuess - 1);
   TcpPeer stillLocked = caller("secret");
   EXPECT_EQ("", answer(stillLocked));
   advance(1);
   TcpPeer welcome = caller("secret");
   std::string reply;
   ASSERT_TRUE(welcome.readLine(reply, 30000));
   EXPECT_EQ("PASS Connected.", reply);
   EXPECT_EQ(TelnetDebugger::Running, debugger.state());
   debugger.dropClient();

   // The password forgot the count: the next wrong one waits a second again.
   TcpPeer again = caller("wrong");
   advance(PasswordGuard::FirstDelayMs);
   EXPECT_EQ("PASS WrongPassword.\r\n", answer(again));
}

TEST_F(DebuggerGuardTest, ACallerWithoutThePasswordIsClosedAfterTheLoginTime)
{
   // Silent, or sending a password a byte at a time: the time counts from
   // the call either way.
   for (const char* dribble : {"", "sec"})
   {
      SCOPED_TRACE(dribble);
      TcpPeer idle = caller("");
      EXPECT_EQ(TelnetDebugger::AwaitingPassword, debugger.state());
      advance(TelnetDebugger::LoginTimeMs / 2);
      if (*dribble)
         idle.send(dribble);
      advance(TelnetDebugger::LoginTimeMs / 2 - 1);
      EXPECT_TRUE(quiet(idle));
      advance(1);
      EXPECT_EQ("", answer(idle));
      EXPECT_EQ(TelnetDebugger::NotConnected, debugger.state());

      TcpPeer welcome = caller("secret");
      std::string reply;
      ASSERT_TRUE(welcome.readLine(reply, 30000));
      EXPECT_EQ("PASS Connected.", reply);
      // Logged in, the time no longer counts.
      advance(TelnetDebugger::LoginTimeMs * 2);
      EXPECT_EQ(TelnetDebugger::Running, debugger.state());
      debugger.dropClient();
   }
}

TEST_F(DebuggerGuardTest, CallersThatNeverSendAPasswordKeepNobodyOut)
{
   // More silent callers than may wait: the oldest make room for the newest.
   const U32 callers = TelnetDebugger::MaxWaitingCallers + 3;
   std::vector<TcpPeer> silent;
   for (U32 i = 0; i < callers; ++i)
      silent.push_back(caller(""));
   for (U32 i = 0; i < callers; ++i)
   {
      if (i < callers - TelnetDebugger::MaxWaitingCallers)
         EXPECT_EQ("", answer(silent[i])) << i;
      else
         EXPECT_TRUE(quiet(silent[i])) << i;
   }
   EXPECT_EQ(TelnetDebugger::AwaitingPassword, debugger.state());

   // The owner logs in whenever it calls, the silent ones calling again
   // each time they are closed, and the others waiting are closed then:
   // one client at a time.
   const U32 attempts = 13;
   U32 logins = 0;
   for (U32 attempt = 0; attempt < attempts; ++attempt)
   {
      for (TcpPeer& peer : silent)
         if (peer.waitForClose(0))
            peer = caller("");
      TcpPeer owner = caller("secret");
      std::string reply;
      if (owner.readLine(reply, 30000) && reply == "PASS Connected.")
         ++logins;
      owner.send("EVAL tag 0 6*7\r\n");
      debugger.pollConnection();
      EXPECT_TRUE(owner.readLine(reply, 30000));
      EXPECT_EQ("EVALOUT tag 42", reply);
      for (TcpPeer& peer : silent)
         EXPECT_TRUE(peer.waitForClose(30000));
      debugger.dropClient();
      advance(TelnetDebugger::LoginTimeMs / 4);
   }
   EXPECT_EQ(attempts, logins);
}

// What follows the password in the same packet are the client's first
// commands.
TEST_F(DebuggerGuardTest, CommandsSentWithThePasswordRunOnceLoggedIn)
{
   TcpPeer peer = caller("secret\r\nEVAL a 0 1+2\nFILELIST");
   std::string reply;
   ASSERT_TRUE(peer.readLine(reply, 30000));
   EXPECT_EQ("PASS Connected.", reply);
   ASSERT_TRUE(peer.readLine(reply, 30000));
   EXPECT_EQ("EVALOUT a 3", reply);
   ASSERT_TRUE(peer.readLineStarting("FILELISTOUT", reply, 30000));
}

TEST_F(DebuggerGuardTest, APollReadsTheClockOnce)
{
   // One poll looks for refusals due, takes a caller in and hears its wrong
   // password, all at one reading of the clock.
   TcpPeer peer;
   ASSERT_TRUE(peer.connect(port, 30000));
   ASSERT_TRUE(peer.send("wrong\r\n"));
   clock.resetReads();
   debugger.pollConnection();
   EXPECT_EQ(1u, clock.reads());
   EXPECT_EQ(TelnetDebugger::NotConnected, debugger.state());
   // The refusal is timed from that reading.
   advance(PasswordGuard::FirstDelayMs - 1);
   EXPECT_TRUE(quiet(peer));
   advance(1);
   EXPECT_EQ("PASS WrongPassword.\r\n", answer(peer));
}
