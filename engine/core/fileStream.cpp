// Buffering of file reads and writes in aligned blocks.
#include "core/fileStream.h"

#include "platform/platformPaths.h"

#include <algorithm>

// Keeps one window of the file in memory: the bytes from mBufferHead to mBufferTail inclusive,
// within one aligned block, each stored at its position modulo 8192. Small reads fill the window
// ahead of need, and small writes mark it dirty until flush puts it back. While the window is in
// use, mBufferPosition is the stream's position and the file's own may differ, so a direct
// transfer first flushes, drops the window and moves the file.
FileStream::FileStream()
   : mFileSize(0), mCapabilities(0), mUsingBuffer(false), mBufferHead(0), mBufferPosition(0), mBufferTail(0),
     mDirty(false), mEndOfFile(false)
{
}

FileStream::~FileStream()
{
   closeFile();
}

bool FileStream::openFile(const char* path, File::AccessMode mode)
{
   closeFile();
   dropBuffer();
   const File::Status status = mFile.open(path, mode);
   mStatus = status;
   if (status != File::Ok)
      return false;
   mFileSize = mFile.getSize();
   switch (mode)
   {
   case File::Read: mCapabilities = StreamRead | StreamPosition; break;
   case File::Write:
   case File::WriteAppend: mCapabilities = StreamWrite | StreamPosition; break;
   case File::ReadWrite: mCapabilities = StreamRead | StreamWrite | StreamPosition; break;
   }
   return true;
}

StringEntry FileStream::openTemporaryFile()
{
   closeFile();
   dropBuffer();
   const StringEntry name = Platform::createTempFile(mFile);
   if (!name)
      return nullptr;
   mFileSize = mFile.getSize();
   mStatus = Ok;
   mCapabilities = StreamRead | StreamWrite | StreamPosition;
   return name;
}

void FileStream::closeFile()
{
   if (mStatus == Closed)
      return;
   // Buffered writes reach the file here, before it closes. The status ends as Closed whatever
   // flush returned, so a caller that needs the outcome calls flush first.
   flush();
   mFile.close();
   mFileSize = 0;
   mCapabilities = 0;
   dropBuffer();
   mStatus = Closed;
}

// Discards dirty bytes and the buffered position, so a caller that needs them flushes and saves
// the position first.
void FileStream::dropBuffer()
{
   mUsingBuffer = false;
   mDirty = false;
   mEndOfFile = false;
   mBufferHead = mBufferPosition = mBufferTail = 0;
}

bool FileStream::moveFileTo(U32 position)
{
   // A file whose status is not Ok is positioned again even when it is already at the right place.
   if (mFile.getStatus() == File::Ok && mFile.getPosition() == position)
      return true;
   const File::Status status = mFile.setPosition(position, true);
   return status == File::Ok || status == File::EOS;
}

bool FileStream::flush()
{
   if (!mDirty)
      return true;
   if (!moveFileTo(mBufferHead))
   {
      mStatus = mFile.getStatus();
      return false;
   }
   // The tail is inclusive, hence the + 1: head 10 and tail 12 write 3 bytes.
   const File::Status status = writeToFile(mBufferTail - mBufferHead + 1, mBuffer + bufferIndex(mBufferHead));
   if (status != File::Ok && status != File::EOS)
   {
      mStatus = status;
      return false;
   }
   // The window stays in use, now clean. After a failure it stays dirty, so a later flush tries
   // again.
   mDirty = false;
   return true;
}

U32 FileStream::tell()
{
   return mUsingBuffer ? mBufferPosition : mFile.getPosition();
}

U32 FileStream::totalSize()
{
   // Dirty bytes may lie past the known end: a file size of 100 with a tail of 149 gives 150.
   return mDirty ? std::max(mFileSize, mBufferTail + 1) : mFileSize;
}

File::Status FileStream::writeToFile(U32 size, const void* source)
{
   const File::Status status = mFile.write(size, source);
   // A write cut short still grew the file by what it did write.
   mFileSize = std::max(mFileSize, mFile.getPosition());
   return status;
}

bool FileStream::writeRaw(U32 size, const void* source)
{
   if (!(mCapabilities & StreamWrite))
   {
      if (mStatus != Closed)
         mStatus = IllegalCall;
      return false;
   }
   // EOS does not stop a write, since appending starts at the end of the file.
   if (mStatus != Ok && mStatus != EOS)
      return false;
   if (size == 0)
      return true;

   const U8* in = static_cast<const U8*>(source);
   U32 left = size;

   if (mUsingBuffer)
   {
      // Measured from the head's block, because the position may already be one past it: head 8000
      // and position 8192 give room 0, while the position's own block would give 8192.
      const U32 room = blockEnd(mBufferHead) + 1 - mBufferPosition;
      const U32 copied = std::min(left, room);
      if (copied)
      {
         std::memcpy(mBuffer + bufferIndex(mBufferPosition), in, copied);
         mBufferPosition += copied;
         // Overwriting earlier bytes must not shrink the window.
         mBufferTail = std::max(mBufferTail, mBufferPosition - 1);
         mDirty = true;
         in += copied;
         left -= copied;
      }
   }

   if (left)
   {
      const U32 position = tell();
      if (!flush())
         return false;
      // From position 100, 8091 bytes go straight to the file, while 8090 start a new window.
      if (U64(position) + left >= blockEnd(position))
      {
         dropBuffer();
         if (!moveFileTo(position))
         {
            mStatus = mFile.getStatus();
            return false;
         }
         const File::Status status = writeToFile(left, in);
         if (status != File::Ok && status != File::EOS)
         {
            mStatus = status;
            return false;
         }
      }
      else
      {
         std::memcpy(mBuffer + bufferIndex(position), in, left);
         mUsingBuffer = true;
         mEndOfFile = false;
         mBufferHead = position;
         mBufferPosition = position + left;
         mBufferTail = mBufferPosition - 1;
         mDirty = true;
      }
   }
   mStatus = Ok;
   return true;
}

bool FileStream::readRaw(U32 size, void* destination)
{
   U8* out = static_cast<U8*>(destination);
   U32 delivered = 0;
   auto finish = [&](bool result) {
      finishRead(delivered, size, destination);
      return result;
   };

   if (!(mCapabilities & StreamRead))
   {
      if (mStatus != Closed)
         mStatus = IllegalCall;
      return finish(false);
   }
   // Unlike a write, a read is refused at EOS until a seek or a write restores Ok.
   if (mStatus != Ok)
      return finish(false);
   if (size == 0)
      return finish(true);

   if (mUsingBuffer)
   {
      if (mBufferPosition <= mBufferTail)
      {
         const U32 copied = std::min(size, mBufferTail + 1 - mBufferPosition);
         std::memcpy(out, mBuffer + bufferIndex(mBufferPosition), copied);
         mBufferPosition += copied;
         delivered += copied;
      }
      if (delivered == size)
         return finish(true);

      // Past the tail with bytes still wanted: the file takes over from here.
      const bool atEnd = mEndOfFile;
      const U32 position = mBufferPosition;
      if (!flush())
         return finish(false);
      dropBuffer();
      // The window ended at the file's last byte, so the short read succeeds with EOS without
      // asking the file again.
      if (atEnd)
      {
         mStatus = EOS;
         return finish(true);
      }
      if (!moveFileTo(position))
      {
         mStatus = mFile.getStatus();
         return finish(false);
      }
   }
   else if (mFile.getStatus() != File::Ok && !moveFileTo(mFile.getPosition()))
   {
      mStatus = mFile.getStatus();
      return finish(false);
   }

   const U32 position = mFile.getPosition();
   const U32 left = size - delivered;
   // A small read loads the rest of its block: 100 bytes at position 8000 fetch 192, up to byte
   // 8191. From 191 bytes on, the read goes straight to the destination.
   if (U64(position) + left < blockEnd(position))
   {
      const U32 wanted = blockEnd(position) - position + 1;
      U32 filled = 0;
      const File::Status status = mFile.read(wanted, mBuffer + bufferIndex(position), &filled);
      if (status != File::Ok && status != File::EOS)
      {
         mStatus = status;
         return finish(false);
      }
      if (filled)
      {
         mUsingBuffer = true;
         mBufferHead = position;
         mBufferTail = position + filled - 1;
         // Fewer bytes than the block had left means the file ends at the tail.
         mEndOfFile = filled < wanted;
         const U32 copied = std::min(left, filled);
         std::memcpy(out + delivered, mBuffer + bufferIndex(position), copied);
         mBufferPosition = position + copied;
         delivered += copied;
      }
   }
   else
   {
      U32 got = 0;
      const File::Status status = mFile.read(left, out + delivered, &got);
      // Counted before the status check, so finish also learns of bytes that arrived before a
      // failure.
      delivered += got;
      if (status != File::Ok && status != File::EOS)
      {
         mStatus = status;
         return finish(false);
      }
   }
   return finish(true);
}

bool FileStream::seek(U32 position)
{
   if (!(mCapabilities & StreamPosition))
   {
      if (mStatus != Closed)
         mStatus = IllegalCall;
      return false;
   }
   // Moving within the window needs no file access and keeps dirty bytes. With head 100 and tail
   // 199, position 150 stays inside, while 200 flushes and drops the window.
   if (mUsingBuffer && position >= mBufferHead && position <= mBufferTail)
   {
      mBufferPosition = position;
      mStatus = Ok;
      return true;
   }
   if (!flush())
      return false;
   dropBuffer();
   const File::Status status = mFile.setPosition(position, true);
   // A seek that ends in EOS returns true and keeps that status, which writes accept and reads
   // refuse.
   mStatus = status;
   return status == File::Ok || status == File::EOS;
}
