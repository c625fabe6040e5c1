// FileStream: a buffered stream over a platform file. Small reads and writes go
// through one buffer that mirrors part of an aligned 8192-byte block of the
// file; transfers that would leave the block go straight to the file.
#pragma once

#include "core/stream.h"
#include "platform/platformFile.h"

class FileStream : public Stream
{
public:
   enum
   {
      BufferSize = 8192,
   };

   FileStream();
   ~FileStream() override;

   // The position starts at 0 in every mode, WriteAppend included: callers that
   // append seek to totalSize first.
   virtual bool openFile(const char* path, File::AccessMode mode);
   // Opens a new temporary file of its own for reading and writing (created
   // exclusively, mode 0600) and returns its name; null when none was made.
   StringEntry openTemporaryFile();
   virtual void closeFile();

   // Writes out what the buffer holds; false when the file refused it.
   bool flush();

   bool readRaw(U32 size, void* destination) override;
   bool writeRaw(U32 size, const void* source) override;
   bool supports(U32 capability) override { return (mCapabilities & capability) != 0; }
   U32 tell() override;
   bool seek(U32 position) override;
   U32 totalSize() override;

private:
   static U32 blockEnd(U32 position) { return position | (BufferSize - 1); }
   static U32 bufferIndex(U32 position) { return position & (BufferSize - 1); }

   void dropBuffer();
   // Moves the file to `position` unless it is already there and readable.
   bool moveFileTo(U32 position);
   // Writes straight to the file at its position, growing the known size.
   File::Status writeToFile(U32 size, const void* source);

   File mFile;
   // The file's size: asked of the system once when it opens, then grown by
   // this stream's own writes. Readers of outside data ask for the bytes left
   // before nearly every field, so it must not cost a system call.
   U32 mFileSize;
   U32 mCapabilities;
   bool mUsingBuffer;
   U32 mBufferHead;
   U32 mBufferPosition;
   U32 mBufferTail;
   bool mDirty;
   // The buffer's tail is the file's last byte: nothing lies after it.
   bool mEndOfFile;
   U8 mBuffer[BufferSize];
};
