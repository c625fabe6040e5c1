// Recording zones into the call tree, and the dump of what was recorded.
#include "platform/profiler.h"

#include "core/fileStream.h"
#include "core/resManager.h"
#include "core/stringTable.h"
#include "platform/logSink.h"
#include "platform/platform.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>
#include <x86intrin.h>

namespace
{
// Constant-initialised, so zones made before any constructor of this file ran
// still find an empty list.
ProfilerZone* gZoneList = nullptr;
// Guards the push onto gZoneList. Zones are function-local statics, so several threads may be
// constructing different ones at the same moment.
std::atomic_flag gZoneListLock = ATOMIC_FLAG_INIT;

// Set once at exit and not cleared again; it stops construct() from building a second profiler in
// the storage after the first was destroyed.
bool gTornDown = false;
// Raw bytes rather than a Profiler object: placement new fills them on first use, and
// ProfilerLifetime runs the destructor by hand.
alignas(Profiler) unsigned char gProfilerStorage[sizeof(Profiler)];

U64 readTimeStamp()
{
   return __rdtsc();
}

Profiler::TickSource gTickSource = readTimeStamp;

U64 now()
{
   return gTickSource();
}

// Serves both the embedded root and raw memory from systemAlloc. Zeroing the bytes empties every
// link, bucket and counter, so a caller sets just the links it needs.
void clearNode(ProfilerNode* node, ProfilerZone* zone, ProfilerNode* parent)
{
   std::memset(static_cast<void*>(node), 0, sizeof(*node));
   node->zone = zone;
   node->parent = parent;
   node->hash = zone ? zone->nameHash : 0;
}

F64 percentOf(F64 ticks, F64 grandTotal)
{
   // A run without time in any zone has no shares; print a plain "nan" for them.
   if (grandTotal == 0)
      return std::numeric_limits<F64>::quiet_NaN();
   return ticks * 100.0 / grandTotal;
}

// Children by total time, largest first; a child equal to one already placed
// goes in front of it.
void orderChildren(ProfilerNode* node)
{
   // Totals 5, 9 and 5 in sibling order come out as 9, then the later 5, then the earlier 5.
   std::vector<ProfilerNode*> placed;
   for (ProfilerNode* child = node->firstChild; child; child = child->nextSibling)
   {
      auto at = std::find_if(placed.begin(), placed.end(),
                             [&](const ProfilerNode* other) { return other->totalTime <= child->totalTime; });
      placed.insert(at, child);
   }
   // Relinks from the smallest to the largest, each pushed in front, which leaves the largest as
   // firstChild.
   node->firstChild = nullptr;
   for (auto child = placed.rbegin(); child != placed.rend(); ++child)
   {
      (*child)->nextSibling = node->firstChild;
      node->firstChild = *child;
   }
}

// One line per visited node, depth first; every node's figures are zeroed
// once printed.
template <typename EmitLine>
void dumpTree(ProfilerNode* node, std::string& indent, F64 grandTotal, EmitLine emit)
{
   emit(percentOf(node->totalTime, grandTotal), percentOf(node->totalTime - node->subTime, grandTotal),
        node->invocations, indent.c_str(), node->zone ? node->zone->name : "ROOT");
   // Zeroing before the descent is harmless to the children, whose shares come from their own
   // figures and the unchanged grandTotal.
   node->invocations = 0;
   node->totalTime = 0;
   node->subTime = 0;
   indent += "  ";
   orderChildren(node);
   // Nodes outlive a dump with their counts at zero, so a path not entered since the last dump is
   // left out along with its subtree.
   for (ProfilerNode* child = node->firstChild; child; child = child->nextSibling)
      if (child->invocations)
         dumpTree(child, indent, grandTotal, emit);
   // Takes back the two spaces added above, so the next sibling prints at the same depth as this
   // node.
   indent.resize(indent.size() - 2);
}
} // namespace

Profiler* Profiler::smInstance = nullptr;
std::atomic<bool> Profiler::smEnabled{false};

ProfilerZone::ProfilerZone(const char* zoneName)
   : name(zoneName), nameHash(StringTable::computeHash(zoneName)), firstNode(nullptr), nextZone(nullptr),
     totalTime(0), subTime(0), invocations(0), enabled(true)
{
   while (gZoneListLock.test_and_set(std::memory_order_acquire))
   {
   }
   ProfilerZone* duplicate = nullptr;
   for (ProfilerZone* zone = gZoneList; zone; zone = zone->nextZone)
      if (std::strcmp(zone->name, zoneName) == 0)
         duplicate = zone;
   // Pushed at the head, so the list runs from the newest zone to the oldest. A duplicate is
   // linked like any other zone.
   nextZone = gZoneList;
   gZoneList = this;
   // Released before the error is logged: logging may itself make a zone, whose constructor would
   // then spin on this lock forever.
   gZoneListLock.clear(std::memory_order_release);

   if (duplicate)
   {
      // Two blocks share a name, so their figures can't be told apart.
      Log::error("ProfilerZone - A second zone named '%s' was made; give each zone its own name.", zoneName);
      if (Platform::isDebuggerAttached())
         Platform::debugBreak();
   }
}

// Builds the profiler during static construction, on the main thread, when no
// zone did so earlier, and tears it down at exit.
struct ProfilerLifetime
{
   ProfilerLifetime() { Profiler::get(); }
   ~ProfilerLifetime()
   {
      if (Profiler* profiler = Profiler::smInstance)
      {
         // Instance and flag change before the destructor runs, so a zone left during or after the
         // teardown gets null from get() instead of a dying object.
         Profiler::smInstance = nullptr;
         gTornDown = true;
         profiler->~Profiler();
      }
   }
};
static ProfilerLifetime gProfilerLifetime;

// Reached from get() while there is no instance. After the teardown it answers null, which callers
// of get() must expect.
Profiler* Profiler::construct()
{
   if (gTornDown)
      return nullptr;
   smInstance = new (gProfilerStorage) Profiler();
   return smInstance;
}

// The thread that gets here first counts as the main thread from then on; zones of other threads
// are not recorded. mCurrent starts at the root and is never null.
Profiler::Profiler()
   : mMainThread(Thread::getCurrentThreadId()), mCurrent(&mRoot), mAllNodes(nullptr), mPendingEnable(false),
     mDumpToConsole(false), mDumpToFile(false)
{
   clearNode(&mRoot, nullptr, nullptr);
   mRoot.startTime = now();
   mDumpFileName[0] = 0;
}

Profiler::~Profiler()
{
   reset();
}

ProfilerZone* Profiler::getZoneList()
{
   return gZoneList;
}

// Null brings back the time-stamp counter. Readings are subtracted from one another, so a swap
// between a zone's entry and its exit would mix two clocks in one duration.
void Profiler::setTickSource(TickSource source)
{
   gTickSource = source ? source : readTimeStamp;
}

// Looks for the zone below the current node, cheapest way first: the child entered last, which
// suits a zone repeated in a loop, then the hash bucket, then a new node.
ProfilerNode* Profiler::findOrMakeChild(ProfilerZone* zone)
{
   ProfilerNode* parent = mCurrent;
   if (parent->lastChildEntered && parent->lastChildEntered->zone == zone)
      return parent->lastChildEntered;
   // The mask works as a remainder because BucketCount is a power of two: hash 71 gives 71 & 31 =
   // 7. Different zones may share a bucket, so the walk compares zone pointers.
   const U32 bucket = zone->nameHash & (ProfilerNode::BucketCount - 1);
   for (ProfilerNode* node = parent->buckets[bucket]; node; node = node->nextInBucket)
      if (node->zone == zone)
         return node;

   // The heap beneath the memory manager: the memory manager's own zones pass
   // through here.
   ProfilerNode* node = static_cast<ProfilerNode*>(systemAlloc(sizeof(ProfilerNode)));
   clearNode(node, zone, parent);
   // The new node joins four lists: its zone's nodes, all nodes (which freeNodes walks), the
   // parent's bucket and the parent's children.
   node->nextForZone = zone->firstNode;
   zone->firstNode = node;
   node->nextInAll = mAllNodes;
   mAllNodes = node;
   node->nextInBucket = parent->buckets[bucket];
   parent->buckets[bucket] = node;
   node->nextSibling = parent->firstChild;
   parent->firstChild = node;
   return node;
}

void Profiler::enterRecordedZone(ProfilerZone* zone)
{
   // Recording is only ever switched on in a profiler that is there.
   Profiler* profiler = smInstance;
   if (profiler && profiler->isMainThread())
      profiler->recordEntry(zone);
}

void Profiler::leaveNoticedZone(S32 depth)
{
   // Asked anew: a zone still open while the process exits outlives the
   // profiler.
   Profiler* profiler = get();
   if (!profiler || !profiler->isMainThread())
      return;
   // The exit is recorded before the outermost leave is handled, so that a dump made there
   // includes the zone just closed.
   if (smEnabled.load(std::memory_order_relaxed))
      profiler->recordExit();
   if (depth == 0)
      profiler->leaveOutermostZone();
}

void Profiler::recordEntry(ProfilerZone* zone)
{
   // A disabled zone, or one re-entering itself directly, gets no node; the current node just
   // counts the entry. For A inside A, the inner exit lowers the count to 0 and the outer exit
   // closes the node.
   if (zone->enabled && zone != mCurrent->zone)
   {
      ProfilerNode* node = findOrMakeChild(zone);
      ++zone->invocations;
      ++node->invocations;
      node->startTime = now();
      mCurrent->lastChildEntered = node;
      mCurrent = node;
   }
   else
      ++mCurrent->passThroughs;
}

void Profiler::recordExit()
{
   // Uncounted entries lie inside the current node, so their exits arrive before its own. At the
   // root with no count left, an exit is ignored.
   if (mCurrent->passThroughs > 0)
      --mCurrent->passThroughs;
   else if (mCurrent != &mRoot)
   {
      ProfilerNode* node = mCurrent;
      // The full 64-bit difference: zones longer than 2^32 ticks (a second
      // or two) keep their true length.
      const F64 elapsed = F64(now() - node->startTime);
      ProfilerNode* parent = node->parent;
      // Time goes to the node's total and to its parent's subTime, so total minus sub is a zone's
      // own time. This holds through indirect recursion: A (100 ticks) calls B (30), which calls A
      // (10). Zone A has 110 - 30 = 80, B has 30 - 10 = 20, together the 100 that passed.
      node->totalTime += elapsed;
      parent->subTime += elapsed;
      node->zone->totalTime += elapsed;
      if (parent->zone)
         parent->zone->subTime += elapsed;
      mCurrent = parent;
   }
}

void Profiler::leaveOutermostZone()
{
   if (mDumpToConsole || mDumpToFile)
   {
      dump();
      // Restarts the root's clock, so the next dump measures from here.
      mCurrent->startTime = now();
   }
   // On a change from off to on the root starts afresh; otherwise the time spent switched off
   // would count as its own.
   if (!isEnabled() && mPendingEnable)
      mCurrent->startTime = now();
   // Comes after the dump, which puts back the old state of the flag when it ends.
   smEnabled.store(mPendingEnable, std::memory_order_relaxed);
}

void Profiler::freeNodes()
{
   for (ProfilerNode* node = mAllNodes; node;)
   {
      // Read before the node is freed, as the link lies inside it.
      ProfilerNode* next = node->nextInAll;
      systemFree(node);
      node = next;
   }
   mAllNodes = nullptr;
}

// Zones keep their enabled flags, and mPendingEnable is untouched, so recording resumes at the
// next outermost leave if it was asked for.
void Profiler::reset()
{
   smEnabled.store(false, std::memory_order_relaxed);
   freeNodes();
   for (ProfilerZone* zone = gZoneList; zone; zone = zone->nextZone)
   {
      zone->totalTime = 0;
      zone->subTime = 0;
      zone->invocations = 0;
      // The nodes are gone by now; this pointer, the root's links and mCurrent must all let go of
      // them before recording can resume.
      zone->firstNode = nullptr;
   }
   const U64 rootStart = mRoot.startTime;
   clearNode(&mRoot, nullptr, nullptr);
   mRoot.startTime = rootStart;
   mCurrent = &mRoot;
}

void Profiler::enableZonesByName(const char* name, bool enable)
{
   reset();
   if (!name || !*name)
      return;
   const size_t length = std::strlen(name);
   // Needs the non-empty name checked above. "Render*" compares 6 characters, and "*" compares
   // none and so matches every zone. A star elsewhere is an ordinary character.
   const bool prefix = name[length - 1] == '*';
   for (ProfilerZone* zone = gZoneList; zone; zone = zone->nextZone)
   {
      const bool matches =
         prefix ? std::strncmp(zone->name, name, length - 1) == 0 : std::strcmp(zone->name, name) == 0;
      if (matches)
         zone->enabled = enable;
   }
}

void Profiler::requestDumpToConsole()
{
   // One request is kept at a time: the latest replaces an earlier one for a file.
   mDumpToConsole = true;
   mDumpToFile = false;
   mDumpFileName[0] = 0;
}

bool Profiler::requestDumpToFile(const char* fileName)
{
   const size_t length = fileName ? std::strlen(fileName) : 0;
   if (length > MaxDumpFileNameLength)
   {
      Log::error("profilerDumpToFile - File name too long (%u characters, at most %d).", U32(length),
                 MaxDumpFileNameLength);
      return false;
   }
   if (length && !ResManager::isWritablePath(fileName))
   {
      Log::error("profilerDumpToFile - Writing to '%s' is not allowed.", fileName);
      return false;
   }
   // A null or empty name is accepted too, but dump() then writes nothing. The copy takes the
   // terminator along; 255 characters plus one fill the buffer exactly.
   mDumpToFile = true;
   mDumpToConsole = false;
   std::memcpy(mDumpFileName, fileName ? fileName : "", length + 1);
   return true;
}

void Profiler::dump()
{
   // Zones entered meanwhile (printing may allocate) are neither recorded
   // nor the outermost.
   const bool wasEnabled = isEnabled();
   smEnabled.store(false, std::memory_order_relaxed);
   ++profilerDetail::tZoneDepth;

   // Zones are collected first: printing may allocate, and so enter zones.
   U32 zoneCount = 0;
   for (ProfilerZone* zone = gZoneList; zone; zone = zone->nextZone)
      ++zoneCount;
   std::vector<ProfilerZone*> zones;
   zones.reserve(zoneCount);
   F64 grandTotal = 0;
   // A zone made since the count sits at the head of the list. The size test keeps push_back
   // within the reserved room, so it does not allocate during the walk.
   for (ProfilerZone* zone = gZoneList; zone && zones.size() < zoneCount; zone = zone->nextZone)
   {
      zones.push_back(zone);
      grandTotal += zone->totalTime - zone->subTime;
   }
   // Largest own time first; zones that tie keep their list order, newest first.
   std::stable_sort(zones.begin(), zones.end(), [](const ProfilerZone* a, const ProfilerZone* b) {
      return U64(a->totalTime - a->subTime) > U64(b->totalTime - b->subTime);
   });

   if (mDumpToConsole)
      dumpToConsole(grandTotal, zones.data(), U32(zones.size()));
   else if (mDumpToFile && mDumpFileName[0])
      dumpToFile(grandTotal, zones.data(), U32(zones.size()));

   --profilerDetail::tZoneDepth;
   smEnabled.store(wasEnabled, std::memory_order_relaxed);
   mDumpToConsole = false;
   mDumpToFile = false;
   mDumpFileName[0] = 0;
}

void Profiler::dumpToConsole(F64 grandTotal, ProfilerZone** zones, U32 zoneCount)
{
   Log::normal("Profiler Data Dump:");
   Log::normal("Ordered by non-sub total time -");
   Log::normal("%%NSTime  %% Time  Invoke #  Name");
   for (U32 i = 0; i < zoneCount; ++i)
   {
      ProfilerZone* zone = zones[i];
      Log::normal("%7.3f %7.3f %8d %s", percentOf(zone->totalTime - zone->subTime, grandTotal),
                  percentOf(zone->totalTime, grandTotal), S32(zone->invocations), zone->name);
      // Cleared once printed, so each dump covers the time since the last one; dumpTree does the
      // same for the nodes.
      zone->totalTime = 0;
      zone->subTime = 0;
      zone->invocations = 0;
   }
   Log::normal("%s", "");
   Log::normal("Ordered by stack trace total time -");
   Log::normal("%% Time  %% NSTime  Invoke #  Name");
   // The root is never entered or left, so its total is taken here. It includes time outside all
   // zones, which grandTotal lacks: with 80 of 100 ticks in zones, the root shows 125% total and
   // 25% of its own.
   mRoot.totalTime = F64(now() - mRoot.startTime);
   std::string indent;
   dumpTree(&mRoot, indent, grandTotal,
            [](F64 share, F64 nonSubShare, U32 invocations, const char* indentText, const char* name) {
               Log::normal("%7.3f %7.3f %8d %s%s", share, nonSubShare, S32(invocations), indentText, name);
            });
}

void Profiler::dumpToFile(F64 grandTotal, ProfilerZone** zones, U32 zoneCount)
{
   FileStream stream;
   // On failure the figures are not cleared and go on adding up, while dump() still drops the
   // request.
   if (!stream.openFile(mDumpFileName, File::Write))
      return;

   auto writeText = [&stream](const char* text) { stream.writeRaw(U32(std::strlen(text)), text); };
   // The headings go out as they stand, not through a format.
   writeText("Profiler Data Dump:\n");
   writeText("Ordered by non-sub total time -\n");
   writeText("%%NSTime  %% Time  Invoke #  Name\n");
   for (U32 i = 0; i < zoneCount; ++i)
   {
      ProfilerZone* zone = zones[i];
      char line[1023];
      formatString(line, sizeof(line), "%7.3f %7.3f %8d %s\n", percentOf(zone->totalTime - zone->subTime, grandTotal),
                   percentOf(zone->totalTime, grandTotal), S32(zone->invocations), zone->name);
      writeText(line);
      zone->totalTime = 0;
      zone->subTime = 0;
      zone->invocations = 0;
   }
   writeText("\nOrdered by stack trace total time -\n");
   writeText("%% Time  %% NSTime  Invoke #  Name\n");
   mRoot.totalTime = F64(now() - mRoot.startTime);
   std::string indent;
   dumpTree(&mRoot, indent, grandTotal,
            [&](F64 share, F64 nonSubShare, U32 invocations, const char* indentText, const char* name) {
               char line[255];
               formatString(line, sizeof(line), "%7.3f %7.3f %8d %s%s\n", share, nonSubShare, S32(invocations),
                            indentText, name);
               writeText(line);
            });
   stream.closeFile();
}
