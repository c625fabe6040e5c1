// The files the console writes itself: console.log and variable exports.
// Opened close-on-exec; paths are taken as given (relative to the working folder).
#pragma once

#include "platform/types.h"

class ConsoleFile
{
public:
   enum Mode
   {
      // Emptied or created.
      Write,
      // Kept or created; writes go to the end.
      Append
   };

   ConsoleFile() = default;
   ~ConsoleFile() { close(); }
   ConsoleFile(const ConsoleFile&) = delete;
   ConsoleFile& operator=(const ConsoleFile&) = delete;

   bool open(const char* path, Mode mode);
   bool isOpen() const { return mDescriptor >= 0; }
   // False once any write has failed.
   bool write(const void* bytes, U32 size);
   bool writeText(const char* text);
   void close();

private:
   int mDescriptor = -1;
   bool mFailed = false;
};
