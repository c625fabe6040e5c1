// Inflating zip entries through zlib's raw inflate.
#include "core/zip/zipSubRStream.h"

#include <algorithm>
#include <cstring>

namespace Zip
{
namespace
{
// Raw deflate: a window of 2^15 bytes and no zlib header or trailer.
const int rawInflateWindowBits = -15;
} // namespace

ZipSubRStream::ZipSubRStream()
   : mSource(nullptr), mDataStart(0), mDataEnd(0), mSourcePosition(0), mUncompressedSize(0),
     mEndOfData(false), mInflateLive(false)
{
   std::memset(&mInflate, 0, sizeof(mInflate));
}

ZipSubRStream::~ZipSubRStream()
{
   detachSource();
}

bool ZipSubRStream::attachSource(Stream* source)
{
   if (!source)
      return false;
   const U32 start = source->tell();
   const U32 end = std::max(start, source->totalSize());
   return attachEntry(source, start, end - start, mUncompressedSize);
}

bool ZipSubRStream::attachEntry(Stream* source, U32 dataStart, U32 dataSize, U32 uncompressedSize)
{
   detachSource();
   if (!source || U64(dataStart) + dataSize > 0xFFFFFFFFull)
      return false;
   mSource = source;
   mDataStart = dataStart;
   mDataEnd = dataStart + dataSize;
   mUncompressedSize = uncompressedSize;
   mInput.resize(std::max<U32>(1, std::min<U32>(MaxInputPiece, dataSize)));
   std::memset(&mInflate, 0, sizeof(mInflate));
   if (inflateInit2(&mInflate, rawInflateWindowBits) != Z_OK)
   {
      mSource = nullptr;
      mStatus = IOError;
      return false;
   }
   mInflateLive = true;
   return restart();
}

void ZipSubRStream::detachSource()
{
   if (mInflateLive)
      inflateEnd(&mInflate);
   mInflateLive = false;
   mSource = nullptr;
   mStatus = Closed;
}

bool ZipSubRStream::restart()
{
   inflateReset(&mInflate);
   mInflate.next_in = mInput.data();
   mInflate.avail_in = 0;
   mSourcePosition = mDataStart;
   mPosition = 0;
   mEndOfData = false;
   mStatus = Ok;
   if (!refill())
   {
      mStatus = IOError;
      return false;
   }
   return true;
}

bool ZipSubRStream::refill()
{
   const U32 piece = std::min<U32>(U32(mInput.size()), mDataEnd - mSourcePosition);
   mInflate.next_in = mInput.data();
   mInflate.avail_in = 0;
   if (piece == 0)
      return true;
   const bool inPlace = mSource->getStatus() == Ok && mSource->tell() == mSourcePosition;
   if (!inPlace && !mSource->seek(mSourcePosition))
      return false;
   mSource->readRaw(piece, mInput.data());
   const U32 got = mSource->getLastReadCount();
   // A source that ends before the entry's data does is an entry that ends
   // there; the inflate then reports the damage.
   if (got < piece)
      mDataEnd = mSourcePosition + got;
   mSourcePosition += got;
   mInflate.avail_in = got;
   return true;
}

bool ZipSubRStream::readAvailable(U32 size, void* destination)
{
   const U32 wanted = std::min(size, mUncompressedSize - std::min(mPosition, mUncompressedSize));
   mInflate.next_out = static_cast<Bytef*>(destination);
   mInflate.avail_out = wanted;
   bool damaged = false;
   while (mInflate.avail_out > 0 && !mEndOfData)
   {
      if (mInflate.avail_in == 0 && mSourcePosition < mDataEnd && !refill())
      {
         damaged = true;
         break;
      }
      const uInt outBefore = mInflate.avail_out;
      const uInt inBefore = mInflate.avail_in;
      const int result = inflate(&mInflate, Z_NO_FLUSH);
      if (result == Z_STREAM_END)
      {
         mEndOfData = true;
         break;
      }
      // With no progress and no more input the data was cut short; any other
      // complaint is damaged data. Either way the read ends here instead of
      // asking for input that never comes.
      const bool progressed = mInflate.avail_out != outBefore || mInflate.avail_in != inBefore;
      if ((result != Z_OK && result != Z_BUF_ERROR) || !progressed)
      {
         if (result == Z_BUF_ERROR && mInflate.avail_in == 0 && mSourcePosition < mDataEnd)
            continue;
         damaged = true;
         break;
      }
   }

   const U32 produced = wanted - mInflate.avail_out;
   mPosition += produced;
   if (damaged)
   {
      mStatus = IOError;
      finishRead(produced, size, destination);
      return false;
   }
   finishRead(produced, size, destination);
   return true;
}


} // namespace Zip
