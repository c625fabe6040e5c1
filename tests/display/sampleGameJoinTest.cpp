// The sample game's join screen on the test desktop, fed the records a
// server query leaves (the script's own functions stand in for the
// engine's, so nothing goes out on the network): it counts only servers that
// answered, lists a server reached at 127.0.0.1 and at another address once,
// shows the whole name its state line gives, and its columns fit the list.
#include "journalledGame.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
// A server record's status as the engine gives it (a signed number): bit 30
// for an answer (with bit 1, a password asked for), the top bit alone for a
// server that stopped answering.
const char* const answered = "1073741824";
const char* const answeredWithPassword = "1073741826";
const char* const timedOut = "-2147483648";

struct Record
{
   const char* status;
   const char* address;
   const char* name;
   const char* state;
   const char* players;
   const char* ping;
};

const char* const aliceState = "Alice's Korval Skies match\\topen, 1 of 8 pilots";

struct Case
{
   const char* name;
   std::vector<Record> records;
   // What the engine's query says when done: it counts every record.
   const char* engineText;
   const char* status;
   std::vector<std::string> rows;
};

const Case cases[] = {
   {"a favourite nobody serves",
    {{timedOut, "IP:127.0.0.1:28000", "This machine", "", "0", "0"}},
    "One server found.",
    "No servers found.",
    {}},
   {"one server at two addresses",
    {{answeredWithPassword, "IP:127.0.0.1:28000", "This machine", aliceState, "1", "3"},
     {answeredWithPassword, "IP:192.168.100.200:28000", "Alice's Korval Skies mat", aliceState, "1", "5"}},
    "2 servers found.",
    "One server found.",
    {"Alice's Korval Skies match^127.0.0.1:28000^1/8^3 ms^yes"}},
   {"the machine's address answering first",
    {{answered, "IP:192.168.100.200:28000", "Alice's Korval Skies mat", aliceState, "1", "5"},
     {answered, "IP:127.0.0.1:28000", "This machine", aliceState, "1", "3"}},
    "2 servers found.",
    "One server found.",
    {"Alice's Korval Skies match^127.0.0.1:28000^1/8^3 ms^"}},
   {"two other machines alike",
    {{answered, "IP:192.168.100.20:28000", "Korval Skies server", "Korval Skies server\\topen, 0 of 8 pilots", "0",
      "9"},
     {answered, "IP:192.168.100.21:28000", "Korval Skies server", "Korval Skies server\\topen, 0 of 8 pilots", "0",
      "12"}},
    "2 servers found.",
    "2 servers found.",
    {"Korval Skies server^192.168.100.20:28000^0/8^9 ms^", "Korval Skies server^192.168.100.21:28000^0/8^12 ms^"}},
   {"a server with no state line",
    {{answered, "IP:10.0.0.5:28000", "Somebody's server", "", "2", "40"},
     {timedOut, "IP:10.0.0.6:28000", "10.0.0.6:28000", "", "0", "0"}},
    "2 servers found.",
    "One server found.",
    {"Somebody's server^10.0.0.5:28000^2/8^40 ms^"}},
};
// The case whose list is photographed.
const size_t shotCase = 1;

std::string joinRun()
{
   std::ostringstream script;
   script << R"(exec("main.cs");
function queryLanServers(%port, %flags, %gameType, %missionType, %minPlayers, %maxPlayers, %maxBots, %regions,
   %maxPing, %minCpu, %filters)
{
}
function getServerCount()
{
   return $records;
}
function setServerInfo(%i)
{
   if (%i < 0 || %i >= $records)
      return false;
   $ServerInfo::Status = $record[%i, status];
   $ServerInfo::Address = $record[%i, address];
   $ServerInfo::Name = $record[%i, name];
   $ServerInfo::State = $record[%i, state];
   $ServerInfo::PlayerCount = $record[%i, players];
   $ServerInfo::MaxPlayers = 8;
   $ServerInfo::Ping = $record[%i, ping];
   $ServerInfo::Password = $record[%i, status] $= "1073741826";
   return true;
}
function showCase(%name, %engineText)
{
   onServerQueryStatus("done", %engineText, 1);
   echo("CASE " @ %name @ ": " @ JoinStatus.getValue());
   for (%i = 0; %i < ServerList.rowCount(); %i++)
      echo("ROW " @ ServerList.getRowText(%i));
}
function joinStep(%step)
{
   if (%step == 0 && !(isObject(TitleScreen) && Canvas.getContent() == TitleScreen.getId()))
      return schedule(100, 0, joinStep, 0);
   switch (%step)
   {
   case 0:
      showJoinScreen();
)";
   int step = 1;
   for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
   {
      const Case& c = cases[i];
      script << "   case " << step++ << ":\n      $records = " << c.records.size() << ";\n";
      for (size_t r = 0; r < c.records.size(); ++r)
      {
         const Record& record = c.records[r];
         const std::string at = "      $record[" + std::to_string(r) + ", ";
         script << at << "status] = \"" << record.status << "\";\n"
                << at << "address] = \"" << record.address << "\";\n"
                << at << "name] = \"" << record.name << "\";\n"
                << at << "state] = \"" << record.state << "\";\n"
                << at << "players] = " << record.players << ";\n"
                << at << "ping] = " << record.ping << ";\n";
      }
      script << "      showCase(\"" << c.name << "\", \"" << c.engineText << "\");\n";
      if (i == shotCase)
         script << "      Canvas.repaint();\n      screenShot(\"join.png\", \"PNG\");\n"
                << "      echo(\"LIST \" @ ServerScroll.getGlobalPosition() SPC ServerScroll.getExtent());\n";
   }
   script << "   case " << step << ":\n      quit();\n   }\n   schedule(200, 0, joinStep, %step + 1);\n}\n"
          << "joinStep(0);\n";
   return script.str();
}

// Pixels of text brightness (the rows' captions) in the area.
U32 textPixels(const GBitmap& shot, const RectI& area)
{
   U32 count = 0;
   for (S32 y = area.point.y; y < area.point.y + area.extent.y; ++y)
      for (S32 x = area.point.x; x < area.point.x + area.extent.x; ++x)
      {
         ColorI pixel;
         if (shot.readPixel(U32(x), U32(y), pixel) && pixel.red > 160 && pixel.green > 160 && pixel.blue > 160)
            ++count;
      }
   return count;
}

class SampleGameJoin : public JournalledGame
{
};

TEST_F(SampleGameJoin, CountsAnsweredServersOnceEachWithWholeNamesInColumnsThatFit)
{
   ScratchFolder folder;
   copyGame("example", folder);
   folder.writeFile("joinRun.cs", joinRun());
   ScopedEnvironment environment;
   useGameFolders(folder, environment);
   const KorvalRun run = runKorval(folder, "joinRun.cs", "");
   ASSERT_EQ(0, run.exitCode) << run.out << folder.readFile("stderr.txt");

   // Each case's status line and the rows printed after it.
   std::vector<std::vector<std::string>> shown;
   std::istringstream lines(run.out);
   for (std::string line; std::getline(lines, line);)
   {
      if (line.rfind("CASE ", 0) == 0)
         shown.push_back({line.substr(5)});
      else if (line.rfind("ROW ", 0) == 0 && !shown.empty())
         shown.back().push_back(line.substr(4));
   }
   ASSERT_EQ(sizeof(cases) / sizeof(cases[0]), shown.size()) << run.out;
   for (size_t i = 0; i < shown.size(); ++i)
   {
      const Case& c = cases[i];
      std::vector<std::string> expected = {std::string(c.name) + ": " + c.status};
      expected.insert(expected.end(), c.rows.begin(), c.rows.end());
      EXPECT_EQ(expected, shown[i]);
   }

   // The list's rows end inside it: nothing is drawn in the last pixels
   // before its right edge, and the password column is drawn.
   const size_t at = run.out.find("LIST ");
   ASSERT_NE(std::string::npos, at) << run.out;
   std::istringstream list(run.out.substr(at + 5));
   RectI scroll;
   list >> scroll.point.x >> scroll.point.y >> scroll.extent.x >> scroll.extent.y;
   GBitmap shot;
   ASSERT_TRUE(readShot(sampleGameUserFile(folder, "join.png"), shot, 800, 600));
   const S32 rowsHeight = 20;
   const RectI firstRow(scroll.point.x + 2, scroll.point.y + 2, scroll.extent.x - 4, rowsHeight);
   EXPECT_GT(textPixels(shot, firstRow), 200u) << "the row is drawn";
   EXPECT_EQ(0u, textPixels(shot, RectI(firstRow.point.x + firstRow.extent.x - 10, firstRow.point.y, 10, rowsHeight)))
      << "the row's last column runs to the list's edge";
   EXPECT_GT(textPixels(shot, RectI(firstRow.point.x + firstRow.extent.x - 60, firstRow.point.y, 50, rowsHeight)), 10u)
      << "the password column shows";
}
} // namespace
