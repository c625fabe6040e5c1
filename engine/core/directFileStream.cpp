// Unbuffered reads and writes of a stream over a platform file.
#include "core/directFileStream.h"

// Passes reads, writes and seeks straight to the file, guarded by the capabilities openFile
// derives from the mode. A failed open ends as Closed with no capabilities, so later reads, writes
// and seeks are refused without reaching the file. After a failed transfer the status holds the
// error, and readRaw goes back to the file once the status is Ok again.
bool DirectFileStream::openFile(const char* path, File::AccessMode mode)
{
   closeFile();
   mStatus = mFile.open(path, mode);
   if (mStatus != Ok)
   {
      mFile.close();
      mStatus = Closed;
      return false;
   }
   mCapabilities = StreamPosition;
   if (mode == File::Read || mode == File::ReadWrite)
      mCapabilities |= StreamRead;
   if (mode != File::Read)
      mCapabilities |= StreamWrite;
   return true;
}

void DirectFileStream::closeFile()
{
   if (mStatus == Closed)
      return;
   mFile.close();
   mCapabilities = 0;
   mStatus = Closed;
}

bool DirectFileStream::readRaw(U32 size, void* destination)
{
   U32 delivered = 0;
   bool result = false;
   if (!(mCapabilities & StreamRead))
   {
      if (mStatus != Closed)
         mStatus = IllegalCall;
   }
   else if (mStatus == Ok)
   {
      const File::Status status = mFile.read(size, destination, &delivered);
      // A read cut short by the end of the file still succeeds; delivered tells finishRead how
      // much arrived.
      if (status == File::Ok || status == File::EOS)
         result = true;
      else
         mStatus = status;
   }
   finishRead(delivered, size, destination);
   return result;
}

bool DirectFileStream::writeRaw(U32 size, const void* source)
{
   if (!(mCapabilities & StreamWrite))
   {
      if (mStatus != Closed)
         mStatus = IllegalCall;
      return false;
   }
   U32 written = 0;
   const File::Status status = mFile.write(size, source, &written);
   // A short write fails even when the file reports Ok: 60 bytes written of 100 becomes IOError.
   if ((status != File::Ok && status != File::EOS) || written != size)
   {
      mStatus = status == File::Ok ? IOError : status;
      return false;
   }
   return true;
}

bool DirectFileStream::seek(U32 position)
{
   if (!(mCapabilities & StreamPosition))
   {
      if (mStatus != Closed)
         mStatus = IllegalCall;
      return false;
   }
   const File::Status status = mFile.setPosition(position, true);
   // Seeking to the end is valid, and readRaw asks the file only while the status is Ok, so EOS is
   // not kept.
   mStatus = status == File::EOS ? Ok : status;
   return status == File::Ok || status == File::EOS;
}
