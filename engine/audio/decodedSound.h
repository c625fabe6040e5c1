// DecodedSound: a sound file decoded whole into PCM, with the OpenAL format
// and rate it is handed over in. Readers fill it; the buffer grows as the
// decoder delivers, so its size never has to be trusted from the file.
#pragma once

#include "platform/openAL.h"
#include "platform/types.h"

#include <memory>

// OpenAL takes a buffer's rate as a signed 32-bit count: a file claiming more
// would queue a buffer that holds nothing.
constexpr U32 MaxSampleRate = 0x7FFFFFFF;
// Why a file claiming more is refused, in every reader.
constexpr const char* SampleRateTooHigh = "its sample rate is higher than OpenAL takes";

struct DecodedSound
{
   ALenum format = 0;
   U32 frequency = 0;
   // The bytes of one sample frame (every channel of one instant).
   U32 frameBytes = 0;
   std::unique_ptr<U8[]> samples;
   // Bytes decoded, always whole frames once a reader succeeded.
   U32 size = 0;
   U32 capacity = 0;

   // Makes room for `bytes` in all, keeping what is there.
   void reserve(U32 bytes);
   // Takes over a block of `bytes` bytes, all of them samples.
   void adopt(std::unique_ptr<U8[]> block, U32 bytes);
};
