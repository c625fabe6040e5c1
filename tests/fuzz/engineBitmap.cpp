// Fuzz target: the engine's own bitmap files. The first byte chooses the
// form (even: ".bm8", odd: ".dbm"); the rest is the file, read as that
// resource and, when it loads, used as the engine uses bitmaps (see
// imageTarget.h).
#include "imageTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size == 0)
      return 0;
   ImageFuzz::loadAndUse(data[0] % 2 ? ".dbm" : ".bm8", data + 1, size - 1);
   return 0;
}
