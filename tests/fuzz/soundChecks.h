// What a decoded sound must be when a reader accepts a file, checked by the
// sound fuzz targets: whole frames of an accepted format at a real rate, held
// in the buffer, every byte of them readable.
#pragma once

#include "audio/decodedSound.h"

#include <cstdio>
#include <cstdlib>

namespace Fuzz
{
inline void checkDecodedSound(const DecodedSound& sound)
{
   const bool knownFormat = (sound.format == AL_FORMAT_MONO8 && sound.frameBytes == 1) ||
                            (sound.format == AL_FORMAT_MONO16 && sound.frameBytes == 2) ||
                            (sound.format == AL_FORMAT_STEREO8 && sound.frameBytes == 2) ||
                            (sound.format == AL_FORMAT_STEREO16 && sound.frameBytes == 4);
   if (!knownFormat || sound.frequency == 0 || sound.size == 0 || sound.size % sound.frameBytes != 0 ||
       sound.size > sound.capacity || !sound.samples)
   {
      std::fprintf(stderr, "a decoded sound breaks its promise: format 0x%x, %u bytes a frame, %u Hz, %u of %u bytes\n",
                   unsigned(sound.format), sound.frameBytes, sound.frequency, sound.size, sound.capacity);
      std::abort();
   }
   // Reading every byte handed on lets the sanitizer see one that isn't there.
   volatile U8 sum = 0;
   for (U32 i = 0; i < sound.size; ++i)
      sum = U8(sum + sound.samples[i]);
}
} // namespace Fuzz
