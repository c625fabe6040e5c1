// DirectFileStream: a stream straight over a platform file, with no buffer in
// between: every write has reached the file when it returns, so a run that
// dies leaves everything written so far (the journal relies on it).
#pragma once

#include "core/stream.h"
#include "platform/platformFile.h"

class DirectFileStream : public Stream
{
public:
   DirectFileStream() = default;
   ~DirectFileStream() override { closeFile(); }

   bool openFile(const char* path, File::AccessMode mode);
   void closeFile();
   bool isOpen() const { return mStatus != Closed; }

   bool readRaw(U32 size, void* destination) override;
   bool writeRaw(U32 size, const void* source) override;
   bool supports(U32 capability) override { return (mCapabilities & capability) != 0; }
   U32 tell() override { return mFile.getPosition(); }
   bool seek(U32 position) override;
   U32 totalSize() override { return mFile.getSize(); }

private:
   File mFile;
   U32 mCapabilities = 0;
};
