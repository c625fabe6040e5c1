// BitStream: packs values bit by bit, least significant bit first, into a
// caller's buffer: flags, ranged integers, unit floats and vectors, class ids
// and Huffman-coded strings. As a Stream it moves whole bytes at the bit
// position. Packets come from outside, so every read is bounded by the limits.
#pragma once

#include "core/bitFields.h"
#include "core/stream.h"

struct Point3F;
struct TransportAddress;

// What the class registry tells bit streams about the class ids of one network
// class group and type.
struct NetClassIdRange
{
   // Width of an id in a stream.
   U32 bitCount;
   // Ids run from 0 to classCount - 1.
   U32 classCount;
};

class BitStream : public Stream
{
public:
   enum
   {
      // Strings are at most 255 characters; every string buffer holds 256 bytes.
      StringBufferSize = 256,
      MaxStringLength = 255,
      PacketSize = 1500,
      // Bit positions are 32-bit, so a buffer holds at most this many bytes.
      MaxBufferSize = 0x1FFFFFFF,
   };

   // A negative maximum write size allows writes up to the end of the buffer.
   explicit BitStream(void* buffer = nullptr, U32 size = 0, S32 maxWriteSize = -1);

   // Position 0, reads up to `size` bytes, writes up to the maximum write size
   // (never past the buffer); clears the error flag.
   void attachBuffer(void* buffer, U32 size, S32 maxWriteSize = -1);

   // A 256-byte buffer holding the previous string, for prefix sharing between
   // consecutive strings; null turns sharing off.
   void setStringBuffer(char* buffer) { mStringBuffer = buffer; }

   U8* getBuffer() const { return mBuffer; }
   U32 getBitPosition() const { return mBitPosition; }
   void setBitPosition(U32 position) { mBitPosition = position; }
   U32 bytesLeftToRead();

   // Set by any read or write that would pass its limit; stays set until
   // attachBuffer or clearStateFlag.
   bool hasError() const { return mError; }
   void clearStateFlag();

   // Past the limit a put writes nothing and a get zero-fills the (count + 7) / 8
   // destination bytes; both set the error flag and return false. The bits of
   // the last destination byte above `count` read as 0.
   virtual bool putBits(U32 count, const void* source);
   virtual bool getBits(U32 count, void* destination);
   // Returns the value written, or false when it did not fit.
   virtual bool putFlag(bool value);
   virtual bool getFlag();

   // The low `bitCount` (up to 32) bits of the value.
   void writeUnsigned(U32 value, U32 bitCount) { putField(value, bitCount < 32 ? bitCount : 32); }
   U32 readUnsigned(U32 bitCount) { return getField(bitCount < 32 ? bitCount : 32); }

   // Small counts in few bits: a flag for 0, else flags choosing 4, 8, 16 or
   // 24 value bits, else 31 bits (a value of 2^31 or more loses its top bit).
   void writeCompactU32(U32 value);
   U32 readCompactU32();

   // 0..1 in bitCount bits, truncated toward zero; values outside are clamped.
   void writeUnitFloat(F32 value, U32 bitCount);
   F32 readUnitFloat(U32 bitCount);
   // -1..1 in bitCount bits, truncated toward zero; values outside are clamped.
   void writeSignedUnitFloat(F32 value, U32 bitCount);
   F32 readSignedUnitFloat(U32 bitCount);
   // A vector of length 1 as two angles: bitCount + 1 bits around, bitCount up
   // (bitCount at most 31).
   void writeUnitVector(const Point3F& vector, U32 bitCount);
   void readUnitVector(Point3F* vector, U32 bitCount);

   // A class id in the width the class registry gives its group and type; a read
   // that fails or gives an id beyond the registered classes yields -1.
   void writeClassIndex(U32 classId, U32 classType, U32 classGroup);
   S32 readClassIndex(U32 classType, U32 classGroup);

   // Whole bytes at the bit position; a read past the limit zero-fills.
   bool readRaw(U32 size, void* destination) override;
   bool writeRaw(U32 size, const void* source) override;
   bool supports(U32) override { return true; }
   U32 tell() override { return U32((U64(mBitPosition) + 7) >> 3); }
   bool seek(U32 position) override;
   U32 totalSize() override { return mBufferSize; }

   // Strings in the fixed Huffman code of game text (raw when that is not
   // shorter), sharing a prefix with the previous string when a string buffer is
   // set. Reads stay inside the 256-byte buffers whatever the bits say: a shared
   // prefix beyond the previous string, or a length beyond 255 in all, sets the
   // error flag.
   void readString8(char* buffer) override;
   bool writeString8(const char* text, U32 maxLength = MaxStringLength) override;

   // The one shared stream over the shared packet buffer: writes up to the whole
   // buffer, reads up to `size` bytes (0 or more than the buffer: all of it).
   static BitStream* acquirePacketStream(U32 size = 0);
   // Sends the first tell() bytes of the packet buffer; the socket layer's
   // error code (0 none, 3 would block, 4 invalid socket, 5 other).
   static S32 sendPacket(const TransportAddress& address);

   // Where sendPacket hands its datagram: the socket layer's send, installed
   // when the network starts. Until then sendPacket gives 5. Returns the one
   // it replaces.
   typedef S32 (*DatagramSender)(const TransportAddress& address, const void* data, U32 length);
   static DatagramSender setDatagramSender(DatagramSender sender);

   // Where class-id widths and counts come from: the class registry's answer for
   // a network class group and type, installed as the program starts. Without
   // one, or before the registry is initialised, every group and type has no
   // classes (ids take 0 bits and read as -1). Returns the one it replaces.
   typedef NetClassIdRange (*ClassIdRangeLookup)(U32 classGroup, U32 classType);
   static ClassIdRangeLookup setClassIdRangeLookup(ClassIdRangeLookup lookup);

protected:
   // A field of up to 32 bits in a word, the form numbers and string codes take:
   // the same bits as putBits and getBits of the word's bytes, without a trip
   // through memory. A get past the limit gives 0.
   virtual bool putField(U32 value, U32 count);
   virtual U32 getField(U32 count);

   // The write of putField itself, for streams that make room first.
   bool putFieldInPlace(U32 value, U32 count)
   {
      if (count == 0)
         return true;
      if (U64(mBitPosition) + count > mWriteLimit)
      {
         mError = true;
         return false;
      }
      BitFields::insertField(mBuffer, mBufferSize, mBitPosition, value, count);
      mBitPosition += count;
      return true;
   }

   // Both limits at the end of a buffer the stream owns (growing streams).
   void setOwnedBuffer(U8* buffer, U32 size)
   {
      mBuffer = buffer;
      mBufferSize = size;
      mReadLimit = size << 3;
      mWriteLimit = size << 3;
   }

   U8* mBuffer;
   U32 mBufferSize;
   U32 mBitPosition;
   U32 mReadLimit;
   U32 mWriteLimit;
   bool mError;
   char* mStringBuffer;

private:
   void writeHuffmanString(const char* text, U32 maxLength);
   void readHuffmanString(char* destination, U32 maxLength);
};
