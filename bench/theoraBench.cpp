// The video player's decoding: a 640x480, 30 fps, 10 s clip with moving
// detail (written by the clip writer when the benchmark starts) through the
// player's decoding path with a clock that is never late (every frame
// decoded, with and without the conversion), against a plain libtheora loop
// over the same bytes; the conversion of one frame alone; and, in the
// benchmarks' real context (Xvfb, skipped without a desktop), the upload of a
// 640x480 frame that uploadPendingFrame makes.
#include "benchConsole.h"
#include "glBenchContext.h"

#include "core/memStream.h"
#include "core/video/theoraClip.h"
#include "core/video/yuvToRgb.h"
#include "dgl/videoFrameTexture.h"
#include "support/theoraFixtures.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
const std::string& benchClip()
{
   // Built on the first call and kept, so both decoders read identical bytes and the encoding is
   // paid for once. 300 frames at 30 per second make the 10 seconds.
   static const std::string clip = [] {
      TheoraClipSpec spec;
      spec.frameWidth = 640;
      spec.frameHeight = 480;
      spec.pictureWidth = 640;
      spec.pictureHeight = 480;
      spec.fpsNumerator = 30;
      spec.frames = 300;
      // Luma stays within 16 to 235 and chroma within 60 to 179, so no value wraps in a U8. At
      // frame 0, x 8, y 0 the stripe gives 40 and the checker 60, so luma is 116.
      spec.paint = [](U32 frame, ClipPicture& picture) {
         // Stripes and a checker that move every frame: detail in every block.
         for (U32 y = 0; y < picture.height; ++y)
            for (U32 x = 0; x < picture.width; ++x)
               picture.y[y * picture.width + x] =
                  U8(16 + ((x + 3 * frame) * 5 + (y * 3) + (((x + frame) / 8 + y / 8) & 1) * 60) % 220);
         // Chroma has half the luma's resolution both ways, 320 x 240 here, and its rows are
         // packed at that width.
         const U32 half = picture.width / 2;
         for (U32 y = 0; y < picture.height / 2; ++y)
            for (U32 x = 0; x < half; ++x)
            {
               picture.u[y * half + x] = U8(60 + (x + frame) % 120);
               picture.v[y * half + x] = U8(60 + (y + 2 * frame) % 120);
            }
      };
      return makeTheoraClip(spec);
   }();
   return clip;
}

// The player's decoding path over the whole clip; the frames decoded.
U32 decodeWithPlayer(std::string& bytes, bool convert, std::vector<U8>& picture)
{
   // The stream reads straight from the string, which must stay unchanged meanwhile. It is
   // declared before the clip so that it is destroyed after it.
   MemStream stream(U32(bytes.size()), &bytes[0], true, false);
   TheoraClip clip;
   // A clip that cannot be opened counts as 0 frames, which the caller's check for 300 reports.
   if (!clip.open(&stream, 4096))
      return 0;
   static const YuvToRgb conversion;
   F64 frameTime = 0.0;
   U32 frames = 0;
   // The clock stands at 0.0, so no frame is ever behind it; the loop ends when readyVideo has no
   // further frame to give.
   while (clip.readyVideo([] { return 0.0; }, &frameTime))
   {
      if (convert)
         clip.convertFrame(conversion, picture.data(), 640, 480);
      ++frames;
   }
   return frames;
}

void TheoraPlayerDecode(benchmark::State& state)
{
   // Argument 0 times decoding alone and 1 adds the conversion to RGB, so the difference between
   // the two is the conversion's share.
   const bool convert = state.range(0) != 0;
   std::vector<U8> picture(640 * 480 * 3);
   // A copy, since decodeWithPlayer needs a writable string and the shared clip is const.
   std::string bytes = benchClip();
   U32 frames = 0;
   for (auto _ : state)
   {
      frames = decodeWithPlayer(bytes, convert, picture);
      benchmark::DoNotOptimize(picture.data());
   }
   // Guards the figure: a clip that failed to open or stopped early would otherwise look fast.
   if (frames != 300)
      state.SkipWithError("the clip did not decode whole");
   // A rate is divided by the elapsed time: 300 frames in 4 iterations over 2 seconds show as 600
   // frames/s.
   state.counters["frames/s"] =
      benchmark::Counter(double(frames) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(TheoraPlayerDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes through libtheora alone, as a program would decode them.
void TheoraPlainLibtheoraLoop(benchmark::State& state)
{
   const std::string& bytes = benchClip();
   U32 frames = 0;
   for (auto _ : state)
   {
      ogg_sync_state sync;
      ogg_sync_init(&sync);
      // The whole clip goes into one buffer, so the page loop below never has to stop for more
      // input.
      char* area = ogg_sync_buffer(&sync, long(bytes.size()));
      std::memcpy(area, bytes.data(), bytes.size());
      ogg_sync_wrote(&sync, long(bytes.size()));
      ogg_stream_state stream;
      theora_info info;
      theora_comment comment;
      theora_state decoder;
      theora_info_init(&info);
      theora_comment_init(&comment);
      bool streamMade = false;
      bool decoding = false;
      int headers = 0;
      frames = 0;
      ogg_page page;
      ogg_packet packet;
      yuv_buffer planes;
      while (ogg_sync_pageout(&sync, &page) > 0)
      {
         if (!streamMade)
         {
            // The stream state needs the serial number, which is known only from the first page.
            // Later pages go to this same stream, so the loop suits a clip with a single stream.
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            streamMade = true;
         }
         ogg_stream_pagein(&stream, &page);
         while (ogg_stream_packetout(&stream, &packet) > 0)
         {
            // A Theora stream opens with three header packets. The decoder can be set up only when
            // all three have filled in info, and they are not counted as frames.
            if (headers < 3)
            {
               theora_decode_header(&info, &comment, &packet);
               if (++headers == 3)
               {
                  theora_decode_init(&decoder, &info);
                  decoding = true;
               }
               continue;
            }
            theora_decode_packetin(&decoder, &packet);
            // This points planes at the decoder's own buffers without copying the picture.
            theora_decode_YUVout(&decoder, &planes);
            benchmark::DoNotOptimize(planes.y);
            ++frames;
         }
      }
      // The decoder and the stream exist only if enough of the clip was read, so each is cleared
      // only when it was made. The decoder goes before the info it was set up from.
      if (decoding)
         theora_clear(&decoder);
      if (streamMade)
         ogg_stream_clear(&stream);
      theora_comment_clear(&comment);
      theora_info_clear(&info);
      ogg_sync_clear(&sync);
   }
   if (frames != 300)
      state.SkipWithError("the clip did not decode whole");
   state.counters["frames/s"] =
      benchmark::Counter(double(frames) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(TheoraPlainLibtheoraLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

void TheoraConvertFrame(benchmark::State& state)
{
   // One full luma plane and two chroma planes of a quarter of its size, the same layout as a
   // decoded 640 x 480 frame.
   std::vector<U8> luma(640 * 480), u(320 * 240), v(320 * 240);
   for (size_t i = 0; i < luma.size(); ++i)
      luma[i] = U8(i * 7);
   for (size_t i = 0; i < u.size(); ++i)
   {
      u[i] = U8(i * 3);
      v[i] = U8(i * 5);
   }
   YuvPlanes planes;
   planes.y = luma.data();
   planes.u = u.data();
   planes.v = v.data();
   // Strides equal the widths because these planes have no padding between rows.
   planes.yStride = 640;
   planes.uvStride = 320;
   planes.yWidth = 640;
   planes.yHeight = 480;
   planes.uvWidth = 320;
   planes.uvHeight = 240;
   const YuvToRgb conversion;
   std::vector<U8> picture(640 * 480 * 3);
   for (auto _ : state)
   {
      conversion.convert(planes, 640, 480, picture.data());
      benchmark::DoNotOptimize(picture.data());
   }
}
BENCHMARK(TheoraConvertFrame)->Unit(benchmark::kMicrosecond);

void TheoraFrameUpload(benchmark::State& state)
{
   ensureConsoleStarted();
   if (!GLBench::ensureContext())
   {
      state.SkipWithError("no desktop to make a GL context on");
      return;
   }
   if (!TextureManager::isCreated())
      TextureManager::create();
   // The context and the texture manager have to be ready before the frame texture is made.
   TextureManager::resurrect();
   VideoFrameTexture frame(640, 480);
   for (U32 i = 0; i < 640 * 480 * 3; ++i)
      frame.pixels()[i] = U8(i * 7);
   for (auto _ : state)
      frame.upload();
   // Three bytes a pixel, 921,600 bytes for each upload.
   state.SetBytesProcessed(S64(state.iterations()) * 640 * 480 * 3);
}
BENCHMARK(TheoraFrameUpload)->Unit(benchmark::kMicrosecond);
} // namespace
