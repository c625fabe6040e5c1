// Fuzz target: BMP files, read as a ".bmp" resource and, when one loads,
// used as the engine uses bitmaps (see imageTarget.h).
#include "imageTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   ImageFuzz::loadAndUse(".bmp", data, size);
   return 0;
}
