// The seeds of the queryDatagram target, written by the build into the folder
// named on the command line: queries whose master lists servers, servers that
// answer pings and info requests (with the engine's own bit streams, as a
// server writes them), time-outs, a local-network broadcast, a refresh, the
// master's type lists, and questions to the program as a server. See
// queryDatagram.cpp for the form of an input.
#include "queryPeers.h"

#include "net/query/serverQuery.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{
using namespace QueryPeers;

// The bits of a start that set the master query's filter.
const U8 kEveryFilter = 0xF8;

std::vector<U8> bitStreamBody(const std::function<void(BitStream&)>& write)
{
   U8 buffer[BitStream::PacketSize] = {};
   BitStream stream(buffer, sizeof(buffer));
   write(stream);
   return std::vector<U8>(buffer, buffer + stream.tell());
}

std::vector<U8> pingAnswer(const char* version, const char* name)
{
   return bitStreamBody([&](BitStream& s) { writePingAnswer(s, version, name); });
}

std::vector<U8> infoAnswer(const char* gameType, const char* missionName, U8 status, U8 players, const char* info)
{
   return bitStreamBody([&](BitStream& s) {
      s.writeString8(gameType);
      s.writeString8("CTF");
      s.writeString8(missionName);
      s.write(status);
      s.write(players);
      s.write(U8(8));
      s.write(U8(1));
      s.write(U16(1500));
      s.writeString8(info);
      const std::string statusText = "Players\tScore";
      s.write(U16(statusText.size()));
      s.writeRaw(U32(statusText.size()), statusText.data());
   });
}

std::vector<U8> listPacket(U8 index, U8 count, const std::vector<U8>& servers)
{
   return bitStreamBody([&](BitStream& s) { writeList(s, index, count, servers); });
}

std::vector<U8> typeLists()
{
   std::vector<U8> body;
   for (const char* list : {"Race", "CTF"})
   {
      body.push_back(1);
      body.push_back(U8(std::string(list).size()));
      body.insert(body.end(), list, list + std::string(list).size());
   }
   return body;
}

class Seed
{
public:
   explicit Seed(U8 start) : mBytes{start} {}

   // A datagram from the sender after `steps` of 8 ms, with the key of the
   // request that sender was sent last.
   Seed& send(U8 sender, U8 type, U8 steps, const std::vector<U8>& body, U8 flags = 0)
   {
      mBytes.push_back(U8(sender | (type / 2) << 2));
      mBytes.push_back(steps);
      mBytes.push_back(flags);
      mBytes.push_back(U8(body.size()));
      mBytes.insert(mBytes.end(), body.begin(), body.end());
      return *this;
   }
   Seed withStart(U8 start) const
   {
      Seed copy = *this;
      copy.mBytes[0] = start;
      return copy;
   }
   // Time passing: a datagram of no type the program knows.
   Seed& wait(U8 steps) { return send(Master, 0, steps, {}); }

   bool write(const std::string& folder, const char* name) const
   {
      std::ofstream file(folder + "/" + name, std::ios::binary);
      file.write(reinterpret_cast<const char*>(mBytes.data()), std::streamsize(mBytes.size()));
      return bool(file);
   }

private:
   std::vector<U8> mBytes;
};
} // namespace

int main(int argc, char** argv)
{
   if (argc != 2)
   {
      std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
      return 2;
   }
   using namespace ServerQuery;
   const std::string folder = argv[1];
   const std::vector<U8> firstInfo = infoAnswer("Race", "levels/one.mis", 1, 3, "Fast laps");
   const std::vector<U8> secondInfo = infoAnswer("Tag", "arena", 2, 0, "Passworded");

   // Every server answers: two are queried, the third is of another version.
   const Seed answers = Seed(Listed)
                           .send(First, PingAnswerPacket, 1, pingAnswer("VER1", "Alpha"))
                           .send(Second, PingAnswerPacket, 1, pingAnswer("VER1", "Beta"))
                           .send(Third, PingAnswerPacket, 1, pingAnswer("VER2", "Gamma"))
                           .send(First, InfoAnswerPacket, 1, firstInfo)
                           .send(Second, InfoAnswerPacket, 1, secondInfo)
                           .wait(255);
   // The master's own answers: its list and its type lists.
   const Seed master = Seed(MasterOnly)
                          .send(Master, TypeListPacket, 1, typeLists())
                          .send(Master, ListPacket, 1, listPacket(0, 1, {First, Second}))
                          .send(Master, ListPacket, 1, listPacket(0, 1, {Third}))
                          .send(First, PingAnswerPacket, 6, pingAnswer("VER1", "Alpha"));
   // A master that never answers is asked again and given up.
   const Seed silentMaster = Seed(MasterOnly).wait(255).wait(255).wait(255).wait(255);
   // The second list packet comes after it was asked for again.
   const Seed secondPacket = Seed(Listed | TwoListPackets)
                                .wait(150)
                                .send(Master, ListPacket, 1, listPacket(1, 2, {Third}))
                                .send(Third, PingAnswerPacket, 1, pingAnswer("VER1", "Gamma"));
   // Servers that answer nothing are pinged four times and given up; an
   // answer to a query that timed out comes too late.
   const Seed silentServers = Seed(Listed)
                                 .send(First, PingAnswerPacket, 1, pingAnswer("VER1", "Alpha"))
                                 .wait(255)
                                 .wait(255)
                                 .wait(255)
                                 .send(First, InfoAnswerPacket, 1, firstInfo);
   // Servers answering the local network's broadcast join the query, and are
   // queried once the broadcast's own time is up.
   const Seed localNetwork = Seed(LocalNetwork)
                                .send(First, PingAnswerPacket, 1, pingAnswer("VER1", "Lan"))
                                .send(First, InfoAnswerPacket, 110, firstInfo)
                                .wait(255);
   // A refreshed server is read without the filter, once the other servers
   // gave up.
   const Seed refresh = Seed(Refresh | kEveryFilter)
                           .send(First, PingAnswerPacket, 1, pingAnswer("VER1", "Alpha"))
                           .wait(255)
                           .wait(255)
                           .send(First, InfoAnswerPacket, 1, secondInfo);
   // Questions to the program as a server, from a listed master and from one
   // of the servers.
   const Seed asked = Seed(MasterOnly)
                         .send(Master, MasterInfoRequestPacket, 0, {})
                         .send(First, PingPacket, 0, {})
                         .send(First, InfoRequestPacket, 0, {}, 2)
                         .send(Second, PingPacket, 0, {}, 1);

   bool written = answers.write(folder, "answers") && master.write(folder, "master") &&
                  silentMaster.write(folder, "silentMaster") && secondPacket.write(folder, "secondPacket") &&
                  silentServers.write(folder, "silentServers") && localNetwork.write(folder, "localNetwork") &&
                  refresh.write(folder, "refresh") && asked.write(folder, "asked");
   // The same answers through each part of the filter.
   for (U8 bit = 3; bit < 8; ++bit)
      written = written && answers.withStart(U8(Listed | 1 << bit)).write(folder, ("filtered" + std::to_string(bit)).c_str());
   if (!written)
   {
      std::fprintf(stderr, "%s: cannot write the seeds into %s\n", argv[0], folder.c_str());
      return 1;
   }
   return 0;
}
