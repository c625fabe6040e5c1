// Thread: an OS thread whose body is a virtual operation (or a plain run
// function), with a start gate so one Thread object never runs twice at once
// and a stop request its body polls.
#pragma once

#include "platform/types.h"

#include <atomic>

typedef U32 ThreadId;
typedef void (*ThreadRunFunction)(void* argument);

struct ThreadRecord;

namespace threadDetail
{
// The calling thread's kernel id, stable for the thread's life; 0 until
// first asked, and again in a forked child.
inline thread_local ThreadId tCurrentThreadId = 0;
} // namespace threadDetail

class Thread
{
public:
   // Subclasses pass no run function and override execute.
   explicit Thread(ThreadRunFunction runFunction = nullptr, void* argument = nullptr, bool startNow = false);

   // Asks the body to stop and waits for it, so a body must poll
   // isStopRequested in its loops. A subclass whose body uses its own members
   // must stop and wait in its own destructor.
   virtual ~Thread();

   Thread(const Thread&) = delete;
   Thread& operator=(const Thread&) = delete;

   // The body; the base calls the run function when there is one.
   virtual void execute(void* argument);

   // Does nothing while the thread runs. Otherwise waits until the previous
   // run has ended, clears the stop request and starts the thread. False
   // when the thread was not started (already running, or the OS refused).
   bool launch();

   bool isRunning() const;

   // Waits for the end of the thread and releases it; false only when the
   // wait failed. True at once when nothing was started.
   bool waitForExit();

   // The OS id recorded by the running thread (0 until it has recorded it).
   ThreadId getId() const;

   bool isStopRequested() const { return mStopRequested.load(std::memory_order_acquire); }

   // Inline: the profiler asks on every zone entry and exit.
   static ThreadId getCurrentThreadId()
   {
      if (KORVAL_LIKELY(threadDetail::tCurrentThreadId != 0))
         return threadDetail::tCurrentThreadId;
      return askCurrentThreadId();
   }

protected:
   // Written by the owner, read by the body.
   std::atomic<bool> mStopRequested;

private:
   static void* entry(void* record);
   // Asks the kernel once per thread (and again in a forked child).
   static ThreadId askCurrentThreadId();

   ThreadRecord* mRecord;
};

inline bool sameThreadId(ThreadId a, ThreadId b)
{
   return a == b;
}
