// Temporary files of zip entries being written.
#include "core/zip/zipTempStream.h"

#include "platform/platformPaths.h"

namespace Zip
{
bool ZipTempStream::openTemporary()
{
   const StringEntry name = openTemporaryFile();
   if (!name)
      return false;
   // The open descriptor keeps the data; the name is no longer needed.
   Platform::removeFileOrDirectory(name);
   return true;
}

bool ZipTempStream::supports(U32 capability)
{
   if (mPositionLocked)
      capability &= ~U32(StreamPosition);
   return capability != 0 && FileStream::supports(capability);
}

bool ZipTempStream::seek(U32 position)
{
   if (mPositionLocked)
   {
      setStatus(IllegalCall);
      return false;
   }
   return FileStream::seek(position);
}
} // namespace Zip
