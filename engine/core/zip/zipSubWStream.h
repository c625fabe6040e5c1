// ZipSubWStream: the deflating write stream of a zip entry (raw deflate, no
// zlib header or trailer, default level, memory level 9). Compressed output
// gathers in a 2 MB buffer and goes to the target in whole buffers; detaching
// finishes the deflate data. The deflate state and the buffer outlive a
// detach: attaching the stream again resets them for the next entry, so an
// archive gaining thousands of entries sets zlib up once, not once an entry
// (each set-up and release made the C heap grow and shrink).
#pragma once

#include "core/filterStream.h"

#include <zlib.h>

namespace Zip
{
class ZipSubWStream : public FilterStream
{
public:
   enum
   {
      OutputBufferSize = 0x200000,
   };

   ZipSubWStream();
   ~ZipSubWStream() override;

   bool attachSource(Stream* target) override;
   void detachSource() override;
   Stream* getSource() override { return mTarget; }

   bool readRaw(U32 size, void* destination) override;
   bool writeRaw(U32 size, const void* source) override;
   bool supports(U32 capability) override { return capability == StreamWrite; }
   // The uncompressed bytes taken so far.
   U32 tell() override { return U32(mBytesIn); }
   bool seek(U32) override { return false; }
   U32 totalSize() override { return 0; }

   // A write of compressed data to the target failed (the data is incomplete).
   bool failed() const { return mFailed; }
   // Compressed bytes handed to the target, counted past 32 bits.
   U64 bytesOut() const { return mBytesOut; }

private:
   // Runs deflate over the pending input with the flush mode, writing every
   // full buffer to the target; false when deflate or a write fails.
   bool pump(int flush);
   // Makes the deflate state and the buffer, or resets them when they are
   // left from an earlier attachment.
   bool startDeflate();
   bool writeOutput(U32 size);

   Stream* mTarget;
   bool mDeflateLive;
   bool mFailed;
   U64 mBytesIn;
   U64 mBytesOut;
   z_stream mDeflate;
   U8* mOutput;
};
} // namespace Zip
