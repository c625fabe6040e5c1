// The sample game's match over 127.0.0.1, each end its own korval process on
// one copy of example/: the dedicated server (main.cs -dedicated), a
// watching pilot, a flying pilot that moves, shoots, chats and scores,
// pilots that the server refuses, a player's query finding servers, and joins
// to addresses that can't be read. The pilots run the game's own match
// scripts headless; in place of the level, the watcher's script prints what
// the match asks the level to show. Every run is bounded in time.
#include "support/gameCopy.h"
#include "support/korvalRun.h"
#include "support/outputLines.h"
#include "support/scopedEnvironment.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace
{
const char* const kPassword = "kestrel-7";

// What every pilot's script starts with: the game's match scripts, and the
// port and address of the server.
std::string pilotScript(int port, const std::string& name, const std::string& body)
{
   return "$port = " + std::to_string(port) + ";\n$address = \"127.0.0.1:\" @ $port;\n$pref::Player::name = \"" + name +
          "\";\nexec(\"net/match.cs\");\nschedule(40000, 0, quit);\n" + body;
}

// Stands in for the level: prints what the match asks it to show, and
// leaves the match once the other pilot has gone.
const char* const kLevel = R"(
   function levelAddRemoteShip(%id, %name) { echo("LEVEL ADD" SPC %name); }
   function levelMoveRemoteShip(%id, %position, %rotation)
   {
      echo("LEVEL MOVE" SPC $Match::name[%id] SPC %position SPC %rotation);
      $Level::moves++;
   }
   function levelRemoteShot(%id, %position, %direction) { echo("LEVEL SHOT" SPC $Match::name[%id] SPC %position SPC %direction); }
   function levelRemoveRemoteShip(%id)
   {
      echo("LEVEL REMOVE" SPC $Match::name[%id] SPC "scored" SPC $Match::score[%id]);
      schedule(500, 0, leave);
   }
   function leave() { matchLevelEnded("quit"); schedule(300, 0, quit); }
)";

const std::string kWatcher = std::string(kLevel) + "joinMatch($address, $password);\n";

// Once the server said which ghosts are its ship and the asteroids, the
// pilot checks them, flies, shoots, chats, scores and leaves.
const char* const kFlyer = R"(
   function waitForWelcome()
   {
      if ($Match::shipGhost $= "")
         return schedule(100, 0, waitForWelcome);
      %ship = ServerConnection.resolveGhostID($Match::shipGhost);
      %rock = ServerConnection.resolveGhostID(getWord($Match::asteroidGhosts, 0));
      echo("OWN SHIP GHOST" SPC (%ship != 0 ? %ship.getClassName() : "missing"));
      echo("ASTEROID GHOST" SPC (%rock != 0 && %rock != %ship ? %rock.getClassName() : "missing"));
      echo("GHOSTS ACTIVE" SPC ServerConnection.getGhostsActive());
      matchShipMoved("12.34 -40.5", 90);
      // Text that is no position reaches the others as numbers all the same.
      commandToServer('Move', "north by northwest", "fast");
      matchShot("14 -40", "1 0");
      MatchChatEdit.setText("  hello from Ada ");
      matchSendChat();
      matchScore(150);
      schedule(1500, 0, leave);
   }
   function leave() { matchLevelEnded("quit"); schedule(300, 0, quit); }
   joinMatch($address, $password);
   waitForWelcome();
)";

const char* const kRefused = R"(
   package Refused
   {
      function GameConnection::onConnectRequestRejected(%this, %reason)
      {
         Parent::onConnectRequestRejected(%this, %reason);
         quit();
      }
   };
   activatePackage(Refused);
   joinMatch($address, $password);
)";

class SampleMatch : public ::testing::Test
{
protected:
   void SetUp() override
   {
      copyGame("example", mGame);
      mEnvironment.set("XDG_DATA_HOME", mGame / "user");
      mPort = freeDatagramPort();
      // The server's options, as the options window saves them.
      mGame.writeFile("user/Korval/Korval Skies/prefs.cs",
                      "$pref::Net::port = " + std::to_string(mPort) + ";\n$pref::Net::password = \"" + kPassword +
                         "\";\n$pref::Server::asteroidCount = 5;\n");
   }

   // korval's arguments for a script of the game. Each process keeps its
   // output in a folder of its own.
   std::string game(const std::string& script) const { return "-project '" + mGame.path() + "' " + script; }

   // Writes a pilot's script, with the password it types; returns its name.
   std::string writePilot(const std::string& name, const std::string& password, const std::string& body) const
   {
      const std::string script = "pilot" + name + ".cs";
      mGame.writeFile(script, "$password = \"" + password + "\";\n" + pilotScript(mPort, name, body));
      return script;
   }

   // A pilot's run to its end: its output and errors.
   std::string runPilot(const std::string& name, const std::string& password, const std::string& body)
   {
      ScratchFolder folder;
      KorvalProcess pilot(folder, game(writePilot(name, password, body)));
      EXPECT_EQ(0, pilot.waitForExit(60000)) << name;
      return pilot.output() + folder.readFile("stderr.txt");
   }

   ScratchFolder mGame;
   ScopedEnvironment mEnvironment;
   int mPort = 0;
};

TEST_F(SampleMatch, PilotsJoinTheDedicatedServerFlyChatScoreAndLeave)
{
   ScratchFolder serverFolder;
   KorvalProcess server(serverFolder, game("main.cs -dedicated"));
   ASSERT_TRUE(server.waitForOutput("Dedicated server running with 5 asteroids", 30000)) << server.output();

   // The watcher joins first and sees the flyer come, act and go.
   ScratchFolder watcherFolder;
   KorvalProcess watcher(watcherFolder, game(writePilot("Bea", kPassword, kWatcher)));
   ASSERT_TRUE(server.waitForOutput("Bea joined the match", 30000)) << server.output();
   const std::string flyer = runPilot("Ada", kPassword, kFlyer);
   ASSERT_EQ(0, watcher.waitForExit(60000));
   const std::string watched = watcher.output();

   EXPECT_TRUE(containsInOrder(flyer, {"Joined the match at IP:127.0.0.1:" + std::to_string(mPort),
                                       "In the match with 5 asteroids of the server.", "OWN SHIP GHOST SimpleNetObject",
                                       "ASTEROID GHOST SimpleNetObject",
                                       // Two ships and five asteroids.
                                       "GHOSTS ACTIVE 7", "Chat: Ada: hello from Ada\n"}));
   EXPECT_TRUE(containsInOrder(watched, {"Joined the match at", "LEVEL ADD Ada\n", "Chat: Ada joined the match.\n",
                                         "LEVEL MOVE Ada 12.3 -40.5 90\n", "LEVEL MOVE Ada 0 0 0\n",
                                         "LEVEL SHOT Ada 14 -40 1 0\n",
                                         "Chat: Ada: hello from Ada\n", "LEVEL REMOVE Ada scored 150\n"}));
   EXPECT_TRUE(containsInOrder(server.output(),
                               {"Bea joined the match from IP:127.0.0.1:", "Ada joined the match from IP:127.0.0.1:",
                                "Chat: Ada: hello from Ada\n", "Score: Ada 150\n", "Ada left the match (quit).\n",
                                "Bea left the match (quit).\n"}));

   // A wrong password and one left out are refused; the server runs nothing
   // for them.
   for (const std::string& password : {std::string("falcon-9"), std::string()})
   {
      SCOPED_TRACE(password);
      const std::string refused = runPilot("Cyd", password, kRefused);
      EXPECT_NE(std::string::npos,
                refused.find("The server refused the join: wrong password (CHR_PASSWORD).\n")) << refused;
      if (!password.empty())
      {
         EXPECT_EQ(std::string::npos, refused.find(password));
      }
      EXPECT_EQ(std::string::npos, refused.find(kPassword));
   }
   EXPECT_EQ(std::string::npos, server.output().find("Cyd"));

   // Interrupted, the server tells the pilot still there why the match ends,
   // and stops cleanly.
   ScratchFolder stayerFolder;
   KorvalProcess stayer(stayerFolder, game(writePilot("Eve", kPassword, R"(
      // The join can take more than a moment on a busy machine: the match
      // is over once its connection is gone.
      function quitWhenOver()
      {
         if ($Match::active || isObject(ServerConnection))
            return schedule(100, 0, quitWhenOver);
         quit();
      }
      joinMatch($address, $password);
      schedule(500, 0, quitWhenOver);
   )")));
   ASSERT_TRUE(server.waitForOutput("Eve joined the match", 30000)) << server.output();
   ASSERT_EQ(0, kill(server.pid(), SIGINT));
   EXPECT_EQ(0, server.waitForExit(30000));
   EXPECT_TRUE(containsInOrder(server.output(), {"Eve left the match (the server is shutting down).\n",
                                                 "Match server stopped.\n", "Dedicated server stopped after"}));
   EXPECT_EQ(0, stayer.waitForExit(30000)) << stayer.output();
   EXPECT_TRUE(containsInOrder(stayer.output(), {"Connection with server lost.\n",
                                                 "The server ended the match: the server is shutting down.\n"}));
   for (const std::string& output :
        {server.output() + serverFolder.readFile("stderr.txt"), flyer, watched, stayer.output()})
      EXPECT_EQ(std::string::npos, output.find(kPassword)) << output;
}

// A game hosts the match (its server and its own player in one process);
// a pilot joins it with the password, and each sees the other's ship move
// and the host's shot.
TEST_F(SampleMatch, APilotJoinsAHostingGame)
{
   ScratchFolder hostFolder;
   KorvalProcess host(hostFolder, game(writePilot("Hal", kPassword, std::string(kLevel) + R"(
      $pref::Net::port = $port;
      $pref::Net::password = $password;
      function flyOnceJoined()
      {
         if ($Match::players $= "")
            return schedule(100, 0, flyOnceJoined);
         matchShipMoved("1.5 2", 45);
         matchShot("1 2", "0 1");
      }
      hostMatch();
      flyOnceJoined();
   )")));
   ASSERT_TRUE(host.waitForOutput("Hosting a match on port " + std::to_string(mPort), 30000)) << host.output();
   const std::string joiner = runPilot("Jo", kPassword, std::string(kLevel) + R"(
      function flyUntilSeen()
      {
         if ($Level::moves < 1)
            return schedule(100, 0, flyUntilSeen);
         matchShipMoved("5 6", 10);
         schedule(1000, 0, leave);
      }
      joinMatch($address, $password);
      flyUntilSeen();
   )");
   EXPECT_EQ(0, host.waitForExit(60000));
   EXPECT_TRUE(containsInOrder(joiner, {"Joined the match at", "LEVEL ADD Hal\n", "Chat: Hal is in the match.\n",
                                        "LEVEL MOVE Hal 1.5 2 45\n", "LEVEL SHOT Hal 1 2 0 1\n"}));
   EXPECT_TRUE(containsInOrder(host.output(),
                               {"Hal joined the match from local.\n", "Jo joined the match from IP:127.0.0.1:",
                                "LEVEL ADD Jo\n", "LEVEL MOVE Jo 5 6 10\n", "Jo left the match (quit).\n",
                                "LEVEL REMOVE Jo scored 0\n", "Match server stopped.\n"}));
   for (const std::string& output : {host.output() + hostFolder.readFile("stderr.txt"), joiner})
      EXPECT_EQ(std::string::npos, output.find(kPassword)) << output;
}

// The host's ship is lost while a pilot flies in its match: the host's game
// goes on serving, the pilot sees the host leave and keeps flying, and Host
// takes the host's pilot back in.
TEST_F(SampleMatch, AHostWhoseShipIsLostKeepsServingItsMatch)
{
   ScratchFolder hostFolder;
   KorvalProcess host(hostFolder, game(writePilot("Hal", kPassword, R"(
      $pref::Net::port = $port;
      $pref::Net::password = $password;
      function levelAddRemoteShip(%id, %name) { echo("LEVEL ADD" SPC %name); }
      function levelRemoveRemoteShip(%id)
      {
         echo("LEVEL REMOVE" SPC $Match::name[%id]);
         if ($back)
            schedule(300, 0, quit);
      }
      function loseOnceJoined()
      {
         if ($Match::players $= "")
            return schedule(100, 0, loseOnceJoined);
         matchLevelEnded("lost");
         schedule(500, 0, backIn);
      }
      function backIn()
      {
         $back = true;
         hostMatch();
      }
      hostMatch();
      loseOnceJoined();
   )")));
   ASSERT_TRUE(host.waitForOutput("Hosting a match on port " + std::to_string(mPort), 30000)) << host.output();
   const std::string joiner = runPilot("Jo", kPassword, R"(
      function levelAddRemoteShip(%id, %name)
      {
         echo("LEVEL ADD" SPC %name);
         $adds++;
         if ($adds == 2)
            schedule(500, 0, leave);
      }
      function levelRemoveRemoteShip(%id) { echo("LEVEL REMOVE" SPC $Match::name[%id]); }
      function leave() { matchLevelEnded("quit"); schedule(300, 0, quit); }
      joinMatch($address, $password);
   )");
   EXPECT_EQ(0, host.waitForExit(60000));
   EXPECT_TRUE(containsInOrder(joiner, {"Joined the match at", "LEVEL ADD Hal\n", "Chat: Hal left the match.\n",
                                        "LEVEL REMOVE Hal\n", "LEVEL ADD Hal\n", "Chat: Hal joined the match.\n"}))
      << joiner;
   EXPECT_EQ(std::string::npos, joiner.find("The server ended the match")) << joiner;
   EXPECT_TRUE(containsInOrder(host.output(),
                               {"Hal joined the match from local.\n", "Jo joined the match from IP:127.0.0.1:",
                                "Hal left the match (lost).\n",
                                "Your game still serves the match for the other pilots; Host flies you back in.\n",
                                "Hal joined the match from local.\n", "LEVEL ADD Jo\n", "Jo left the match (quit).\n",
                                "LEVEL REMOVE Jo\n"}))
      << host.output();
   EXPECT_EQ(std::string::npos, host.output().find("Match server stopped.")) << host.output();
}

// A player's query of the dedicated server: its info answer carries the
// match's state in a line, which the server gives without a script error,
// and the game lists it once, with its whole name. The query is asked again
// until the server, stopped meanwhile, no longer answers: then the game
// counts no server, though the engine keeps its record (and counts it).
const char* const kQuerier = R"script(
   function onServerQueryStatus(%state, %text, %value)
   {
      if (%state !$= "done")
         return;
      if (setServerInfo(0))
         echo("STATE " @ $ServerInfo::State);
      %count = collectMatchServers();
      echo("FOUND " @ %count @ " (" @ %text @ ")");
      for (%i = 0; %i < %count; %i++)
         echo("ROW " @ $Match::found[%i]);
      if (%count > 0)
         schedule(200, 0, ask);
      else
         quit();
   }
   function ask()
   {
      querySingleServer("IP:127.0.0.1:" @ $port, 0);
   }
   setNetPort(0);
   ask();
)script";

TEST_F(SampleMatch, AQueryListsTheServerWithItsStateAndCountsOnlyServersThatAnswer)
{
   ScratchFolder serverFolder;
   KorvalProcess server(serverFolder, game("main.cs -dedicated"));
   ASSERT_TRUE(server.waitForOutput("Dedicated server running with 5 asteroids", 30000)) << server.output();

   ScratchFolder querierFolder;
   KorvalProcess querier(querierFolder, game(writePilot("Quinn", "", kQuerier)));
   ASSERT_TRUE(querier.waitForOutput("FOUND 1", 30000)) << querier.output();
   ASSERT_EQ(0, kill(server.pid(), SIGINT));
   EXPECT_EQ(0, server.waitForExit(30000));
   ASSERT_EQ(0, querier.waitForExit(60000)) << querier.output();

   const std::string out = querier.output();
   // The console shows a tab as '^'.
   EXPECT_TRUE(containsInOrder(out, {"STATE Korval Skies server^open, 0 of 8 pilots, 5 asteroids\n",
                                     "FOUND 1 (One server found.)\n",
                                     "ROW Korval Skies server^127.0.0.1:" + std::to_string(mPort) + "^0/8^",
                                     " ms^yes\n", "Ping to server IP:127.0.0.1:" + std::to_string(mPort) + " timed out.\n",
                                     "FOUND 0 (One server found.)\n"}))
      << out;
   EXPECT_EQ(std::string::npos, server.output().find("Unable to find function")) << server.output();
}

// An address that can't be joined is named with the reason at once, and no
// connection is left waiting on it. A name no machine has (".invalid" names
// none, RFC 6761) is one that can't be found, not one that isn't an address.
TEST_F(SampleMatch, AJoinToAnAddressThatDoesNotParseSaysWhyAndWaitsForNothing)
{
   const std::string longHost(300, 'b');
   struct Case
   {
      std::string typed;
      std::string reason;
   };
   const Case cases[] = {
      {longHost, "that is not an address"},
      {"127.0.0.1127.0.0.1", "that is not an address"},
      {"nobody-here.invalid", "that name can't be found"},
      {"nobody-here.invalid:28001", "that name can't be found"},
      {"127.0.0.1:70000", "the port must be from 1 to 65535"},
      {"127.0.0.1:", "the port must be from 1 to 65535"},
      {"127.0.0.1:28k", "the port must be from 1 to 65535"},
   };
   std::string body;
   for (const Case& c : cases)
      body += "joinMatch(\"" + c.typed + "\", \"\");\necho(\"CONNECTION \" @ isObject(ServerConnection));\n";
   const std::string out = runPilot("Ned", "", body + "quit();\n");
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.typed);
      EXPECT_TRUE(containsInOrder(out, {"Can't join " + c.typed + ": " + c.reason + ".\n", "CONNECTION 0\n"}))
         << out;
   }
   EXPECT_EQ(std::string::npos, out.find("Joining")) << out;
}

// Nobody answers on the port: the join gives up after its five tries.
TEST_F(SampleMatch, AJoinThatNoServerAnswersTimesOut)
{
   const std::string out = runPilot("Dan", "", R"(
      package Unanswered
      {
         function GameConnection::onConnectRequestTimedOut(%this)
         {
            Parent::onConnectRequestTimedOut(%this);
            quit();
         }
      };
      activatePackage(Unanswered);
      joinMatch($address, "");
   )");
   EXPECT_NE(std::string::npos, out.find("No server answered at IP:127.0.0.1:" + std::to_string(mPort) +
                                         ": the join timed out.\n"))
      << out;
}
} // namespace
