// Windowed reads over an inner stream.
#include "core/resizeFilterStream.h"

#include <algorithm>

// Reads go through a window of an inner stream. The position kept here counts from the window's
// start; readRaw seeks the inner stream to the matching place, reads there and puts the inner
// position back, so several windows can take turns on one inner stream. attachSource has to come
// first, then setStreamOffset, which chooses the window and makes the status Ok.
ResizeFilterStream::ResizeFilterStream() : mSource(nullptr), mWindowStart(0), mWindowSize(0), mPosition(0)
{
}

ResizeFilterStream::~ResizeFilterStream()
{
   detachSource();
}

bool ResizeFilterStream::attachSource(Stream* source)
{
   mSource = source;
   mWindowStart = 0;
   mWindowSize = source ? source->totalSize() : 0;
   mPosition = 0;
   mStatus = EOS;
   return true;
}

void ResizeFilterStream::detachSource()
{
   mSource = nullptr;
   mWindowStart = 0;
   mWindowSize = 0;
   mPosition = 0;
   mStatus = Closed;
}

bool ResizeFilterStream::setStreamOffset(U32 start, U32 size)
{
   if (!mSource)
      return false;
   const U64 innerSize = mSource->totalSize();
   // The sum is taken in 64 bits: in 32 bits, start 10 plus size 0xFFFFFFFF would wrap to 9 and
   // pass.
   if (start >= innerSize || U64(start) + size > innerSize)
      return false;
   mWindowStart = start;
   mWindowSize = size;
   mPosition = 0;
   mStatus = size == 0 ? EOS : Ok;
   return true;
}

bool ResizeFilterStream::readRaw(U32 size, void* destination)
{
   if (size == 0)
   {
      setLastReadCount(0);
      return true;
   }
   if (mStatus == Closed || !mSource)
   {
      finishRead(0, size, destination);
      return false;
   }

   const U32 innerPosition = mSource->tell();
   if (!mSource->seek(mWindowStart + mPosition))
   {
      finishRead(0, size, destination);
      return false;
   }
   const U32 left = mWindowSize - std::min(mPosition, mWindowSize);
   if (left == 0)
   {
      mSource->seek(innerPosition);
      mStatus = EOS;
      finishRead(0, size, destination);
      return false;
   }

   // With a window of 100 and a position of 90, a read of 30 asks for 10 bytes; finishRead zeroes
   // the other 20 and turns Ok into EOS. The result is still the inner read's, so a short read
   // shows in the count.
   const U32 wanted = std::min(size, left);
   const bool result = mSource->readRaw(wanted, destination);
   const U32 delivered = mSource->getLastReadCount();
   mPosition += delivered;
   mStatus = mSource->getStatus();
   mSource->seek(innerPosition);
   // The window's own end is this stream's end, whatever the inner stream says.
   if (mStatus == EOS && delivered == wanted)
      mStatus = Ok;
   finishRead(delivered, size, destination);
   return result;
}

bool ResizeFilterStream::supports(U32 capability)
{
   return mSource && mSource->supports(capability);
}

bool ResizeFilterStream::seek(U32 position)
{
   if (!mSource)
      return false;
   if (position < mWindowSize)
   {
      mPosition = position;
      mStatus = Ok;
      return true;
   }
   mPosition = mWindowSize;
   return false;
}
