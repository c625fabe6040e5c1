// The packet header and its acknowledgement bookkeeping: sequences travel as
// their low 9 bits and are widened against our own counters.
#include "net/protocol/connectionProtocol.h"

#include "core/bitStream.h"
#include "platform/logSink.h"

#include <cstring>

namespace
{
// Keeps both directions of a datagram link in step. writePacketHeader stamps each packet with our
// counters and, for data packets, records in a 32-entry ring what we had received at that moment.
// receiveHeader checks a whole header before it changes a member, then shifts the receive mask,
// reports the fate of our own packets, and stores the new sequence last. The ring tells it which
// of our acknowledgements the peer has seen.
bool gLogging = false;

const char* const kPacketTypeNames[] = {"DataPacket", "PingPacket", "AckPacket"};

const U32 kSequenceMask = (1u << ConnectionProtocol::SequenceBits) - 1;

// A sequence's low bits widened against a full counter: the first value at or
// above it with those low bits.
U32 widenSequence(U32 lowBits, U32 reference)
{
   // With reference 510 and low bits 3 this first gives 3, which is below 510, so one span of 512
   // is added and the result is 515.
   U32 widened = (reference & ~kSequenceMask) | lowBits;
   if (widened < reference)
      widened += kSequenceMask + 1;
   return widened;
}
} // namespace

ConnectionProtocol::ConnectionProtocol()
   : mLastSeqRecvd(0), mHighestAckedSeq(0), mLastSendSeq(0), mAckMask(0), mConnectSequence(0), mLastRecvAckAck(0),
     mLinkEstablished(false)
{
   std::memset(mLastSeqRecvdAtSend, 0, sizeof(mLastSeqRecvdAtSend));
}

void ConnectionProtocol::setLogging(bool enabled)
{
   gLogging = enabled;
}

bool ConnectionProtocol::isLogging()
{
   return gLogging;
}

// readState reads the same fields in this order; a change to one needs the same change in the
// other.
void ConnectionProtocol::writeState(Stream& stream)
{
   for (U32 entry : mLastSeqRecvdAtSend)
      stream.write(entry);
   stream.write(mLastSeqRecvd);
   stream.write(mHighestAckedSeq);
   stream.write(mLastSendSeq);
   stream.write(mAckMask);
   stream.write(mConnectSequence);
   stream.write(mLastRecvAckAck);
   stream.write(mLinkEstablished);
}

bool ConnectionProtocol::readState(Stream& stream)
{
   // Reading goes on after a failure, so on false the members may be partly overwritten.
   bool complete = true;
   for (U32& entry : mLastSeqRecvdAtSend)
      complete &= stream.read(&entry);
   complete &= stream.read(&mLastSeqRecvd);
   complete &= stream.read(&mHighestAckedSeq);
   complete &= stream.read(&mLastSendSeq);
   complete &= stream.read(&mAckMask);
   complete &= stream.read(&mConnectSequence);
   complete &= stream.read(&mLastRecvAckAck);
   complete &= stream.read(&mLinkEstablished);
   return complete;
}

void ConnectionProtocol::writePacketHeader(BitStream& stream, PacketType type)
{
   if (type == DataPacket)
      ++mLastSendSeq;
   // Stepping last received ack-ack up on receipt keeps this at most 4.
   const U32 ackByteCount = (mLastSeqRecvd - mLastRecvAckAck + 7) >> 3;
   stream.writeUnsigned(1, 1);
   stream.writeUnsigned(mConnectSequence & 1, 1);
   stream.writeUnsigned(mLastSendSeq, SequenceBits);
   stream.writeUnsigned(mLastSeqRecvd, SequenceBits);
   stream.writeUnsigned(type, 2);
   stream.writeUnsigned(ackByteCount, 3);
   // With 40 received and 30 as the last ack-ack, (10 + 7) >> 3 sends 2 bytes, the low 16 bits of
   // the mask.
   stream.writeUnsigned(mAckMask, ackByteCount * 8);
   if (type == DataPacket)
      mLastSeqRecvdAtSend[mLastSendSeq & 31] = mLastSeqRecvd;
   if (gLogging)
      Log::normal("build hdr %u %u", mLastSendSeq, U32(type));
}

void ConnectionProtocol::emitPingPacket()
{
   emitBodilessPacket(PingPacket, "ping");
}

void ConnectionProtocol::emitAckPacket()
{
   emitBodilessPacket(AckPacket, "ack");
}

void ConnectionProtocol::emitBodilessPacket(PacketType type, const char* name)
{
   U8 buffer[16];
   BitStream stream(buffer, sizeof(buffer));
   writePacketHeader(stream, type);
   if (gLogging)
      Log::normal("send %s %u", name, mLastSendSeq);
   transmitPacket(stream);
}

bool ConnectionProtocol::receiveHeader(BitStream& stream)
{
   stream.readUnsigned(1);
   const U32 parity = stream.readUnsigned(1);
   const U32 sequenceBits = stream.readUnsigned(SequenceBits);
   const U32 highestAckBits = stream.readUnsigned(SequenceBits);
   const U32 type = stream.readUnsigned(2);
   const U32 ackByteCount = stream.readUnsigned(3);
   if (parity != (mConnectSequence & 1) || ackByteCount > 4 || type == InvalidPacketType)
      return false;
   const U32 ackMask = stream.readUnsigned(ackByteCount * 8);
   if (stream.hasError())
      return false;

   // An older sequence widens to almost 512 ahead: after 100, low bits 99 become 611, beyond the
   // limit of 131. A repeat of 100 stays 100 and passes.
   const U32 sequence = widenSequence(sequenceBits, mLastSeqRecvd);
   if (sequence > mLastSeqRecvd + 31)
      return false;
   const U32 highestAck = widenSequence(highestAckBits, mHighestAckedSeq);
   if (highestAck > mLastSendSeq)
      return false;

   if (gLogging)
   {
      for (U32 missed = mLastSeqRecvd + 1; missed < sequence; ++missed)
         Log::normal("Not recv %u", missed);
      Log::normal("Recv %u %s", sequence, kPacketTypeNames[type]);
   }

   // The limit above keeps the shift at 31 or less. Going from 10 to 12 shifts by two and leaves
   // bit 1 clear for packet 11.
   mAckMask <<= sequence - mLastSeqRecvd;
   if (type == DataPacket)
      mAckMask |= 1;

   for (U32 notified = mHighestAckedSeq + 1; notified <= highestAck; ++notified)
   {
      // Bit 0 stands for highestAck itself: with 20 acknowledged, packet 18 is judged by bit 2.
      // Ages past the mask count as lost.
      const U32 age = highestAck - notified;
      const bool delivered = age < 32 && ((ackMask >> age) & 1) != 0;
      onPacketNotify(delivered);
      if (gLogging)
         Log::normal("Ack %u %u", notified, U32(delivered));
      if (delivered)
      {
         // The peer has this packet, so it also has the acknowledgement that went out with it.
         mLastRecvAckAck = mLastSeqRecvdAtSend[notified & 31];
         if (!mLinkEstablished)
         {
            mLinkEstablished = true;
            onLinkEstablished();
         }
      }
   }
   // At sequence 100 this raises 60 to 68, which holds the next header's mask to 4 bytes.
   if (sequence - mLastRecvAckAck > 32)
      mLastRecvAckAck = sequence - 32;
   mHighestAckedSeq = highestAck;

   noteActivity();

   const bool newSequence = sequence != mLastSeqRecvd;
   mLastSeqRecvd = sequence;
   // The ack answering a ping carries the sequence just stored, so that it
   // agrees with the mask shifted for it.
   if (type == PingPacket)
      emitAckPacket();
   return type == DataPacket && newSequence;
}
