// The audio layer: sound handles, the source pool with its scores and
// stealing, culled sounds and their restarts, the periodic update, and the
// parameters of sources and the listener.
#include "audio/audioLayer.h"

#include "audio/audioBuffer.h"
#include "audio/audioDescription.h"
#include "audio/audioProfile.h"
#include "audio/audioStreamSource.h"
#include "audio/soundFileError.h"
#include "core/video/theoraTexture.h"
#include "math/matrix4.h"
#include "platform/applicationServices.h"
#include "platform/gameInterface.h"
#include "platform/logSink.h"
#include "platform/openALAudioOutput.h"
#include "platform/platform.h"

#include <algorithm>
#include <cmath>

namespace
{
// Unsigned milliseconds a pushed-out sound stays silent before the update may bring it back, so
// two sounds of similar loudness don't trade a source on every pass.
const U32 restartDelayMs = 500;
// Linear loudness a silent sound must exceed before it may take a source again. It lies above
// audibleVolume, so a sound that hovers at the edge of hearing doesn't keep claiming one.
const F32 restartScore = 0.1f;
// Linear loudness at or below which a new sound gets no source. It is compared in double
// precision, where 0.05f widens to slightly more than 0.05, so a volume of exactly 0.05f still
// counts as audible.
const F64 audibleVolume = 0.05;
const ALenum distanceModelCapability = 0xD000;

// OpenAL gain for each 1/128 step of linear volume. Entries must stay strictly rising, because
// gainToLinear finds its answer by binary search, and the size must stay 128 to match the factor
// used in both conversions.
const F32 gainTable[128] = {
   0.0f,   0.001f, 0.002f, 0.003f, 0.004f, 0.005f, 0.01f,  0.011f, 0.012f, 0.013f, 0.014f, 0.015f, 0.016f,
   0.02f,  0.021f, 0.022f, 0.023f, 0.024f, 0.025f, 0.03f,  0.031f, 0.032f, 0.033f, 0.034f, 0.04f,  0.041f,
   0.042f, 0.043f, 0.044f, 0.05f,  0.051f, 0.052f, 0.053f, 0.054f, 0.06f,  0.061f, 0.062f, 0.063f, 0.064f,
   0.07f,  0.071f, 0.072f, 0.073f, 0.08f,  0.081f, 0.082f, 0.083f, 0.084f, 0.09f,  0.091f, 0.092f, 0.093f,
   0.094f, 0.1f,   0.101f, 0.102f, 0.103f, 0.11f,  0.111f, 0.112f, 0.113f, 0.12f,  0.121f, 0.122f, 0.123f,
   0.124f, 0.13f,  0.131f, 0.132f, 0.14f,  0.141f, 0.142f, 0.143f, 0.15f,  0.151f, 0.152f, 0.16f,  0.161f,
   0.162f, 0.17f,  0.171f, 0.172f, 0.18f,  0.181f, 0.19f,  0.191f, 0.192f, 0.2f,   0.201f, 0.21f,  0.211f,
   0.22f,  0.221f, 0.23f,  0.231f, 0.24f,  0.25f,  0.251f, 0.26f,  0.27f,  0.271f, 0.28f,  0.29f,  0.3f,
   0.301f, 0.31f,  0.32f,  0.33f,  0.34f,  0.35f,  0.36f,  0.37f,  0.38f,  0.39f,  0.4f,   0.41f,  0.43f,
   0.5f,   0.6f,   0.65f,  0.7f,   0.75f,  0.8f,   0.85f,  0.9f,   0.95f,  0.97f,  0.99f};

F32 clampUnit(F32 value)
{
   return std::min(1.0f, std::max(0.0f, value));
}

// Reads the position back from OpenAL instead of keeping a copy here. If the call writes nothing,
// the origin is returned.
Point3F listenerPosition()
{
   Point3F position(0, 0, 0);
   OpenAL::api().alGetListener3f(AL_POSITION, &position.x, &position.y, &position.z);
   return position;
}

Point3F sourceVector(ALuint source, ALenum parameter)
{
   // OpenAL writes three floats starting at x, so this relies on x, y and z lying next to each
   // other in Point3F.
   Point3F value(0, 0, 0);
   OpenAL::api().alGetSourcefv(source, parameter, &value.x);
   return value;
}

bool isListenerRelative(ALuint source)
{
   ALint relative = 0;
   OpenAL::api().alGetSourcei(source, AL_SOURCE_RELATIVE, &relative);
   return relative == 1;
}

// Just AL_PLAYING counts: a source that is paused, stopped or not yet started gives false, and the
// update then treats its sound as finished unless a stream owns the source.
bool isPlaying(ALuint source)
{
   ALint state = 0;
   OpenAL::api().alGetSourcei(source, AL_SOURCE_STATE, &state);
   return state == AL_PLAYING;
}

// Fills the gap with the last element instead of shifting the rest, so the list order is not kept.
// An item that isn't in the list is ignored, which lets callers remove from several lists without
// checking first.
template <class T>
void removeFrom(std::vector<T*>& list, const T* item)
{
   auto found = std::find(list.begin(), list.end(), item);
   if (found != list.end())
   {
      *found = list.back();
      list.pop_back();
   }
}

template <class T>
bool contains(const std::vector<T*>& list, const T* item)
{
   return std::find(list.begin(), list.end(), item) != list.end();
}

// Highest score first; the sort is stable so equal scores keep list order.
template <class T>
std::vector<T*> restartCandidates(const std::vector<T*>& culled, U32 now)
{
   // A separate list is needed because restarting a sound removes it from the culled list, and
   // stealing a source for it can add another one there. The unsigned subtraction stays right when
   // the clock wraps: culled at 0xFFFFFF00 and now at 0x100 gives 0x200, or 512 ms, which is past
   // the delay.
   std::vector<T*> candidates;
   for (T* sound : culled)
      if (sound->score > restartScore && now - sound->cullTime >= restartDelayMs)
         candidates.push_back(sound);
   std::stable_sort(candidates.begin(), candidates.end(), [](T* a, T* b) { return a->score > b->score; });
   return candidates;
}
} // namespace

// Turns a linear volume into an OpenAL gain by table look-up, rounding down to a 1/128 step. For
// example 0.5 gives index 64 and a gain of 0.123. Anything below 1/128 lands on entry 0 and is
// silent; the early return for 1 and above also keeps the index inside the table.
F32 linearToGain(F32 linear)
{
   if (linear <= 0.0f)
      return 0.0f;
   if (linear >= 1.0f)
      return 1.0f;
   return gainTable[U32(linear * 128.0f)];
}

// Inverse of linearToGain: a binary search for the largest table entry not above the gain. A gain
// of 0.5 visits 64, 96, 112, 120, 116, 118 and 117, matches there, and returns 117/128, about
// 0.914. A gain of 0.45 falls between entries and ends on 116, so it returns about 0.906.
F32 gainToLinear(F32 gain)
{
   if (gain <= 0.0f)
      return 0.0f;
   if (gain >= 1.0f)
      return 1.0f;
   U32 low = 0;
   U32 high = 128;
   U32 index = 64;
   for (;;)
   {
      if (gainTable[index] == gain)
         break;
      if (gainTable[index] < gain)
         low = index;
      else
         high = index;
      // When the middle no longer moves, low and high are neighbours and index equals low. That is
      // the only way out for a gain that has no exact entry.
      const U32 next = low + (high - low) / 2;
      if (next == index)
         break;
      index = next;
   }
   return F32(index) / 128.0f;
}

AudioLayer::AudioLayer(ApplicationServices* services, TickClock clock) : mServices(services), mClock(std::move(clock))
{
   std::fill(std::begin(mChannelVolumes), std::end(mChannelVolumes), 1.0f);
}

AudioLayer::~AudioLayer()
{
   shutdownAudio();
}

// Rows exist only after startOnCurrentContext has succeeded, so an empty pool means the layer
// isn't running. The context is asked for as well, since it can go away while the rows remain.
bool AudioLayer::hasContext() const
{
   return !mRows.empty() && OpenAL::api().alcGetCurrentContext() != nullptr;
}

// --- Start-up and shut-down -------------------------------------------------

bool AudioLayer::initAudio()
{
   // A repeated start first tears down the earlier one, so sources and the library are not
   // acquired twice.
   shutdownAudio();
   if (!mServices || !loadOpenAL())
   {
      unloadOpenAL();
      return false;
   }
   // Set before the device is opened, so that the shutdownAudio call on the failure path below
   // knows it has a library to unload.
   mLoadedLibrary = true;
   auto output = std::make_unique<OpenALAudioOutput>();
   const bool opened = output->open();
   if (opened && mServices)
      mServices->installAudioOutput(std::move(output));
   if (!opened || !startOnCurrentContext())
   {
      shutdownAudio();
      return false;
   }
   return true;
}

// Builds the source pool on whichever context is current. It does not load the library or open a
// device, so mLoadedLibrary stays as it was and shutdownAudio unloads only what initAudio loaded.
bool AudioLayer::startOnCurrentContext()
{
   const OpenALFunctions& al = OpenAL::api();
   if (!al.alcGetCurrentContext())
      return false;
   ALuint sources[MaxAudioSources] = {};
   U32 count = MaxAudioSources;
   // Clears an error left by earlier calls, which the loop would otherwise mistake for a failed
   // alGenSources.
   al.alGetError();
   for (;;)
   {
      // alGenSources yields the full number or none, so the request shrinks by one until the
      // device accepts it. The pool may therefore be smaller than MaxAudioSources, and later code
      // goes by mRows.size(). Not even one source means there is no audio.
      al.alGenSources(ALsizei(count), sources);
      if (al.alGetError() == AL_NO_ERROR)
         break;
      if (--count == 0)
         return false;
   }
   mRows.assign(count, Row());
   for (U32 i = 0; i < count; ++i)
      mRows[i].source = sources[i];
   std::fill(std::begin(mChannelVolumes), std::end(mChannelVolumes), 1.0f);
   al.alGetError();
   al.alEnable(distanceModelCapability);
   al.alDistanceModel(AL_INVERSE_DISTANCE);
   al.alListenerf(AL_GAIN_LINEAR, 1.0f);
   return true;
}

// Undoes a start and may be called repeatedly or without one: the loops run over empty lists and
// the library flag is cleared after use. The order matters. Sounds stop first so that buffers are
// detached from sources, then records and rows release their buffers, then the sources are
// deleted, and the library goes last because those steps call into it.
void AudioLayer::shutdownAudio()
{
   // Video players stop first, so the library never unloads under a
   // decoding thread.
   TheoraTexture::stopEveryPlayer();
   stopAllSounds();
   for (auto& record : mLooping)
      record->buffer.release(true);
   mLooping.clear();
   for (auto& record : mPool)
      record->buffer.release(true);
   mPool.clear();
   releaseSources();
   // The OpenAL output is swapped for a headless one while the library is still loaded, so the
   // services don't keep an output whose functions are gone.
   if (mServices && mLoadedLibrary)
      mServices->installAudioOutput(std::make_unique<HeadlessAudioOutput>());
   if (mLoadedLibrary)
   {
      unloadOpenAL();
      mLoadedLibrary = false;
   }
}

void AudioLayer::releaseSources()
{
   if (mRows.empty())
      return;
   std::vector<ALuint> sources;
   for (Row& row : mRows)
   {
      row.buffer.release(true);
      sources.push_back(row.source);
   }
   const OpenALFunctions& al = OpenAL::api();
   al.alDeleteSources(ALsizei(sources.size()), sources.data());
   al.alGetError();
   // Emptying the rows makes hasContext and updateAudio treat the layer as stopped, and turns a
   // second call into a no-op.
   mRows.clear();
}

// --- Handles and look-ups ---------------------------------------------------

U32 AudioLayer::nextHandle()
{
   // The flag bits sit above the counter: it wraps from 0x0fffffff to 1.
   mHandleCounter = (mHandleCounter + 1) & 0x0fffffff;
   if (mHandleCounter == 0)
      mHandleCounter = 1;
   return mHandleCounter;
}

// Finds the source row that holds a sound, or -1 when the sound has none, which is normal for a
// looping sound or stream waiting its turn. Free rows carry handle 0 and are skipped, so they
// can't match.
S32 AudioLayer::findRow(U32 handle) const
{
   if (handle == 0)
      return -1;
   for (U32 i = 0; i < mRows.size(); ++i)
      if (mRows[i].handle != 0 && AudioHandle::sameSound(mRows[i].handle, handle))
         return S32(i);
   return -1;
}

S32 AudioLayer::firstFreeRow() const
{
   for (U32 i = 0; i < mRows.size(); ++i)
      if (mRows[i].handle == 0)
         return S32(i);
   return -1;
}

AudioLayer::LoopingSound* AudioLayer::findLooping(U32 handle)
{
   if (handle == 0)
      return nullptr;
   for (auto& record : mLooping)
      if (AudioHandle::sameSound(record->handle, handle))
         return record.get();
   return nullptr;
}

// The Streaming bit in the passed handle is required, so a handle without it gives null even if
// its counter matches a stream. The returned pointer refers to an element of mStreams and is stale
// once that list changes.
Ref<AudioStreamSource>* AudioLayer::findStream(U32 handle)
{
   if (handle == 0 || !(handle & AudioHandle::Streaming))
      return nullptr;
   for (Ref<AudioStreamSource>& stream : mStreams)
      if (AudioHandle::sameSound(stream->handle, handle))
         return &stream;
   return nullptr;
}

AudioStreamSource* AudioLayer::findStreamSource(U32 handle)
{
   Ref<AudioStreamSource>* stream = findStream(handle);
   return stream ? stream->get() : nullptr;
}

// --- Loudness ---------------------------------------------------------------

F32 AudioLayer::distanceFactor(const Point3F& point, F32 referenceDistance, F32 maxDistance) const
{
   const Point3F difference = point - listenerPosition();
   const bool atListener = difference.x * difference.x <= 0.0001f && difference.y * difference.y <= 0.0001f &&
                           difference.z * difference.z <= 0.0001f;
   const F32 distance = atListener ? 0.0f : std::sqrt(difference.lengthSquared());
   // Testing the maximum first protects the division below: past both tests the distance is at
   // least the reference and less than the maximum, so the divisor is positive. A maximum of 0
   // gives 0 even at the listener.
   if (distance >= maxDistance)
      return 0.0f;
   if (distance < referenceDistance)
      return 1.0f;
   return 1.0f - (distance - referenceDistance) / (maxDistance - referenceDistance);
}

F32 AudioLayer::rowGain(const Row& row) const
{
   // Distance is left out because OpenAL attenuates by itself. Channel and sound volumes are
   // multiplied as linear values before the table look-up: channel 0.5 with volume 1 gives 0.5 and
   // thus a gain of 0.123, not half the full gain.
   return linearToGain(clampUnit(mChannelVolumes[row.channel] * row.volume));
}

// Loudness of a sound that has no source, worked out from its stored settings where scoreRows
// would ask OpenAL. A channel type out of range scores 0, which is below the restart threshold, so
// such a sound stays silent.
F32 AudioLayer::recordScore(const SoundDescription& description, const Point3F& position) const
{
   F32 score = description.volume;
   if (description.is3D)
      score *= distanceFactor(position, description.referenceDistance, description.maxDistance);
   if (description.type < 0 || description.type >= S32(AudioChannelCount))
      return 0.0f;
   return score * mChannelVolumes[description.type];
}

// Refreshes the score of each row from the current volumes and positions. stealSource compares
// these scores, so this has to run first; otherwise a sound that moved away since the last pass
// could keep its source over a louder one.
void AudioLayer::scoreRows()
{
   const OpenALFunctions& al = OpenAL::api();
   for (Row& row : mRows)
   {
      if (row.handle == 0)
      {
         row.score = 0.0f;
         continue;
      }
      row.score = mChannelVolumes[row.channel] * row.volume;
      // A listener-relative source keeps its distance to the listener, so only its volume counts.
      if (!isListenerRelative(row.source))
      {
         F32 reference = 0.0f;
         F32 maximum = 1.0f;
         al.alGetError();
         al.alGetSourcef(row.source, AL_REFERENCE_DISTANCE, &reference);
         al.alGetSourcef(row.source, AL_MAX_DISTANCE, &maximum);
         if (al.alGetError() != AL_NO_ERROR)
         {
            // Both values are replaced if either query failed, so that one good and one failed
            // answer don't form a mismatched range.
            reference = 0.0f;
            maximum = 1.0f;
         }
         row.score *= distanceFactor(sourceVector(row.source, AL_POSITION), reference, maximum);
      }
   }
}

// --- Applying a sound to a source -------------------------------------------

void AudioLayer::applyDescription(ALuint source, const SoundDescription& description, const Point3F* position,
                                  F32 pitch)
{
   const OpenALFunctions& al = OpenAL::api();
   // The type is clamped here only to keep the array index valid; createSoundSource has already
   // refused types out of range.
   const S32 channel = std::min(std::max(description.type, 0), S32(AudioChannelCount) - 1);
   al.alSourcef(source, AL_GAIN, linearToGain(clampUnit(mChannelVolumes[channel] * description.volume)));
   al.alSourcef(source, AL_PITCH, pitch);
   al.alSourcei(source, AL_CONE_INNER_ANGLE, description.coneInsideAngle);
   al.alSourcei(source, AL_CONE_OUTER_ANGLE, description.coneOutsideAngle);
   al.alSourcef(source, AL_CONE_OUTER_GAIN, description.coneOutsideVolume);
   // A null position means the sound has no place in the world. It is then fixed one unit from the
   // listener on the z axis and moves along with it, so updateAudio skips it when it checks
   // distances.
   if (position)
   {
      al.alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
      al.alSource3f(source, AL_POSITION, position->x, position->y, position->z);
      al.alSource3f(source, AL_DIRECTION, description.coneVector.x, description.coneVector.y,
                    description.coneVector.z);
   }
   else
   {
      al.alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
      al.alSource3f(source, AL_POSITION, 0.0f, 0.0f, 1.0f);
   }
   al.alSourcef(source, AL_REFERENCE_DISTANCE, description.referenceDistance);
   al.alSourcef(source, AL_MAX_DISTANCE, description.maxDistance);
}

// Sources are reused, so looping is written in both cases; a one-shot sound would otherwise
// inherit it from the previous user. The source must not be playing, because OpenAL refuses to
// change AL_BUFFER on one that is.
void AudioLayer::applyBuffered(Row& row, const SoundDescription& description, const Point3F* position, F32 pitch)
{
   const OpenALFunctions& al = OpenAL::api();
   AudioBuffer* buffer = row.buffer.as<AudioBuffer>();
   al.alSourcei(row.source, AL_BUFFER, buffer ? ALint(buffer->getALBuffer()) : 0);
   applyDescription(row.source, description, position, pitch);
   al.alSourcei(row.source, AL_LOOPING, description.isLooping ? AL_TRUE : AL_FALSE);
}

// The stream must already know its source, description and position, since they are read from it
// here. On false nothing has been applied, and the caller has to give up the row.
bool AudioLayer::applyStream(AudioStreamSource& stream)
{
   if (!stream.openStream())
      return false;
   applyDescription(stream.source, stream.description, stream.description.is3D ? &stream.position : nullptr,
                    stream.pitch);
   return true;
}

// --- Creating and playing ---------------------------------------------------

U32 AudioLayer::createSoundSource(const SoundDescription* description, const char* fileName,
                                  const Matrix4F* transform, AudioSampleEnvironment* environment)
{
   // Creates a sound without starting it and returns its handle, or 0 if it was refused. The steps
   // are: estimate the loudness, refuse sounds that can't be heard, find or steal a row, then fill
   // the row and any record or stream. playSoundHandle starts it afterwards.
   if (!hasContext() || !description || !fileName || !fileName[0])
      return 0;
   Point3F position(0, 0, 0);
   Point3F direction(0, 1, 0);
   if (transform)
   {
      position = transform->getPosition();
      transform->getColumn(1, direction);
   }
   F32 volume = description->volume;
   // Distance lowers only this local estimate. The row keeps the undimmed description volume, as
   // OpenAL would otherwise attenuate an already attenuated sound.
   if (transform && description->is3D)
      volume *= distanceFactor(position, description->referenceDistance, description->maxDistance);
   if (description->type < 0 || description->type >= S32(AudioChannelCount))
      return 0;
   const bool looping = description->isLooping;
   const bool streaming = description->isStreaming;
   const bool oneShot = !looping && !streaming;
   if (oneShot && mChannelVolumes[description->type] == 0.0f)
      return 0;
   volume *= mChannelVolumes[description->type];
   // A short sound that can't be heard now would be over before it mattered, so it is dropped.
   // With volume 0.8, distance factor 0.5 and channel volume 0.1 the product is 0.04, which is
   // refused. Looping sounds go on, because the listener may come closer later.
   if (oneShot && F64(volume) <= audibleVolume)
      return 0;

   // Only an audible sound looks for a row. A free one is preferred, and scores are refreshed only
   // when something has to be pushed out.
   S32 rowIndex = -1;
   if (F64(volume) > audibleVolume)
   {
      rowIndex = firstFreeRow();
      if (rowIndex < 0)
      {
         scoreRows();
         rowIndex = stealSource(volume);
      }
   }

   const Point3F* placed = transform && description->is3D ? &position : nullptr;
   // The record keeps what is needed to start the sound again after its source is lost. The raw
   // pointer stays valid while mLooping grows, since the vector moves the owning pointers and not
   // the records themselves.
   auto makeRecord = [&](U32 handle, const ResourceRef& buffer) {
      std::unique_ptr<LoopingSound> record = takeRecord();
      record->handle = handle;
      record->buffer = buffer;
      record->description = *description;
      record->score = volume;
      record->environment = environment;
      if (transform)
      {
         record->position = position;
         record->direction = direction;
      }
      LoopingSound* raw = record.get();
      mLooping.push_back(std::move(record));
      return raw;
   };

   // Without a row, only a buffered looping sound survives, as a record on the waiting list. Its
   // handle is valid and playSoundHandle can start it later; one-shot sounds and streams are
   // refused.
   if (rowIndex < 0)
   {
      if (!looping || streaming)
         return 0;
      ResourceRef buffer = AudioBuffer::find(fileName);
      AudioBuffer* audioBuffer = buffer.as<AudioBuffer>();
      if (!audioBuffer || audioBuffer->getALBuffer() == 0)
         return 0;
      LoopingSound* record = makeRecord(nextHandle() | AudioHandle::Looping | AudioHandle::Culled, buffer);
      mWaitingLooping.push_back(record);
      return record->handle & AudioHandle::Visible;
   }

   Row& row = mRows[rowIndex];
   ResourceRef buffer;
   // The buffer is checked before anything is written to the row, so a failed load leaves the row
   // free.
   if (!streaming)
   {
      buffer = AudioBuffer::find(fileName);
      AudioBuffer* audioBuffer = buffer.as<AudioBuffer>();
      if (!audioBuffer || audioBuffer->getALBuffer() == 0)
         return 0;
   }
   // Culled on a row means created but not yet started. playSoundHandle clears it, and stealSource
   // reads it to tell a sound nobody has played from one that was interrupted.
   row.handle = nextHandle() | AudioHandle::Culled;
   row.channel = description->type;
   row.buffer = buffer;
   row.score = volume;
   row.environment = environment;
   row.volume = description->volume;
   if (!streaming)
      applyBuffered(row, *description, placed, 1.0f);
   // A looping stream gets neither the Looping bit nor a record; its settings live in the stream
   // object. findStoredSettings depends on this when it picks by the Looping bit.
   if (looping && !streaming)
   {
      row.handle |= AudioHandle::Looping;
      makeRecord(row.handle, buffer);
   }
   if (streaming)
   {
      row.handle |= AudioHandle::Streaming | AudioHandle::StreamOwned;
      Ref<AudioStreamSource> stream(createStreamSource(fileName));
      if (!stream)
      {
         clearRow(row);
         return refuseSoundFile("createStreamSource", fileName, "only .wav and .ogg files stream");
      }
      // Handle, source and settings are filled in before applyStream, which reads them. The stream
      // joins mStreams only once it has opened, so a failed one is dropped when this reference
      // goes out of scope.
      stream->handle = row.handle;
      stream->source = row.source;
      stream->description = *description;
      stream->score = volume;
      stream->sampleEnvironment = environment;
      if (transform)
      {
         stream->position = position;
         stream->direction = direction;
      }
      // A stream whose file doesn't open has nothing to play: its handle
      // would name a silent sound that holds a source until stopped.
      if (!applyStream(*stream))
      {
         clearRow(row);
         return 0;
      }
      mStreams.push_back(stream);
   }
   return row.handle & AudioHandle::Visible;
}

U32 AudioLayer::createSoundFromDescription(const AudioDescription* description, const char* fileName,
                                           const Matrix4F* transform, AudioSampleEnvironment* environment)
{
   if (!description)
      return 0;
   return createSoundSource(&description->description(), fileName, transform, environment);
}

U32 AudioLayer::createSoundFromProfile(const AudioProfile* profile, const Matrix4F* transform)
{
   if (!profile)
      return 0;
   return createSoundFromDescription(profile->description(), profile->fileName(), transform,
                                     profile->sampleEnvironment());
}

U32 AudioLayer::playProfile(const AudioProfile* profile, const Matrix4F* transform)
{
   const U32 handle = createSoundFromProfile(profile, transform);
   return handle ? playSoundHandle(handle) : 0;
}

// Starts a created sound or brings back a waiting one. A sound with a row starts at once, and one
// that is already playing is left alone. A looping sound without a row is tried right away, and
// its handle is returned even if no source was free. 0 means that nothing playable matches the
// handle.
U32 AudioLayer::playSoundHandle(U32 handle)
{
   if (handle == 0)
      return 0;
   const S32 rowIndex = findRow(handle);
   if (rowIndex >= 0)
   {
      Row& row = mRows[rowIndex];
      if (row.handle & AudioHandle::Culled)
      {
         // Only the culled bit goes: a stream keeps managing its source.
         row.handle &= ~AudioHandle::Culled;
         // Row, record and stream each hold their own copy of the handle, so the bit is cleared in
         // all of them. A copy left culled would make the update skip refilling the stream or
         // overlook that a loop has stopped.
         if (LoopingSound* record = findLooping(handle))
            record->handle &= ~AudioHandle::Culled;
         if (Ref<AudioStreamSource>* stream = findStream(handle))
            (*stream)->handle &= ~AudioHandle::Culled;
         OpenAL::api().alSourcePlay(row.source);
      }
      return handle;
   }
   LoopingSound* record = findLooping(handle);
   if (record && contains(mWaitingLooping, record))
   {
      // The move to the culled list is what lets updateAudio pick the sound up later if no source
      // is available now. Sounds on the waiting list are not started by the update.
      removeFrom(mWaitingLooping, record);
      mCulledLooping.push_back(record);
      restartLooping(record);
      return handle;
   }
   if (record && contains(mCulledLooping, record))
   {
      restartLooping(record);
      return handle;
   }
   return 0;
}

// The restart step for one looping sound: a free source, or one taken from a
// quieter sound; otherwise it waits for a later update.
void AudioLayer::restartLooping(LoopingSound* record)
{
   // An explicit play skips the restart delay but not the loudness threshold. A sound that is too
   // quiet simply stays on the culled list.
   record->score = recordScore(record->description, record->position);
   if (record->score <= restartScore)
      return;
   S32 rowIndex = firstFreeRow();
   if (rowIndex < 0)
   {
      scoreRows();
      rowIndex = stealSource(record->score);
   }
   if (rowIndex >= 0)
      restartLoopingOn(record, rowIndex);
}

void AudioLayer::restartLoopingOn(LoopingSound* record, S32 rowIndex)
{
   removeFrom(mCulledLooping, record);
   AudioBuffer* buffer = record->buffer.as<AudioBuffer>();
   // A buffer that can no longer be played ends the sound: its record is retired, and the row, not
   // yet written, stays free.
   if (!buffer || buffer->getALBuffer() == 0)
   {
      retireRecord(record);
      return;
   }
   Row& row = mRows[rowIndex];
   // Culled is set so that playSoundHandle sees a sound to start; without it, it would take the
   // row for one already playing and do nothing. The same call clears the bit in the row and in
   // the record.
   row.handle = record->handle | AudioHandle::Culled;
   row.buffer = record->buffer;
   row.score = record->score;
   row.volume = record->description.volume;
   row.channel = record->description.type;
   row.environment = record->environment;
   applyBuffered(row, record->description, record->description.is3D ? &record->position : nullptr, record->pitch);
   playSoundHandle(row.handle);
}

// Puts a culled stream on a free row. The source is stored in the stream before applyStream,
// because it may differ from the one the stream had earlier. After false the stream has been
// removed from the layer, so the caller must not use its pointer again.
bool AudioLayer::restartStreamOn(AudioStreamSource* stream, S32 rowIndex)
{
   removeFrom(mCulledStreams, stream);
   Row& row = mRows[rowIndex];
   stream->source = row.source;
   row.handle = stream->handle | AudioHandle::StreamOwned;
   row.score = stream->score;
   row.volume = stream->description.volume;
   row.channel = stream->description.type;
   row.environment = stream->sampleEnvironment;
   if (!applyStream(*stream))
   {
      // The file went away: the sound ends as if stopped.
      stopSound(stream->handle);
      return false;
   }
   playSoundHandle(row.handle);
   return true;
}

// --- Stealing, stopping -----------------------------------------------------

S32 AudioLayer::stealSource(F32 bar)
{
   // Frees the row with the lowest score strictly below the bar and returns its index, or -1. With
   // a bar of 0.4 and scores 0.5, 0.3, 0.2 and 0.2, the third row is taken, as a tie keeps the
   // earlier one. Equal loudness is not enough, so equal sounds don't displace each other.
   S32 victim = -1;
   for (U32 i = 0; i < mRows.size(); ++i)
   {
      const Row& row = mRows[i];
      if (row.score >= bar || (victim >= 0 && row.score >= mRows[victim].score))
         continue;
      // The video's stream is fed by its player: it is never pushed out.
      if (Ref<AudioStreamSource>* stream = findStream(row.handle))
         if (dynamic_cast<OggMixedStreamSource*>(stream->get()))
            continue;
      victim = S32(i);
   }
   if (victim < 0)
      return -1;
   Row& row = mRows[victim];
   const bool neverPlayed = (row.handle & AudioHandle::Culled) != 0;
   // An interrupted loop goes to the culled list with the current time, so the update can restart
   // it after the delay. One that was not played yet goes to the waiting list instead, or the
   // update would start it unasked. A one-shot sound has neither record nor stream and simply
   // ends.
   if (LoopingSound* record = findLooping(row.handle))
   {
      if (neverPlayed)
         mWaitingLooping.push_back(record);
      else
      {
         record->handle |= AudioHandle::Culled;
         record->cullTime = now();
         mCulledLooping.push_back(record);
      }
   }
   if (Ref<AudioStreamSource>* stream = findStream(row.handle))
   {
      // Its buffers leave the source either way: the source is another
      // sound's from now on.
      AudioStreamSource* culled = stream->get();
      culled->closeStream();
      if (neverPlayed)
         mWaitingStreams.push_back(culled);
      else
      {
         culled->handle |= AudioHandle::Culled;
         culled->cullTime = now();
         mCulledStreams.push_back(culled);
      }
   }
   // Stopping comes before reuse, since the next sound sets its own buffer on this source. The
   // zeroed handle marks the row as free.
   OpenAL::api().alSourceStop(row.source);
   row.handle = 0;
   row.buffer.release();
   return victim;
}

void AudioLayer::clearRow(Row& row)
{
   row.handle = 0;
   row.environment = nullptr;
   row.buffer.release();
}

// Reuses a retired record if there is one. retireRecord has reset it to defaults, which matters
// because a sound created without a transform doesn't set position or direction.
std::unique_ptr<AudioLayer::LoopingSound> AudioLayer::takeRecord()
{
   if (mPool.empty())
      return std::make_unique<LoopingSound>();
   std::unique_ptr<LoopingSound> record = std::move(mPool.back());
   mPool.pop_back();
   return record;
}

void AudioLayer::retireRecord(LoopingSound* record)
{
   // The waiting and culled lists hold plain pointers, so the record leaves them before it is
   // reset; otherwise the update could restart a blank sound.
   removeFrom(mWaitingLooping, record);
   removeFrom(mCulledLooping, record);
   for (auto it = mLooping.begin(); it != mLooping.end(); ++it)
   {
      if (it->get() != record)
         continue;
      // Ownership is taken out of the slot before the last element fills it. If the record is
      // itself the last, the slot is already empty and pop_back destroys nothing of value. The
      // reset that follows also drops the record's hold on its buffer.
      std::unique_ptr<LoopingSound> spent = std::move(*it);
      *it = std::move(mLooping.back());
      mLooping.pop_back();
      *spent = LoopingSound();
      mPool.push_back(std::move(spent));
      return;
   }
}

void AudioLayer::removeStream(AudioStreamSource* stream)
{
   removeFrom(mWaitingStreams, stream);
   removeFrom(mCulledStreams, stream);
   for (auto it = mStreams.begin(); it != mStreams.end(); ++it)
   {
      if (it->get() != stream)
         continue;
      // This reference keeps the stream alive until closeStream has run, even if mStreams held the
      // last one.
      Ref<AudioStreamSource> spent = std::move(*it);
      *it = std::move(mStreams.back());
      mStreams.pop_back();
      spent->closeStream();
      return;
   }
}

// Ends a sound wherever it is: on a row, in a looping record, in a stream, or in several of these.
// The handle is passed by value, so it still identifies the sound for the later look-ups after
// clearRow has zeroed the row's copy. An unknown handle does nothing.
void AudioLayer::stopSound(U32 handle)
{
   if (handle == 0)
      return;
   const S32 rowIndex = findRow(handle);
   if (rowIndex >= 0)
   {
      Row& row = mRows[rowIndex];
      const OpenALFunctions& al = OpenAL::api();
      if (!(row.handle & AudioHandle::Culled))
         al.alSourceStop(row.source);
      // The buffer is detached from the source before the row lets go of it, because OpenAL won't
      // delete a buffer that is still attached. The stop above comes first, as detaching from a
      // playing source is refused.
      al.alSourcei(row.source, AL_BUFFER, 0);
      clearRow(row);
   }
   if (LoopingSound* record = findLooping(handle))
      retireRecord(record);
   if (Ref<AudioStreamSource>* stream = findStream(handle))
      removeStream(stream->get());
}

void AudioLayer::stopAllSounds()
{
   // Sounds with a row go first, which also removes their records and streams. The two loops below
   // then clear those that were waiting without a source; each pass removes one element, so they
   // end.
   for (U32 i = U32(mRows.size()); i-- > 0;)
      stopSound(mRows[i].handle);
   while (!mLooping.empty())
      retireRecord(mLooping.back().get());
   while (!mStreams.empty())
      removeStream(mStreams.back().get());
}

// False also covers a looping sound or stream that is waiting for a source, even though its handle
// is still valid.
bool AudioLayer::isSoundPlaying(U32 handle)
{
   const S32 rowIndex = findRow(handle);
   return rowIndex >= 0 && isPlaying(mRows[rowIndex].source);
}

// --- The update -------------------------------------------------------------

void AudioLayer::updateAudio()
{
   if (mRows.empty())
      return;
   const OpenALFunctions& al = OpenAL::api();
   const U32 tick = now();

   // Beyond its maximum distance a sound is silent; within it OpenAL's own
   // distance model attenuates.
   for (Row& row : mRows)
   {
      if (row.handle == 0 || isListenerRelative(row.source))
         continue;
      // The inverse distance model chosen at start-up has no cut-off of its own, so the maximum
      // distance is enforced here. The gain is rewritten on every pass, which brings a sound back
      // once the listener returns within range.
      const Point3F offset = sourceVector(row.source, AL_POSITION) - listenerPosition();
      F32 maximum = 0.0f;
      al.alGetSourcef(row.source, AL_MAX_DISTANCE, &maximum);
      al.alSourcef(row.source, AL_GAIN, maximum - std::sqrt(offset.lengthSquared()) < 0.0f ? 0.0f : rowGain(row));
   }

   // Finished sounds let their sources go; a looping sound that stopped is
   // restarted later. Streams manage their own sources.
   for (Row& row : mRows)
   {
      // Stream rows are left out because a source also stops when its queue runs dry, which
      // doesn't mean that the sound has ended.
      if (row.handle == 0 || (row.handle & AudioHandle::StreamOwned) || isPlaying(row.source))
         continue;
      if (!(row.handle & AudioHandle::Culled))
      {
         LoopingSound* record = findLooping(row.handle);
         if (record && !(record->handle & AudioHandle::Culled))
         {
            record->handle |= AudioHandle::Culled;
            mCulledLooping.push_back(record);
         }
      }
      al.alSourcei(row.source, AL_BUFFER, 0);
      row.handle = 0;
      row.buffer.release();
   }

   // Scores are refreshed after finished rows were freed and before anything is stolen. Both
   // restart loops below rely on them and don't score the rows again.
   scoreRows();
   for (auto& record : mLooping)
      if ((record->handle & AudioHandle::Culled) && tick - record->cullTime >= restartDelayMs)
         record->score = recordScore(record->description, record->position);
   for (Ref<AudioStreamSource>& stream : mStreams)
      if ((stream->handle & AudioHandle::Culled) && tick - stream->cullTime >= restartDelayMs)
         stream->score = recordScore(stream->description, stream->position);

   // The loudest candidate goes first and leaves its own score on the row it takes, so a later,
   // quieter one can't push it out again in the same pass. For the same reason the loop ends at
   // the first failure: if this score beats no row, a lower one won't either.
   for (LoopingSound* record : restartCandidates(mCulledLooping, tick))
   {
      S32 rowIndex = firstFreeRow();
      if (rowIndex < 0)
         rowIndex = stealSource(record->score);
      if (rowIndex < 0)
         break;
      restartLoopingOn(record, rowIndex);
   }

   // Refilling may stop a stream that failed: iterate over a copy.
   std::vector<Ref<AudioStreamSource>> playing;
   // Culled streams are skipped because they have no source to feed. The copied references keep a
   // stream alive even if refilling removes it from mStreams.
   for (Ref<AudioStreamSource>& stream : mStreams)
      if (!(stream->handle & AudioHandle::Culled))
         playing.push_back(stream);
   for (Ref<AudioStreamSource>& stream : playing)
      stream->refillBuffers();

   for (AudioStreamSource* stream : restartCandidates(mCulledStreams, tick))
   {
      S32 rowIndex = firstFreeRow();
      if (rowIndex < 0)
         rowIndex = stealSource(stream->score);
      if (rowIndex < 0)
         break;
      // A stream that had to push another sound out plays on the source it
      // took, like one that found a free source.
      restartStreamOn(stream, rowIndex);
   }
}

// --- Parameters -------------------------------------------------------------

AudioLayer::StoredSettings AudioLayer::findStoredSettings(U32 handle)
{
   StoredSettings stored;
   if (handle & AudioHandle::Looping)
   {
      if (LoopingSound* record = findLooping(handle))
         stored = {&record->description, &record->position, &record->direction, &record->pitch};
   }
   else if (Ref<AudioStreamSource>* stream = findStream(handle))
   {
      AudioStreamSource& source = **stream;
      stored = {&source.description, &source.position, &source.direction, &source.pitch};
   }
   return stored;
}

// Writes a value to the source, if the sound has one, and to the stored settings, if it has any. A
// culled sound thus takes the change along when it restarts.
void AudioLayer::setSourceFloat(U32 handle, ALenum parameter, F32 value)
{
   const S32 rowIndex = findRow(handle);
   if (rowIndex >= 0)
   {
      Row& row = mRows[rowIndex];
      ALenum sent = parameter;
      F32 sentValue = value;
      // A gain becomes a linear volume first, so that the channel volume can be applied to it. A
      // gain of 0.5 is stored as 117/128; with the channel at 0.5 the product gives index 58, and
      // 0.111 is sent to OpenAL.
      if (sent == AL_GAIN)
      {
         sent = AL_GAIN_LINEAR;
         sentValue = gainToLinear(value);
      }
      if (sent == AL_GAIN_LINEAR)
      {
         row.volume = sentValue;
         OpenAL::api().alSourcef(row.source, AL_GAIN, rowGain(row));
      }
      else
         OpenAL::api().alSourcef(row.source, parameter, value);
   }

   const StoredSettings stored = findStoredSettings(handle);
   if (!stored.description)
      return;
   SoundDescription& description = *stored.description;
   switch (parameter)
   {
   case AL_GAIN: description.volume = gainToLinear(value); break;
   case AL_GAIN_LINEAR: description.volume = value; break;
   case AL_PITCH: *stored.pitch = value; break;
   case AL_REFERENCE_DISTANCE: description.referenceDistance = value; break;
   case AL_CONE_OUTER_GAIN: description.coneOutsideVolume = value; break;
   case AL_MAX_DISTANCE: description.maxDistance = value; break;
   default: break;
   }
}

// Position and direction are also stored, as a restarted sound is placed from its stored position
// and the score of a culled one is computed from it. Other vectors reach only the source.
void AudioLayer::setSourceVector(U32 handle, ALenum parameter, const Point3F& value)
{
   const S32 rowIndex = findRow(handle);
   if (rowIndex >= 0)
      OpenAL::api().alSource3f(mRows[rowIndex].source, parameter, value.x, value.y, value.z);
   const StoredSettings stored = findStoredSettings(handle);
   if (stored.position && parameter == AL_POSITION)
      *stored.position = value;
   if (stored.direction && parameter == AL_DIRECTION)
      *stored.direction = value;
}

// Only the cone angles are stored; any other integer parameter reaches just the current source and
// is not remembered for a restart.
void AudioLayer::setSourceInt(U32 handle, ALenum parameter, S32 value)
{
   const S32 rowIndex = findRow(handle);
   if (rowIndex >= 0)
      OpenAL::api().alSourcei(mRows[rowIndex].source, parameter, value);
   const StoredSettings stored = findStoredSettings(handle);
   if (!stored.description)
      return;
   if (parameter == AL_CONE_INNER_ANGLE)
      stored.description->coneInsideAngle = value;
   else if (parameter == AL_CONE_OUTER_ANGLE)
      stored.description->coneOutsideAngle = value;
}

// The row is asked first and the stored settings serve a sound without a source. If neither
// exists, or the parameter isn't stored, the caller's value stays unchanged, so it should be
// initialised beforehand.
void AudioLayer::getSourceFloat(U32 handle, ALenum parameter, F32& value)
{
   const S32 rowIndex = findRow(handle);
   if (rowIndex >= 0)
   {
      const Row& row = mRows[rowIndex];
      // The volume comes from the row and not from OpenAL, whose gain also contains the channel
      // volume and is 0 beyond the maximum distance.
      if (parameter == AL_GAIN)
         value = linearToGain(row.volume);
      else if (parameter == AL_GAIN_LINEAR)
         value = row.volume;
      else
         OpenAL::api().alGetSourcef(row.source, parameter, &value);
      return;
   }
   const StoredSettings stored = findStoredSettings(handle);
   if (!stored.description)
      return;
   const SoundDescription& description = *stored.description;
   switch (parameter)
   {
   case AL_GAIN: value = linearToGain(description.volume); break;
   case AL_GAIN_LINEAR: value = description.volume; break;
   case AL_PITCH: value = *stored.pitch; break;
   case AL_REFERENCE_DISTANCE: value = description.referenceDistance; break;
   case AL_CONE_OUTER_GAIN: value = description.coneOutsideVolume; break;
   case AL_MAX_DISTANCE: value = description.maxDistance; break;
   default: break;
   }
}

// Takes the live value from the source if there is one. Otherwise only position and direction can
// be answered, and for other parameters the passed value is left as it was.
void AudioLayer::getSourceVector(U32 handle, ALenum parameter, Point3F& value)
{
   const S32 rowIndex = findRow(handle);
   if (rowIndex >= 0)
   {
      OpenAL::api().alGetSourcefv(mRows[rowIndex].source, parameter, &value.x);
      return;
   }
   const StoredSettings stored = findStoredSettings(handle);
   if (stored.position && parameter == AL_POSITION)
      value = *stored.position;
   if (stored.direction && parameter == AL_DIRECTION)
      value = *stored.direction;
}

void AudioLayer::getSourceInt(U32 handle, ALenum parameter, S32& value)
{
   const S32 rowIndex = findRow(handle);
   if (rowIndex >= 0)
   {
      ALint read = value;
      OpenAL::api().alGetSourcei(mRows[rowIndex].source, parameter, &read);
      value = read;
      return;
   }
   const StoredSettings stored = findStoredSettings(handle);
   if (!stored.description)
      return;
   if (parameter == AL_LOOPING)
      value = 1;
   else if (parameter == AL_CONE_INNER_ANGLE)
      value = stored.description->coneInsideAngle;
   else if (parameter == AL_CONE_OUTER_ANGLE)
      value = stored.description->coneOutsideAngle;
}

void AudioLayer::setListenerFloat(ALenum parameter, F32 value)
{
   if (parameter == AL_GAIN_LINEAR)
      OpenAL::api().alListenerf(AL_GAIN, linearToGain(value));
   else
      OpenAL::api().alListenerf(parameter, value);
}

// Mirrors setListenerFloat. Because the table works in steps of 1/128, a linear volume may read
// back slightly lower: 0.3 selects entry 38 and returns as 38/128, about 0.297.
void AudioLayer::getListenerFloat(ALenum parameter, F32& value)
{
   if (parameter == AL_GAIN_LINEAR)
   {
      F32 gain = 0.0f;
      OpenAL::api().alGetListenerf(AL_GAIN, &gain);
      value = gainToLinear(gain);
   }
   else
      OpenAL::api().alGetListenerf(parameter, &value);
}

// Clamps the volume to 0 to 1 and ignores an unknown channel. The change is heard at once on
// playing sources and also counts in later scores, so a lowered channel loses its sources more
// easily.
void AudioLayer::setChannelVolume(U32 channel, F32 volume)
{
   if (channel >= AudioChannelCount)
      return;
   mChannelVolumes[channel] = clampUnit(volume);
   applyChannelVolume(channel);
}

void AudioLayer::applyChannelVolume(U32 channel)
{
   for (Row& row : mRows)
      if (row.handle != 0 && row.channel == S32(channel) && isPlaying(row.source))
         OpenAL::api().alSourcef(row.source, AL_GAIN, rowGain(row));
}

// --- Streams and buffers ----------------------------------------------------

F32 AudioLayer::streamPlayedSeconds(U32 handle)
{
   // -1 tells the caller that the handle names no stream, which keeps it apart from a stream at
   // its very start.
   AudioStreamSource* stream = findStreamSource(handle);
   return stream ? stream->getPlayedSeconds() : -1.0f;
}

F32 AudioLayer::streamTotalSeconds(U32 handle)
{
   AudioStreamSource* stream = findStreamSource(handle);
   return stream ? stream->getTotalSeconds() : -1.0f;
}

U32 AudioLayer::bufferLengthMs(ALuint buffer)
{
   if (buffer == 0xFFFFFFFF)
      return 0;
   const OpenALFunctions& al = OpenAL::api();
   // The zeros matter: a query that fails leaves them in place, so the check below catches an
   // invalid buffer and the division can't be by zero.
   ALint frequency = 0, bits = 0, channels = 0, size = 0;
   al.alGetBufferi(buffer, AL_FREQUENCY, &frequency);
   al.alGetBufferi(buffer, AL_BITS, &bits);
   al.alGetBufferi(buffer, AL_CHANNELS, &channels);
   al.alGetBufferi(buffer, AL_SIZE, &size);
   if (frequency <= 0 || bits <= 0 || channels <= 0)
   {
      Log::error("alxGetWaveLen: invalid buffer");
      return 0;
   }
   // Bytes times 8 bits times 1000 ms, divided by the bits per second. For 176400 bytes at 44100
   // Hz, 16 bits and 2 channels this is 1411200000 / 1411200 = 1000 ms. The product needs 64 bits,
   // since 32 would overflow above 536870 bytes.
   return U32(U64(U32(size)) * 8000 / (U64(frequency) * U64(bits) * U64(channels)));
}

// --- The service ------------------------------------------------------------

AudioLayerServices::AudioLayerServices(ApplicationServices& services)
   : mLayer(&services, [] { return Platform::getRealMilliseconds(); })
{
}

// Null when no game exists or when its audio service is of another class, so callers have to test
// the result before using it.
AudioLayer* audioLayer()
{
   if (!Game)
      return nullptr;
   AudioLayerServices* services = dynamic_cast<AudioLayerServices*>(&Game->services().audio());
   return services ? &services->layer() : nullptr;
}
