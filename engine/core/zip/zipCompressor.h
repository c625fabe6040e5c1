// The compressor registry of zip archives: for each compression method, how
// to make the read stream of an entry's stored data and the write stream that
// stores an entry's data. "Stored" (0) and "Deflate" (8) are registered at
// start; the list answers newest first.
#pragma once

#include "platform/types.h"

class Stream;

namespace Zip
{
struct CentralDir;

class Compressor
{
public:
   // Makes the read stream of the `dataSize` bytes of stored data at
   // `dataStart` in `source`; null when it can't.
   typedef Stream* (*CreateReadStream)(const CentralDir& record, Stream* source, U32 dataStart, U32 dataSize);
   // Makes the stream whose bytes are stored, in the method's form, into the
   // target; null when it can't. Streams other than the target itself are
   // filters the caller detaches and deletes.
   typedef Stream* (*CreateWriteStream)(Stream* target);

   Compressor(S32 method, const char* name, CreateReadStream createReadStream, CreateWriteStream createWriteStream);

   static Compressor* find(S32 method);

   S32 method() const { return mMethod; }
   const char* name() const { return mName; }
   Stream* createReadStream(const CentralDir& record, Stream* source, U32 dataStart, U32 dataSize) const
   {
      return mCreateReadStream(record, source, dataStart, dataSize);
   }
   Stream* createWriteStream(Stream* target) const { return mCreateWriteStream(target); }

private:
   S32 mMethod;
   const char* mName;
   CreateReadStream mCreateReadStream;
   CreateWriteStream mCreateWriteStream;
   Compressor* mNext;
};
} // namespace Zip
