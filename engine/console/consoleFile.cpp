// The files the console writes itself, over POSIX descriptors.
#include "console/consoleFile.h"

#include "platform/platformString.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

// Closes any file still open first, so one object can be reused without losing a descriptor. A new
// open also clears the failure left by earlier writes.
bool ConsoleFile::open(const char* path, Mode mode)
{
   close();
   const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == Write ? O_TRUNC : O_APPEND);
   mDescriptor = ::open(path, flags, 0644);
   mFailed = false;
   return mDescriptor >= 0;
}

bool ConsoleFile::write(const void* bytes, U32 size)
{
   if (mDescriptor < 0 || mFailed)
      return false;
   const char* at = static_cast<const char*>(bytes);
   while (size)
   {
      const ssize_t written = ::write(mDescriptor, at, size);
      if (written < 0)
      {
         // The call was interrupted before it wrote anything, so the same bytes are tried again.
         if (errno == EINTR)
            continue;
         // The failure sticks: later writes are refused until the next open.
         mFailed = true;
         return false;
      }
      // A write may take only part: if 60 of 100 bytes go out, the loop carries on with the other
      // 40.
      at += written;
      size -= U32(written);
   }
   return true;
}

bool ConsoleFile::writeText(const char* text)
{
   return write(text, U32(stringLength(text)));
}

void ConsoleFile::close()
{
   if (mDescriptor >= 0)
      ::close(mDescriptor);
   // Makes a second close, such as the destructor's, do nothing.
   mDescriptor = -1;
}
