// Fuzz target: the threaded video player (TheoraTexture). The bytes are a
// clip, played as a video control plays it: its decoding thread fills two
// frame buffers and feeds the clip's sound while the main thread advances the
// clock a frame at a time, uploads the newest frame and finally stops the
// thread. The clock is the program's own, driven by the target, so a clip
// plays in a few milliseconds whatever its rate. Every frame asked for must
// have a size a frame may have, and every piece of sound at most a piece.
#include "fuzzEngine.h"

#include "core/video/theoraTexture.h"
#include "platform/platform.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace
{
// Main-thread steps of the clock, 40 ms each: a few seconds of the clip.
const int ClockSteps = 100;

std::atomic<U64> gNanoseconds{0};

U64 drivenClock()
{
   return gNanoseconds.load();
}

class MemoryFrame : public VideoFrame
{
public:
   MemoryFrame(U32 width, U32 height) : mWidth(width), mHeight(height), mPixels(size_t(width) * height * 3) {}
   U8* pixels() override { return mPixels.data(); }
   U32 width() const override { return mWidth; }
   U32 height() const override { return mHeight; }
   // What a texture upload reads.
   void upload() override
   {
      volatile U8 sum = 0;
      for (U8 value : mPixels)
         sum = U8(sum + value);
   }

private:
   U32 mWidth;
   U32 mHeight;
   std::vector<U8> mPixels;
};

class MemoryFrames : public VideoFrameMaker
{
public:
   std::unique_ptr<VideoFrame> makeFrame(U32 width, U32 height) override
   {
      if (width == 0 || height == 0 || width > maxFrameSize() || height > maxFrameSize())
      {
         std::fprintf(stderr, "a frame of %u x %u asked for\n", width, height);
         std::abort();
      }
      return std::make_unique<MemoryFrame>(width, height);
   }
};

// Sound that plays a piece for every step of the clock.
class SteppedSound : public VideoSoundOutput
{
public:
   bool open(U32 channels, U32) override
   {
      mChannels = channels;
      return true;
   }
   void play() override { mPlaying = true; }
   void close() override { mPlaying = false; }
   BufferState takeFreeBuffer() override
   {
      return mQueued.load() < 8 + mPlayed.load() ? BufferState::Taken : BufferState::NoneFree;
   }
   void queueSamples(const S16*, U32 frames) override
   {
      if (frames == 0 || frames * mChannels * 2 > TheoraClip::SoundPieceBytes)
      {
         std::fprintf(stderr, "a piece of %u frames of %u channels\n", frames, mChannels);
         std::abort();
      }
      ++mQueued;
   }
   bool isPlaying() override { return mPlaying; }
   F32 playedSeconds() override { return F32(drivenClock() / 1000000) * 0.001f; }
   void playOne() { ++mPlayed; }

private:
   U32 mChannels = 1;
   std::atomic<bool> mPlaying{false};
   std::atomic<U32> mQueued{0};
   std::atomic<U32> mPlayed{0};
};

void play(const char* path)
{
   MemoryFrames frames;
   SteppedSound sound;
   TheoraTexture player(frames, &sound);
   if (!player.setFile(path, true, false))
      return;
   for (int step = 0; step < ClockSteps && player.isPlaying(); ++step)
   {
      gNanoseconds += 40000000;
      sound.playOne();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      player.uploadPendingFrame();
      player.playbackSeconds();
   }
   player.stopDecodeThread();
   player.uploadPendingFrame();
   player.close(false);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Fuzz::beginInput();
   Fuzz::writeScratchFile("clip.ogv", data, size);
   gNanoseconds = 1000000000;
   Platform::setClockSource(drivenClock);
   play(Fuzz::scratchPath("clip.ogv").c_str());
   Platform::setClockSource(nullptr);
   Fuzz::endInput();
   return 0;
}
