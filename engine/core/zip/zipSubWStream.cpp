// Deflating zip entries through zlib's raw deflate.
#include "core/zip/zipSubWStream.h"

#include <cstring>

namespace Zip
{
namespace
{
// Turns plain writes into raw deflate data for a target stream. attachSource readies zlib and the
// buffer, writeRaw hands its input to pump, and pump passes each full buffer to writeOutput;
// detachSource finishes the data and sends the remainder. A non-null mTarget marks an attachment,
// and mFailed blocks further writes and the finishing step until the next attach. The target must
// stay alive until the detach, which still writes to it.
const int rawDeflateWindowBits = -15;
const int deflateMemoryLevel = 9;
} // namespace

ZipSubWStream::ZipSubWStream()
   : mTarget(nullptr), mDeflateLive(false), mFailed(false), mBytesIn(0), mBytesOut(0), mOutput(nullptr)
{
   std::memset(&mDeflate, 0, sizeof(mDeflate));
}

ZipSubWStream::~ZipSubWStream()
{
   detachSource();
   if (mDeflateLive)
      deflateEnd(&mDeflate);
   delete[] mOutput;
}

bool ZipSubWStream::startDeflate()
{
   // A reset keeps zlib's allocations but leaves the output pointers alone, so attachSource sets
   // those afterwards in both cases.
   if (mDeflateLive)
      return deflateReset(&mDeflate) == Z_OK;
   std::memset(&mDeflate, 0, sizeof(mDeflate));
   if (deflateInit2(&mDeflate, Z_DEFAULT_COMPRESSION, Z_DEFLATED, rawDeflateWindowBits, deflateMemoryLevel,
                    Z_DEFAULT_STRATEGY) != Z_OK)
      return false;
   mDeflateLive = true;
   mOutput = new U8[OutputBufferSize];
   return true;
}

bool ZipSubWStream::attachSource(Stream* target)
{
   // Ends a previous entry first; resetting the deflate state under it would lose its tail.
   detachSource();
   if (!target)
      return false;
   if (!startDeflate())
   {
      mStatus = IOError;
      return false;
   }
   mDeflate.next_out = mOutput;
   mDeflate.avail_out = OutputBufferSize;
   mTarget = target;
   mFailed = false;
   mBytesIn = 0;
   mBytesOut = 0;
   mStatus = Ok;
   return true;
}

void ZipSubWStream::detachSource()
{
   if (!mTarget)
      return;
   // After finishing, the buffer is only partly filled: with avail_out at 2097052 of 2097152, the
   // last 100 bytes are written here.
   if (!mFailed && (!pump(Z_FINISH) || !writeOutput(U32(OutputBufferSize - mDeflate.avail_out))))
      mFailed = true;
   mTarget = nullptr;
   mStatus = Closed;
}

bool ZipSubWStream::writeOutput(U32 size)
{
   if (size && !mTarget->writeRaw(size, mOutput))
      return false;
   mBytesOut += size;
   mDeflate.next_out = mOutput;
   mDeflate.avail_out = OutputBufferSize;
   return true;
}

bool ZipSubWStream::pump(int flush)
{
   for (;;)
   {
      const int result = deflate(&mDeflate, flush);
      // Z_BUF_ERROR is let through: it only means that a repeated call had nothing left to do.
      if (result == Z_STREAM_ERROR)
         return false;
      if (mDeflate.avail_out == 0)
      {
         if (!writeOutput(OutputBufferSize))
            return false;
         // A full buffer may hide more pending output, so deflate runs again even when the input
         // is used up.
         continue;
      }
      // Room left in the buffer: deflate took all the input it was given, or
      // (finishing) wrote its last bytes; finishing stops nowhere else.
      return flush == Z_NO_FLUSH || result == Z_STREAM_END;
   }
}

bool ZipSubWStream::readRaw(U32 size, void* destination)
{
   if (mStatus != Closed)
      mStatus = IllegalCall;
   finishRead(0, size, destination);
   return false;
}

bool ZipSubWStream::writeRaw(U32 size, const void* source)
{
   if (size == 0)
      return true;
   if (!mTarget || mStatus == Closed || mFailed)
      return false;
   mDeflate.next_in = static_cast<Bytef*>(const_cast<void*>(source));
   mDeflate.avail_in = size;
   if (!pump(Z_NO_FLUSH))
   {
      mFailed = true;
      mStatus = IOError;
      return false;
   }
   mBytesIn += size;
   mStatus = Ok;
   return true;
}
} // namespace Zip
