// What the queryDatagram target and the program that writes its seeds share:
// the senders and the queries an input names, each sender's address, and the
// master's list and a server's ping answer as they are written.
#pragma once

#include "core/bitStream.h"
#include "platform/engineVersion.h"
#include "platform/transportAddress.h"

#include <vector>

namespace QueryPeers
{
// The senders of an input's records: the master, then three servers.
enum Sender : U8
{
   Master = 0,
   First = 1,
   Second = 2,
   Third = 3
};

// The query an input's first byte starts (bits 0-1), and bit 2: the master's
// list is the first of two packets.
enum Start : U8
{
   MasterOnly = 0,
   Listed = 1,
   LocalNetwork = 2,
   Refresh = 3,
   TwoListPackets = 4
};

const U16 MasterPort = 4242;

// Every host is 127.0.0.x: the master on its port, server n on 5000 + n.
inline TransportAddress address(U8 sender)
{
   TransportAddress address{};
   address.kind = IPAddress;
   address.network[0] = 127;
   address.network[3] = U8(1 + sender);
   address.port = U16(sender == Master ? MasterPort : 5000 + sender);
   return address;
}

// The master's list: its packet index and count, then the servers.
inline void writeList(BitStream& stream, U8 index, U8 count, const std::vector<U8>& servers)
{
   stream.write(index);
   stream.write(count);
   stream.write(U16(servers.size()));
   for (U8 server : servers)
   {
      const TransportAddress at = address(server);
      stream.writeRaw(4, at.network);
      stream.write(at.port);
   }
}

// A server's answer to a ping, in the server's own form: its version text,
// protocols, engine version and name.
inline void writePingAnswer(BitStream& stream, const char* version, const char* name)
{
   stream.writeString8(version);
   stream.write(U32(12));
   stream.write(U32(12));
   stream.write(U32(EngineVersionNumber));
   stream.writeString8(name);
}
} // namespace QueryPeers
