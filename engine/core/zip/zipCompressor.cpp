// The registry and the two compressors every archive knows.
#include "core/zip/zipCompressor.h"

#include "core/resizeFilterStream.h"
#include "core/zip/zipCryptRStream.h"
#include "core/zip/zipRecords.h"
#include "core/zip/zipSubRStream.h"
#include "core/zip/zipSubWStream.h"

namespace Zip
{
namespace
{
// Keeps a linked list of compression methods, which Compressor objects join as they are
// constructed, and builds the entry streams for two of them. Compressor::find walks that list by
// method number, and the object found passes its calls on to the functions it was given. The list
// head is a local static, so it is ready even when a Compressor in another file is constructed
// before this file's own objects.
Compressor*& compressorList()
{
   static Compressor* list = nullptr;
   return list;
}

// The result may be `source` itself rather than a new filter, so a caller has to compare the two
// before deleting both.
Stream* createStoredReadStream(const CentralDir&, Stream* source, U32 dataStart, U32 dataSize)
{
   // A decrypting stream already covers exactly the entry's data, and a
   // window over it would make every read decrypt again from the start.
   if (dynamic_cast<ZipCryptRStream*>(source))
      return source;
   ResizeFilterStream* window = new ResizeFilterStream;
   window->attachSource(source);
   if (!window->setStreamOffset(dataStart, dataSize))
   {
      delete window;
      return nullptr;
   }
   return window;
}

Stream* createDeflateReadStream(const CentralDir& record, Stream* source, U32 dataStart, U32 dataSize)
{
   ZipSubRStream* inflater = new ZipSubRStream;
   // The record's uncompressed size caps what the inflater delivers.
   if (!inflater->attachEntry(source, dataStart, dataSize, record.uncompressedSize))
   {
      delete inflater;
      return nullptr;
   }
   return inflater;
}

Stream* createStoredWriteStream(Stream* target)
{
   // Stored bytes need no conversion, so the target itself is returned and there is no filter to
   // delete.
   return target;
}

Stream* createDeflateWriteStream(Stream* target)
{
   ZipSubWStream* deflater = new ZipSubWStream;
   if (!deflater->attachSource(target))
   {
      delete deflater;
      return nullptr;
   }
   return deflater;
}

Compressor storedCompressor(FileHeader::MethodStored, "Stored", &createStoredReadStream, &createStoredWriteStream);
Compressor deflateCompressor(FileHeader::MethodDeflate, "Deflate", &createDeflateReadStream,
                             &createDeflateWriteStream);
} // namespace

Compressor::Compressor(S32 method, const char* name, CreateReadStream createReadStream,
                       CreateWriteStream createWriteStream)
   : mMethod(method), mName(name), mCreateReadStream(createReadStream), mCreateWriteStream(createWriteStream),
     mNext(compressorList())
{
   // The member initializer has already saved the old head in mNext, so this puts the new object
   // in front. The list holds plain addresses, so a registered object must live as long as lookups
   // happen.
   compressorList() = this;
}

Compressor* Compressor::find(S32 method)
{
   // The first match wins, so of two objects with the same method the one registered later is
   // found.
   for (Compressor* walk = compressorList(); walk; walk = walk->mNext)
      if (walk->mMethod == method)
         return walk;
   return nullptr;
}
} // namespace Zip
