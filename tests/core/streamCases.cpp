// Builds the readable streams of the stream tests.
#include "streamCases.h"

#include <gtest/gtest.h>

// Sets up one concrete stream per kind and points mStream at the outermost one, through which
// callers read. Memory and window streams work on mBlock, so it is filled before its size and data
// pointer are taken and not changed afterwards. A failed open or window setup is reported as a
// test failure but does not stop the constructor.
const char* streamKindName(StreamKind kind)
{
   switch (kind)
   {
   case StreamKind::File: return "File";
   case StreamKind::Memory: return "Memory";
   case StreamKind::Window: return "Window";
   }
   return "?";
}

ReadableStream::ReadableStream(StreamKind kind, const std::string& bytes)
{
   switch (kind)
   {
   case StreamKind::File:
      mFolder = std::make_unique<ScratchFolder>();
      mFolder->writeFile("stream.bin", bytes);
      mFile = std::make_unique<FileStream>();
      EXPECT_TRUE(mFile->openFile((*mFolder / "stream.bin").c_str(), File::Read));
      mStream = mFile.get();
      break;
   case StreamKind::Memory:
      mBlock = bytes;
      mMemory = std::make_unique<MemStream>(U32(mBlock.size()), mBlock.data(), true, false);
      mStream = mMemory.get();
      break;
   case StreamKind::Window:
      // Bytes around the window that a faulty window would let through.
      mBlock = "<<before>>" + bytes + "<<after>>";
      mMemory = std::make_unique<MemStream>(U32(mBlock.size()), mBlock.data(), true, false);
      mWindow = std::make_unique<ResizeFilterStream>();
      mWindow->attachSource(mMemory.get());
      // The leading marker is 10 characters long, so position 0 of the window is the first of the
      // given bytes.
      EXPECT_TRUE(mWindow->setStreamOffset(10, U32(bytes.size())));
      mStream = mWindow.get();
      break;
   }
}
