// The seeds of the queryDatagram target, written by the build into the folder
// named on the command line: queries whose master lists servers, servers that
// answer pings and info requests (with the engine's own bit streams, as a
// server writes them), time-outs, a local-network broadcast, a refresh, the
// master's type lists, and questions to the program as a server. See
// queryDatagram.cpp for the form of an input.
#include "core/bitStream.h"
#include "net/query/serverQuery.h"
#include "platform/engineVersion.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Senders, as the target numbers them.
const U8 kMaster = 0;
const U8 kFirst = 1;
const U8 kSecond = 2;
const U8 kThird = 3;

// Starts.
const U8 kMasterOnly = 0;
const U8 kListed = 1;
const U8 kLocalNetwork = 2;
const U8 kRefresh = 3;
const U8 kTwoListPackets = 4;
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
   return bitStreamBody([&](BitStream& s) {
      s.writeString8(version);
      s.write(U32(12));
      s.write(U32(12));
      s.write(U32(EngineVersionNumber));
      s.writeString8(name);
   });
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

// The master's list: its packet index and count, then the servers.
std::vector<U8> listPacket(U8 index, U8 count, const std::vector<U8>& servers)
{
   return bitStreamBody([&](BitStream& s) {
      s.write(index);
      s.write(count);
      s.write(U16(servers.size()));
      for (U8 server : servers)
      {
         const U8 address[4] = {127, 0, 0, U8(1 + server)};
         s.writeRaw(4, address);
         s.write(U16(5000 + server));
      }
   });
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
   Seed& wait(U8 steps) { return send(kMaster, 0, steps, {}); }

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
   const Seed answers = Seed(kListed)
                           .send(kFirst, PingAnswerPacket, 1, pingAnswer("VER1", "Alpha"))
                           .send(kSecond, PingAnswerPacket, 1, pingAnswer("VER1", "Beta"))
                           .send(kThird, PingAnswerPacket, 1, pingAnswer("VER2", "Gamma"))
                           .send(kFirst, InfoAnswerPacket, 1, firstInfo)
                           .send(kSecond, InfoAnswerPacket, 1, secondInfo)
                           .wait(255);
   // The master's own answers: its list and its type lists.
   const Seed master = Seed(kMasterOnly)
                          .send(kMaster, TypeListPacket, 1, typeLists())
                          .send(kMaster, ListPacket, 1, listPacket(0, 1, {kFirst, kSecond}))
                          .send(kMaster, ListPacket, 1, listPacket(0, 1, {kThird}))
                          .send(kFirst, PingAnswerPacket, 6, pingAnswer("VER1", "Alpha"));
   // A master that never answers is asked again and given up.
   const Seed silentMaster = Seed(kMasterOnly).wait(255).wait(255).wait(255).wait(255);
   // The second list packet comes after it was asked for again.
   const Seed secondPacket = Seed(kListed | kTwoListPackets)
                                .wait(150)
                                .send(kMaster, ListPacket, 1, listPacket(1, 2, {kThird}))
                                .send(kThird, PingAnswerPacket, 1, pingAnswer("VER1", "Gamma"));
   // Servers that answer nothing are pinged four times and given up; an
   // answer to a query that timed out comes too late.
   const Seed silentServers = Seed(kListed)
                                 .send(kFirst, PingAnswerPacket, 1, pingAnswer("VER1", "Alpha"))
                                 .wait(255)
                                 .wait(255)
                                 .wait(255)
                                 .send(kFirst, InfoAnswerPacket, 1, firstInfo);
   // Servers answering the local network's broadcast join the query, and are
   // queried once the broadcast's own time is up.
   const Seed localNetwork = Seed(kLocalNetwork)
                                .send(kFirst, PingAnswerPacket, 1, pingAnswer("VER1", "Lan"))
                                .send(kFirst, InfoAnswerPacket, 110, firstInfo)
                                .wait(255);
   // A refreshed server is read without the filter, once the other servers
   // gave up.
   const Seed refresh = Seed(kRefresh | kEveryFilter)
                           .send(kFirst, PingAnswerPacket, 1, pingAnswer("VER1", "Alpha"))
                           .wait(255)
                           .wait(255)
                           .send(kFirst, InfoAnswerPacket, 1, secondInfo);
   // Questions to the program as a server, from a listed master and from one
   // of the servers.
   const Seed asked = Seed(kMasterOnly)
                         .send(kMaster, MasterInfoRequestPacket, 0, {})
                         .send(kFirst, PingPacket, 0, {})
                         .send(kFirst, InfoRequestPacket, 0, {}, 2)
                         .send(kSecond, PingPacket, 0, {}, 1);

   bool written = answers.write(folder, "answers") && master.write(folder, "master") &&
                  silentMaster.write(folder, "silentMaster") && secondPacket.write(folder, "secondPacket") &&
                  silentServers.write(folder, "silentServers") && localNetwork.write(folder, "localNetwork") &&
                  refresh.write(folder, "refresh") && asked.write(folder, "asked");
   // The same answers through each part of the filter.
   for (U8 bit = 3; bit < 8; ++bit)
      written = written && answers.withStart(U8(kListed | 1 << bit)).write(folder, ("filtered" + std::to_string(bit)).c_str());
   if (!written)
   {
      std::fprintf(stderr, "%s: cannot write the seeds into %s\n", argv[0], folder.c_str());
      return 1;
   }
   return 0;
}
