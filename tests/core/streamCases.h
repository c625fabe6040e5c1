// The three kinds of readable stream the stream tests run every case on: a
// file, a memory block and a window in the middle of a larger stream.
#pragma once

#include "core/fileStream.h"
#include "core/memStream.h"
#include "core/resizeFilterStream.h"
#include "support/scratchFolder.h"

#include <memory>
#include <string>

enum class StreamKind
{
   File,
   Memory,
   Window,
};

const char* streamKindName(StreamKind kind);

// A stream positioned at 0 whose contents are exactly `bytes`.
class ReadableStream
{
public:
   ReadableStream(StreamKind kind, const std::string& bytes);
   Stream& operator*() { return *mStream; }
   Stream* operator->() { return mStream; }
   Stream* get() { return mStream; }

private:
   std::string mBlock;
   std::unique_ptr<ScratchFolder> mFolder;
   std::unique_ptr<FileStream> mFile;
   std::unique_ptr<MemStream> mMemory;
   std::unique_ptr<ResizeFilterStream> mWindow;
   Stream* mStream = nullptr;
};
