// The call-path profiler. Engine code marks hot paths with PROFILE_SCOPE(Name),
// or with PROFILE_START(Name) ... PROFILE_END() pairs; Name is a plain
// identifier that also serves as the zone's name. Zones record processor ticks
// into a call tree on the main thread. While the profiler is switched off, a
// mark costs a count of the thread's open zones and the test of one flag.
#pragma once

#include "platform/threads/thread.h"
#include "platform/types.h"

#include <atomic>

namespace profilerDetail
{
// The zones open on the calling thread: the main thread's last leave applies
// what was asked of the profiler meanwhile.
inline thread_local S32 tZoneDepth = 0;
} // namespace profilerDetail

struct ProfilerNode;

// One instrumented block: made on first use, never destroyed.
class ProfilerZone
{
public:
   explicit ProfilerZone(const char* name);

   const char* name;
   U32 nameHash;
   ProfilerNode* firstNode;
   ProfilerZone* nextZone;
   F64 totalTime;
   F64 subTime;
   U32 invocations;
   bool enabled;
};

// One distinct call path of a zone.
struct ProfilerNode
{
   enum
   {
      BucketCount = 32,
   };

   ProfilerZone* zone; // null for the root
   ProfilerNode* nextForZone;
   ProfilerNode* nextInAll;
   ProfilerNode* nextInBucket;
   ProfilerNode* parent;
   ProfilerNode* nextSibling;
   ProfilerNode* firstChild;
   ProfilerNode* buckets[BucketCount];
   ProfilerNode* lastChildEntered;
   U32 hash;
   U32 passThroughs;
   U32 invocations;
   U64 startTime;
   F64 totalTime;
   F64 subTime;
};

class Profiler
{
public:
   // The profiler, made on first use (zones may be entered before main) and
   // null once it has been torn down at exit.
   static Profiler* get()
   {
      if (KORVAL_LIKELY(smInstance != nullptr))
         return smInstance;
      return construct();
   }

   // Zones are entered and left many times a frame, mostly with recording
   // off: that path is inline, and reads nothing of the profiler but whether
   // it records. Only the main thread's zones are recorded, and only its
   // outermost leave applies what was asked.
   static void enterZone(ProfilerZone* zone)
   {
      ++profilerDetail::tZoneDepth;
      if (KORVAL_UNLIKELY(smEnabled.load(std::memory_order_relaxed)))
         enterRecordedZone(zone);
   }
   static void leaveZone()
   {
      const S32 depth = --profilerDetail::tZoneDepth;
      if (KORVAL_UNLIKELY(depth == 0 || smEnabled.load(std::memory_order_relaxed)))
         leaveNoticedZone(depth);
   }

   // Forgets everything recorded and switches recording off until the
   // outermost zone is next left.
   void reset();
   // Resets, then sets the enabled flag of the zone named so, or of every zone
   // whose name begins with the text before a final '*'.
   void enableZonesByName(const char* name, bool enable);
   // Enabling, disabling and dumps take effect when the outermost zone is left.
   void requestEnable(bool enable) { mPendingEnable = enable; }
   void requestDumpToConsole();
   // Refused with an error when the name is too long or the path may not be
   // written by scripts; recording goes on either way.
   bool requestDumpToFile(const char* fileName);
   void dump();

   bool isEnabled() const { return smEnabled.load(std::memory_order_relaxed); }
   ProfilerNode* getRoot() { return &mRoot; }
   ProfilerNode* getCurrentNode() { return mCurrent; }
   static ProfilerZone* getZoneList();

   // The time source (the processor's time-stamp counter unless replaced).
   typedef U64 (*TickSource)();
   static void setTickSource(TickSource source);

   enum
   {
      MaxDumpFileNameLength = 255,
   };

private:
   Profiler();
   ~Profiler();
   static Profiler* construct();
   friend struct ProfilerLifetime;

   bool isMainThread() const { return sameThreadId(Thread::getCurrentThreadId(), mMainThread); }
   static void enterRecordedZone(ProfilerZone* zone);
   static void leaveNoticedZone(S32 depth);
   void recordEntry(ProfilerZone* zone);
   void recordExit();
   // Enabling, disabling and dumps asked for take effect here.
   void leaveOutermostZone();
   ProfilerNode* findOrMakeChild(ProfilerZone* zone);
   void freeNodes();
   void dumpToConsole(F64 grandTotal, ProfilerZone** zones, U32 zoneCount);
   void dumpToFile(F64 grandTotal, ProfilerZone** zones, U32 zoneCount);

   static Profiler* smInstance;
   // Whether zones are recorded: written on the main thread, read by every
   // zone of every thread.
   static std::atomic<bool> smEnabled;

   ThreadId mMainThread;
   ProfilerNode mRoot;
   ProfilerNode* mCurrent;
   ProfilerNode* mAllNodes;
   bool mPendingEnable;
   bool mDumpToConsole;
   bool mDumpToFile;
   char mDumpFileName[MaxDumpFileNameLength + 1];
};

// Enters a zone for the length of a C++ scope.
class ProfilerScope
{
public:
   explicit ProfilerScope(ProfilerZone* zone) { Profiler::enterZone(zone); }
   ~ProfilerScope() { Profiler::leaveZone(); }
   ProfilerScope(const ProfilerScope&) = delete;
   ProfilerScope& operator=(const ProfilerScope&) = delete;
};

#define PROFILE_START(name)                                      \
   static ProfilerZone profilerZone_##name(#name);               \
   Profiler::enterZone(&profilerZone_##name)

#define PROFILE_END() Profiler::leaveZone()

#define PROFILE_SCOPE(name)                                      \
   static ProfilerZone profilerZone_##name(#name);               \
   ProfilerScope profilerScope_##name(&profilerZone_##name)
