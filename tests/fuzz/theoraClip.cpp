// Fuzz target: Ogg Theora clips, read as the video player reads them up to
// its first frames: the headers and their sizes and rates, then up to eight
// frames decoded and converted into a picture of exactly the clip's size,
// and the sound of a clip that keeps it fed into a few buffers.
#include "fuzzEngine.h"

#include "core/memStream.h"
#include "core/video/theoraClip.h"

#include <cstdlib>
#include <vector>

namespace
{
// Takes a few pieces, then has no free buffer; checks each piece's size.
class CountingSound : public VideoSoundOutput
{
public:
   explicit CountingSound(U32 channels) : mChannels(channels) {}
   bool open(U32, U32) override { return true; }
   void play() override {}
   void close() override {}
   BufferState takeFreeBuffer() override { return mPieces < 4 ? BufferState::Taken : BufferState::NoneFree; }
   void queueSamples(const S16*, U32 frames) override
   {
      if (frames == 0 || frames * mChannels * 2 > TheoraClip::SoundPieceBytes)
         std::abort();
      ++mPieces;
   }
   bool isPlaying() override { return false; }
   F32 playedSeconds() override { return 0.0f; }

private:
   U32 mChannels;
   U32 mPieces = 0;
};

void readClip(Stream& stream)
{
   TheoraClip clip;
   if (!clip.open(&stream, 4096))
      return;
   const U32 width = clip.pictureWidth();
   const U32 height = clip.pictureHeight();
   if (width == 0 || height == 0 || width > 4096 || height > 4096 || clip.framesPerSecond() <= 0.0)
      std::abort();
   std::vector<U8> picture(size_t(width) * height * 3);
   const YuvToRgb conversion;
   F64 frameTime = 0.0;
   for (int frame = 0; frame < 8 && clip.readyVideo([] { return 0.0; }, &frameTime); ++frame)
      clip.convertFrame(conversion, picture.data(), width, height);
   if (clip.hasAudio() && clip.audioChannels() <= 2 && clip.startAudio())
   {
      CountingSound sound(clip.audioChannels());
      clip.readyAudio(sound);
   }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Fuzz::beginInput();
   std::vector<U8> bytes(data, data + size);
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   readClip(stream);
   Fuzz::endInput();
   return 0;
}
