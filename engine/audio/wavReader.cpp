// Walking the chunks of RIFF WAVE files and reading their samples whole.
#include "audio/wavReader.h"

#include "audio/decodedSound.h"
#include "core/stream.h"
#include "core/streamBytesLeft.h"

#include <algorithm>
#include <cstring>

namespace
{
const U32 formatChunkBytes = 16;
const U16 pcmFormatTag = 1;

bool isChunk(const char (&id)[4], const char* name)
{
   return std::memcmp(id, name, 4) == 0;
}

// Reads the 16 bytes every format chunk begins with: null, or why the chunk
// gives no format (a shorter chunk or a short file, or a format not
// accepted).
const char* readFormat(Stream& stream, U32 chunkSize, WavFormat& format)
{
   const char* cutShort = "its format chunk is cut short";
   if (chunkSize < formatChunkBytes)
      return cutShort;
   U16 tag = 0;
   U16 channels = 0;
   U32 sampleRate = 0;
   U32 byteRate = 0;
   U16 blockAlign = 0;
   U16 bits = 0;
   if (!stream.read(&tag) || !stream.read(&channels) || !stream.read(&sampleRate) || !stream.read(&byteRate) ||
       !stream.read(&blockAlign) || !stream.read(&bits))
      return cutShort;
   // Any other width or channel count, handed over as one of these, would
   // play as noise.
   if (tag != pcmFormatTag)
      return "its samples are not PCM";
   if (channels != 1 && channels != 2)
      return "it has neither 1 nor 2 channels";
   if (bits != 8 && bits != 16)
      return "its samples are neither 8 nor 16 bits";
   if (sampleRate == 0)
      return "its sample rate is 0";
   if (sampleRate > MaxSampleRate)
      return SampleRateTooHigh;
   if (channels == 1)
      format.format = bits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
   else
      format.format = bits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
   format.frequency = sampleRate;
   format.frameBytes = channels * (bits / 8);
   return nullptr;
}
} // namespace

WavWalk walkWavChunks(Stream& stream, const WavDataVisitor& visitData)
{
   WavWalk walk;
   char riffId[4];
   U32 riffSize = 0;
   char waveId[4];
   if (!stream.seek(0) || !stream.readRaw(4, riffId) || !stream.read(&riffSize) || !stream.readRaw(4, waveId) ||
       stream.getLastReadCount() != 4)
      return walk;
   walk.riffWave = isChunk(riffId, "RIFF") && isChunk(waveId, "WAVE");
   // The bytes of chunks the RIFF size leaves after the WAVE identifier, as
   // 32-bit arithmetic counts them: the walk stops when they come out even.
   U32 remaining = ((riffSize + 1) & ~1U) - 4;

   WavFormat format;
   bool hasFormat = false;
   const U64 streamSize = stream.totalSize();
   while (remaining != 0)
   {
      char id[4];
      U32 size = 0;
      if (!stream.readRaw(4, id) || stream.getLastReadCount() != 4 || !stream.read(&size))
         return walk;
      const U64 start = stream.tell();
      // With its pad byte: 0xFFFFFFFF + 1 needs the 64 bits.
      const U64 paddedSize = U64(size) + (size & 1);
      if (isChunk(id, "fmt "))
      {
         walk.formatChunk = true;
         walk.formatProblem = readFormat(stream, size, format);
         hasFormat = walk.formatProblem == nullptr;
      }
      else if (isChunk(id, "data") && hasFormat)
      {
         walk.data = true;
         visitData(stream, format, U32(std::min<U64>(size, streamBytesLeft(stream))));
      }
      // A chunk that reaches the end of the stream (or claims to pass it)
      // is the last one.
      if (start + paddedSize >= streamSize || !stream.seek(U32(start + paddedSize)))
         return walk;
      remaining -= U32(paddedSize) + 8;
   }
   return walk;
}

const char* wavRefusal(const WavWalk& walk)
{
   if (!walk.riffWave)
      return "not a RIFF WAVE file";
   if (!walk.formatChunk)
      return "it has no format chunk";
   if (!walk.data)
      return walk.formatProblem ? walk.formatProblem : "it has no sample data after its format chunk";
   return "its sample data holds no whole frame";
}

bool readWavSound(Stream& stream, DecodedSound& sound, const char** problem)
{
   bool hasSamples = false;
   const WavWalk walk = walkWavChunks(stream, [&](Stream& data, const WavFormat& format, U32 bytes) {
      // Only what the stream holds is ever allocated, and only what was read
      // is handed on, in whole frames (OpenAL refuses part of one).
      std::unique_ptr<U8[]> block(new U8[bytes]);
      data.readRaw(bytes, block.get());
      const U32 read = data.getLastReadCount();
      const U32 whole = read - read % format.frameBytes;
      sound.adopt(std::move(block), whole);
      sound.format = format.format;
      sound.frequency = format.frequency;
      sound.frameBytes = format.frameBytes;
      hasSamples = whole > 0;
   });
   if (!hasSamples && problem)
      *problem = wavRefusal(walk);
   return hasSamples;
}
