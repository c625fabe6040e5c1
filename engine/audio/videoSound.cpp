// A video clip's sound: set up on the audio layer, fed piece by piece from
// the decoding thread through the shared stream's lock.
#include "audio/videoSound.h"

#include "audio/audioLayer.h"
#include "audio/audioStreamSource.h"
#include "platform/logSink.h"

SoundDescription VideoSound::defaultDescription()
{
   SoundDescription description;
   description.volume = 1.0f;
   description.isStreaming = true;
   description.isLooping = false;
   description.is3D = false;
   description.referenceDistance = 1.0f;
   description.maxDistance = 100.0f;
   description.coneInsideAngle = 360;
   description.coneOutsideAngle = 360;
   description.coneOutsideVolume = 1.0f;
   description.coneVector = Point3F(0, 0, 1);
   description.environmentLevel = 0.0f;
   description.loopCount = -1;
   description.minLoopGap = 0;
   description.maxLoopGap = 0;
   // The one value besides isStreaming that differs from the defaults of SoundDescription: the
   // sound follows the volume of channel 1.
   description.type = 1;
   return description;
}

VideoSound::VideoSound(AudioLayer* layer, const SoundDescription& description)
   : mFixedLayer(layer), mDescription(description)
{
}

VideoSound::~VideoSound()
{
   close();
}

bool VideoSound::open(U32 channels, U32 rate)
{
   // Must come before mLayer is looked up again, so that the old sound is stopped on the layer
   // that made it.
   close();
   mLayer = mFixedLayer ? mFixedLayer : audioLayer();
   mHandle = mLayer ? mLayer->createSoundSource(&mDescription, "oggMixedStream", nullptr, nullptr) : 0;
   if (mHandle == 0)
   {
      Log::error("Could not alxCreateSource for oggMixedStream.\n");
      return false;
   }
   OggMixedStreamSource* stream = dynamic_cast<OggMixedStreamSource*>(mLayer->findStreamSource(mHandle));
   if (!stream)
   {
      // The sound exists although its stream is of no use here, so it is stopped rather than left
      // on the layer without an owner.
      mLayer->stopSound(mHandle);
      mHandle = 0;
      Log::error("Could not find oggMixedStreamSource ptr.");
      return false;
   }
   // From here the stream outlives its sound: if the layer stops it, later calls find it closed
   // instead of freed.
   mStream.reset(stream);
   mChannels = channels;
   mRate = rate;
   return true;
}

void VideoSound::play()
{
   if (mLayer && mHandle)
      mLayer->playSoundHandle(mHandle);
}

void VideoSound::close()
{
   // The handle is used before it is cleared, and the stream is let go last. Calling this again
   // does nothing.
   if (mLayer && mHandle)
      mLayer->stopSound(mHandle);
   mHandle = 0;
   mStream.reset();
   mTakenBuffer = 0;
}

VideoSoundOutput::BufferState VideoSound::takeFreeBuffer()
{
   // Gone means that waiting is useless because the stream has closed; NoneFree means that a
   // buffer may come free once more sound has played.
   if (!mStream || !mStream->isOpen())
      return BufferState::Gone;
   mTakenBuffer = mStream->takeFreeBuffer();
   return mTakenBuffer ? BufferState::Taken : BufferState::NoneFree;
}

void VideoSound::queueSamples(const S16* samples, U32 frames)
{
   if (!mStream || !mTakenBuffer)
      return;
   const ALenum format = mChannels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
   // The size is in bytes at 2 per sample: 1024 stereo frames make 4096. If the stream was closed
   // since the buffer was taken, the piece is dropped and the next takeFreeBuffer answers Gone.
   mStream->fillAndQueue(mTakenBuffer, format, samples, ALsizei(frames * mChannels * 2), ALsizei(mRate));
   // A buffer is good for one piece; without a new takeFreeBuffer, another call does nothing.
   mTakenBuffer = 0;
}

bool VideoSound::isPlaying()
{
   return mStream && mStream->isPlaying();
}

F32 VideoSound::playedSeconds()
{
   return mStream ? mStream->getPlayedSeconds() : 0.0f;
}
