// Fuzz target: object records (loadObject). The bytes are a record as
// saveObject writes one; what it restores is stored again and that record
// restored once more, so the writer meets whatever the reader let in.
#include "fuzzEngine.h"

#include "console/objects/simObjectStream.h"
#include "core/memStream.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Fuzz::beginInput();
   std::vector<U8> bytes(data, data + size);
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   if (SimObject* restored = Sim::restoreObjectStream(stream))
   {
      std::vector<U8> stored(2 * size + 4096);
      MemStream out(U32(stored.size()), stored.data(), false, true);
      const bool written = Sim::writeObjectWithClass(restored, out);
      restored->deleteSelf();
      if (written)
      {
         MemStream again(out.tell(), stored.data(), true, false);
         if (SimObject* copy = Sim::restoreObjectStream(again))
            copy->deleteSelf();
      }
   }
   Fuzz::endInput();
   return 0;
}
