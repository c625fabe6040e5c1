// The server query through the datagram shim: this process answers as the
// server at 127.0.0.1:1000 (its own ping and info answers), masters are
// played by the test, and the virtual clock is moved by hand. Favourites,
// time-outs, master choice and retries, missing list packets, the limits on
// requests in flight, the filters, crafted packets that must change nothing,
// and the budgets of answers to strangers and of pings to any one host.
#include "net/support/netHarness.h"

#include "console/console.h"
#include "console/objects/simEvents.h"
#include "core/bitStream.h"
#include "net/game/gameConnection.h"
#include "net/query/serverQuery.h"
#include "platform/platform.h"
#include "platform/platformNet.h"
#include "support/consoleCapture.h"
#include "support/startedConsole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
::testing::Environment* const gServerQueryTestEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);

TransportAddress addressOf(U8 last, U16 port)
{
   TransportAddress address{};
   address.kind = IPAddress;
   address.network[0] = 127;
   address.network[3] = last;
   address.port = port;
   return address;
}

U8 typeOf(const Datagram& datagram)
{
   return U8(datagram.bytes[0]);
}

U32 keyOf(const Datagram& datagram)
{
   U32 key = 0;
   for (int i = 0; i < 4; ++i)
      key |= U32(U8(datagram.bytes[2 + i])) << (8 * i);
   return key;
}

// A datagram written through a bit stream: the header, then what `body` adds.
std::string craft(U8 type, U32 key, const std::function<void(BitStream&)>& body)
{
   U8 buffer[BitStream::PacketSize] = {};
   BitStream stream(buffer, sizeof(buffer));
   stream.write(type);
   stream.write(U8(0));
   stream.write(key);
   if (body)
      body(stream);
   return std::string(reinterpret_cast<const char*>(buffer), stream.tell());
}

size_t countLines(const OutputCapture& capture, const std::string& text)
{
   size_t count = 0;
   for (const std::string& line : capture.texts())
      count += line.find(text) != std::string::npos ? 1 : 0;
   return count;
}

class ServerQueryTest : public NetTest
{
protected:
   void SetUp() override
   {
      NetTest::SetUp();
      delete net;
      net = new QueryNetInterface;
      // No records or requests of an earlier case.
      Con::writeVariable("pref::Client::ServerFavoriteCount", "0");
      ServerQuery::queryLanServers(9, ServerQuery::Filter());
      ServerQuery::cancelServerQuery();
      queue().clear();
      run(R"(
         $status = "";
         function onServerQueryStatus(%state, %text, %value) { $status = $status @ %state @ "|" @ %text @ "|" @ %value @ "\n"; }
         $pref::Client::ServerFavoriteCount = 0;
         $pref::Net::RegionMask = 2;
         $Server::ServerType = "MultiPlayer";
         $Server::GameType = "Race";
         $Server::MissionType = "Circuit";
         $Server::MissionName = "arena.mis";
         $Server::PlayerCount = 3;
         $Server::BotCount = 1;
         $Server::Dedicated = 1;
         $Pref::Server::Name = "Loop";
         $Pref::Server::Info = "A server on the loopback";
         $Pref::Server::MaxPlayers = 16;
         $Pref::Server::Password = "";
         for ($i = 0; $i < 10; $i++) $Pref::Master[$i] = "";
      )");
   }

   // Moves both clocks in steps of 10 ms, handing every datagram to the
   // interface as it goes unless `keep` holds it back for the test.
   void step(U32 ms, const std::function<bool(const Datagram&)>& keep = nullptr)
   {
      for (U32 t = 0; t < ms; t += 10)
      {
         Platform::advanceVirtualTime(10);
         Sim::advanceBy(10);
         held.clear();
         std::deque<Datagram> pending;
         pending.swap(queue());
         for (const Datagram& datagram : pending)
         {
            sent.push_back(datagram);
            if (keep && keep(datagram))
               held.push_back(datagram);
            else if (Net::sameAddress(datagram.to, testServerAddress()) ||
                     Net::sameAddress(datagram.to, testClientAddress()))
               queue().push_back(datagram);
         }
         deliver();
      }
   }

   void from(const TransportAddress& sender, const std::string& bytes)
   {
      net->dispatchDatagram(sender, reinterpret_cast<const U8*>(bytes.data()), U32(bytes.size()));
   }

   std::vector<Datagram> sentOfType(U8 type, const TransportAddress* to = nullptr) const
   {
      std::vector<Datagram> found;
      for (const Datagram& datagram : sent)
      {
         if (typeOf(datagram) == type && (!to || Net::sameAddress(datagram.to, *to)))
            found.push_back(datagram);
      }
      return found;
   }

   std::string status() { return Con::readVariable("status"); }

   void favourite() { run("$pref::Client::ServerFavoriteCount = 1; $Pref::Client::ServerFavorite0 = \"Fav\" TAB \"IP:127.0.0.1:1000\";"); }

   std::vector<Datagram> sent;
   std::vector<Datagram> held;
};

TEST_F(ServerQueryTest, FavouritesQueryReportsItsStepsAndFillsTheServerInfo)
{
   favourite();
   run("$Pref::Client::ServerFavorite1 = \"no tab here\"; $pref::Client::ServerFavoriteCount = 2;");
   run("queryLanServers(9, 0, \"\", \"\", 0, 255, 255, 0, 0, 0, 0);");
   step(3000);
   EXPECT_EQ("start|Querying LAN servers|0\n"
             "ping|Waiting for lan servers...|0.5\n"
             "query|Querying servers: 1 left...|0.5\n"
             "query|Querying servers: 0 left...|1\n"
             "done|One server found.|1\n",
             status());
   run("setServerInfo(0);");
   EXPECT_STREQ("Fav", Con::readVariable("ServerInfo::Name"));
   EXPECT_STREQ("IP:127.0.0.1:1000", Con::readVariable("ServerInfo::Address"));
   EXPECT_STREQ("A server on the loopback", Con::readVariable("ServerInfo::Info"));
   EXPECT_STREQ("arena", Con::readVariable("ServerInfo::MissionName"));
   EXPECT_STREQ("Race", Con::readVariable("ServerInfo::GameType"));
   EXPECT_STREQ("3", Con::readVariable("ServerInfo::PlayerCount"));
   EXPECT_STREQ("16", Con::readVariable("ServerInfo::MaxPlayers"));
   EXPECT_STREQ("1", Con::readVariable("ServerInfo::Dedicated"));
   EXPECT_STREQ("1", Con::readVariable("ServerInfo::Favorite"));
   EXPECT_STREQ("0", Con::evaluateText("return setServerInfo(1);"));

   // A refresh of the one server.
   run("$status = \"\"; $Pref::Server::Info = \"Changed\"; querySingleServer(\"IP:127.0.0.1:1000\", 0);");
   step(2000);
   EXPECT_EQ(0u, status().find("start|Refreshing server...|0\n"));
   EXPECT_NE(std::string::npos, status().find("done|One server found.|1\n"));
   run("setServerInfo(0);");
   EXPECT_STREQ("Changed", Con::readVariable("ServerInfo::Info"));
}

// A refresh asked for while the favourites query is still pinging joins its
// step: the query ends with one "done", not one for each start.
TEST_F(ServerQueryTest, RefreshDuringARunningQueryReportsDoneOnce)
{
   favourite();
   run("queryLanServers(9, 0, \"\", \"\", 0, 255, 255, 0, 0, 0, 0);");
   step(10, [](const Datagram&) { return true; });
   ASSERT_EQ(std::string::npos, status().find("done|"));
   run("querySingleServer(\"IP:127.0.0.1:1000\", 0);");
   step(3000);
   const std::string text = status();
   size_t dones = 0;
   for (size_t at = text.find("done|"); at != std::string::npos; at = text.find("done|", at + 1))
      ++dones;
   EXPECT_EQ(1u, dones) << text;
   EXPECT_NE(std::string::npos, text.find("done|One server found.|1\n")) << text;
}

TEST_F(ServerQueryTest, SinglePlayerServerIsPingedFourTimesAndTimesOut)
{
   run("$Server::ServerType = \"SinglePlayer\";");
   OutputCapture capture;
   run("querySingleServer(\"IP:127.0.0.1:1000\", 0);");
   const TransportAddress server = testServerAddress();
   std::vector<U32> times;
   for (U32 t = 0; t < 5000; t += 10)
   {
      const size_t before = sentOfType(ServerQuery::PingPacket, &server).size();
      step(10);
      if (sentOfType(ServerQuery::PingPacket, &server).size() > before)
         times.push_back(t);
   }
   ASSERT_EQ(4u, times.size());
   for (size_t i = 1; i < times.size(); ++i)
      EXPECT_NEAR(810.0, double(times[i] - times[i - 1]), 10.0);
   EXPECT_EQ(1u, countLines(capture, "Pinging Server IP:127.0.0.1:1000 (0)..."));
   EXPECT_EQ(1u, countLines(capture, "Ping to server IP:127.0.0.1:1000 timed out."));
   EXPECT_NE(std::string::npos, status().find("done|No servers found.|1\n")) << status();
   EXPECT_TRUE(sentOfType(ServerQuery::PingAnswerPacket).empty());
}

TEST_F(ServerQueryTest, MasterChoiceRetriesAndSwitching)
{
   {
      OutputCapture capture;
      run("$Pref::Master0 = \"0:IP:127.0.0.1:5\";");
      run("queryMasterServer(0, \"any\", \"any\", 0, 255, 255, 2, 0, 0, 0);");
      EXPECT_EQ(1u, countLines(capture, "Bad master server address: 0:IP:127.0.0.1:5"));
      EXPECT_EQ(1u, countLines(capture, "No master servers found!"));
      EXPECT_NE(std::string::npos, status().find("done|No master servers found.|0\n"));
   }
   run("$status = \"\"; $Pref::Master0 = \"2:IP:127.0.0.3:3000\"; $Pref::Master1 = \"2:IP:127.0.0.4:3001\";");
   OutputCapture capture;
   run("queryMasterServer(0, \"any\", \"any\", 0, 255, 255, 2, 0, 0, 0);");
   step(14000);
   const std::vector<Datagram> requests = sentOfType(ServerQuery::ListRequestPacket);
   ASSERT_EQ(6u, requests.size());
   for (size_t i = 1; i < 3; ++i)
      EXPECT_TRUE(Net::sameAddress(requests[0].to, requests[i].to));
   EXPECT_FALSE(Net::sameAddress(requests[0].to, requests[3].to));
   EXPECT_EQ(2u, countLines(capture, "(2 tries left)"));
   EXPECT_EQ(2u, countLines(capture, "timed out."));
   EXPECT_EQ(1u, countLines(capture, "There are no more master servers to try!"));
   EXPECT_NE(std::string::npos, status().find("update|Switching master servers...|0\n"));
}

TEST_F(ServerQueryTest, HeartbeatsGoToEveryMasterEveryTwoMinutesUntilStopped)
{
   run("$Pref::Master0 = \"2:IP:127.0.0.3:3000\"; $Pref::Master1 = \"5:IP:127.0.0.4:3001\";");
   OutputCapture capture;
   run("startHeartbeat();");
   const auto beats = [&] { return sentOfType(ServerQuery::HeartbeatPacket).size(); };
   step(10, [](const Datagram&) { return true; });
   EXPECT_EQ(2u, beats());
   EXPECT_EQ(1u, countLines(capture, "Sending heartbeat to master server [IP:127.0.0.3:3000]"));
   step(119980, [](const Datagram&) { return true; });
   EXPECT_EQ(2u, beats());
   step(20, [](const Datagram&) { return true; });
   EXPECT_EQ(4u, beats());
   run("stopHeartbeat();");
   step(130000, [](const Datagram&) { return true; });
   EXPECT_EQ(4u, beats());
}

class MasterQueryTest : public ServerQueryTest
{
protected:
   void SetUp() override
   {
      ServerQueryTest::SetUp();
      run("$Pref::Master0 = \"2:IP:127.0.0.3:3000\";");
   }
   // The list packet of the master for the request `key`.
   std::string listPacket(U32 key, U8 index, U8 count, const std::vector<TransportAddress>& servers,
                          U16 announced = 0xFFFF)
   {
      return craft(ServerQuery::ListPacket, key, [&](BitStream& s) {
         s.write(index);
         s.write(count);
         s.write(U16(announced == 0xFFFF ? servers.size() : announced));
         for (const TransportAddress& server : servers)
         {
            s.writeRaw(4, server.network);
            s.write(server.port);
         }
      });
   }
   void query(const char* filter = "0, \"any\", \"any\", 0, 255, 255, 2, 0, 0, 0")
   {
      run((std::string("queryMasterServer(") + filter + ");").c_str());
      step(10, [](const Datagram&) { return true; });
      ASSERT_FALSE(held.empty());
      request = held.back();
   }
   const TransportAddress master = addressOf(3, 3000);
   Datagram request;
};

TEST_F(MasterQueryTest, LostListPacketIsAskedForAgainFourTimes)
{
   query();
   OutputCapture capture;
   from(master, listPacket(keyOf(request), 0, 3, {addressOf(10, 1)}));
   from(master, listPacket(keyOf(request), 2, 3, {addressOf(11, 1)}));
   step(6000, [](const Datagram&) { return true; });
   const std::vector<Datagram> requests = sentOfType(ServerQuery::ListRequestPacket, &master);
   ASSERT_EQ(5u, requests.size());
   EXPECT_EQ(255, U8(requests[0].bytes[6])) << "the whole list";
   for (size_t i = 1; i < requests.size(); ++i)
      EXPECT_EQ(1, U8(requests[i].bytes[6])) << "packet index";
   EXPECT_EQ(4u, countLines(capture, "Rerequesting server list packet #2..."));
   EXPECT_EQ(1u, countLines(capture, "Server list packet #2 timed out."));
   EXPECT_EQ(1u, countLines(capture, "Received server list packet 3 of 3 from the master server (1 servers)."));
}

TEST_F(MasterQueryTest, AtMostTenPingsAndTwoInfoRequestsAreOut)
{
   query();
   std::vector<TransportAddress> servers;
   for (U8 i = 0; i < 30; ++i)
      servers.push_back(addressOf(U8(20 + i), 1));
   from(master, listPacket(keyOf(request), 0, 1, servers));
   U32 mostPings = 0;
   U32 mostQueries = 0;
   for (int round = 0; round < 400; ++round)
   {
      step(10, [](const Datagram&) { return true; });
      U32 pings = 0;
      U32 queries = 0;
      const std::vector<Datagram> batch = held;
      for (const Datagram& datagram : batch)
      {
         // Every fake server answers at once: this process's own answer,
         // handed back as if it came from that server.
         if (typeOf(datagram) != ServerQuery::PingPacket && typeOf(datagram) != ServerQuery::InfoRequestPacket)
            continue;
         (typeOf(datagram) == ServerQuery::PingPacket ? pings : queries)++;
         queue().clear();
         from(testClientAddress(), datagram.bytes);
         ASSERT_EQ(1u, queue().size());
         const Datagram answer = queue().front();
         queue().clear();
         from(datagram.to, answer.bytes);
      }
      mostPings = std::max(mostPings, pings);
      mostQueries = std::max(mostQueries, queries);
   }
   EXPECT_EQ(10u, mostPings);
   EXPECT_EQ(2u, mostQueries);
   EXPECT_EQ(30u, ServerQuery::servers().size());
   EXPECT_NE(std::string::npos, status().find("done|30 servers found.|1\n"));
}

// Cancelling stops everything: no list, ping or info request leaves
// afterwards, and a second cancel has nothing to say.
TEST_F(MasterQueryTest, CancelStopsEveryRequest)
{
   query();
   from(master, listPacket(keyOf(request), 0, 1, {addressOf(20, 1), addressOf(21, 1), addressOf(22, 1)}));
   step(50, [](const Datagram&) { return true; });
   ASSERT_EQ(3u, sentOfType(ServerQuery::PingPacket).size());
   OutputCapture capture;
   run("cancelServerQuery();");
   EXPECT_EQ(1u, countLines(capture, "Server query canceled."));
   EXPECT_EQ(0u, ServerQuery::pingsWaiting());
   sent.clear();
   step(8000, [](const Datagram&) { return true; });
   EXPECT_TRUE(sentOfType(ServerQuery::PingPacket).empty());
   EXPECT_TRUE(sentOfType(ServerQuery::InfoRequestPacket).empty());
   EXPECT_TRUE(sentOfType(ServerQuery::ListRequestPacket).empty());
   run("cancelServerQuery();");
   EXPECT_EQ(1u, countLines(capture, "Server query canceled."));
}

// Stopping while pings are out ends the pinging but lets the info requests
// of the servers that answered go on; stopping once only info requests are
// out cancels the query.
TEST_F(MasterQueryTest, StopEndsPingingButKeepsQuerying)
{
   const TransportAddress server = testServerAddress();
   const auto holdOthers = [server](const Datagram& datagram) {
      return typeOf(datagram) == ServerQuery::PingPacket && !Net::sameAddress(datagram.to, server);
   };
   query();
   from(master, listPacket(keyOf(request), 0, 1, {addressOf(20, 1), server, addressOf(21, 1)}));
   step(100, holdOthers);
   ASSERT_EQ(2u, ServerQuery::pingsWaiting());
   ASSERT_EQ(1u, ServerQuery::queriesWaiting());
   ASSERT_TRUE(sentOfType(ServerQuery::InfoRequestPacket).empty()) << "no query while pings are out";
   OutputCapture capture;
   sent.clear();
   run("stopServerQuery();");
   EXPECT_EQ(0u, countLines(capture, "Server query canceled."));
   step(3000, holdOthers);
   EXPECT_TRUE(sentOfType(ServerQuery::PingPacket).empty());
   EXPECT_EQ(1u, sentOfType(ServerQuery::InfoRequestPacket, &server).size());
   ASSERT_EQ(1u, ServerQuery::servers().size());
   EXPECT_NE(0u, ServerQuery::servers()[0].status & ServerQuery::StatusResponded);
   EXPECT_NE(std::string::npos, status().find("done|One server found.|1\n")) << status();

   // Only an info request out: stopping cancels.
   query();
   from(master, listPacket(keyOf(request), 0, 1, {server}));
   const auto holdQueries = [](const Datagram& datagram) { return typeOf(datagram) == ServerQuery::InfoRequestPacket; };
   step(100, holdQueries);
   ASSERT_EQ(0u, ServerQuery::pingsWaiting());
   ASSERT_EQ(1u, ServerQuery::queriesWaiting());
   run("stopServerQuery();");
   EXPECT_EQ(1u, countLines(capture, "Server query canceled."));
   EXPECT_EQ(0u, ServerQuery::queriesWaiting());
   sent.clear();
   step(3000, holdQueries);
   EXPECT_TRUE(sentOfType(ServerQuery::InfoRequestPacket).empty());
}

// A master query cancelled before its list came leaves nothing waiting for
// that list: a later refresh of one server ends.
TEST_F(MasterQueryTest, RefreshAfterACancelledMasterQueryEnds)
{
   query();
   run("cancelServerQuery(); $status = \"\"; querySingleServer(\"IP:127.0.0.1:1000\", 0);");
   step(8000);
   EXPECT_EQ("start|Refreshing server...|0\n"
             "query|Querying servers: 1 left...|0.5\n"
             "query|Querying servers: 0 left...|1\n"
             "done|One server found.|1\n",
             status());
   // The cancelled query asks its master no more.
   EXPECT_EQ(1u, sentOfType(ServerQuery::ListRequestPacket, &master).size());
}

// One server answering a master query, filtered by each rule in turn.
TEST_F(MasterQueryTest, FiltersKeepOrDropTheServer)
{
   struct Case
   {
      const char* filter;
      const char* setUp;
      const char* line;
   } cases[] = {
      {"0, \"any\", \"any\", 0, 255, 255, 2, 0, 0, 0", "", nullptr},
      {"0, \"Race\", \"Circuit\", 0, 255, 255, 2, 0, 0, 0", "", nullptr},
      {"0, \"any\", \"any\", 0, 255, 255, 2, 0, 0, 128", "", nullptr},
      {"0, \"Deathmatch\", \"any\", 0, 255, 255, 2, 0, 0, 0", "", "filtered out by rules set. (Deathmatch:Race)"},
      {"0, \"any\", \"Open\", 0, 255, 255, 2, 0, 0, 0", "", "filtered out by mission type. (Open:Circuit)"},
      {"0, \"any\", \"any\", 0, 255, 255, 2, 0, 0, 1", "$Server::Dedicated = 0;", "filtered out by dedicated flag."},
      {"0, \"any\", \"any\", 0, 255, 255, 2, 0, 0, 2", "$Pref::Server::Password = \"pw\";",
       "filtered out by no-password flag."},
      {"0, \"any\", \"any\", 4, 255, 255, 2, 0, 0, 0", "", "filtered out by player count."},
      {"0, \"any\", \"any\", 0, 2, 255, 2, 0, 0, 0", "", "filtered out by player count."},
      {"0, \"any\", \"any\", 0, 255, 0, 2, 0, 0, 0", "", "filtered out by maximum bot count."},
      {"0, \"any\", \"any\", 0, 255, 255, 2, 0, 65535, 0", "", "filtered out by minimum CPU speed."},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.filter);
      run("$Server::Dedicated = 1; $Pref::Server::Password = \"\";");
      run(c.setUp);
      query(c.filter);
      OutputCapture capture;
      from(master, listPacket(keyOf(request), 0, 1, {testServerAddress()}));
      step(3000);
      if (c.line)
      {
         EXPECT_EQ(1u, countLines(capture, c.line));
         EXPECT_EQ(0u, ServerQuery::servers().size());
      }
      else
         EXPECT_EQ(1u, ServerQuery::servers().size());
   }
   run("$Pref::Server::Password = \"\";");

   // A maximum ping below what the answer takes: the ping comes back at
   // once here, so a ping of 1 ms is filtered only when the answer waits.
   query("0, \"any\", \"any\", 0, 255, 255, 2, 1, 0, 0");
   sent.clear();
   OutputCapture capture;
   from(master, listPacket(keyOf(request), 0, 1, {testServerAddress()}));
   step(60, [](const Datagram&) { return true; });
   step(20, [](const Datagram&) { return true; });
   for (const Datagram& datagram : sent)
   {
      if (typeOf(datagram) != ServerQuery::PingPacket)
         continue;
      queue().clear();
      from(testClientAddress(), datagram.bytes);
      const Datagram answer = queue().front();
      queue().clear();
      from(testServerAddress(), answer.bytes);
      break;
   }
   EXPECT_EQ(1u, countLines(capture, "filtered out by maximum ping."));
}

// Crafted query packets that must change nothing.
TEST_F(MasterQueryTest, CraftedPacketsAreIgnored)
{
   run("function onAddGameType(%name) { $gameTypes = $gameTypes @ %name; } $gameTypes = \"\";");
   query();
   const U32 key = keyOf(request);
   const TransportAddress stranger = addressOf(99, 4000);

   // A list with the right key from a host that is no master.
   from(stranger, listPacket(key, 0, 1, {addressOf(50, 1)}));
   // A list whose server count passes its end.
   from(master, listPacket(key, 0, 1, {addressOf(51, 1)}, 200));
   // Type lists from a random host.
   from(stranger, craft(ServerQuery::TypeListPacket, 0, [](BitStream& s) {
           s.write(U8(1));
           s.write(U8(3));
           s.writeRaw(3, "Bad");
           s.write(U8(0));
        }));
   step(100, [](const Datagram&) { return true; });
   EXPECT_TRUE(sentOfType(ServerQuery::PingPacket).empty());
   EXPECT_STREQ("", Con::readVariable("gameTypes"));

   // The same type list from the master is taken.
   from(master, craft(ServerQuery::TypeListPacket, 0, [](BitStream& s) {
           s.write(U8(1));
           s.write(U8(4));
           s.writeRaw(4, "Race");
           s.write(U8(0));
        }));
   EXPECT_STREQ("Race", Con::readVariable("gameTypes"));

   // A master info request from a machine that is no master: no answer.
   queue().clear();
   {
      OutputCapture capture;
      from(stranger, craft(ServerQuery::MasterInfoRequestPacket, 7, nullptr));
      EXPECT_EQ(1u, countLines(capture, "[a machine]."));
      EXPECT_TRUE(queue().empty());
      from(master, craft(ServerQuery::MasterInfoRequestPacket, 7, nullptr));
      EXPECT_EQ(1u, countLines(capture, "[a master server]."));
      ASSERT_EQ(1u, queue().size());
      EXPECT_EQ(ServerQuery::MasterInfoAnswerPacket, typeOf(queue().front()));
      queue().clear();
   }

   // An info answer announcing 65,535 bytes in a 60-byte datagram.

   from(master, listPacket(key, 0, 1, {addressOf(52, 1)}));
   step(60, [](const Datagram&) { return true; });
   const std::vector<Datagram> pings = sentOfType(ServerQuery::PingPacket);
   ASSERT_FALSE(pings.empty()) << status();
   queue().clear();
   from(testClientAddress(), pings.back().bytes);
   from(addressOf(52, 1), queue().front().bytes);
   queue().clear();
   step(10, [](const Datagram&) { return true; });
   const std::vector<Datagram> infos = sentOfType(ServerQuery::InfoRequestPacket);
   ASSERT_FALSE(infos.empty());
   const std::string overrun = craft(ServerQuery::InfoAnswerPacket, keyOf(infos.back()), [](BitStream& s) {
      for (const char* text : {"Race", "Circuit", "arena"})
         s.writeString8(text);
      for (int i = 0; i < 4; ++i)
         s.write(U8(1));
      s.write(U16(500));
      s.writeString8("info");
      s.write(U16(65535));
      s.writeRaw(20, "twenty bytes........");
   });
   EXPECT_LE(overrun.size(), 60u);
   from(addressOf(52, 1), overrun);
   ASSERT_EQ(1u, ServerQuery::servers().size());
   EXPECT_EQ(0u, ServerQuery::servers()[0].status & ServerQuery::StatusResponded);
   EXPECT_EQ(1u, ServerQuery::queriesWaiting());
}
} // namespace

namespace
{
std::string challengeRequest(U32 sequence)
{
   const char bytes[5] = {char(DemoNetInterface::ConnectChallengeRequest), char(sequence), char(sequence >> 8),
                          char(sequence >> 16), char(sequence >> 24)};
   return std::string(bytes, sizeof(bytes));
}

bool sameHost(const TransportAddress& a, const TransportAddress& b)
{
   return std::equal(a.network, a.network + 4, b.network);
}

// The datagrams and bytes queued to any port of the host.
std::pair<U32, U32> queuedToHost(const std::deque<Datagram>& queue, const TransportAddress& host)
{
   std::pair<U32, U32> count{0, 0};
   for (const Datagram& datagram : queue)
   {
      if (!sameHost(datagram.to, host))
         continue;
      ++count.first;
      count.second += U32(datagram.bytes.size());
   }
   return count;
}
} // namespace

// Strangers (addresses that have not joined) are answered from a budget: a
// flood from one host, from any of its ports, draws a trickle, a browser's
// few questions are answered at once, and all strangers together draw no
// more than the shared budget; a joined peer is no stranger.
TEST_F(ServerQueryTest, AnswersToStrangersComeFromABudget)
{
   // The status text of a full server: every info answer is large.
   run("$players = \"\"; for ($i = 0; $i < 40; $i++) $players = $players @ \"player\" @ $i @ \" score 1234567890\\n\";"
       "function onServerInfoQuery() { return $players; }");
   const TransportAddress flooder = addressOf(66, 5000);
   for (U32 i = 0; i < 1000; ++i)
   {
      Platform::advanceVirtualTime(10);
      TransportAddress source = flooder;
      source.port = U16(5000 + i % 100);
      from(source, craft(ServerQuery::InfoRequestPacket, i, nullptr));
      from(source, challengeRequest(i));
   }
   const std::pair<U32, U32> flood = queuedToHost(queue(), flooder);
   EXPECT_GT(flood.first, 0u);
   EXPECT_LE(flood.second, 16u * 1024u);
   queue().clear();

   // A browser's ping, info request and challenge, all at once.
   const TransportAddress browser = addressOf(67, 6000);
   from(browser, craft(ServerQuery::PingPacket, 1, nullptr));
   from(browser, craft(ServerQuery::InfoRequestPacket, 2, nullptr));
   from(browser, challengeRequest(3));
   EXPECT_EQ(3u, queuedTo(browser));
   queue().clear();

   // Two hundred hosts asking at the same moment share one budget.
   U32 answered = 0;
   U32 bytes = 0;
   for (U8 host = 0; host < 200; ++host)
   {
      TransportAddress asker = addressOf(1, 7000);
      asker.network[2] = 1;
      asker.network[3] = host;
      from(asker, craft(ServerQuery::InfoRequestPacket, host, nullptr));
      const std::pair<U32, U32> answer = queuedToHost(queue(), asker);
      answered += answer.first;
      bytes += answer.second;
   }
   EXPECT_GT(answered, 0u);
   EXPECT_LT(answered, 200u);
   EXPECT_LE(bytes, 64u * 1024u);
   queue().clear();

   // A joined peer's questions are all answered.
   GameConnection* joined = new GameConnection;
   ASSERT_TRUE(joined->addToSimulation());
   joined->setAddress(flooder);
   joined->setNetworked();
   joined->enterEstablished();
   for (U32 i = 0; i < 100; ++i)
      from(flooder, craft(ServerQuery::InfoRequestPacket, i, nullptr));
   EXPECT_EQ(100u, queuedTo(flooder));
   joined->deleteSelf();
   run("$players = \"\";");
}

// A master may list any address, as often as it likes: each address is
// pinged as one, and each host at most a few times at once and twice a
// second after that.
TEST_F(MasterQueryTest, PingsToAnyOneHostAreBounded)
{
   query();
   const TransportAddress victim = addressOf(99, 1);
   std::vector<TransportAddress> listed(60, victim);
   for (U16 port = 2; port < 62; ++port)
      listed.push_back(addressOf(99, port));
   from(master, listPacket(keyOf(request), 0, 1, listed));
   step(10000, [](const Datagram&) { return true; });
   U32 pings = 0;
   for (const Datagram& ping : sentOfType(ServerQuery::PingPacket))
      pings += sameHost(ping.to, victim) ? 1 : 0;
   EXPECT_GT(pings, 0u);
   EXPECT_LE(pings, 8u + 2u * 10u);
}
