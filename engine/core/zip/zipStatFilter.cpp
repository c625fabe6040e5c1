// Counting and CRC of the bytes that pass through a zip entry stream.
#include "core/zip/zipStatFilter.h"

#include "core/crc.h"
#include "core/zip/zipRecords.h"

namespace Zip
{
// Passes reads and writes through to the source while adding up size and CRC in the record.
// attachSource starts both, count updates them, and detachSource inverts the CRC into its final
// form, so it can't be used before then. Destruction detaches too, so the record must outlive an
// attached filter.
ZipStatFilter::~ZipStatFilter()
{
   detachSource();
}

bool ZipStatFilter::attachSource(Stream* source)
{
   detachSource();
   if (!source || !mRecord)
      return false;
   mSource = source;
   mRecord->uncompressedSize = 0;
   mRecord->crc32 = crc32Start;
   mCounted = 0;
   mStatus = source->getStatus();
   return true;
}

void ZipStatFilter::detachSource()
{
   // Without this a second detach would invert the CRC back.
   if (!mSource)
      return;
   mRecord->crc32 = ~mRecord->crc32;
   mSource = nullptr;
   mStatus = Closed;
}

void ZipStatFilter::count(const void* bytes, U32 size)
{
   mRecord->uncompressedSize += size;
   mCounted += size;
   mRecord->crc32 = updateCrc32(bytes, size, mRecord->crc32);
}

bool ZipStatFilter::readRaw(U32 size, void* destination)
{
   const bool result = FilterStream::readRaw(size, destination);
   // Bytes delivered by a short or failed read are counted too.
   if (mSource)
      count(destination, getLastReadCount());
   return result;
}

bool ZipStatFilter::writeRaw(U32 size, const void* source)
{
   if (!mSource || !mSource->writeRaw(size, source))
      return false;
   mStatus = mSource->getStatus();
   count(source, size);
   return true;
}
} // namespace Zip
