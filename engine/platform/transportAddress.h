// TransportAddress: where a datagram or a connection comes from or goes to,
// and its 16 bytes in event records: kind, network number, node, port, written
// field by field with the kind and port little-endian.
#pragma once

#include "platform/types.h"

enum TransportAddressKind : U32
{
   IPAddress = 0,
   IPXAddress = 1
};

struct TransportAddress
{
   U32 kind;
   // For IP the four address bytes in network order, "a.b.c.d" as {a, b, c, d}.
   U8 network[4];
   // IPX only.
   U8 node[6];
   // Host order.
   U16 port;

   enum : U32
   {
      RecordSize = 16
   };

   // The host without the port: the four network bytes as one number, equal
   // for every port of one machine (for IPX, of one network).
   U32 hostKey() const;

   // Into and out of the RecordSize bytes at `at`.
   void writeRecord(U8* at) const;
   static TransportAddress readRecord(const U8* at);
};
