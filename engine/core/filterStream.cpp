// Pass-through behaviour of filter streams.
#include "core/filterStream.h"

// Forwards everything except writes to whatever getSource returns, and reports false or 0 when
// there is no source.
bool FilterStream::readRaw(U32 size, void* destination)
{
   Stream* source = getSource();
   if (!source)
   {
      finishRead(0, size, destination);
      return false;
   }
   const bool result = source->readRaw(size, destination);
   // Callers ask the filter rather than its source, so status and count are mirrored, after a
   // failed or short read too.
   mStatus = source->getStatus();
   setLastReadCount(source->getLastReadCount());
   return result;
}

bool FilterStream::writeRaw(U32, const void*)
{
   return false;
}

bool FilterStream::supports(U32 capability)
{
   Stream* source = getSource();
   return source && source->supports(capability);
}

U32 FilterStream::tell()
{
   Stream* source = getSource();
   return source ? source->tell() : 0;
}

bool FilterStream::seek(U32 position)
{
   Stream* source = getSource();
   return source && source->seek(position);
}

U32 FilterStream::totalSize()
{
   Stream* source = getSource();
   return source ? source->totalSize() : 0;
}
