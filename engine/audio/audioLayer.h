// The audio layer: the engine's one front end to OpenAL. It owns a pool of at
// most 16 OpenAL sources shared by one-shot, looping and streaming sounds,
// hands out sound handles, keeps 32 channel volumes, and when more sounds want
// to play than there are sources lets louder sounds take the sources of
// quieter ones, restarting culled looping and streaming sounds later. The
// sources are held from start-up to shut-down (deleted there), buffers through
// AudioBuffer resources and the streams' own buffers.
#pragma once

#include "audio/soundDescription.h"
#include "core/refCounted.h"
#include "core/resourceRef.h"
#include "math/point3.h"
#include "platform/audioServices.h"
#include "platform/openAL.h"
#include "platform/types.h"

#include <functional>
#include <memory>
#include <vector>

class ApplicationServices;
class AudioDescription;
class AudioProfile;
class AudioSampleEnvironment;
class AudioStreamSource;
class Matrix4F;

namespace AudioHandle
{
inline constexpr U32 Looping = 0x80000000;
inline constexpr U32 Streaming = 0x40000000;
inline constexpr U32 Culled = 0x20000000;
inline constexpr U32 StreamOwned = 0x10000000;
// The bits two handles of one sound agree in.
inline constexpr U32 Identity = 0x4fffffff;
// What leaves the layer: without the culled and stream-owned bits.
inline constexpr U32 Visible = 0xcfffffff;

inline bool sameSound(U32 a, U32 b)
{
   return (a & Identity) == (b & Identity);
}
} // namespace AudioHandle

inline constexpr U32 AudioChannelCount = 32;
inline constexpr U32 MaxAudioSources = 16;

// The gain table: a volume on the linear (perceived) scale to an OpenAL gain
// and back.
F32 linearToGain(F32 linear);
F32 gainToLinear(F32 gain);

class AudioLayer
{
public:
   typedef std::function<U32()> TickClock;

   // services: where the sound device is installed when the layer opens one
   // (null for a layer run on a context its owner made current). The clock
   // gives milliseconds, wrapping.
   AudioLayer(ApplicationServices* services, TickClock clock);
   ~AudioLayer();
   AudioLayer(const AudioLayer&) = delete;
   AudioLayer& operator=(const AudioLayer&) = delete;

   // Shuts down what runs, loads OpenAL, opens the device and its context
   // (installed as the services' audio output) and takes the sources; false
   // when any of that fails or the layer has no services to install into.
   bool initAudio();
   // Takes the sources on the context already current; false without one.
   bool startOnCurrentContext();
   void shutdownAudio();
   void updateAudio();

   U32 createSoundSource(const SoundDescription* description, const char* fileName, const Matrix4F* transform,
                         AudioSampleEnvironment* environment);
   U32 createSoundFromDescription(const AudioDescription* description, const char* fileName,
                                  const Matrix4F* transform, AudioSampleEnvironment* environment);
   U32 createSoundFromProfile(const AudioProfile* profile, const Matrix4F* transform);
   U32 playSoundHandle(U32 handle);
   U32 playProfile(const AudioProfile* profile, const Matrix4F* transform);
   void stopSound(U32 handle);
   void stopAllSounds();
   bool isSoundPlaying(U32 handle);

   void setSourceFloat(U32 handle, ALenum parameter, F32 value);
   void setSourceVector(U32 handle, ALenum parameter, const Point3F& value);
   void setSourceInt(U32 handle, ALenum parameter, S32 value);
   // Outputs are left as they are for an unknown handle or a parameter the
   // sound's record doesn't keep.
   void getSourceFloat(U32 handle, ALenum parameter, F32& value);
   void getSourceVector(U32 handle, ALenum parameter, Point3F& value);
   void getSourceInt(U32 handle, ALenum parameter, S32& value);
   void setListenerFloat(ALenum parameter, F32 value);
   void getListenerFloat(ALenum parameter, F32& value);

   F32 channelVolume(U32 channel) const { return mChannelVolumes[channel]; }
   // Stores the volume (clamped to 0..1) and gives it to the channel's
   // playing sounds at once.
   void setChannelVolume(U32 channel, F32 volume);

   AudioStreamSource* findStreamSource(U32 handle);
   F32 streamPlayedSeconds(U32 handle);
   F32 streamTotalSeconds(U32 handle);
   U32 bufferLengthMs(ALuint buffer);

   bool hasContext() const;
   U32 sourceCount() const { return U32(mRows.size()); }

   // For tests: the next counter value the handles take.
   void setHandleCounter(U32 counter) { mHandleCounter = counter; }

   // For tests: what a source row and the lists hold.
   struct Row
   {
      ALuint source = 0;
      U32 handle = 0;
      ResourceRef buffer;
      F32 score = 0.0f;
      F32 volume = 0.0f;
      S32 channel = 0;
      AudioSampleEnvironment* environment = nullptr;
   };
   struct LoopingSound
   {
      U32 handle = 0;
      ResourceRef buffer;
      SoundDescription description;
      AudioSampleEnvironment* environment = nullptr;
      Point3F position = Point3F(0, 0, 0);
      Point3F direction = Point3F(0, 1, 0);
      F32 pitch = 1.0f;
      F32 score = 0.0f;
      U32 cullTime = 0;
   };
   const std::vector<Row>& rows() const { return mRows; }
   Row& row(U32 index) { return mRows[index]; }
   U32 loopingCount() const { return U32(mLooping.size()); }
   U32 culledLoopingCount() const { return U32(mCulledLooping.size()); }
   U32 waitingLoopingCount() const { return U32(mWaitingLooping.size()); }
   U32 streamCount() const { return U32(mStreams.size()); }
   U32 culledStreamCount() const { return U32(mCulledStreams.size()); }
   U32 waitingStreamCount() const { return U32(mWaitingStreams.size()); }
   LoopingSound* findLooping(U32 handle);

private:
   U32 nextHandle();
   U32 now() const { return mClock(); }
   S32 findRow(U32 handle) const;
   S32 firstFreeRow() const;
   Ref<AudioStreamSource>* findStream(U32 handle);
   // The stored settings of a looping record or a stream, which the source
   // parameters read and write whether or not the sound holds a source now.
   struct StoredSettings
   {
      SoundDescription* description = nullptr;
      Point3F* position = nullptr;
      Point3F* direction = nullptr;
      F32* pitch = nullptr;
   };
   // All fields are null when the handle names neither.
   StoredSettings findStoredSettings(U32 handle);
   F32 distanceFactor(const Point3F& point, F32 referenceDistance, F32 maxDistance) const;
   F32 rowGain(const Row& row) const;
   void applyDescription(ALuint source, const SoundDescription& description, const Point3F* position, F32 pitch);
   void applyBuffered(Row& row, const SoundDescription& description, const Point3F* position, F32 pitch);
   bool applyStream(AudioStreamSource& stream);
   void scoreRows();
   F32 recordScore(const SoundDescription& description, const Point3F& position) const;
   // The freed row's index, or -1 when no sound scores below the bar.
   S32 stealSource(F32 bar);
   void clearRow(Row& row);
   std::unique_ptr<LoopingSound> takeRecord();
   void retireRecord(LoopingSound* record);
   void removeStream(AudioStreamSource* stream);
   void restartLooping(LoopingSound* record);
   void restartLoopingOn(LoopingSound* record, S32 rowIndex);
   bool restartStreamOn(AudioStreamSource* stream, S32 rowIndex);
   void applyChannelVolume(U32 channel);
   void releaseSources();

   ApplicationServices* mServices;
   TickClock mClock;
   bool mLoadedLibrary = false;
   std::vector<Row> mRows;
   F32 mChannelVolumes[AudioChannelCount];
   U32 mHandleCounter = 0;

   std::vector<std::unique_ptr<LoopingSound>> mLooping;
   std::vector<std::unique_ptr<LoopingSound>> mPool;
   std::vector<LoopingSound*> mCulledLooping;
   std::vector<LoopingSound*> mWaitingLooping;
   std::vector<Ref<AudioStreamSource>> mStreams;
   std::vector<AudioStreamSource*> mCulledStreams;
   std::vector<AudioStreamSource*> mWaitingStreams;
};

// The audio layer as the application's audio service: the frame loop's
// update and the shut-down of the libraries reach it through the services.
class AudioLayerServices : public AudioServices
{
public:
   explicit AudioLayerServices(ApplicationServices& services);

   void update() override { mLayer.updateAudio(); }
   void shutdown() override { mLayer.shutdownAudio(); }

   AudioLayer& layer() { return mLayer; }

private:
   AudioLayer mLayer;
};

// The running program's audio layer; null when none is installed.
AudioLayer* audioLayer();
