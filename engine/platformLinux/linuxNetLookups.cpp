// Host-name look-ups of connecting sockets: one worker thread runs the
// resolver on the names queued to it and leaves its answers in a locked list
// that the TCP poll drains. The worker only ever sees names and numbers, never
// a socket, so a socket closed or reused meanwhile is safe; it lives as long
// as the process, so shutting down never waits for a look-up under way.
#include "platform/platform.h"
#include "platform/threads/mutex.h"
#include "platform/threads/mutexGuard.h"
#include "platform/threads/semaphore.h"
#include "platform/threads/thread.h"
#include "platformLinux/linuxNetInternal.h"

#include <deque>
#include <string>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

namespace
{
struct LookupRequest
{
   U32 id;
   std::string host;
};

struct LookupAnswer
{
   U32 id;
   bool found;
   U32 address;
};

// What the main thread keeps of a look-up it wants answered.
struct PendingLookup
{
   U32 id;
   Net::Socket socket;
   U16 port;
};

class LookupWorker
{
public:
   LookupWorker() : mWake(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), mThread(&LookupWorker::run, this, true) {}

   void queue(U32 id, const char* host)
   {
      {
         MutexGuard guard(mLock);
         mRequests.push_back(LookupRequest{id, host});
      }
      mRequestsWaiting.post();
   }

   // Drops a request the worker has not taken yet.
   void unqueue(U32 id)
   {
      MutexGuard guard(mLock);
      for (auto at = mRequests.begin(); at != mRequests.end(); ++at)
      {
         if (at->id == id)
         {
            mRequests.erase(at);
            return;
         }
      }
   }

   void unqueueAll()
   {
      MutexGuard guard(mLock);
      mRequests.clear();
   }

   std::vector<LookupAnswer> takeAnswers()
   {
      // Cleared before the answers are taken, so a later answer signals anew.
      U64 signals;
      const ssize_t cleared = mWake >= 0 ? read(mWake, &signals, sizeof(signals)) : 0;
      (void)cleared;
      MutexGuard guard(mLock);
      std::vector<LookupAnswer> answers;
      answers.swap(mAnswers);
      return answers;
   }

   // Readable while answers wait, so the frame's wait ends for them.
   int wakeDescriptor() const { return mWake; }

private:
   static void run(void* self) { static_cast<LookupWorker*>(self)->serve(); }

   void serve()
   {
      for (;;)
      {
         mRequestsWaiting.wait();
         LookupRequest request;
         {
            MutexGuard guard(mLock);
            // A request unqueued after its signal leaves the signal behind.
            if (mRequests.empty())
               continue;
            request = mRequests.front();
            mRequests.pop_front();
         }
         LookupAnswer answer = {request.id, false, 0};
         answer.found = NetInternal::resolveHost(request.host.c_str(), answer.address);
         {
            MutexGuard guard(mLock);
            mAnswers.push_back(answer);
         }
         // Fails only when the counter is full, which wakes the main thread anyway.
         const U64 one = 1;
         const ssize_t signalled = mWake >= 0 ? write(mWake, &one, sizeof(one)) : 0;
         (void)signalled;
      }
   }

   Mutex mLock;
   Semaphore mRequestsWaiting;
   std::deque<LookupRequest> mRequests;
   std::vector<LookupAnswer> mAnswers;
   int mWake;
   Thread mThread;
};

LookupWorker* gWorker = nullptr;
std::vector<PendingLookup> gPending;
U32 gNextId = 1;

LookupWorker& worker()
{
   // Never destroyed: the thread may be inside the resolver at exit.
   if (!gWorker)
   {
      gWorker = new LookupWorker;
      Platform::addWaitDescriptor(gWorker->wakeDescriptor());
   }
   return *gWorker;
}
} // namespace

namespace NetInternal
{
void beginLookup(Net::Socket socket, const char* host, U16 port)
{
   const U32 id = gNextId++;
   gPending.push_back(PendingLookup{id, socket, port});
   worker().queue(id, host);
}

void cancelLookup(Net::Socket socket)
{
   for (auto at = gPending.begin(); at != gPending.end(); ++at)
   {
      if (at->socket == socket)
      {
         worker().unqueue(at->id);
         gPending.erase(at);
         return;
      }
   }
}

void cancelAllLookups()
{
   gPending.clear();
   if (gWorker)
      gWorker->unqueueAll();
}

void takeFinishedLookups(LookupDone done)
{
   if (!gWorker)
      return;
   for (const LookupAnswer& answer : gWorker->takeAnswers())
   {
      for (auto at = gPending.begin(); at != gPending.end(); ++at)
      {
         if (at->id == answer.id)
         {
            const PendingLookup lookup = *at;
            gPending.erase(at);
            done(lookup.socket, answer.found, answer.address, lookup.port);
            break;
         }
      }
   }
}
} // namespace NetInternal
