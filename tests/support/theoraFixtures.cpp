// The Theora clip writer: video packets from libtheoraenc, a Vorbis tone from
// libvorbisenc, both paged by libogg and interleaved by time.
#include "support/theoraFixtures.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// The two streams share one file and a reader tells their pages apart by serial number, so these
// must differ.
constexpr int VideoSerial = 0x1D30A7E0;
constexpr int AudioSerial = 0x0A0D10C5;

struct TimedPage
{
   // The end time in seconds of what the page brings, used as the key when sound and video are
   // interleaved.
   double time;
   std::string bytes;
};

// Returns a copy, since the page points into its stream's buffers, which later libogg calls
// overwrite, while the pages here are kept until the clip is put together.
std::string pageBytes(const ogg_page& page)
{
   return std::string(reinterpret_cast<const char*>(page.header), size_t(page.header_len)) +
          std::string(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
}

// Theora header numbers have their high byte first: 1000 in 3 bytes is 00 03 E8.
void putBigEndian(unsigned char* at, U32 value, U32 bytes)
{
   for (U32 i = 0; i < bytes; ++i)
      at[i] = U8(value >> (8 * (bytes - 1 - i)));
}

// Changes the identification packet after the encoder has written it, so the video itself keeps
// its real size and rate. It must run before the packet enters the stream: libogg copies the
// packet then and computes the page checksum over the changed bytes. A claimed size of 0 leaves
// that field alone.
void damageIdentification(const TheoraClipSpec& spec, ogg_packet& packet)
{
   unsigned char* bytes = packet.packet;
   if (spec.claimedWidth)
   {
      // The frame size is stored in 16-pixel macroblocks, rounded up, and the picture size in
      // pixels: a claimed width of 1000 gives (1000 + 15) / 16 = 63 macroblocks.
      putBigEndian(bytes + 10, (spec.claimedWidth + 15) / 16, 2);
      putBigEndian(bytes + 14, spec.claimedWidth, 3);
   }
   if (spec.claimedHeight)
   {
      putBigEndian(bytes + 12, (spec.claimedHeight + 15) / 16, 2);
      putBigEndian(bytes + 17, spec.claimedHeight, 3);
   }
   if (spec.claimZeroRateDenominator)
      putBigEndian(bytes + 26, 0, 4);
}

// Forces out whatever is queued, even a page that isn't full, so a call also sets a page boundary.
void flushPages(ogg_stream_state& stream, std::string& out)
{
   ogg_page page;
   while (ogg_stream_flush(&stream, &page) > 0)
      out += pageBytes(page);
}

// One flat grey per frame, with both colour planes at the neutral 128, so frameOfGrey can tell
// from a decoded pixel which frame is shown.
void defaultPaint(U32 frame, ClipPicture& picture)
{
   std::fill(picture.y.begin(), picture.y.end(), greyLevelOfFrame(frame));
   std::fill(picture.u.begin(), picture.u.end(), U8(128));
   std::fill(picture.v.begin(), picture.v.end(), U8(128));
}

// The Vorbis tone's header pages (first the identification page alone) and
// its data pages with their end times.
struct VorbisPages
{
   std::string firstPage;
   std::string otherHeaders;
   std::vector<TimedPage> data;
};

// Makes a tone that is the same on every channel. The header pages are kept in two parts because
// the video's first page and its other headers have to be placed around them.
VorbisPages encodeTone(U32 channels, U32 rate, double seconds)
{
   VorbisPages pages;
   vorbis_info info;
   vorbis_info_init(&info);
   vorbis_encode_init_vbr(&info, long(channels), long(rate), 0.3f);
   vorbis_comment comment;
   vorbis_comment_init(&comment);
   vorbis_dsp_state dsp;
   vorbis_analysis_init(&dsp, &info);
   vorbis_block block;
   vorbis_block_init(&dsp, &block);
   ogg_stream_state stream;
   ogg_stream_init(&stream, AudioSerial);

   ogg_packet identification, commentPacket, codebooks;
   vorbis_analysis_headerout(&dsp, &comment, &identification, &commentPacket, &codebooks);
   ogg_stream_packetin(&stream, &identification);
   // Flushed alone, since the page that begins a logical stream may hold only the identification
   // header.
   flushPages(stream, pages.firstPage);
   ogg_stream_packetin(&stream, &commentPacket);
   ogg_stream_packetin(&stream, &codebooks);
   flushPages(stream, pages.otherHeaders);

   const U32 total = U32(seconds * rate);
   const U32 chunk = 1024;
   U32 written = 0;
   bool ended = false;
   // Runs until the encoder gives its end-of-stream packet, not until the samples run out: once
   // all are written, count is 0 and the encoder is told that the input has ended.
   while (!ended)
   {
      const U32 count = std::min(chunk, total - written);
      if (count == 0)
         vorbis_analysis_wrote(&dsp, 0);
      else
      {
         float** buffer = vorbis_analysis_buffer(&dsp, int(count));
         for (U32 i = 0; i < count; ++i)
         {
            const float sample = float(0.5 * std::sin(2.0 * M_PI * 440.0 * double(written + i) / rate));
            for (U32 c = 0; c < channels; ++c)
               buffer[c][i] = sample;
         }
         vorbis_analysis_wrote(&dsp, int(count));
         written += count;
      }
      while (vorbis_analysis_blockout(&dsp, &block) == 1)
      {
         vorbis_analysis(&block, nullptr);
         vorbis_bitrate_addblock(&block);
         ogg_packet packet;
         while (vorbis_bitrate_flushpacket(&dsp, &packet))
         {
            ogg_stream_packetin(&stream, &packet);
            ogg_page page;
            // A Vorbis granule position counts samples up to the end of the page, so divided by
            // the rate it is the page's end time: 44100 at 44100 Hz is 1 second.
            while (ogg_stream_pageout(&stream, &page) > 0)
               pages.data.push_back({double(ogg_page_granulepos(&page)) / rate, pageBytes(page)});
            if (packet.e_o_s)
               ended = true;
         }
      }
   }
   ogg_page page;
   while (ogg_stream_flush(&stream, &page) > 0)
      pages.data.push_back({double(ogg_page_granulepos(&page)) / rate, pageBytes(page)});
   ogg_stream_clear(&stream);
   vorbis_block_clear(&block);
   vorbis_dsp_clear(&dsp);
   vorbis_comment_clear(&comment);
   vorbis_info_clear(&info);
   return pages;
}
} // namespace

// Six levels apart, so that small coding and rounding errors don't turn one frame into its
// neighbour. The value wraps at frame 40 (16 + 240 = 256 becomes 0).
U8 greyLevelOfFrame(U32 frame)
{
   return U8(16 + 6 * frame);
}

// Undoes greyLevelOfFrame after conversion to RGB. Frame 10 has Y 76, which shows as grey 70; that
// gives 76.1 back, and 60.1 / 6 rounds to 10. Grey 255 gives 37, the largest result, so later
// frames can't be told apart.
U32 frameOfGrey(U8 rgbGrey)
{
   // RGB grey = (298 Y - 4768) / 256, so Y is about grey x 256 / 298 + 16.
   const double luma = double(rgbGrey) * 256.0 / 298.0 + 16.0;
   return U32(std::max(0L, std::lround((luma - 16.0) / 6.0)));
}

std::string makeTheoraClip(const TheoraClipSpec& spec)
{
   th_info info;
   th_info_init(&info);
   info.frame_width = spec.frameWidth;
   info.frame_height = spec.frameHeight;
   info.pic_width = spec.pictureWidth;
   info.pic_height = spec.pictureHeight;
   info.pic_x = spec.offsetX;
   info.pic_y = spec.offsetY;
   info.fps_numerator = spec.fpsNumerator;
   info.fps_denominator = spec.fpsDenominator;
   info.aspect_numerator = 1;
   info.aspect_denominator = 1;
   info.colorspace = TH_CS_UNSPECIFIED;
   info.pixel_fmt = TH_PF_420;
   // With no target bitrate the encoder goes by quality, and 63 is the highest, which keeps
   // decoded pixels close to the painted ones.
   info.target_bitrate = 0;
   info.quality = 63;
   info.keyframe_granule_shift = 6;
   th_enc_ctx* encoder = th_encode_alloc(&info);
   th_info_clear(&info);
   // The encoder refuses settings it can't use, and the clip is then empty.
   if (!encoder)
      return std::string();
   th_comment comment;
   th_comment_init(&comment);
   ogg_stream_state stream;
   ogg_stream_init(&stream, VideoSerial);

   std::string firstPage;
   std::string otherHeaders;
   ogg_packet packet;
   bool first = true;
   while (th_encode_flushheader(encoder, &comment, &packet) > 0)
   {
      if (first)
      {
         // Only the first header packet is the identification one; the comment and setup headers
         // go in unchanged.
         damageIdentification(spec, packet);
         ogg_stream_packetin(&stream, &packet);
         flushPages(stream, firstPage);
         first = false;
      }
      else
         ogg_stream_packetin(&stream, &packet);
   }
   flushPages(stream, otherHeaders);

   ClipPicture picture;
   picture.width = spec.frameWidth;
   picture.height = spec.frameHeight;
   picture.y.assign(size_t(spec.frameWidth) * spec.frameHeight, 0);
   picture.u.assign(size_t(spec.frameWidth / 2) * (spec.frameHeight / 2), 128);
   picture.v = picture.u;
   // The same picture is handed to the painter for each frame, so pixels it leaves alone keep
   // their values from the frame before.
   const auto& paint = spec.paint ? spec.paint : defaultPaint;
   std::vector<TimedPage> pages;
   const double fps = double(spec.fpsNumerator) / spec.fpsDenominator;
   for (U32 frame = 0; frame < spec.frames; ++frame)
   {
      paint(frame, picture);
      th_ycbcr_buffer planes;
      planes[0] = {int(spec.frameWidth), int(spec.frameHeight), int(spec.frameWidth), picture.y.data()};
      planes[1] = {int(spec.frameWidth / 2), int(spec.frameHeight / 2), int(spec.frameWidth / 2), picture.u.data()};
      planes[2] = {int(spec.frameWidth / 2), int(spec.frameHeight / 2), int(spec.frameWidth / 2), picture.v.data()};
      th_encode_ycbcr_in(encoder, planes);
      // The encoder marks the packet of the last frame as the end of the stream, so it has to be
      // told with that frame.
      const int last = frame + 1 == spec.frames ? 1 : 0;
      while (th_encode_packetout(encoder, last, &packet) > 0)
      {
         ogg_stream_packetin(&stream, &packet);
         ogg_page page;
         // A page comes out only when enough data has gathered, so it may hold several frames; its
         // time is the end of the latest one.
         while (ogg_stream_pageout(&stream, &page) > 0)
            pages.push_back({double(frame + 1) / fps, pageBytes(page)});
      }
   }
   ogg_page page;
   while (ogg_stream_flush(&stream, &page) > 0)
      pages.push_back({double(spec.frames) / fps, pageBytes(page)});
   ogg_stream_clear(&stream);
   th_comment_clear(&comment);
   th_encode_free(encoder);

   std::string clip = firstPage;
   if (spec.cutAfterFirstPage)
      return clip;
   if (spec.audioChannels)
   {
      VorbisPages sound = encodeTone(spec.audioChannels, spec.audioRate, double(spec.frames) / fps);
      // Ogg wants the first pages of all streams before any other page, so both identification
      // pages come first, then the remaining headers, then the data.
      clip += sound.firstPage + otherHeaders + sound.otherHeaders;
      pages.insert(pages.end(), sound.data.begin(), sound.data.end());
      // The sort must be stable: pages of one stream with equal times have to keep their order,
      // and at a tie between streams the video page, inserted earlier, goes first.
      std::stable_sort(pages.begin(), pages.end(),
                       [](const TimedPage& a, const TimedPage& b) { return a.time < b.time; });
   }
   else
      clip += otherHeaders;
   for (const TimedPage& timed : pages)
      clip += timed.bytes;
   return clip;
}

TheoraClipSpec clipA()
{
   TheoraClipSpec spec;
   spec.audioChannels = 1;
   return spec;
}

TheoraClipSpec clipB()
{
   return TheoraClipSpec();
}

// With a numerator of 1, each frame lasts as many seconds as the spec's denominator.
TheoraClipSpec clipC()
{
   TheoraClipSpec spec;
   spec.fpsNumerator = 1;
   spec.frames = 3;
   return spec;
}

// The 33 x 17 picture sits at an odd offset inside a 48 x 32 frame, so its edges fall between
// samples of the half-size colour planes. The pattern differs from pixel to pixel, which makes a
// shifted crop show.
TheoraClipSpec clipD()
{
   TheoraClipSpec spec;
   spec.frameWidth = 48;
   spec.frameHeight = 32;
   spec.pictureWidth = 33;
   spec.pictureHeight = 17;
   spec.offsetX = 5;
   spec.offsetY = 7;
   spec.frames = 2;
   spec.paint = [](U32 frame, ClipPicture& picture) {
      for (U32 y = 0; y < picture.height; ++y)
         for (U32 x = 0; x < picture.width; ++x)
            picture.y[y * picture.width + x] = U8(16 + (x * 7 + y * 11 + frame * 3) % 220);
      const U32 half = picture.width / 2;
      for (U32 y = 0; y < picture.height / 2; ++y)
         for (U32 x = 0; x < half; ++x)
         {
            picture.u[y * half + x] = U8(40 + (x * 13) % 180);
            picture.v[y * half + x] = U8(40 + (y * 17) % 180);
         }
   };
   return spec;
}

// Six sound channels, each carrying the same 440 Hz tone from encodeTone.
TheoraClipSpec clipF()
{
   TheoraClipSpec spec;
   spec.audioChannels = 6;
   return spec;
}
