// VideoSound: a video clip's sound on the audio layer, the player's sound
// output. It makes the clip's "oggMixedStream" sound, shares its stream
// (held through Ref, so a stop or cull under the player leaves it closed
// rather than freed) and fills the stream's buffers with the decoded pieces.
#pragma once

#include "audio/soundDescription.h"
#include "core/refCounted.h"
#include "core/video/videoOutputs.h"
#include "platform/openAL.h"

class AudioLayer;
class OggMixedStreamSource;

class VideoSound : public VideoSoundOutput
{
public:
   // The built-in description: volume 1, streaming, channel 1.
   static SoundDescription defaultDescription();

   // layer: the audio layer to play on (null: the running program's, looked
   // up at each open).
   explicit VideoSound(AudioLayer* layer = nullptr, const SoundDescription& description = defaultDescription());
   ~VideoSound() override;

   bool open(U32 channels, U32 rate) override;
   void play() override;
   void close() override;
   BufferState takeFreeBuffer() override;
   void queueSamples(const S16* samples, U32 frames) override;
   bool isPlaying() override;
   F32 playedSeconds() override;

   U32 handle() const { return mHandle; }

private:
   AudioLayer* mFixedLayer;
   AudioLayer* mLayer = nullptr;
   SoundDescription mDescription;
   Ref<OggMixedStreamSource> mStream;
   U32 mHandle = 0;
   U32 mChannels = 0;
   U32 mRate = 0;
   // Reserved by takeFreeBuffer for the next queueSamples.
   ALuint mTakenBuffer = 0;
};
