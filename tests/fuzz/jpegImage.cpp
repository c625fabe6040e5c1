// Fuzz target: JPEG files, read as a ".jpg" resource and, when one loads,
// used as the engine uses bitmaps (see imageTarget.h).
#include "imageTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   ImageFuzz::loadAndUse(".jpg", data, size);
   return 0;
}
