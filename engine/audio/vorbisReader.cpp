// Decoding a whole Ogg Vorbis file through vorbisfile.
#include "audio/vorbisReader.h"

#include "audio/decodedSound.h"
#include "audio/vorbisDataSource.h"

#include <algorithm>

namespace
{
// Decoder requests, and the first buffer: small enough that a file claiming
// far more than it holds never costs more than twice what it decodes.
const U32 readRequestBytes = 4096;
const U32 firstBufferBytes = 64 << 10;

// Decodes until the claimed length, the end of the data or a decoder error;
// the problem when the sound passes the limit, or when a chained file goes
// on with a link of another channel count (its frames would play as noise).
const char* decode(OggVorbis_File& file, int channels, U64 claimedBytes, DecodedSound& sound)
{
   const char* tooLong = "it decodes to more than 256 MiB (stream it instead)";
   const U32 wanted = U32(std::min<U64>(claimedBytes, MaxDecodedVorbisBytes));
   char overflow[readRequestBytes];
   int bitstream = 0;
   while (sound.size < claimedBytes)
   {
      if (sound.size == MaxDecodedVorbisBytes)
         return ov_read(&file, overflow, int(readRequestBytes), 0, 2, 1, &bitstream) <= 0 ? nullptr : tooLong;
      if (sound.size == sound.capacity)
         sound.reserve(std::min(wanted, std::max(firstBufferBytes, sound.capacity * 2)));
      const U32 request = std::min(readRequestBytes, sound.capacity - sound.size);
      const long decoded =
         ov_read(&file, reinterpret_cast<char*>(sound.samples.get() + sound.size), int(request), 0, 2, 1, &bitstream);
      if (decoded <= 0)
         break;
      const vorbis_info* link = ov_info(&file, -1);
      if (!link || link->channels != channels)
         return "its chained links differ in channel count";
      sound.size += U32(decoded);
   }
   return nullptr;
}

const char* readWhole(OggVorbis_File& file, DecodedSound& sound)
{
   if (const char* problem = vorbisPlayableProblem(file))
      return problem;
   const vorbis_info* info = ov_info(&file, -1);
   const ogg_int64_t frames = ov_pcm_total(&file, -1);
   sound.format = info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
   sound.frequency = U32(info->rate);
   sound.frameBytes = U32(info->channels) * 2;
   // Frames beyond 2^40 are no length any file has.
   const U64 claimedBytes = U64(std::min<ogg_int64_t>(frames, ogg_int64_t(1) << 40)) * sound.frameBytes;
   const char* problem = decode(file, info->channels, claimedBytes, sound);
   sound.size -= sound.size % sound.frameBytes;
   if (!problem && sound.size == 0)
      problem = "it holds no samples";
   return problem;
}
} // namespace

bool readVorbisSound(Stream& stream, DecodedSound& sound, const char** problem)
{
   OggVorbis_File file;
   const int opened = openVorbisFile(stream, file);
   const char* refusal = nullptr;
   if (opened < 0)
   {
      refusal = vorbisOpenProblem(opened);
      if (!refusal)
         refusal = "it can't be read as Ogg Vorbis";
   }
   else
   {
      refusal = readWhole(file, sound);
      ov_clear(&file);
   }
   if (refusal && problem)
      *problem = refusal;
   return refusal == nullptr;
}
