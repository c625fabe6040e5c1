// Fuzz target: ".qsf" shape files of any version, read as the resource
// manager's create function reads them. An accepted shape is walked along
// every index it holds, then destroyed.
#include "fuzzEngine.h"
#include "qsChecks.h"

#include "core/memStream.h"

#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Fuzz::beginInput();
   std::vector<U8> bytes(data, data + size);
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   std::unique_ptr<QSShape> shape(new QSShape);
   if (shape->read(stream))
      QsChecks::walkShape(*shape);
   Fuzz::endInput();
   return 0;
}
