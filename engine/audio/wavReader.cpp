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

// Reads the 16 bytes every format chunk begins with; false (nothing read)
// for a shorter chunk or a short file, and for a format not accepted.
bool readFormat(Stream& stream, U32 chunkSize, WavFormat& format)
{
   if (chunkSize < formatChunkBytes)
      return false;
   U16 tag = 0;
   U16 channels = 0;
   U32 sampleRate = 0;
   U32 byteRate = 0;
   U16 blockAlign = 0;
   U16 bits = 0;
   if (!stream.read(&tag) || !stream.read(&channels) || !stream.read(&sampleRate) || !stream.read(&byteRate) ||
       !stream.read(&blockAlign) || !stream.read(&bits))
      return false;
   // Any other width or channel count, handed over as one of these, would
   // play as noise.
   if (tag != pcmFormatTag || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) || sampleRate == 0)
      return false;
   if (channels == 1)
      format.format = bits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
   else
      format.format = bits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
   format.frequency = sampleRate;
   format.frameBytes = channels * (bits / 8);
   return true;
}
} // namespace

void walkWavChunks(Stream& stream, const WavDataVisitor& visitData)
{
   char riffId[4];
   U32 riffSize = 0;
   char waveId[4];
   if (!stream.seek(0) || !stream.readRaw(4, riffId) || !stream.read(&riffSize) || !stream.readRaw(4, waveId) ||
       stream.getLastReadCount() != 4)
      return;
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
         return;
      const U64 start = stream.tell();
      // With its pad byte: 0xFFFFFFFF + 1 needs the 64 bits.
      const U64 paddedSize = U64(size) + (size & 1);
      if (isChunk(id, "fmt "))
         hasFormat = readFormat(stream, size, format);
      else if (isChunk(id, "data") && hasFormat)
         visitData(stream, format, U32(std::min<U64>(size, streamBytesLeft(stream))));
      // A chunk that reaches the end of the stream (or claims to pass it)
      // is the last one.
      if (start + paddedSize >= streamSize || !stream.seek(U32(start + paddedSize)))
         return;
      remaining -= U32(paddedSize) + 8;
   }
}

bool readWavSound(Stream& stream, DecodedSound& sound)
{
   bool hasSamples = false;
   walkWavChunks(stream, [&](Stream& data, const WavFormat& format, U32 bytes) {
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
   return hasSamples;
}
