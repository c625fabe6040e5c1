// ZipSubRStream: the inflating read stream of a deflated zip entry (raw
// deflate, no zlib header). It keeps its own place in the source and moves the
// source there before every read, so several entries of one archive can be
// read interleaved; it never reads past the end of its entry's stored data.
// Compressed data comes in pieces of up to 64 KiB (small entries get a buffer
// of their own size), so a big entry costs few reads and inflate calls.
#pragma once

#include "core/zip/forwardReadStream.h"

#include <vector>
#include <zlib.h>

namespace Zip
{
class ZipSubRStream : public ForwardReadStream
{
public:
   enum
   {
      MaxInputPiece = 64 * 1024,
   };

   ZipSubRStream();
   ~ZipSubRStream() override;

   // The compressed data runs from the source's position to its end.
   bool attachSource(Stream* source) override;
   // The compressed data is the `dataSize` bytes at `dataStart` in the source.
   bool attachEntry(Stream* source, U32 dataStart, U32 dataSize, U32 uncompressedSize);
   void detachSource() override;
   Stream* getSource() override { return mSource; }

   void setUncompressedSize(U32 size) { mUncompressedSize = size; }

   U32 totalSize() override { return mUncompressedSize; }

private:
   // Delivers inflated bytes, at most up to the uncompressed size. Data that
   // ends early or is damaged sets IOError and fails; a read that comes up
   // short at the end of the data sets EOS at once.
   bool readAvailable(U32 size, void* destination) override;
   bool restart() override;
   // Reads the next piece of compressed data into the input buffer; false
   // when the source fails. The source is moved only when another reader
   // took it elsewhere.
   bool refill();

   Stream* mSource;
   U32 mDataStart;
   U32 mDataEnd;
   U32 mSourcePosition;
   U32 mUncompressedSize;
   bool mEndOfData;
   bool mInflateLive;
   z_stream mInflate;
   std::vector<U8> mInput;
};
} // namespace Zip
