// The fake OpenAL's entry points: each logs its name and acts on the model,
// refusing what OpenAL Soft refuses where tests depend on it (unknown names,
// byte counts that are not whole sample frames, unqueueing unplayed buffers).
#include "support/fakeOpenAL.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

namespace
{
// Plays the part of an OpenAL library in memory. Constructing a FakeOpenAL makes it gCurrent and
// installs a table of the functions below, which then read and change its sources, buffers,
// listener and pending error. Names are looked up through findSource and findBuffer, and play,
// pause, stop and rewind all go through setState. No time passes by itself: a test calls
// finishBuffers to make queued buffers count as played. The destructor puts the stub table back.
FakeOpenAL* gCurrent = nullptr;

// Stand-ins for the device and context: only their addresses are used.
char gDevice;
char gContext;

// Needs a living FakeOpenAL, since gCurrent is null before one is constructed and after it is
// destroyed.
FakeOpenAL& fake()
{
   return *gCurrent;
}

// Returns null for an unknown name after recording AL_INVALID_NAME, so callers only have to
// return. The pointer leads into the map and must not be used once that name is erased.
FakeOpenAL::Source* findSource(ALuint name)
{
   auto found = fake().sources.find(name);
   if (found == fake().sources.end())
   {
      fake().raiseError(AL_INVALID_NAME);
      return nullptr;
   }
   return &found->second;
}

// Works as findSource does. Name 0 gets no special treatment here, so a caller that accepts it has
// to test for it first.
FakeOpenAL::Buffer* findBuffer(ALuint name)
{
   auto found = fake().buffers.find(name);
   if (found == fake().buffers.end())
   {
      fake().raiseError(AL_INVALID_NAME);
      return nullptr;
   }
   return &found->second;
}

// Supplies what fakeGetSourcef answers for a parameter that was never set. A new source thus reads
// back full gain, normal pitch and a cone open all round, instead of zeros that would mean
// silence.
ALfloat sourceFloatDefault(ALenum parameter)
{
   switch (parameter)
   {
   case AL_CONE_OUTER_GAIN: return 0.0f;
   case AL_MAX_DISTANCE: return FLT_MAX;
   case AL_CONE_INNER_ANGLE:
   case AL_CONE_OUTER_ANGLE: return 360.0f;
   case AL_GAIN:
   case AL_PITCH:
   case AL_MAX_GAIN:
   case AL_REFERENCE_DISTANCE:
   case AL_ROLLOFF_FACTOR: return 1.0f;
   default: return 0.0f;
   }
}

// --- State ----------------------------------------------------------------

void fakeEnable(ALenum capability)
{
   fake().log("alEnable");
   fake().enabled[capability] = true;
}

void fakeDisable(ALenum capability)
{
   fake().log("alDisable");
   fake().enabled[capability] = false;
}

ALboolean fakeIsEnabled(ALenum capability)
{
   fake().log("alIsEnabled");
   // An unseen capability is added to the map as false, so it reads as disabled.
   return fake().enabled[capability] ? AL_TRUE : AL_FALSE;
}

ALboolean fakeGetBoolean(ALenum)
{
   fake().log("alGetBoolean");
   return AL_FALSE;
}

ALint fakeGetInteger(ALenum parameter)
{
   fake().log("alGetInteger");
   // The distance model is the only integer state kept; other parameters read as 0.
   return parameter == AL_DISTANCE_MODEL ? fake().distanceModel : 0;
}

ALfloat fakeGetFloat(ALenum)
{
   fake().log("alGetFloat");
   return 0.0f;
}

ALdouble fakeGetDouble(ALenum)
{
   fake().log("alGetDouble");
   return 0.0;
}

// Leaves the caller's array untouched, as the float and double forms below do.
void fakeGetBooleanv(ALenum, ALboolean*)
{
   fake().log("alGetBooleanv");
}

void fakeGetIntegerv(ALenum parameter, ALint* values)
{
   fake().log("alGetIntegerv");
   // For other parameters the output keeps its old value, unlike fakeGetInteger, which returns 0.
   if (parameter == AL_DISTANCE_MODEL)
      *values = fake().distanceModel;
}

void fakeGetFloatv(ALenum, ALfloat*)
{
   fake().log("alGetFloatv");
}

void fakeGetDoublev(ALenum, ALdouble*)
{
   fake().log("alGetDoublev");
}

const ALchar* fakeGetString(ALenum parameter)
{
   fake().log("alGetString");
   switch (parameter)
   {
   case AL_VENDOR: return "Fake OpenAL";
   case AL_VERSION: return "1.1";
   case AL_RENDERER: return "In memory";
   case AL_EXTENSIONS: return "";
   default: return nullptr;
   }
}

// Reading also clears the error, so a second call in a row returns AL_NO_ERROR.
ALenum fakeGetError()
{
   fake().log("alGetError");
   return fake().takeError();
}

// Denies every extension, in line with fakeGetProcAddress, which finds no function.
ALboolean fakeIsExtensionPresent(const ALchar*)
{
   fake().log("alIsExtensionPresent");
   return AL_FALSE;
}

void* fakeGetProcAddress(const ALchar*)
{
   fake().log("alGetProcAddress");
   return nullptr;
}

ALenum fakeGetEnumValue(const ALchar*)
{
   fake().log("alGetEnumValue");
   return 0;
}

// --- Listener -------------------------------------------------------------

void fakeListeneri(ALenum parameter, ALint value)
{
   fake().log("alListeneri");
   fake().listener.ints[parameter] = value;
}

void fakeListenerf(ALenum parameter, ALfloat value)
{
   fake().log("alListenerf");
   fake().listener.floats[parameter] = value;
}

void fakeListener3f(ALenum parameter, ALfloat x, ALfloat y, ALfloat z)
{
   fake().log("alListener3f");
   // Listener vectors have six slots because orientation needs them; for a plain vector the last
   // three stay zero.
   fake().listener.vectors[parameter] = {x, y, z, 0, 0, 0};
}

void fakeListenerfv(ALenum parameter, const ALfloat* values)
{
   fake().log("alListenerfv");
   std::array<ALfloat, 6> stored = {};
   // Orientation is two vectors, forward and up. Other parameters supply three floats, and reading
   // six would run past the caller's array.
   std::copy(values, values + (parameter == AL_ORIENTATION ? 6 : 3), stored.begin());
   fake().listener.vectors[parameter] = stored;
}

void fakeGetListeneri(ALenum parameter, ALint* value)
{
   fake().log("alGetListeneri");
   auto found = fake().listener.ints.find(parameter);
   *value = found == fake().listener.ints.end() ? 0 : found->second;
}

void fakeGetListenerf(ALenum parameter, ALfloat* value)
{
   fake().log("alGetListenerf");
   // An unset gain reads as 1, the OpenAL default, and other unset values as 0.
   auto found = fake().listener.floats.find(parameter);
   *value = found != fake().listener.floats.end() ? found->second : (parameter == AL_GAIN ? 1.0f : 0.0f);
}

void fakeGetListener3f(ALenum parameter, ALfloat* x, ALfloat* y, ALfloat* z)
{
   fake().log("alGetListener3f");
   // Looking up a vector that was never set adds it as zeros, so the read is always defined.
   const std::array<ALfloat, 6> values = fake().listener.vectors[parameter];
   *x = values[0];
   *y = values[1];
   *z = values[2];
}

void fakeGetListenerfv(ALenum parameter, ALfloat* values)
{
   fake().log("alGetListenerfv");
   const std::array<ALfloat, 6> stored = fake().listener.vectors[parameter];
   // Writes three floats unless orientation is asked for, since the caller may have room for no
   // more.
   std::copy(stored.begin(), stored.begin() + (parameter == AL_ORIENTATION ? 6 : 3), values);
}

// --- Sources --------------------------------------------------------------

void fakeGenSources(ALsizei count, ALuint* names)
{
   fake().log("alGenSources");
   for (ALsizei i = 0; i < count; ++i)
   {
      names[i] = fake().newName();
      // Indexing the map is enough to create a source with default values under the new name.
      fake().sources[names[i]];
   }
}

void fakeDeleteSources(ALsizei count, const ALuint* names)
{
   fake().log("alDeleteSources");
   for (ALsizei i = 0; i < count; ++i)
   {
      // An unknown name records an error and is skipped, while the other names in the list are
      // still deleted.
      if (findSource(names[i]))
         fake().sources.erase(names[i]);
   }
}

ALboolean fakeIsSource(ALuint name)
{
   fake().log("alIsSource");
   // Asks the map directly, because findSource would record an error and a mere query must not.
   return fake().sources.count(name) ? AL_TRUE : AL_FALSE;
}

void fakeSourcei(ALuint name, ALenum parameter, ALint value)
{
   fake().log("alSourcei");
   FakeOpenAL::Source* source = findSource(name);
   if (!source)
      return;
   if (parameter == AL_BUFFER)
   {
      // Value 0 means no buffer and is accepted. An unknown buffer is refused before anything
      // changes, so the source keeps its old queue.
      if (value != 0 && !fake().buffers.count(ALuint(value)))
      {
         fake().raiseError(AL_INVALID_VALUE);
         return;
      }
      // Setting a buffer replaces the whole queue with it.
      source->buffer = ALuint(value);
      source->queue.clear();
      source->processed = 0;
      // The single buffer also counts as a queue of one: after setting buffer 7, AL_BUFFERS_QUEUED
      // reads 1 and a stop marks it processed. Value 0 leaves the queue empty.
      if (value != 0)
         source->queue.push_back(ALuint(value));
      // AL_BUFFER stays out of the ints map, since fakeGetSourcei reads it from the source's own
      // field.
      return;
   }
   source->ints[parameter] = value;
}

void fakeSourcef(ALuint name, ALenum parameter, ALfloat value)
{
   fake().log("alSourcef");
   if (FakeOpenAL::Source* source = findSource(name))
      source->floats[parameter] = value;
}

void fakeSource3f(ALuint name, ALenum parameter, ALfloat x, ALfloat y, ALfloat z)
{
   fake().log("alSource3f");
   if (FakeOpenAL::Source* source = findSource(name))
      source->vectors[parameter] = {x, y, z};
}

void fakeSourcefv(ALuint name, ALenum parameter, const ALfloat* values)
{
   fake().log("alSourcefv");
   // Three floats are read whatever the parameter is, so the caller's array must hold at least
   // three.
   if (FakeOpenAL::Source* source = findSource(name))
      source->vectors[parameter] = {values[0], values[1], values[2]};
}

void fakeGetSourcei(ALuint name, ALenum parameter, ALint* value)
{
   fake().log("alGetSourcei");
   FakeOpenAL::Source* source = findSource(name);
   // With an unknown name the output is not written, so callers should give it a value first.
   if (!source)
      return;
   // State, buffer and queue counts come from live fields that other calls change. Other
   // parameters return what fakeSourcei stored, or 0.
   switch (parameter)
   {
   case AL_SOURCE_STATE: *value = source->state; break;
   case AL_BUFFER: *value = ALint(source->buffer); break;
   case AL_BUFFERS_QUEUED: *value = ALint(source->queue.size()); break;
   case AL_BUFFERS_PROCESSED: *value = source->processed; break;
   default:
   {
      auto found = source->ints.find(parameter);
      *value = found == source->ints.end() ? 0 : found->second;
   }
   }
}

void fakeGetSourcef(ALuint name, ALenum parameter, ALfloat* value)
{
   fake().log("alGetSourcef");
   FakeOpenAL::Source* source = findSource(name);
   if (!source)
      return;
   // The default is returned without being stored, so the map holds only what the code under test
   // has set.
   auto found = source->floats.find(parameter);
   *value = found == source->floats.end() ? sourceFloatDefault(parameter) : found->second;
}

void fakeGetSourcefv(ALuint name, ALenum parameter, ALfloat* values)
{
   fake().log("alGetSourcefv");
   FakeOpenAL::Source* source = findSource(name);
   if (!source)
      return;
   const std::array<ALfloat, 3> stored = source->vectors[parameter];
   std::copy(stored.begin(), stored.end(), values);
}

// Applies a state change together with its effect on the processed count. With three buffers
// queued, stopping sets the count to 3, and playing again from there or rewinding sets it to 0.
// Pausing leaves it alone.
void setState(ALuint name, ALint state)
{
   FakeOpenAL::Source* source = findSource(name);
   if (!source)
      return;
   // Only a start from the stopped state begins the queue again. Resuming a paused source must
   // keep the count of buffers already played.
   if (state == AL_PLAYING && source->state == AL_STOPPED)
      source->processed = 0;
   // A stopped source has all its buffers processed, which is what allows the caller to unqueue
   // every one of them.
   if (state == AL_STOPPED)
      source->processed = ALint(source->queue.size());
   if (state == AL_INITIAL)
      source->processed = 0;
   source->state = state;
}

// A started source stays in AL_PLAYING, even with an empty queue, until another state call or
// finishBuffers changes it.
void fakeSourcePlayv(ALsizei count, const ALuint* names)
{
   fake().log("alSourcePlayv");
   // An unknown name records an error, and the remaining names still change state.
   for (ALsizei i = 0; i < count; ++i)
      setState(names[i], AL_PLAYING);
}

void fakeSourcePausev(ALsizei count, const ALuint* names)
{
   fake().log("alSourcePausev");
   for (ALsizei i = 0; i < count; ++i)
      setState(names[i], AL_PAUSED);
}

void fakeSourceStopv(ALsizei count, const ALuint* names)
{
   fake().log("alSourceStopv");
   for (ALsizei i = 0; i < count; ++i)
      setState(names[i], AL_STOPPED);
}

void fakeSourceRewindv(ALsizei count, const ALuint* names)
{
   fake().log("alSourceRewindv");
   for (ALsizei i = 0; i < count; ++i)
      setState(names[i], AL_INITIAL);
}

void fakeSourcePlay(ALuint name)
{
   fake().log("alSourcePlay");
   setState(name, AL_PLAYING);
}

void fakeSourcePause(ALuint name)
{
   fake().log("alSourcePause");
   setState(name, AL_PAUSED);
}

void fakeSourceStop(ALuint name)
{
   fake().log("alSourceStop");
   setState(name, AL_STOPPED);
}

void fakeSourceRewind(ALuint name)
{
   fake().log("alSourceRewind");
   setState(name, AL_INITIAL);
}

void fakeSourceQueueBuffers(ALuint name, ALsizei count, const ALuint* buffers)
{
   fake().log("alSourceQueueBuffers");
   FakeOpenAL::Source* source = findSource(name);
   if (!source)
      return;
   // Every name is checked before the queue is touched, so one bad name leaves the whole queue as
   // it was.
   for (ALsizei i = 0; i < count; ++i)
   {
      if (!fake().buffers.count(buffers[i]))
      {
         fake().raiseError(AL_INVALID_NAME);
         return;
      }
   }
   // A queue replaces the single buffer, so AL_BUFFER reads 0 from here on. Entries already queued
   // stay ahead of the new ones.
   source->buffer = 0;
   source->queue.insert(source->queue.end(), buffers, buffers + count);
}

void fakeSourceUnqueueBuffers(ALuint name, ALsizei count, ALuint* buffers)
{
   fake().log("alSourceUnqueueBuffers");
   FakeOpenAL::Source* source = findSource(name);
   if (!source)
      return;
   // Only processed buffers may leave the queue. Asking for 3 when 2 are processed is refused as a
   // whole, and nothing is removed.
   if (count > source->processed)
   {
      fake().raiseError(AL_INVALID_VALUE);
      return;
   }
   for (ALsizei i = 0; i < count; ++i)
   {
      // Names come back oldest first, in the order in which they were queued.
      buffers[i] = source->queue.front();
      source->queue.pop_front();
   }
   // The removed buffers were all processed ones, so the count falls with the queue: 5 queued and
   // 3 processed become 3 and 1 after unqueueing 2.
   source->processed -= count;
}

// --- Buffers --------------------------------------------------------------

void fakeGenBuffers(ALsizei count, ALuint* names)
{
   fake().log("alGenBuffers");
   for (ALsizei i = 0; i < count; ++i)
   {
      names[i] = fake().newName();
      // The new buffer has no sample data until fakeBufferData fills it.
      fake().buffers[names[i]];
   }
}

void fakeDeleteBuffers(ALsizei count, const ALuint* names)
{
   fake().log("alDeleteBuffers");
   for (ALsizei i = 0; i < count; ++i)
   {
      // Name 0 is the null buffer, and deleting it is allowed without an error, so it must not
      // reach findBuffer.
      if (names[i] != 0 && findBuffer(names[i]))
         fake().buffers.erase(names[i]);
   }
}

ALboolean fakeIsBuffer(ALuint name)
{
   fake().log("alIsBuffer");
   // The null buffer 0 counts as a valid name, as it does in OpenAL.
   return name == 0 || fake().buffers.count(name) ? AL_TRUE : AL_FALSE;
}

void fakeBufferData(ALuint name, ALenum format, const ALvoid* data, ALsizei size, ALsizei frequency)
{
   fake().log("alBufferData");
   FakeOpenAL::Buffer* buffer = findBuffer(name);
   if (!buffer)
      return;
   ALint bits;
   ALint channels;
   // Derives the sample size and channel count that the frame check below needs. An unsupported
   // format returns before the buffer is changed.
   switch (format)
   {
   case AL_FORMAT_MONO8: bits = 8, channels = 1; break;
   case AL_FORMAT_MONO16: bits = 16, channels = 1; break;
   case AL_FORMAT_STEREO8: bits = 8, channels = 2; break;
   case AL_FORMAT_STEREO16: bits = 16, channels = 2; break;
   default: fake().raiseError(AL_INVALID_ENUM); return;
   }
   // A frame is one sample for each channel. For 16-bit stereo that is 16 / 8 * 2 = 4 bytes, so 12
   // bytes pass and 10 are refused. Size 0 passes.
   if (size < 0 || frequency <= 0 || size % (bits / 8 * channels) != 0)
   {
      fake().raiseError(AL_INVALID_VALUE);
      return;
   }
   // Stored only after all the checks, so a refused call keeps the buffer's earlier contents.
   buffer->frequency = frequency;
   buffer->bits = bits;
   buffer->channels = channels;
   buffer->size = size;
   const U8* bytes = static_cast<const U8*>(data);
   // The size is recorded either way, but the samples are copied, and data is read, only when the
   // fake was told to keep them.
   if (fake().keepsSampleBytes())
      buffer->bytes.assign(bytes, bytes + size);
}

void fakeGetBufferi(ALuint name, ALenum parameter, ALint* value)
{
   fake().log("alGetBufferi");
   FakeOpenAL::Buffer* buffer = findBuffer(name);
   if (!buffer)
      return;
   switch (parameter)
   {
   case AL_FREQUENCY: *value = buffer->frequency; break;
   case AL_BITS: *value = buffer->bits; break;
   case AL_CHANNELS: *value = buffer->channels; break;
   case AL_SIZE: *value = buffer->size; break;
   // The output is left unwritten here, so a caller has to look at the error to notice.
   default: fake().raiseError(AL_INVALID_ENUM);
   }
}

void fakeGetBufferf(ALuint, ALenum, ALfloat*)
{
   fake().log("alGetBufferf");
   // Every float query is refused, as the properties this fake keeps for a buffer are all
   // integers.
   fake().raiseError(AL_INVALID_ENUM);
}

// --- Global parameters ----------------------------------------------------

void fakeDistanceModel(ALenum model)
{
   fake().log("alDistanceModel");
   // Tests can read this back through fakeGetInteger and fakeGetIntegerv. The Doppler settings
   // below are only logged.
   fake().distanceModel = model;
}

void fakeDopplerFactor(ALfloat)
{
   fake().log("alDopplerFactor");
}

void fakeDopplerVelocity(ALfloat)
{
   fake().log("alDopplerVelocity");
}

// --- Devices and contexts -------------------------------------------------

ALCdevice* fakeOpenDevice(const ALCchar*)
{
   fake().log("alcOpenDevice");
   // Opening succeeds for any device name and gives the same device each time.
   return reinterpret_cast<ALCdevice*>(&gDevice);
}

ALCboolean fakeCloseDevice(ALCdevice*)
{
   fake().log("alcCloseDevice");
   return ALC_TRUE;
}

ALCcontext* fakeCreateContext(ALCdevice*, const ALCint*)
{
   fake().log("alcCreateContext");
   return reinterpret_cast<ALCcontext*>(&gContext);
}

ALCboolean fakeMakeContextCurrent(ALCcontext* context)
{
   fake().log("alcMakeContextCurrent");
   // Only whether some context is current is remembered, which is enough because there is just
   // one. Passing null clears it.
   fake().setContextCurrent(context != nullptr);
   return ALC_TRUE;
}

void fakeProcessContext(ALCcontext*)
{
   fake().log("alcProcessContext");
}

ALCcontext* fakeGetCurrentContext()
{
   fake().log("alcGetCurrentContext");
   // Null tells the caller that no context is current, the state a test gets by constructing the
   // fake with withContext false.
   return fake().contextCurrent() ? reinterpret_cast<ALCcontext*>(&gContext) : nullptr;
}

ALCdevice* fakeGetContextsDevice(ALCcontext*)
{
   fake().log("alcGetContextsDevice");
   return reinterpret_cast<ALCdevice*>(&gDevice);
}

void fakeSuspendContext(ALCcontext*)
{
   fake().log("alcSuspendContext");
}

void fakeDestroyContext(ALCcontext*)
{
   fake().log("alcDestroyContext");
   // Destroying the context also ends its being current, without a separate call with null.
   fake().setContextCurrent(false);
}

ALCenum fakeContextGetError(ALCdevice*)
{
   fake().log("alcGetError");
   // Device errors are separate from those of raiseError, so a failed source or buffer call does
   // not show up here.
   return ALC_NO_ERROR;
}

OpenALFunctions fakeTable()
{
   // Starting from the stubs keeps a valid entry for any function that is not replaced below.
   OpenALFunctions table = OpenAL::stubs();
   table.alEnable = &fakeEnable;
   table.alDisable = &fakeDisable;
   table.alIsEnabled = &fakeIsEnabled;
   table.alGetBoolean = &fakeGetBoolean;
   table.alGetInteger = &fakeGetInteger;
   table.alGetFloat = &fakeGetFloat;
   table.alGetDouble = &fakeGetDouble;
   table.alGetBooleanv = &fakeGetBooleanv;
   table.alGetIntegerv = &fakeGetIntegerv;
   table.alGetFloatv = &fakeGetFloatv;
   table.alGetDoublev = &fakeGetDoublev;
   table.alGetString = &fakeGetString;
   table.alGetError = &fakeGetError;
   table.alIsExtensionPresent = &fakeIsExtensionPresent;
   table.alGetProcAddress = &fakeGetProcAddress;
   table.alGetEnumValue = &fakeGetEnumValue;
   table.alListeneri = &fakeListeneri;
   table.alListenerf = &fakeListenerf;
   table.alListener3f = &fakeListener3f;
   table.alListenerfv = &fakeListenerfv;
   table.alGetListeneri = &fakeGetListeneri;
   table.alGetListenerf = &fakeGetListenerf;
   table.alGetListener3f = &fakeGetListener3f;
   table.alGetListenerfv = &fakeGetListenerfv;
   table.alGenSources = &fakeGenSources;
   table.alDeleteSources = &fakeDeleteSources;
   table.alIsSource = &fakeIsSource;
   table.alSourcei = &fakeSourcei;
   table.alSourcef = &fakeSourcef;
   table.alSource3f = &fakeSource3f;
   table.alSourcefv = &fakeSourcefv;
   table.alGetSourcei = &fakeGetSourcei;
   table.alGetSourcef = &fakeGetSourcef;
   table.alGetSourcefv = &fakeGetSourcefv;
   table.alSourcePlayv = &fakeSourcePlayv;
   table.alSourcePausev = &fakeSourcePausev;
   table.alSourceStopv = &fakeSourceStopv;
   table.alSourceRewindv = &fakeSourceRewindv;
   table.alSourcePlay = &fakeSourcePlay;
   table.alSourcePause = &fakeSourcePause;
   table.alSourceStop = &fakeSourceStop;
   table.alSourceRewind = &fakeSourceRewind;
   table.alGenBuffers = &fakeGenBuffers;
   table.alDeleteBuffers = &fakeDeleteBuffers;
   table.alIsBuffer = &fakeIsBuffer;
   table.alBufferData = &fakeBufferData;
   table.alGetBufferi = &fakeGetBufferi;
   table.alGetBufferf = &fakeGetBufferf;
   table.alSourceQueueBuffers = &fakeSourceQueueBuffers;
   table.alSourceUnqueueBuffers = &fakeSourceUnqueueBuffers;
   table.alDistanceModel = &fakeDistanceModel;
   table.alDopplerFactor = &fakeDopplerFactor;
   table.alDopplerVelocity = &fakeDopplerVelocity;
   table.alcOpenDevice = &fakeOpenDevice;
   table.alcCloseDevice = &fakeCloseDevice;
   table.alcCreateContext = &fakeCreateContext;
   table.alcMakeContextCurrent = &fakeMakeContextCurrent;
   table.alcProcessContext = &fakeProcessContext;
   table.alcGetCurrentContext = &fakeGetCurrentContext;
   table.alcGetContextsDevice = &fakeGetContextsDevice;
   table.alcSuspendContext = &fakeSuspendContext;
   table.alcDestroyContext = &fakeDestroyContext;
   // Has its own function because alcGetError reports on a device, while alGetError takes the
   // error kept in the model.
   table.alcGetError = &fakeContextGetError;
   return table;
}
} // namespace

FakeOpenAL::FakeOpenAL(bool withContext) : mContextCurrent(withContext)
{
   // Must come before the table is installed, because the functions in it reach the model through
   // gCurrent.
   gCurrent = this;
   OpenAL::installTable(fakeTable());
}

FakeOpenAL::~FakeOpenAL()
{
   // The stubs go in first, so the table no longer leads to the fake when gCurrent becomes null.
   // An earlier fake is not restored, so two must not overlap.
   OpenAL::installTable(OpenAL::stubs());
   gCurrent = nullptr;
}

void FakeOpenAL::setContextCurrent(bool current)
{
   mContextCurrent = current;
}

void FakeOpenAL::finishBuffers(ALuint source, ALint count)
{
   // The name must belong to an existing source, as indexing would add an unknown one.
   Source& played = sources[source];
   // The count cannot exceed the queue: with 3 queued and 2 processed, finishing 5 more gives 3.
   played.processed = std::min<ALint>(played.processed + count, ALint(played.queue.size()));
   // A playing source stops when its queue runs out, as in OpenAL. With buffers left it plays on,
   // and a paused source stays paused.
   if (played.processed == ALint(played.queue.size()) && played.state == AL_PLAYING)
      played.state = AL_STOPPED;
}

void FakeOpenAL::raiseError(ALenum error)
{
   // The first error is kept until it is read and later ones are dropped, which is how alGetError
   // behaves.
   if (mError == AL_NO_ERROR)
      mError = error;
}

int FakeOpenAL::callCount(const char* name) const
{
   // Expects the logged OpenAL name, such as alSourcePlay, not the name of the fake function.
   return int(std::count(mCalls.begin(), mCalls.end(), name));
}

ALenum FakeOpenAL::takeError()
{
   const ALenum error = mError;
   mError = AL_NO_ERROR;
   return error;
}
