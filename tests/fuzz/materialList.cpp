// Fuzz target: material lists (MaterialList::readFromStream), in either form.
// The bytes are the list as a shape file holds it; a list that reads is
// copied, as a shape instance copies its shape's, and every name it kept must
// be a name without folders that came from the bytes. Then each material's
// texture is looked for below the scratch folder, which has no pictures.
#include "fuzzEngine.h"

#include "core/memStream.h"
#include "dgl/materialList.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
void checkNames(const MaterialList& list, size_t streamSize)
{
   // Each name with the byte before or after it, but the last line of the
   // text form may end the stream.
   size_t used = 0;
   for (U32 i = 0; i < list.size(); ++i)
   {
      const std::string& name = list.materialName(i);
      used += name.size() + 1;
      if (name.find_first_of("/\\") != std::string::npos || used > streamSize + 1)
      {
         std::fprintf(stderr, "material %u of %u (\"%s\") can't have come from %zu bytes\n", i, list.size(),
                      name.c_str(), streamSize);
         std::abort();
      }
   }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Fuzz::beginInput();
   std::vector<U8> bytes(data, data + size);
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   MaterialList list;
   if (list.readFromStream(stream))
   {
      checkNames(list, bytes.size());
      MaterialList copy(list);
      checkNames(copy, bytes.size());
      copy.loadAllTextures("materials");
   }
   else if (list.size() != 0)
   {
      std::fprintf(stderr, "a refused material list kept %u names\n", list.size());
      std::abort();
   }
   Fuzz::endInput();
   return 0;
}
