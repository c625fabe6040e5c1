// GrowingMemStream: a stream over memory it owns, which grows as it is
// written. What copies of objects pass through: written, rewound, read back.
#pragma once

#include "core/stream.h"

#include <vector>

class GrowingMemStream : public Stream
{
public:
   GrowingMemStream();
   ~GrowingMemStream() override;

   bool readRaw(U32 size, void* destination) override;
   bool writeRaw(U32 size, const void* source) override;
   bool supports(U32 capability) override;
   U32 tell() override { return mPosition; }
   // A seek beyond what was written is refused and leaves the position.
   bool seek(U32 position) override;
   U32 totalSize() override { return mSize; }

   // Empties the stream and keeps its memory for the next use.
   void clear();
   const U8* data() const { return mBytes.data(); }

private:
   // The memory grows by doubling; mSize is how much of it was written.
   std::vector<U8> mBytes;
   U32 mSize = 0;
   U32 mPosition = 0;
};
