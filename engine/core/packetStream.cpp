// The one packet bit stream of the process, over one shared packet buffer:
// every connection and out-of-band packet is built and read in it, and leaves
// through the socket layer's datagram send.
#include "core/bitStream.h"

#include <algorithm>

namespace
{
U8 sPacketBuffer[BitStream::PacketSize];
BitStream::DatagramSender sDatagramSender = nullptr;

// The socket layer's code for a failure that is not a blocked or invalid socket.
const S32 kOtherSocketError = 5;

BitStream& packetStream()
{
   static BitStream stream;
   return stream;
}
} // namespace

BitStream* BitStream::acquirePacketStream(U32 size)
{
   BitStream& stream = packetStream();
   stream.attachBuffer(sPacketBuffer, PacketSize);
   // The size comes from a received datagram: reads never reach past the buffer.
   const U32 readable = size == 0 ? U32(PacketSize) : std::min<U32>(size, PacketSize);
   stream.mReadLimit = readable << 3;
   return &stream;
}

S32 BitStream::sendPacket(const TransportAddress& address)
{
   if (!sDatagramSender)
      return kOtherSocketError;
   return sDatagramSender(address, sPacketBuffer, packetStream().tell());
}

BitStream::DatagramSender BitStream::setDatagramSender(DatagramSender sender)
{
   const DatagramSender previous = sDatagramSender;
   sDatagramSender = sender;
   return previous;
}
