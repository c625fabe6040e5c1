// Building and decoding the socket layer's event records.
#include "platform/socketEvents.h"

using namespace PlatformEventLayout;

namespace
{
// Both record makers call this before narrowing the size to U16, where an uncut length would wrap:
// 65536 payload bytes would leave only the header size.
U32 boundedPayload(U32 length)
{
   return length < MaxPacketBytes ? length : U32(MaxPacketBytes);
}
} // namespace

EventRecord makeDatagramEvent(const TransportAddress& sender, const void* data, U32 length)
{
   // The cut length replaces the argument, so the record's size and the bytes copied into it
   // agree.
   length = boundedPayload(length);
   EventRecord record(DatagramEventType, U16(DatagramHeaderSize + length));
   // The sender's 16 bytes start right behind the event header; the payload follows at
   // DatagramHeaderSize.
   sender.writeRecord(record.bytes() + HeaderSize);
   record.putBytes(DatagramHeaderSize, data, length);
   return record;
}

TransportAddress datagramSender(const PlatformEvent& event)
{
   return TransportAddress::readRecord(event.body());
}

// No copy is made: the pointer leads into the event's own bytes, and datagramLength tells how many
// follow.
const U8* datagramData(const PlatformEvent& event)
{
   return event.bytes() + DatagramHeaderSize;
}

// The length isn't stored but derived from the record's size, so the event must be a datagram
// record.
U32 datagramLength(const PlatformEvent& event)
{
   return event.size() - DatagramHeaderSize;
}

EventRecord makeConnectedReceiveEvent(U32 socket, const void* data, U32 length)
{
   length = boundedPayload(length);
   EventRecord record(ConnectedReceiveEventType, U16(ConnectedReceiveHeaderSize + length));
   record.putU32(HeaderSize, socket);
   record.putBytes(ConnectedReceiveHeaderSize, data, length);
   return record;
}

U32 receivedSocket(const PlatformEvent& event)
{
   return event.u32At(HeaderSize);
}

const U8* receivedData(const PlatformEvent& event)
{
   return event.bytes() + ConnectedReceiveHeaderSize;
}

U32 receivedLength(const PlatformEvent& event)
{
   return event.size() - ConnectedReceiveHeaderSize;
}

// The socket numbers sit at 4 and 8 and the peer's 16 bytes at 12 to 27; toRecord writes the same
// offsets, so change both together.
SocketAcceptEvent SocketAcceptEvent::fromRecord(const PlatformEvent& record)
{
   SocketAcceptEvent event;
   event.listeningSocket = record.u32At(4);
   event.acceptedSocket = record.u32At(8);
   event.peer = TransportAddress::readRecord(record.bytes() + 12);
   return event;
}

void SocketAcceptEvent::toRecord(EventRecord& record) const
{
   record.reset(SocketAcceptEventType, SocketAcceptEventSize);
   record.putU32(4, listeningSocket);
   record.putU32(8, acceptedSocket);
   peer.writeRecord(record.bytes() + 12);
}

SocketStateEvent SocketStateEvent::fromRecord(const PlatformEvent& record)
{
   SocketStateEvent event;
   // The number is taken as it stands, without a check against SocketState.
   event.state = record.u32At(4);
   event.socket = record.u32At(8);
   return event;
}

void SocketStateEvent::toRecord(EventRecord& record) const
{
   record.reset(SocketStateEventType, SocketStateEventSize);
   record.putU32(4, state);
   record.putU32(8, socket);
}
