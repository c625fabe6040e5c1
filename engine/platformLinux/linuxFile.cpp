// File over a POSIX descriptor: close-on-exec, regular files only, transfers
// looped over interruptions and short counts.
#include "platform/platformFile.h"
#include "platformLinux/pathCase.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Keeps one descriptor together with a status that decides which calls go through. open() or
// adopt() sets the descriptor, the capabilities and Ok; read and write check status and
// capabilities, then move mPosition on by what was transferred. read needs Ok, while write and
// setPosition also go on from EOS. System errors pass through setStatusFromErrno, and an error
// status stays until close() or a new open() or adopt() clears it.
int openFlagsFor(File::AccessMode mode)
{
   // Write empties the file only once it is known to be a regular file (below),
   // so naming a device or FIFO never truncates anything.
   switch (mode)
   {
   case File::Read: return O_RDONLY;
   case File::Write: return O_WRONLY | O_CREAT;
   case File::ReadWrite: return O_RDWR | O_CREAT;
   // Keeps the contents but doesn't move to the end: the position starts at 0, so a caller that
   // wants to append sets it first.
   case File::WriteAppend: return O_WRONLY | O_CREAT;
   }
   return O_RDONLY;
}

U32 capabilitiesFor(File::AccessMode mode)
{
   switch (mode)
   {
   case File::Read: return File::FileRead;
   case File::Write: return File::FileWrite;
   case File::ReadWrite: return File::FileRead | File::FileWrite;
   case File::WriteAppend: return File::FileWrite;
   }
   return 0;
}
// Repeats a read or write until all of it is done, the file ends (a transfer
// of nothing) or the system reports an error other than an interruption.
template <typename Transfer>
U32 transferFully(U32 size, int& error, Transfer transfer)
{
   // The transfer gets the offset already done: for size 10, a first transfer of 6 is followed by
   // one for the remaining 4 at offset 6. The error is written only on failure, so callers start
   // it at 0, and bytes moved before a failure are still returned.
   U32 done = 0;
   while (done < size)
   {
      const ssize_t moved = transfer(done);
      if (moved < 0)
      {
         if (errno == EINTR)
            continue;
         error = errno;
         break;
      }
      if (moved == 0)
         break;
      done += U32(moved);
   }
   return done;
}
} // namespace

File::File() : mDescriptor(-1), mStatus(Closed), mCapabilities(0), mPosition(0)
{
}

File::~File()
{
   close();
}

File::Status File::setStatusFromErrno(int error)
{
   switch (error)
   {
   case ENOENT:
   case ENOTDIR:
   case EMFILE:
   case ENFILE:
   case EBADF:
   case ETXTBSY:
   case EBUSY:
   case ENOSPC:
   case EDQUOT:
      mStatus = IOError;
      break;
   // Includes EACCES, and the EISDIR and EINVAL with which open() refuses what isn't a regular
   // file.
   default:
      mStatus = UnknownError;
      break;
   }
   return mStatus;
}

File::Status File::open(const char* path, AccessMode mode)
{
   if (mStatus != Closed)
      close();
   if (!path || !*path)
      return setStatusFromErrno(ENOENT);

   // O_NONBLOCK keeps a FIFO from blocking the open; it is refused just below.
   const int flags = openFlagsFor(mode) | O_CLOEXEC | O_NONBLOCK;
   int descriptor = -1;
   PathCase::withFallback(path, [&](const char* candidate) {
      descriptor = ::open(candidate, flags, 0666);
      return descriptor >= 0;
   });
   if (descriptor < 0)
      return setStatusFromErrno(errno);

   struct stat info;
   // Tested on the open descriptor, not the path, so the answer is about the very file that was
   // opened.
   if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode))
   {
      const int error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
      ::close(descriptor);
      return setStatusFromErrno(error);
   }
   if (mode == Write && ftruncate(descriptor, 0) != 0)
   {
      // Saved first, since the close below may change errno.
      const int error = errno;
      ::close(descriptor);
      return setStatusFromErrno(error);
   }
   // O_NONBLOCK was wanted for the open alone.
   fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
   posix_fadvise(descriptor, 0, 0, POSIX_FADV_SEQUENTIAL);

   mDescriptor = descriptor;
   mCapabilities = capabilitiesFor(mode);
   mPosition = 0;
   mStatus = Ok;
   return mStatus;
}

// Takes ownership: close() and the destructor close the descriptor. There is no test for a regular
// file here, so a pipe is accepted; it can't seek, and its position then counts from 0.
File::Status File::adopt(int descriptor, U32 capabilities)
{
   if (mStatus != Closed)
      close();
   if (descriptor < 0)
      return setStatusFromErrno(EBADF);
   const off_t position = lseek(descriptor, 0, SEEK_CUR);
   mDescriptor = descriptor;
   mCapabilities = capabilities;
   mPosition = position < 0 ? 0 : U64(position);
   mStatus = Ok;
   return mStatus;
}

File::Status File::read(U32 size, void* destination, U32* bytesRead)
{
   if (bytesRead)
      *bytesRead = 0;
   if (mStatus != Ok)
      return mStatus;
   if (!(mCapabilities & FileRead))
      return mStatus = IllegalCall;
   if (size == 0)
      return Ok;

   U8* out = static_cast<U8*>(destination);
   int error = 0;
   const U32 done =
      transferFully(size, error, [&](U32 offset) { return ::read(mDescriptor, out + offset, size - offset); });
   // Moved on even after an error, as those bytes have been consumed.
   mPosition += done;
   if (bytesRead)
      *bytesRead = done;
   if (error)
      return setStatusFromErrno(error);
   // Only a short read gives EOS. With 40 bytes left, asking for 100 gives 40 and EOS, while
   // asking for exactly 40 gives Ok and the next read gives 0 and EOS.
   mStatus = done == size ? Ok : EOS;
   return mStatus;
}

File::Status File::write(U32 size, const void* source, U32* bytesWritten)
{
   if (bytesWritten)
      *bytesWritten = 0;
   // EOS is let through so that a file read to its end can be extended.
   if (mStatus != Ok && mStatus != EOS)
      return mStatus;
   if (!(mCapabilities & FileWrite))
      return mStatus = IllegalCall;
   if (size == 0)
      return mStatus;

   const U8* in = static_cast<const U8*>(source);
   int error = 0;
   const U32 done =
      transferFully(size, error, [&](U32 offset) { return ::write(mDescriptor, in + offset, size - offset); });
   mPosition += done;
   if (bytesWritten)
      *bytesWritten = done;
   // A write that stops short without an error is treated as a full disk and gives IOError.
   if (error || done < size)
      return setStatusFromErrno(error ? error : ENOSPC);
   mStatus = Ok;
   return mStatus;
}

File::Status File::setPosition(U32 position, bool absolute)
{
   if (mStatus != Ok && mStatus != EOS)
      return mStatus;
   // A relative move takes the unsigned position as signed: 0xFFFFFFFC goes back 4 bytes.
   const off_t target = absolute ? lseek(mDescriptor, off_t(position), SEEK_SET)
                                 : lseek(mDescriptor, off_t(S32(position)), SEEK_CUR);
   if (target < 0)
      return setStatusFromErrno(errno);
   mPosition = U64(target);
   struct stat info;
   if (fstat(mDescriptor, &info) != 0)
      return setStatusFromErrno(errno);
   // In a file of 100 bytes, position 99 gives Ok and 100 gives EOS, after which read returns EOS
   // without trying.
   mStatus = target < info.st_size ? Ok : EOS;
   return mStatus;
}

U32 File::getPosition() const
{
   return mDescriptor < 0 ? 0 : U32(mPosition);
}

// 0 can mean an empty file, but also a closed one or one in an error status.
U32 File::getSize() const
{
   if (mStatus != Ok && mStatus != EOS)
      return 0;
   struct stat info;
   if (fstat(mDescriptor, &info) != 0)
      return 0;
   return U32(info.st_size);
}

File::Status File::close()
{
   if (mStatus == Closed)
      return mStatus;
   // A failed open leaves an error status without a descriptor; closing then just resets the
   // status.
   if (mDescriptor >= 0)
   {
      const int descriptor = mDescriptor;
      mDescriptor = -1;
      mCapabilities = 0;
      // The descriptor is gone even when close reports an error (Linux never
      // leaves it open), so it must not be closed twice.
      if (::close(descriptor) != 0 && errno != EINTR)
         return setStatusFromErrno(errno);
   }
   mCapabilities = 0;
   mStatus = Closed;
   return mStatus;
}
