// Fuzz target: streamed WAV and Ogg Vorbis sounds (WavStreamSource,
// VorbisStreamSource) on the in-memory OpenAL of the tests. The first
// operation byte (Fuzz::splitInput) chooses the kind (even: WAV, odd: Vorbis)
// and whether the sound loops; each further one, how many queued pieces play
// before the next refill. The rest is the file, streamed as the audio layer
// streams it: opened on a source, refilled until it has played out. Every
// piece queued must be whole frames of at most a piece's size.
#include "fuzzEngine.h"

#include "audio/audioStreamSource.h"
#include "support/fakeOpenAL.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
// Refills at most this many times, as many audio updates as a few seconds.
const size_t MaxRefills = 48;

void checkQueue(FakeOpenAL& openAL, ALuint source)
{
   for (ALuint buffer : openAL.sources[source].queue)
   {
      const FakeOpenAL::Buffer& piece = openAL.buffers[buffer];
      const ALint frameBytes = piece.channels * piece.bits / 8;
      if (piece.size <= 0 || piece.size > ALint(StreamPieceBytes) || frameBytes <= 0 || piece.size % frameBytes ||
          piece.frequency <= 0 || size_t(piece.size) != piece.bytes.size())
      {
         std::fprintf(stderr, "a queued piece of %d bytes, %d channels of %d bits at %d Hz\n", piece.size,
                      piece.channels, piece.bits, piece.frequency);
         std::abort();
      }
   }
}

void stream(const Fuzz::SplitInput& input, const char* file)
{
   FakeOpenAL openAL;
   ALuint source = 0;
   OpenAL::api().alGenSources(1, &source);
   Ref<AudioStreamSource> sound(createStreamSource(file));
   if (!sound)
      std::abort();
   sound->source = source;
   sound->description.isStreaming = true;
   sound->description.isLooping = (input.operations[0] & 2) != 0;
   if (sound->openStream())
   {
      OpenAL::api().alSourcePlay(source);
      checkQueue(openAL, source);
      for (size_t i = 1; i <= MaxRefills; ++i)
      {
         const U8 played = i < input.operationCount ? input.operations[i] : StreamBufferCount;
         openAL.finishBuffers(source, played % (StreamBufferCount + 1));
         const bool more = sound->refillBuffers();
         checkQueue(openAL, source);
         if (!more)
            break;
      }
      sound->getPlayedSeconds();
      sound->getTotalSeconds();
   }
   sound->closeStream();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   const Fuzz::SplitInput input = Fuzz::splitInput(data, size);
   if (input.operationCount == 0)
      return 0;
   Fuzz::beginInput();
   const char* file = input.operations[0] & 1 ? "stream.ogg" : "stream.wav";
   Fuzz::writeScratchFile(file, input.data, input.size);
   stream(input, Fuzz::scratchPath(file).c_str());
   Fuzz::endInput();
   return 0;
}
