// The OpenAL entry-point table, its stubs and the audio generation. Loading
// the library itself is the platform's (platformLinux/linuxOpenAL.cpp).
#include "platform/openAL.h"

namespace
{
// A stub of any entry point: does nothing and answers the neutral value of
// its result type.
template <class Function>
struct Stub;

template <class Result, class... Arguments>
struct Stub<Result (*)(Arguments...)>
{
   static Result call(Arguments...) { return Result(); }
};

// The error queries answer an error, so code that checks them sees that
// nothing happened.
ALenum stubGetError()
{
   return AL_INVALID_VALUE;
}

ALenum stubGetEnumValue(const ALchar*)
{
   return 0xA002;
}

ALCenum stubContextGetError(ALCdevice*)
{
   return 0xA001;
}

// Constant-initialised, so the table holds the stubs before any static
// initialiser could call through it.
constexpr OpenALFunctions makeStubs()
{
   OpenALFunctions functions{};
#define KORVAL_OPENAL_STUB(name, type) functions.name = &Stub<type>::call;
   KORVAL_OPENAL_ENTRY_POINTS(KORVAL_OPENAL_STUB)
#undef KORVAL_OPENAL_STUB
   functions.EAXSet = &Stub<LPEAXSET>::call;
   functions.EAXGet = &Stub<LPEAXGET>::call;
   functions.alGetError = &stubGetError;
   functions.alGetEnumValue = &stubGetEnumValue;
   functions.alcGetError = &stubContextGetError;
   return functions;
}

constexpr OpenALFunctions gStubs = makeStubs();
OpenALFunctions gTable = makeStubs();
U32 gGeneration = 0;
} // namespace

namespace OpenAL
{
#define KORVAL_OPENAL_NAME(name, type) #name,
const char* const entryPointNames[EntryPointCount] = {KORVAL_OPENAL_ENTRY_POINTS(KORVAL_OPENAL_NAME)};
#undef KORVAL_OPENAL_NAME

#define KORVAL_OPENAL_COUNT(name, type) +1
static_assert(0 KORVAL_OPENAL_ENTRY_POINTS(KORVAL_OPENAL_COUNT) == EntryPointCount, "every entry point is named");
#undef KORVAL_OPENAL_COUNT

const OpenALFunctions& api()
{
   return gTable;
}

const OpenALFunctions& stubs()
{
   return gStubs;
}

void installTable(const OpenALFunctions& functions)
{
   gTable = functions;
}

U32 generation()
{
   return gGeneration;
}

void advanceGeneration()
{
   ++gGeneration;
}
} // namespace OpenAL
