// Fuzz target: PNG files, read as a ".png" resource and, when one loads,
// used as the engine uses bitmaps (see imageTarget.h).
#include "imageTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   ImageFuzz::loadAndUse(".png", data, size);
   return 0;
}
