// FakeOpenAL: an in-memory model of OpenAL installed as the binding's table,
// for tests and benchmarks of audio code that must not depend on a device:
// buffers with their format and bytes, sources with state, static buffer,
// queue and processed count, the listener, a current context and a log of
// every call. Nothing plays: tests mark queued buffers as played themselves.
#pragma once

#include "platform/openAL.h"

#include <array>
#include <deque>
#include <map>
#include <string>
#include <vector>

class FakeOpenAL
{
public:
   struct Buffer
   {
      ALint frequency = 0;
      ALint bits = 0;
      ALint channels = 0;
      ALint size = 0;
      // The samples handed over (unless the fake was told not to keep them).
      std::vector<U8> bytes;
   };

   struct Source
   {
      ALint state = AL_INITIAL;
      // The buffer set with AL_BUFFER (0 for none, or a streaming source).
      ALuint buffer = 0;
      std::deque<ALuint> queue;
      // How many buffers at the front of the queue have played.
      ALint processed = 0;
      std::map<ALenum, ALint> ints;
      std::map<ALenum, ALfloat> floats;
      std::map<ALenum, std::array<ALfloat, 3>> vectors;
   };

   struct Listener
   {
      std::map<ALenum, ALint> ints;
      std::map<ALenum, ALfloat> floats;
      std::map<ALenum, std::array<ALfloat, 6>> vectors;
   };

   // Installs itself as the binding's table, with a current context unless
   // told otherwise; the destructor puts the stubs back. One at a time.
   explicit FakeOpenAL(bool withContext = true);
   ~FakeOpenAL();
   FakeOpenAL(const FakeOpenAL&) = delete;
   FakeOpenAL& operator=(const FakeOpenAL&) = delete;

   // What alcGetCurrentContext answers from now on.
   void setContextCurrent(bool current);
   // Off: buffers record their sizes but not their bytes (benchmarks).
   void setKeepsSampleBytes(bool keeps) { mKeepsSampleBytes = keeps; }
   // The next count queued buffers of the source have played; a source whose
   // whole queue played stops.
   void finishBuffers(ALuint source, ALint count);
   // The error alGetError reports next (the first one set sticks).
   void raiseError(ALenum error);

   // Every call, by entry point name, in order.
   const std::vector<std::string>& calls() const { return mCalls; }
   int callCount(const char* name) const;
   void clearCalls() { mCalls.clear(); }

   std::map<ALuint, Buffer> buffers;
   std::map<ALuint, Source> sources;
   Listener listener;
   ALenum distanceModel = AL_INVERSE_DISTANCE_CLAMPED;
   std::map<ALenum, bool> enabled;

   // Used by the installed functions.
   void log(const char* name) { mCalls.emplace_back(name); }
   ALuint newName() { return ++mLastName; }
   bool keepsSampleBytes() const { return mKeepsSampleBytes; }
   bool contextCurrent() const { return mContextCurrent; }
   ALenum takeError();

private:
   std::vector<std::string> mCalls;
   ALuint mLastName = 0;
   bool mContextCurrent;
   bool mKeepsSampleBytes = true;
   ALenum mError = AL_NO_ERROR;
};
