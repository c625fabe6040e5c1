// ConnectionProtocol: the packet-notify layer under every connection. Each
// datagram carries a send sequence, the last sequence received and a mask of
// the peer's recent packets that arrived; from the headers that come back the
// owner learns, in send order, whether each data packet it sent was delivered.
// Nothing is resent here: the owner decides what a loss means, and reads the
// body of each new data packet itself.
#pragma once

#include "platform/types.h"

class BitStream;
class Stream;

class ConnectionProtocol
{
public:
   enum PacketType : U32
   {
      DataPacket = 0,
      PingPacket = 1,
      AckPacket = 2,
      InvalidPacketType = 3
   };

   // Data packets in flight before the window closes.
   static const U32 SendWindow = 30;
   // Sequences travel in this many low bits.
   static const U32 SequenceBits = 9;

   ConnectionProtocol();
   virtual ~ConnectionProtocol() = default;

   virtual void writeState(Stream& stream);
   virtual bool readState(Stream& stream);
   // The header of one datagram from the peer, with what it acknowledges;
   // a ping is answered. True when it is a new data packet, whose body
   // follows in the stream for the owner to read. Malformed, stale and
   // out-of-window datagrams are dropped without a word.
   bool receiveHeader(BitStream& stream);

protected:
   // Hands a finished datagram to the network or to the local peer.
   virtual void transmitPacket(BitStream& stream) = 0;
   // Every accepted packet of any type.
   virtual void noteActivity() = 0;
   virtual void onLinkEstablished() = 0;
   // The fate of the oldest data packet whose fate was not known yet.
   virtual void onPacketNotify(bool delivered) = 0;

public:
   // A data packet takes the next send sequence; ping and ack packets repeat
   // the last one.
   void writePacketHeader(BitStream& stream, PacketType type);
   void emitPingPacket();
   void emitAckPacket();
   bool sendWindowExhausted() const { return mLastSendSeq - mHighestAckedSeq >= SendWindow; }

   U32 connectSequence() const { return mConnectSequence; }
   void setConnectSequence(U32 sequence) { mConnectSequence = sequence; }
   U32 lastSendSequence() const { return mLastSendSeq; }
   U32 lastReceivedSequence() const { return mLastSeqRecvd; }
   U32 highestAckedSequence() const { return mHighestAckedSeq; }
   bool isLinkEstablished() const { return mLinkEstablished; }

   // The protocol's console lines ("build hdr", "Recv", "Ack", ...).
   static void setLogging(bool enabled);
   static bool isLogging();

private:
   // Ping and ack packets: a header alone, built on the stack.
   void emitBodilessPacket(PacketType type, const char* name);

   U32 mLastSeqRecvdAtSend[32];
   U32 mLastSeqRecvd;
   U32 mHighestAckedSeq;
   U32 mLastSendSeq;
   U32 mAckMask;
   U32 mConnectSequence;
   U32 mLastRecvAckAck;
   bool mLinkEstablished;
};
