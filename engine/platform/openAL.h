// The OpenAL binding: the one table of OpenAL and ALC entry points every audio
// call goes through, the harmless stubs it holds while no library is loaded,
// the loading of the system's library (platformLinux), and the audio
// generation that tells OpenAL names of an older device from current ones.
//
// The engine never links OpenAL: types and constants come from the headers,
// the functions from the library opened at run time. The table changes only on
// the main thread, and never while a video decoding thread calls through it.
#pragma once

#include "platform/types.h"

#include <AL/al.h>
#include <AL/alc.h>

// The engine's own gain parameter: a volume on the linear scale that the
// audio layer turns into AL_GAIN through its gain table.
inline constexpr ALenum AL_GAIN_LINEAR = 0xFF01;

// Every entry point, in the order the library is searched for them.
#define KORVAL_OPENAL_ENTRY_POINTS(X)                                                                        \
   X(alEnable, LPALENABLE)                                                                                   \
   X(alDisable, LPALDISABLE)                                                                                 \
   X(alIsEnabled, LPALISENABLED)                                                                             \
   X(alGetBoolean, LPALGETBOOLEAN)                                                                           \
   X(alGetInteger, LPALGETINTEGER)                                                                           \
   X(alGetFloat, LPALGETFLOAT)                                                                               \
   X(alGetDouble, LPALGETDOUBLE)                                                                             \
   X(alGetBooleanv, LPALGETBOOLEANV)                                                                         \
   X(alGetIntegerv, LPALGETINTEGERV)                                                                         \
   X(alGetFloatv, LPALGETFLOATV)                                                                             \
   X(alGetDoublev, LPALGETDOUBLEV)                                                                           \
   X(alGetString, LPALGETSTRING)                                                                             \
   X(alGetError, LPALGETERROR)                                                                               \
   X(alIsExtensionPresent, LPALISEXTENSIONPRESENT)                                                           \
   X(alGetProcAddress, LPALGETPROCADDRESS)                                                                   \
   X(alGetEnumValue, LPALGETENUMVALUE)                                                                       \
   X(alListeneri, LPALLISTENERI)                                                                             \
   X(alListenerf, LPALLISTENERF)                                                                             \
   X(alListener3f, LPALLISTENER3F)                                                                           \
   X(alListenerfv, LPALLISTENERFV)                                                                           \
   X(alGetListeneri, LPALGETLISTENERI)                                                                       \
   X(alGetListenerf, LPALGETLISTENERF)                                                                       \
   X(alGetListener3f, LPALGETLISTENER3F)                                                                     \
   X(alGetListenerfv, LPALGETLISTENERFV)                                                                     \
   X(alGenSources, LPALGENSOURCES)                                                                           \
   X(alDeleteSources, LPALDELETESOURCES)                                                                     \
   X(alIsSource, LPALISSOURCE)                                                                               \
   X(alSourcei, LPALSOURCEI)                                                                                 \
   X(alSourcef, LPALSOURCEF)                                                                                 \
   X(alSource3f, LPALSOURCE3F)                                                                               \
   X(alSourcefv, LPALSOURCEFV)                                                                               \
   X(alGetSourcei, LPALGETSOURCEI)                                                                           \
   X(alGetSourcef, LPALGETSOURCEF)                                                                           \
   X(alGetSourcefv, LPALGETSOURCEFV)                                                                         \
   X(alSourcePlayv, LPALSOURCEPLAYV)                                                                         \
   X(alSourcePausev, LPALSOURCEPAUSEV)                                                                       \
   X(alSourceStopv, LPALSOURCESTOPV)                                                                         \
   X(alSourceRewindv, LPALSOURCEREWINDV)                                                                     \
   X(alSourcePlay, LPALSOURCEPLAY)                                                                           \
   X(alSourcePause, LPALSOURCEPAUSE)                                                                         \
   X(alSourceStop, LPALSOURCESTOP)                                                                           \
   X(alSourceRewind, LPALSOURCEREWIND)                                                                       \
   X(alGenBuffers, LPALGENBUFFERS)                                                                           \
   X(alDeleteBuffers, LPALDELETEBUFFERS)                                                                     \
   X(alIsBuffer, LPALISBUFFER)                                                                               \
   X(alBufferData, LPALBUFFERDATA)                                                                           \
   X(alGetBufferi, LPALGETBUFFERI)                                                                           \
   X(alGetBufferf, LPALGETBUFFERF)                                                                           \
   X(alSourceQueueBuffers, LPALSOURCEQUEUEBUFFERS)                                                           \
   X(alSourceUnqueueBuffers, LPALSOURCEUNQUEUEBUFFERS)                                                       \
   X(alDistanceModel, LPALDISTANCEMODEL)                                                                     \
   X(alDopplerFactor, LPALDOPPLERFACTOR)                                                                     \
   X(alDopplerVelocity, LPALDOPPLERVELOCITY)                                                                 \
   X(alcOpenDevice, LPALCOPENDEVICE)                                                                         \
   X(alcCloseDevice, LPALCCLOSEDEVICE)                                                                       \
   X(alcCreateContext, LPALCCREATECONTEXT)                                                                   \
   X(alcMakeContextCurrent, LPALCMAKECONTEXTCURRENT)                                                         \
   X(alcProcessContext, LPALCPROCESSCONTEXT)                                                                 \
   X(alcGetCurrentContext, LPALCGETCURRENTCONTEXT)                                                           \
   X(alcGetContextsDevice, LPALCGETCONTEXTSDEVICE)                                                           \
   X(alcSuspendContext, LPALCSUSPENDCONTEXT)                                                                 \
   X(alcDestroyContext, LPALCDESTROYCONTEXT)                                                                 \
   X(alcGetError, LPALCGETERROR)

// The two EAX extension functions, asked of alGetProcAddress; nothing calls them.
typedef ALenum (*LPEAXSET)(const void* propertySet, ALuint property, ALuint source, ALvoid* value, ALuint size);
typedef ALenum (*LPEAXGET)(const void* propertySet, ALuint property, ALuint source, ALvoid* value, ALuint size);

struct OpenALFunctions
{
#define KORVAL_OPENAL_MEMBER(name, type) type name;
   KORVAL_OPENAL_ENTRY_POINTS(KORVAL_OPENAL_MEMBER)
#undef KORVAL_OPENAL_MEMBER
   LPEAXSET EAXSet;
   LPEAXGET EAXGet;
};

namespace OpenAL
{
inline constexpr U32 EntryPointCount = 63;
// The entry point names, in table order.
extern const char* const entryPointNames[EntryPointCount];

// The table audio code calls through.
const OpenALFunctions& api();
// The stubs: every function does nothing and answers false, 0, null or 0.0,
// except alGetError (AL_INVALID_VALUE), alGetEnumValue (0xA002) and
// alcGetError (0xA001).
const OpenALFunctions& stubs();
// Puts a table of the program's own in place (tests install a fake OpenAL);
// unloading the library puts the stubs back.
void installTable(const OpenALFunctions& functions);

bool isLibraryLoaded();

// How names are found in the opened library: dlsym unless a test offers
// another. Returns the one it replaces; null puts dlsym back.
typedef void* (*SymbolLookup)(void* library, const char* name);
SymbolLookup setSymbolLookup(SymbolLookup lookup);

// The audio generation: moves on at every load and whenever a context is
// made or destroyed, so an OpenAL name kept from an older generation is known
// to belong to another device and is never used again.
U32 generation();
void advanceGeneration();
} // namespace OpenAL

// Unloads first, then opens the library ("libopenal.so.1", else
// "libopenal.so"; KORVAL_OPENAL_LIBRARY names another) and resolves every
// entry point, moving the generation on. Each missing entry point prints
// " Missing OpenAL function '<name>'" and leaves the stubs in place (false);
// each missing EAX extension prints " Missing OpenAL Extension function
// '<name>'" and does not matter. False, silently, when the library doesn't
// open.
bool loadOpenAL();
// Closes the library when it is open; every call lands on a stub afterwards.
void unloadOpenAL();
