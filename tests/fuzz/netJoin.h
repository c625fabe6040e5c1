// What the netDatagram target and the program that writes its seeds share:
// the two ends' addresses, the world a server ghosts to a player who joins
// (an object whose ghost needs a file the player lacks, so the player
// downloads it, and one that needs none), the pace of a join, and the form
// of a run of datagrams in an input.
#pragma once

#include "fuzzEngine.h"

#include "console/objects/simEvents.h"
#include "net/connection/netConnection.h"
#include "net/connection/netInterface.h"
#include "net/connection/simpleNetObject.h"
#include "netClasses/peer/fileNeedingObject.h"
#include "platform/platform.h"
#include "platform/platformNet.h"

#include <string>
#include <vector>

namespace NetJoin
{
// The file the server's ghost-always object names, which the player lacks.
constexpr const char* NeededFile = "art/need.png";
constexpr U32 NeededFileSize = 100;

// The server's address as the player knows it, and the player's as the
// server knows it.
inline TransportAddress serverAddress()
{
   TransportAddress address{};
   Net::parseAddress("IP:127.0.0.1:4242", address);
   return address;
}

inline TransportAddress playerAddress()
{
   TransportAddress address{};
   Net::parseAddress("IP:127.0.0.1:4243", address);
   return address;
}

// Between two packets of an end, a frame passes: the virtual clock and the
// simulation's together.
inline void passFrame()
{
   Platform::advanceVirtualTime(32);
   Sim::advanceBy(32);
}

// What a server has when a player joins, all of it always in scope.
inline void makeServerWorld()
{
   SimpleNetObject* banner = new SimpleNetObject;
   banner->setMessage("Welcome");
   banner->addToSimulation();
   FileNeedingObject* needing = new FileNeedingObject(NeededFile);
   if (needing->addToSimulation())
      needing->setScopeAlways();
}

// Puts the needed file in the scratch folder, as a game's own files are.
inline void writeNeededFile()
{
   std::string contents;
   for (U32 i = 0; i < NeededFileSize; ++i)
      contents += char('a' + i % 26);
   Fuzz::writeScratchFile(NeededFile, reinterpret_cast<const U8*>(contents.data()), contents.size());
}

// A player's connect sequence, made even: a data packet's header carries the
// sequence's parity, and the runs of datagrams were recorded with an even one.
inline void evenConnectSequence(DemoNetInterface* net)
{
   if (net->nextConnectSequence() & 1)
      Platform::advanceVirtualTime(1);
}

// A run of datagrams: each one's length in two bytes, low byte first, then
// its bytes.
inline void appendDatagram(std::vector<U8>& run, const std::string& datagram)
{
   run.push_back(U8(datagram.size()));
   run.push_back(U8(datagram.size() >> 8));
   run.insert(run.end(), datagram.begin(), datagram.end());
}

// The next datagram of a run (cut at the run's end); false at its end.
inline bool nextDatagram(const U8*& at, const U8* end, std::vector<U8>& datagram)
{
   if (end - at < 2)
      return false;
   const size_t wanted = size_t(at[0]) | size_t(at[1]) << 8;
   at += 2;
   const size_t size = wanted < size_t(end - at) ? wanted : size_t(end - at);
   datagram.assign(at, at + size);
   at += size;
   return true;
}
} // namespace NetJoin
