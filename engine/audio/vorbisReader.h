// Ogg Vorbis files decoded whole into PCM (16-bit signed, little-endian), one
// or two channels. The length the file claims is never trusted: the buffer
// grows as the decoder delivers, and a sound longer than 256 MiB of PCM is
// refused (long music is streamed).
#pragma once

#include "platform/types.h"

class Stream;
struct DecodedSound;

inline constexpr U32 MaxDecodedVorbisBytes = 256U << 20;

// False for a stream that isn't Ogg Vorbis, has another channel count (in any
// of its chained links), claims no samples, decodes nothing or decodes more
// than the limit, with the reason in *problem when that is given.
bool readVorbisSound(Stream& stream, DecodedSound& sound, const char** problem = nullptr);
