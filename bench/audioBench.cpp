// A sound's first use decodes it whole on the main thread: the readers behind
// that stall, with the fake OpenAL standing in for the library (its copy of
// the samples is not counted). Bytes processed are bytes of PCM.
// - WavBufferDecode against WavFileLayerRead: a 10 MB 16-bit stereo file from
//   the page cache, decoded into a buffer through the resource manager, and
//   the same bytes read through a FileStream; target within 1.5x.
// - VorbisBufferDecode against VorbisPlainDecode: 60 s of 44.1 kHz stereo
//   Vorbis decoded whole, and a plain ov_read loop over the same file; target
//   within 1.1x.
// - VorbisStreamRefill against VorbisPlainDecode: the same file streamed
//   piece by piece through refillBuffers; target within 1.1x.
// - UpdateAudioBusy: one audio update with 16 sources busy and 1,000 culled
//   looping sounds, on OpenAL Soft's null device; target 100 us.
// - MixingCpu: 4 streams and 12 looping sounds played for 5 s on the null
//   device; process CPU time (the mixing thread included) per second of
//   audio, target 50 ms; and that of one stream alone.
#include "audio/audioBuffer.h"
#include "audio/audioLayer.h"
#include "audio/audioStreamSource.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "core/stringTable.h"
#include "platform/openALAudioOutput.h"
#include "platform/platformPaths.h"
#include "support/fakeOpenAL.h"
#include "support/openALSoftConfig.h"
#include "support/scratchFolder.h"
#include "support/soundFixtures.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <thread>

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
      folder.writeFile("snd/tone.wav", makeWav(1, 16, 22050, 22050));
   }
};

SoundGame& soundGame()
{
   static SoundGame game;
   return game;
}

// The resource manager over the game folder while a benchmark runs.
class MountedFolder
{
public:
   MountedFolder() : mPrevious(Platform::getWorkingDirectory())
   {
      Platform::setWorkingDirectory(soundGame().folder.path().c_str());
      ResManager::startUp();
      registerAudioResourceTypes();
      ResManager::addSearchPath(soundGame().folder.path().c_str(), true);
   }
   ~MountedFolder()
   {
      ResManager::closeDown();
      Platform::setWorkingDirectory(mPrevious.c_str());
   }

private:
   std::string mPrevious;
};

// The folder with the fake OpenAL in place of the library.
class MountedGame
{
public:
   MountedGame() { mOpenAL.setKeepsSampleBytes(false); }
   FakeOpenAL& openAL() { return mOpenAL; }

private:
   MountedFolder mFolder;
   FakeOpenAL mOpenAL;
};

// The folder with OpenAL Soft's null device open and an audio layer on it.
class NullDeviceGame
{
public:
   NullDeviceGame()
   {
      if (loadOpenAL() && mOutput.open())
         mLayer.startOnCurrentContext();
   }
   ~NullDeviceGame()
   {
      mLayer.shutdownAudio();
      mOutput.close();
      unloadOpenAL();
   }
   bool ready() const { return mLayer.sourceCount() > 0; }
   AudioLayer& layer() { return mLayer; }

private:
   OpenALSoftConfig mConfig{OpenALSoftConfig::nullBackEnd()};
   MountedFolder mFolder;
   OpenALAudioOutput mOutput;
   AudioLayer mLayer{nullptr, [] { return Platform::getRealMilliseconds(); }};
};

SoundDescription soundOf(F32 volume, bool looping, bool streaming)
{
   SoundDescription description;
   description.volume = volume;
   description.isLooping = looping;
   description.isStreaming = streaming;
   return description;
}

F64 processCpuSeconds()
{
   timespec now;
   clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
   return F64(now.tv_sec) + F64(now.tv_nsec) * 1e-9;
}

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

void VorbisStreamRefill(benchmark::State& state)
{
   MountedGame game;
   ALuint source = 0;
   OpenAL::api().alGenSources(1, &source);
   for (auto _ : state)
   {
      Ref<VorbisStreamSource> stream(new VorbisStreamSource("snd/long.ogg"));
      stream->source = source;
      if (!stream->openStream())
      {
         state.SkipWithError("the stream did not open");
         break;
      }
      OpenAL::api().alSourcePlay(source);
      do
         game.openAL().finishBuffers(source, ALint(StreamBufferCount));
      while (stream->refillBuffers());
   }
   state.SetBytesProcessed(S64(state.iterations()) * S64(soundGame().vorbisPcm.size()));
}
BENCHMARK(VorbisStreamRefill)->Unit(benchmark::kMillisecond);

void UpdateAudioBusy(benchmark::State& state)
{
   NullDeviceGame game;
   if (!game.ready())
   {
      state.SkipWithError("no null device");
      return;
   }
   AudioLayer& layer = game.layer();
   const SoundDescription loud = soundOf(0.8f, true, false);
   while (layer.playSoundHandle(layer.createSoundSource(&loud, "snd/tone.wav", nullptr, nullptr)) != 0 &&
          layer.culledLoopingCount() == 0 && layer.waitingLoopingCount() == 0)
   {
   }
   const SoundDescription quiet = soundOf(0.3f, true, false);
   for (int i = 0; i < 1000; ++i)
      layer.playSoundHandle(layer.createSoundSource(&quiet, "snd/tone.wav", nullptr, nullptr));
   for (auto _ : state)
      layer.updateAudio();
   state.counters["culled"] = layer.culledLoopingCount();
}
BENCHMARK(UpdateAudioBusy)->Unit(benchmark::kMicrosecond);

// Plays the sounds for five seconds with the frame loop's update pace and
// reports process CPU milliseconds per second of audio.
void mixFor(benchmark::State& state, int streams, int loops)
{
   NullDeviceGame game;
   if (!game.ready())
   {
      state.SkipWithError("no null device");
      return;
   }
   AudioLayer& layer = game.layer();
   const SoundDescription stream = soundOf(1.0f, true, true);
   const SoundDescription loop = soundOf(1.0f, true, false);
   const F64 seconds = 5.0;
   for (auto _ : state)
   {
      for (int i = 0; i < streams; ++i)
         layer.playSoundHandle(layer.createSoundSource(&stream, "snd/long.ogg", nullptr, nullptr));
      for (int i = 0; i < loops; ++i)
         layer.playSoundHandle(layer.createSoundSource(&loop, "snd/tone.wav", nullptr, nullptr));
      const F64 cpuStart = processCpuSeconds();
      const auto end = std::chrono::steady_clock::now() + std::chrono::duration<F64>(seconds);
      while (std::chrono::steady_clock::now() < end)
      {
         layer.updateAudio();
         std::this_thread::sleep_for(std::chrono::milliseconds(125));
      }
      state.counters["cpuMsPerAudioSecond"] = (processCpuSeconds() - cpuStart) * 1000.0 / seconds;
      layer.stopAllSounds();
   }
}

void MixingCpu(benchmark::State& state)
{
   mixFor(state, 4, 12);
}
BENCHMARK(MixingCpu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void MixingCpuOneStream(benchmark::State& state)
{
   mixFor(state, 1, 0);
}
BENCHMARK(MixingCpuOneStream)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
} // namespace
