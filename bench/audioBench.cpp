// A sound's first use decodes it whole on the main thread: the readers behind
// that stall, with the fake OpenAL standing in for the library (its copy of
// the samples is not counted). Bytes processed are bytes of PCM.
// - WavBufferDecode against WavFileLayerRead: a 10 MB 16-bit stereo file from
//   the page cache, decoded into a buffer through the resource manager, and
//   the same bytes read through a FileStream; target within 1.5x.
// - VorbisBufferDecode against VorbisPlainDecode: 60 s of 44.1 kHz stereo
//   Vorbis decoded whole, and a plain ov_read loop over the same file; target
//   within 1.1x.
#include "audio/audioBuffer.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "core/stringTable.h"
#include "platform/platformPaths.h"
#include "support/fakeOpenAL.h"
#include "support/scratchFolder.h"
#include "support/soundFixtures.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{
const U32 wavFrames = 10 * 1000 * 1000 / 4;

struct SoundGame
{
   ScratchFolder folder;
   std::string wavPcm;
   std::string vorbisFile;
   std::string vorbisPcm;

   SoundGame()
   {
      if (!StringTable::isStarted())
         StringTable::startUp();
      folder.writeFile("snd/long.wav", makeWav(2, 16, 44100, wavFrames));
      wavPcm = toneSamples(wavFrames, 2, 16, 44100);
      VorbisTone tone;
      tone.seconds = 60;
      vorbisFile = makeVorbis(tone);
      vorbisPcm = decodeVorbisPlainly(vorbisFile);
      folder.writeFile("snd/long.ogg", vorbisFile);
   }
};

SoundGame& soundGame()
{
   static SoundGame game;
   return game;
}

// The resource manager over the game folder while a benchmark runs.
class MountedGame
{
public:
   MountedGame() : mPrevious(Platform::getWorkingDirectory())
   {
      Platform::setWorkingDirectory(soundGame().folder.path().c_str());
      ResManager::startUp();
      registerAudioResourceTypes();
      ResManager::addSearchPath(soundGame().folder.path().c_str(), true);
      mOpenAL.setKeepsSampleBytes(false);
   }
   ~MountedGame()
   {
      ResManager::closeDown();
      Platform::setWorkingDirectory(mPrevious.c_str());
   }

private:
   std::string mPrevious;
   FakeOpenAL mOpenAL;
};

// Decodes the file into a new buffer, as its first use does.
void decodeFirstUse(benchmark::State& state, const char* fileName, size_t pcmBytes)
{
   MountedGame game;
   for (auto _ : state)
   {
      ResourceRef buffer = AudioBuffer::find(fileName);
      const U32 name = buffer.as<AudioBuffer>()->getALBuffer();
      if (name == 0)
      {
         state.SkipWithError("the sound did not decode");
         break;
      }
      benchmark::DoNotOptimize(name);
      buffer.release(true);
   }
   state.SetBytesProcessed(S64(state.iterations()) * S64(pcmBytes));
}

void WavBufferDecode(benchmark::State& state)
{
   decodeFirstUse(state, "snd/long.wav", soundGame().wavPcm.size());
}
BENCHMARK(WavBufferDecode)->Unit(benchmark::kMillisecond);

void WavFileLayerRead(benchmark::State& state)
{
   const std::string path = soundGame().folder / "snd/long.wav";
   const U32 pcmBytes = U32(soundGame().wavPcm.size());
   for (auto _ : state)
   {
      FileStream stream;
      stream.openFile(path.c_str(), File::Read);
      std::unique_ptr<U8[]> samples(new U8[pcmBytes]);
      stream.seek(44);
      stream.readRaw(pcmBytes, samples.get());
      benchmark::DoNotOptimize(samples.get());
   }
   state.SetBytesProcessed(S64(state.iterations()) * S64(pcmBytes));
}
BENCHMARK(WavFileLayerRead)->Unit(benchmark::kMillisecond);

void VorbisBufferDecode(benchmark::State& state)
{
   decodeFirstUse(state, "snd/long.ogg", soundGame().vorbisPcm.size());
}
BENCHMARK(VorbisBufferDecode)->Unit(benchmark::kMillisecond);

void VorbisPlainDecode(benchmark::State& state)
{
   const std::string& file = soundGame().vorbisFile;
   for (auto _ : state)
      benchmark::DoNotOptimize(decodeVorbisPlainly(file));
   state.SetBytesProcessed(S64(state.iterations()) * S64(soundGame().vorbisPcm.size()));
}
BENCHMARK(VorbisPlainDecode)->Unit(benchmark::kMillisecond);
} // namespace
