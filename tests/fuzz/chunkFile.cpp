// Fuzz target: chunk files (loadChunkFile). The bytes are a whole chunk file;
// a tree it loads is saved again and that file loaded once more.
#include "fuzzEngine.h"

#include "console/library/chunkFile.h"
#include "core/fileStream.h"
#include "core/memStream.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Fuzz::beginInput();
   std::vector<U8> bytes(data, data + size);
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   if (ResourceInstance* loaded = ChunkFile::create(stream))
   {
      ChunkFile* file = static_cast<ChunkFile*>(loaded);
      const std::string path = Fuzz::scratchPath("again.chunk");
      if (file->save(path.c_str()))
      {
         FileStream saved;
         if (saved.openFile(path.c_str(), File::Read))
            delete ChunkFile::create(saved);
      }
      delete file;
   }
   Fuzz::endInput();
   return 0;
}
