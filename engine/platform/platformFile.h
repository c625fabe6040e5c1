// File: one open operating-system file with a status code. Every byte the
// engine reads from or writes to the disk passes through here; streams add
// buffering on top.
#pragma once

#include "platform/ioStatus.h"
#include "platform/types.h"

class File : public IOStatus
{
public:
   enum AccessMode
   {
      Read = 0,
      Write = 1,
      ReadWrite = 2,
      WriteAppend = 3,
   };

   enum Capability
   {
      FileRead = 1 << 0,
      FileWrite = 1 << 1,
   };

   File();
   virtual ~File();

   File(const File&) = delete;
   File& operator=(const File&) = delete;

   // Opens a regular file. The position starts at 0 in every mode; WriteAppend
   // keeps the contents without moving to the end. Game content whose letter
   // case differs from the disk is still found.
   Status open(const char* path, AccessMode mode);

   // Takes over a descriptor opened elsewhere (a temporary file); capabilities
   // are given by the caller.
   Status adopt(int descriptor, U32 capabilities);

   Status read(U32 size, void* destination, U32* bytesRead = nullptr);
   Status write(U32 size, const void* source, U32* bytesWritten = nullptr);

   // Absolute moves take the position as it is; relative moves read it as a
   // signed offset from the current position.
   Status setPosition(U32 position, bool absolute = true);
   U32 getPosition() const;
   U32 getSize() const;

   Status close();

   Status getStatus() const { return mStatus; }
   bool hasCapability(Capability capability) const { return (mCapabilities & capability) != 0; }

private:
   Status setStatusFromErrno(int error);

   int mDescriptor;
   Status mStatus;
   U32 mCapabilities;
   // Kept here rather than asked of the system: buffered streams ask for it on
   // every transfer.
   U64 mPosition;
};
