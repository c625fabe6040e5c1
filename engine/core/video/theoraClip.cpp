// The Ogg Theora clip reader: header search and checks, frame timing, sound
// feeding and the picture conversion. Clips come from outside: every size
// and rate is checked before the decoder or a frame buffer is made for it.
#include "core/video/theoraClip.h"

#include "core/stream.h"
#include "platform/logSink.h"
#include "platform/platform.h"
#include "platform/profiler.h"

#include <algorithm>
#include <cmath>

namespace
{
// Turns an Ogg stream into timed RGB frames and 16-bit sound pieces. Bytes go from the stream into
// the sync state and come out as pages, which feedPage() offers to the video and sound streams;
// their packets then go to the Theora and Vorbis decoders. open() must succeed before anything is
// decoded, and startAudio() before readyAudio() has sound to feed. readyVideo() and readyAudio()
// share the sync state, and a page pulled by one may hold packets for the other, so they must not
// run at the same time.
constexpr U32 ReadChunkBytes = 4096;
} // namespace

// The info and comment structures are initialised from the start because close() and dropAudio()
// clear them without a flag, even on a clip that was never opened.
TheoraClip::TheoraClip()
{
   theora_info_init(&mVideoInfo);
   theora_comment_init(&mVideoComment);
   vorbis_info_init(&mAudioInfo);
   vorbis_comment_init(&mAudioComment);
}

TheoraClip::~TheoraClip()
{
   // close() leaves the info and comment structures initialised for another open(), so they are
   // cleared once more here.
   close();
   theora_info_clear(&mVideoInfo);
   theora_comment_clear(&mVideoComment);
   vorbis_comment_clear(&mAudioComment);
   vorbis_info_clear(&mAudioInfo);
}

// Can be called at any stage of opening, and repeatedly: the flags tell which library states
// exist. The decoder goes before mVideoInfo, which it refers to. The stream is only forgotten,
// since its owner closes it.
void TheoraClip::close()
{
   dropAudio();
   if (mVideoStreamInit)
      ogg_stream_clear(&mVideoStream);
   if (mVideoDecoderInit)
      theora_clear(&mVideoDecoder);
   if (mSyncInit)
      ogg_sync_clear(&mSync);
   mVideoStreamInit = mVideoDecoderInit = mSyncInit = false;
   theora_comment_clear(&mVideoComment);
   theora_info_clear(&mVideoInfo);
   theora_info_init(&mVideoInfo);
   theora_comment_init(&mVideoComment);
   mVideoHeaders = 0;
   mStream = nullptr;
   mOpen = false;
}

void TheoraClip::dropAudio()
{
   if (mAudioStreamInit)
      ogg_stream_clear(&mAudioStream);
   if (mAudioDecoderInit)
   {
      // The order reverses the setup: the block belongs to the synthesis state, which in turn
      // refers to mAudioInfo, so the info is cleared last.
      vorbis_block_clear(&mAudioBlock);
      vorbis_dsp_clear(&mAudioDsp);
   }
   // With mHasAudio false, feedPage() stops queueing sound pages that nothing would take out
   // again.
   mAudioStreamInit = mAudioDecoderInit = mHasAudio = false;
   vorbis_comment_clear(&mAudioComment);
   vorbis_info_clear(&mAudioInfo);
   vorbis_info_init(&mAudioInfo);
   vorbis_comment_init(&mAudioComment);
   mAudioHeaders = 0;
}

// --- Headers ----------------------------------------------------------------

bool TheoraClip::open(Stream* stream, U32 maxFrameSize)
{
   close();
   if (!stream)
      return false;
   mStream = stream;
   ogg_sync_init(&mSync);
   mSyncInit = true;
   // The order matters: the size check reads fields that the header packets fill in, and the
   // decoder below is made only for sizes that passed it.
   const bool parsed = findStreams() && readRemainingHeaders() && headerSizesSupported(maxFrameSize);
   if (!parsed)
   {
      close();
      return false;
   }
   theora_decode_init(&mVideoDecoder, &mVideoInfo);
   mVideoDecoderInit = true;
   // headerSizesSupported() has refused a zero denominator. A rate of 30000/1001 gives about
   // 29.97.
   mFramesPerSecond = F64(mVideoInfo.fps_numerator) / F64(mVideoInfo.fps_denominator);
   mOpen = true;
   return true;
}

// Looks through the pages that begin logical streams, which Ogg places before all others, and
// keeps the first Theora and the first Vorbis stream. The search ends when both are found, at the
// first other page or at the end of the file; only a missing Theora stream is a failure.
bool TheoraClip::findStreams()
{
   mStream->seek(0);
   if (readData() == 0)
   {
      Log::error("TheoraTexture::parseHeaders - No theora stream headers found.");
      return false;
   }
   bool searching = true;
   while (searching)
   {
      while (searching && ogg_sync_pageout(&mSync, &mPage) > 0)
      {
         if (!ogg_page_bos(&mPage))
         {
            // This page has already left the sync state and may hold the next header packets, so
            // it must be queued now or it would be lost.
            feedPage();
            searching = false;
            break;
         }
         ogg_stream_state trial;
         // A trial stream takes the page so that its first packet can be shown to both codecs
         // before either keeps the stream.
         ogg_stream_init(&trial, ogg_page_serialno(&mPage));
         ogg_stream_pagein(&trial, &mPage);
         ogg_packet packet;
         const bool hasPacket = ogg_stream_packetout(&trial, &packet) > 0;
         if (hasPacket && !mVideoStreamInit && theora_decode_header(&mVideoInfo, &mVideoComment, &packet) >= 0)
         {
            // The plain copy hands the trial's buffers to the member, so the trial is cleared only
            // when neither codec takes it.
            mVideoStream = trial;
            mVideoStreamInit = true;
            mVideoSerial = U32(ogg_page_serialno(&mPage));
            mVideoHeaders = 1;
         }
         else if (hasPacket && !mAudioStreamInit &&
                  vorbis_synthesis_headerin(&mAudioInfo, &mAudioComment, &packet) >= 0)
         {
            mAudioStream = trial;
            mAudioStreamInit = true;
            mAudioSerial = U32(ogg_page_serialno(&mPage));
            mHasAudio = true;
            mAudioHeaders = 1;
         }
         else
            ogg_stream_clear(&trial);
         if (mVideoStreamInit && mAudioStreamInit)
            searching = false;
      }
      if (searching && readData() == 0)
         searching = false;
   }
   if (!mVideoStreamInit)
   {
      Log::error("TheoraTexture::parseHeaders - No theora stream headers found.");
      return false;
   }
   return true;
}

// Each codec has three header packets, and findStreams() has already counted the first. Queued
// packets are used up before another page is read, and the loops stop at three, so the first data
// packets stay queued for decoding.
bool TheoraClip::readRemainingHeaders()
{
   ogg_packet packet;
   while (mVideoHeaders < 3 || (mHasAudio && mAudioHeaders < 3))
   {
      int result;
      while (mVideoHeaders < 3 && (result = ogg_stream_packetout(&mVideoStream, &packet)) != 0)
      {
         // A negative result means a gap in the stream. During playback that is passed over, but
         // no header can be missing.
         if (result < 0)
         {
            Log::error("TheoraPlayer::parseHeaders - Error parsing Theora stream headers; corrupt stream? "
                       "(nothing read?)");
            return false;
         }
         if (theora_decode_header(&mVideoInfo, &mVideoComment, &packet) != 0)
         {
            Log::error("TheoraPlayer::parseHeaders - Error parsing Theora stream headers; corrupt stream?  "
                       "(failed to decode)");
            return false;
         }
         ++mVideoHeaders;
      }
      while (mHasAudio && mAudioHeaders < 3 && (result = ogg_stream_packetout(&mAudioStream, &packet)) != 0)
      {
         if (result < 0)
         {
            Log::error("Error parsing vorbis stream headers; corrupt stream? (nothing read?)");
            return false;
         }
         if (vorbis_synthesis_headerin(&mAudioInfo, &mAudioComment, &packet) != 0)
         {
            Log::error("Error parsing Vorbis stream headers; corrupt stream? (bad synthesis_headerin)");
            return false;
         }
         ++mAudioHeaders;
      }
      // Without this check the code below would ask for another page, and a file that ends right
      // after its headers would be refused.
      if (mVideoHeaders >= 3 && (!mHasAudio || mAudioHeaders >= 3))
         break;
      if (ogg_sync_pageout(&mSync, &mPage) > 0)
         feedPage();
      else if (readData() == 0)
      {
         Log::error("TheoraTexture::parseHeaders - End of file while searching for codec headers.");
         return false;
      }
   }
   return true;
}

bool TheoraClip::headerSizesSupported(U32 maxFrameSize)
{
   const theora_info& info = mVideoInfo;
   // The sums are made in 64 bits: in 32 bits, an offset of 0xFFFFFFF0 plus a width of 32 would
   // wrap to 16 and pass. A picture 1080 high in a coded frame of 1088 may have an offset of up to
   // 8.
   const bool fits = info.width <= maxFrameSize && info.height <= maxFrameSize && info.frame_width > 0 &&
                     info.frame_height > 0 && info.frame_width <= maxFrameSize &&
                     info.frame_height <= maxFrameSize && U64(info.offset_x) + info.frame_width <= info.width &&
                     U64(info.offset_y) + info.frame_height <= info.height;
   if (!fits)
   {
      Log::error("TheoraTexture::parseHeaders - Frame size %dx%d is not supported.", int(info.frame_width),
                 int(info.frame_height));
      return false;
   }
   // The frames per second divide by the denominator.
   return info.fps_numerator != 0 && info.fps_denominator != 0;
}

// --- Reading ----------------------------------------------------------------

U32 TheoraClip::readData()
{
   char* area = ogg_sync_buffer(&mSync, ReadChunkBytes);
   if (!area)
      return 0;
   // The bytes read are taken from the stream's positions, so a short last read counts correctly:
   // a file of 10000 bytes gives 4096, 4096, 1808 and then 0, which callers take as the end.
   const U32 before = mStream->tell();
   mStream->readRaw(ReadChunkBytes, area);
   const U32 after = mStream->tell();
   const U32 count = after > before ? std::min(after - before, ReadChunkBytes) : 0;
   ogg_sync_wrote(&mSync, long(count));
   return count;
}

// Each page is offered to both streams. libogg refuses a page whose serial number is not the
// stream's own, so the results can be ignored.
void TheoraClip::feedPage()
{
   if (mVideoStreamInit)
      ogg_stream_pagein(&mVideoStream, &mPage);
   if (mHasAudio && mAudioStreamInit)
      ogg_stream_pagein(&mAudioStream, &mPage);
}

bool TheoraClip::nextPage()
{
   // A page can be larger than one chunk, so several reads may be needed before it is whole.
   while (ogg_sync_pageout(&mSync, &mPage) <= 0)
   {
      if (readData() == 0)
         return false;
   }
   feedPage();
   return true;
}

// --- Decoding ---------------------------------------------------------------

bool TheoraClip::startAudio()
{
   if (!mHasAudio)
      return false;
   if (vorbis_synthesis_init(&mAudioDsp, &mAudioInfo) != 0)
   {
      dropAudio();
      return false;
   }
   vorbis_block_init(&mAudioDsp, &mAudioBlock);
   // Set only once both the synthesis state and the block exist, because dropAudio() clears the
   // two together under this flag.
   mAudioDecoderInit = true;
   return true;
}

// Decodes packets until a frame's time is still ahead of the clock. With the clock at 1.00 and
// frames due at 0.90, 0.95 and 1.05, the first two are decoded and passed over, and 1.05 is
// returned. If the file ended after 0.95, that frame would be returned, and the next call would
// give false.
bool TheoraClip::readyVideo(const std::function<F64()>& clock, F64* frameTime)
{
   PROFILE_SCOPE(TheoraTexture_readyVideo);
   ogg_packet packet;
   // A late frame decoded here, passed over only once another follows.
   bool lateFrame = false;
   F64 lateTime = 0.0;
   for (;;)
   {
      const int result = ogg_stream_packetout(&mVideoStream, &packet);
      if (result < 0)
         continue; // a gap in the stream: the packets after it follow
      if (result == 0)
      {
         if (nextPage())
            continue;
         if (lateFrame)
            *frameTime = lateTime;
         return lateFrame;
      }
      // Late frames are decoded too, since later frames are predicted from them. A packet the
      // decoder refuses is skipped.
      if (theora_decode_packetin(&mVideoDecoder, &packet) != 0)
         continue;
      // The granule time is already the end of the frame's period: when it
      // is to be shown.
      const F64 time = theora_granule_time(&mVideoDecoder, mVideoDecoder.granulepos);
      // The clock is read anew for each frame, because decoding itself takes time.
      if (clock() < time)
      {
         *frameTime = time;
         return true;
      }
      lateFrame = true;
      lateTime = time;
   }
}

bool TheoraClip::readyAudio(VideoSoundOutput& sound)
{
   PROFILE_SCOPE(TheoraTexture_readyAudio);
   if (!mAudioDecoderInit)
      return false;
   const U32 channels = U32(mAudioInfo.channels);
   S16 samples[SoundPieceBytes / 2];
   for (;;)
   {
      const VideoSoundOutput::BufferState state = sound.takeFreeBuffer();
      if (state == VideoSoundOutput::BufferState::NoneFree)
         return true;
      if (state == VideoSoundOutput::BufferState::Gone)
         return false;
      float** pcm = nullptr;
      int available;
      // Packets are decoded until samples are waiting. A gap or a packet that fails to decode just
      // leads to the next one; only the end of the file stops the sound.
      while ((available = vorbis_synthesis_pcmout(&mAudioDsp, &pcm)) <= 0)
      {
         ogg_packet packet;
         const int result = ogg_stream_packetout(&mAudioStream, &packet);
         if (result > 0)
         {
            if (vorbis_synthesis(&mAudioBlock, &packet) == 0)
               vorbis_synthesis_blockin(&mAudioDsp, &mAudioBlock);
         }
         else if (result == 0 && !nextPage())
         {
            Platform::debugOutputLine("[Theora] Audio stream at end");
            return false;
         }
      }
      // A sample takes 2 bytes, so a piece holds at most 4096 stereo or 8192 mono frames, which is
      // just what the samples array has room for.
      const U32 frames = std::min(U32(available), SoundPieceBytes / (channels * 2));
      S16* out = samples;
      for (U32 frame = 0; frame < frames; ++frame)
      {
         for (U32 channel = 0; channel < channels; ++channel)
         {
            // 0.5 becomes 16384, while 1.0 becomes 32768 and is clamped to 32767. Without the
            // clamp, loud sound would wrap to the opposite sign.
            const long value = std::lround(F64(pcm[channel][frame]) * 32768.0);
            *out++ = S16(std::clamp(value, -32768L, 32767L));
         }
      }
      // Only the frames used are reported, so the decoder offers the remainder in the next round.
      vorbis_synthesis_read(&mAudioDsp, int(frames));
      sound.queueSamples(samples, frames);
   }
}

bool TheoraClip::decodedPlanes(YuvPlanes* planes)
{
   yuv_buffer buffer;
   if (!mVideoDecoderInit || theora_decode_YUVout(&mVideoDecoder, &buffer) != 0)
      return false;
   // The planes point into the decoder's own memory and are not copied, so they must be used
   // before the next packet is decoded or the clip is closed.
   planes->y = buffer.y;
   planes->u = buffer.u;
   planes->v = buffer.v;
   planes->yStride = buffer.y_stride;
   planes->uvStride = buffer.uv_stride;
   planes->yWidth = U32(buffer.y_width);
   planes->yHeight = U32(buffer.y_height);
   planes->uvWidth = U32(buffer.uv_width);
   planes->uvHeight = U32(buffer.uv_height);
   // The decoder returns the whole coded frame; the offset from the header tells where the picture
   // begins in it.
   planes->offsetX = mVideoInfo.offset_x;
   planes->offsetY = mVideoInfo.offset_y;
   return true;
}

// When there is no frame, or the requested size does not fit in the planes, rgb is left as it was.
void TheoraClip::convertFrame(const YuvToRgb& conversion, U8* rgb, U32 width, U32 height)
{
   YuvPlanes planes;
   if (!decodedPlanes(&planes))
      return;
   // The headers were checked; the decoder's planes are the coded frame.
   if (U64(planes.offsetX) + width > planes.yWidth || U64(planes.offsetY) + height > planes.yHeight)
      return;
   conversion.convert(planes, width, height, rgb);
}
