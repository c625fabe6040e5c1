// Fuzz target: WAV sound files. The bytes are a whole file, decoded as a
// sound's first use decodes it: a file either fails or yields whole frames of
// an accepted format, every byte of them there to be read.
#include "fuzzEngine.h"

#include "audio/decodedSound.h"
#include "audio/wavReader.h"
#include "core/memStream.h"
#include "soundChecks.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Fuzz::beginInput();
   std::vector<U8> bytes(data, data + size);
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   DecodedSound sound;
   if (readWavSound(stream, sound))
      Fuzz::checkDecodedSound(sound);
   Fuzz::endInput();
   return 0;
}
