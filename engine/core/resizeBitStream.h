// The bit streams that own and grow their buffer: ResizeBitStream grows when
// asked to, InfiniteBitStream before every write, so writes never run out.
#pragma once

#include "core/bitStream.h"

class ResizeBitStream : public BitStream
{
public:
   // An initial size of 0 means twice the minimum space.
   explicit ResizeBitStream(U32 minSpace, U32 initialSize = 0);
   ~ResizeBitStream() override;

   // When fewer than the minimum space of bytes are left after tell(), the
   // buffer grows to tell() + twice the minimum space, contents kept, both
   // limits at its end.
   void ensureSpace();

protected:
   // The usable size becomes `size` bytes, both limits at its end. Memory grows
   // at least twofold, so a stream that grows in small steps copies little.
   void resize(U32 size)
   {
      if (KORVAL_LIKELY(size <= mCapacity))
         setOwnedBuffer(mBuffer, size);
      else
         grow(size);
   }
   // Moves the contents into memory of exactly the usable size.
   void shrinkToSize();

   U32 mMinSpace;

private:
   void grow(U32 size);

   U32 mCapacity;
};

class InfiniteBitStream : public ResizeBitStream
{
public:
   enum
   {
      MinSpace = 1500,
   };

   InfiniteBitStream();

   // Each keeps MinSpace bytes free beyond what it writes.
   bool putBits(U32 count, const void* source) override;
   bool putFlag(bool value) override;

   void rewind() { seek(0); }
   // Writes the first tell() bytes to the target.
   bool copyToStream(Stream& target);
   // After a rewind: gives back memory beyond tell() + twice the minimum space.
   void compactBuffer();

protected:
   bool putField(U32 value, U32 count) override;

private:
   void makeRoom(U64 bytes);
};
