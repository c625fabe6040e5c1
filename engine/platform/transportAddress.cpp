// The record form of transport addresses.
#include "platform/transportAddress.h"

#include "platform/platformEvent.h"

#include <cstring>

// The fields add up to 4 + 4 + 6 + 2 = 16 bytes; a change to only one of the two constants stops
// the build.
static_assert(U32(TransportAddress::RecordSize) == U32(PlatformEventLayout::TransportAddressSize),
              "event records carry whole addresses");

U32 TransportAddress::hostKey() const
{
   U32 key;
   std::memcpy(&key, network, sizeof(key));
   return key;
}

void TransportAddress::writeRecord(U8* at) const
{
   writeU32LE(at, kind);
   std::memcpy(at + 4, network, sizeof(network));
   std::memcpy(at + 8, node, sizeof(node));
   writeU16LE(at + 14, port);
}

TransportAddress TransportAddress::readRecord(const U8* at)
{
   TransportAddress address;
   address.kind = readU32LE(at);
   std::memcpy(address.network, at + 4, sizeof(address.network));
   std::memcpy(address.node, at + 8, sizeof(address.node));
   address.port = readU16LE(at + 14);
   return address;
}
