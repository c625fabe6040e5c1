// MemStream: a stream over a memory block that the caller owns.
#pragma once

#include "core/stream.h"

class MemStream : public Stream
{
public:
   MemStream(U32 size, void* block, bool allowRead = true, bool allowWrite = true);
   ~MemStream() override;

   bool readRaw(U32 size, void* destination) override;
   bool writeRaw(U32 size, const void* source) override;
   bool supports(U32 capability) override;
   U32 tell() override { return mPosition; }
   // A seek beyond the block is refused and leaves the position where it was.
   bool seek(U32 position) override;
   U32 totalSize() override { return mSize; }

private:
   U32 mSize;
   U8* mBlock;
   U32 mCapabilities;
   U32 mPosition;
};
