// The platform events of the socket layer: a received datagram (type 2),
// bytes received on a TCP socket (6), an accepted connection (7) and a change
// of a TCP socket's state (8). Sockets travel as U32 (-1 is 0xFFFFFFFF).
#pragma once

#include "platform/platformEvent.h"
#include "platform/transportAddress.h"

enum SocketState : U32
{
   SocketNameResolved = 0,
   SocketNameLookupFailed = 1,
   SocketConnected = 2,
   SocketConnectFailed = 3,
   SocketDisconnected = 4
};

// A datagram of 1 to MaxPacketBytes bytes and its sender; longer data is cut.
EventRecord makeDatagramEvent(const TransportAddress& sender, const void* data, U32 length);
TransportAddress datagramSender(const PlatformEvent& event);
const U8* datagramData(const PlatformEvent& event);
U32 datagramLength(const PlatformEvent& event);

// Bytes received on a connected socket, 1 to MaxPacketBytes; longer data is cut.
EventRecord makeConnectedReceiveEvent(U32 socket, const void* data, U32 length);
U32 receivedSocket(const PlatformEvent& event);
const U8* receivedData(const PlatformEvent& event);
U32 receivedLength(const PlatformEvent& event);

struct SocketAcceptEvent
{
   U32 listeningSocket;
   U32 acceptedSocket;
   TransportAddress peer;

   static SocketAcceptEvent fromRecord(const PlatformEvent& record);
   void toRecord(EventRecord& record) const;
};

struct SocketStateEvent
{
   U32 state;
   U32 socket;

   static SocketStateEvent fromRecord(const PlatformEvent& record);
   void toRecord(EventRecord& record) const;
};
