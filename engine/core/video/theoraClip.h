// TheoraClip: the decoding half of the video player. It reads an Ogg file
// from a stream, finds its Theora video and optional Vorbis sound, checks the
// headers, and then, on the player's decoding thread, hands out the video
// frames at their times, converts the current one to RGB and feeds the sound
// to a VideoSoundOutput. It owns the libogg, libtheora and libvorbis states
// (cleared by close) but not the stream.
#pragma once

#include "core/video/videoOutputs.h"
#include "core/video/yuvToRgb.h"
#include "platform/types.h"

#include <ogg/ogg.h>
#include <theora/theora.h>
#include <vorbis/codec.h>

#include <functional>

class Stream;

class TheoraClip
{
public:
   // The sound is fed in pieces of at most this many bytes.
   static constexpr U32 SoundPieceBytes = 16384;

   TheoraClip();
   ~TheoraClip();
   TheoraClip(const TheoraClip&) = delete;
   TheoraClip& operator=(const TheoraClip&) = delete;

   // Reads and checks the headers from the start of the stream (kept, not
   // owned) and starts the video decoder. False, with the reason printed and
   // everything cleared, for a stream without a usable Theora stream, or
   // whose coded frame or picture is larger than maxFrameSize, empty, or
   // whose picture lies outside its frame, or whose frame rate has a zero
   // term.
   bool open(Stream* stream, U32 maxFrameSize);
   void close();
   bool isOpen() const { return mOpen; }

   U32 videoSerial() const { return mVideoSerial; }
   const theora_info& videoInfo() const { return mVideoInfo; }
   U32 pictureWidth() const { return mVideoInfo.frame_width; }
   U32 pictureHeight() const { return mVideoInfo.frame_height; }
   F64 framesPerSecond() const { return mFramesPerSecond; }

   // True while the clip's Vorbis stream is kept for playing.
   bool hasAudio() const { return mHasAudio; }
   U32 audioSerial() const { return mAudioSerial; }
   U32 audioChannels() const { return U32(mAudioInfo.channels); }
   U32 audioRate() const { return U32(mAudioInfo.rate); }
   // Starts the Vorbis decoder; false (and the sound dropped) when it can't.
   bool startAudio();
   // Forgets the Vorbis stream; the clip plays silently.
   void dropAudio();

   // Decoding thread. The next frame that is not late by the clock (in
   // seconds): true with the time the frame shows; false at the end. The
   // clip's last frame is never passed over as late: a finished clip shows
   // its end, however far behind the decoding fell.
   bool readyVideo(const std::function<F64()>& clock, F64* frameTime);
   // Fills every free buffer of the sound. True while there is more sound to
   // feed; false at the end of the sound or when it is gone.
   bool readyAudio(VideoSoundOutput& sound);
   // The frame last decoded, as width x height RGB pixels (the picture's size).
   void convertFrame(const YuvToRgb& conversion, U8* rgb, U32 width, U32 height);
   // The planes of the frame last decoded, with the picture's offset; false
   // when there are none.
   bool decodedPlanes(YuvPlanes* planes);

private:
   // Up to 4096 bytes of the file into the sync state; the count read.
   U32 readData();
   // The next page into the streams; false at the end of the file.
   bool nextPage();
   void feedPage();
   bool findStreams();
   bool readRemainingHeaders();
   bool headerSizesSupported(U32 maxFrameSize);

   Stream* mStream = nullptr;
   bool mOpen = false;
   ogg_sync_state mSync;
   ogg_page mPage;
   ogg_stream_state mVideoStream;
   ogg_stream_state mAudioStream;
   theora_info mVideoInfo;
   theora_comment mVideoComment;
   theora_state mVideoDecoder;
   vorbis_info mAudioInfo;
   vorbis_comment mAudioComment;
   vorbis_dsp_state mAudioDsp;
   vorbis_block mAudioBlock;
   bool mSyncInit = false;
   bool mVideoStreamInit = false;
   bool mAudioStreamInit = false;
   bool mVideoDecoderInit = false;
   bool mAudioDecoderInit = false;
   bool mHasAudio = false;
   U32 mVideoHeaders = 0;
   U32 mAudioHeaders = 0;
   U32 mVideoSerial = 0;
   U32 mAudioSerial = 0;
   F64 mFramesPerSecond = 0.0;
};
