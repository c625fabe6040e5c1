// Zip::ZipTempStream: the temporary file an entry's compressed data goes into
// while the entry is written, and the archive's spool of finished entries.
// The file is unlinked as soon as it is made, so nothing of it outlives the
// stream, whatever happens to the process.
#pragma once

#include "core/fileStream.h"

namespace Zip
{
struct CentralDir;

class ZipTempStream : public FileStream
{
public:
   explicit ZipTempStream(CentralDir* record = nullptr) : mRecord(record), mPositionLocked(false) {}

   // A fresh temporary file for reading and writing; false when none could be
   // made.
   bool openTemporary();

   // While locked the stream has no position: nothing seeks in it while an
   // entry's compressed data is appended.
   void lockPosition(bool locked) { mPositionLocked = locked; }
   bool supports(U32 capability) override;
   bool seek(U32 position) override;

   CentralDir* record() const { return mRecord; }

private:
   CentralDir* mRecord;
   bool mPositionLocked;
};
} // namespace Zip
