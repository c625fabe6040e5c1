// POSIX back-end of Thread: pthreads for the threads, the kernel thread id as
// ThreadId, and the thread entry routine that registers each running thread.
#include "platform/threads/thread.h"

#include "platform/threads/semaphore.h"
#include "platform/threads/threadManager.h"

#include <pthread.h>
#include <unistd.h>

struct ThreadRecord
{
   ThreadRunFunction runFunction;
   void* argument;
   Thread* owner;
   pthread_t handle;
   bool hasHandle;
   // Taken by launch and given back by the thread when its run is over.
   Semaphore startGate;
   std::atomic<ThreadId> id;
   std::atomic<bool> finished;

   ThreadRecord(ThreadRunFunction run, void* arg, Thread* thread)
      : runFunction(run), argument(arg), owner(thread), handle(), hasHandle(false), startGate(1), id(0), finished(true)
   {
   }
};

Thread::Thread(ThreadRunFunction runFunction, void* argument, bool startNow)
   : mStopRequested(false), mRecord(new ThreadRecord(runFunction, argument, this))
{
   if (startNow)
      launch();
}

Thread::~Thread()
{
   mStopRequested.store(true, std::memory_order_release);
   waitForExit();
   delete mRecord;
}

void Thread::execute(void* argument)
{
   if (mRecord->runFunction)
      mRecord->runFunction(argument);
}

bool Thread::launch()
{
   if (isRunning())
      return false;

   mRecord->startGate.wait(true, Semaphore::WaitForever);
   // A previous run that ended without anyone waiting still holds its OS
   // thread; it has finished, so this join returns at once.
   waitForExit();

   mStopRequested.store(false, std::memory_order_release);
   mRecord->id.store(0, std::memory_order_relaxed);
   mRecord->finished.store(false, std::memory_order_release);
   if (pthread_create(&mRecord->handle, nullptr, &Thread::entry, mRecord) != 0)
   {
      // Nothing will run to give the gate back, so give it back here: the
      // next launch must not wait for a thread that never existed.
      mRecord->finished.store(true, std::memory_order_release);
      mRecord->startGate.post();
      return false;
   }
   mRecord->hasHandle = true;
   return true;
}

bool Thread::isRunning() const
{
   return mRecord->hasHandle && !mRecord->finished.load(std::memory_order_acquire);
}

bool Thread::waitForExit()
{
   if (!mRecord->hasHandle)
      return true;
   mRecord->hasHandle = false;
   return pthread_join(mRecord->handle, nullptr) == 0;
}

ThreadId Thread::getId() const
{
   return mRecord->id.load(std::memory_order_acquire);
}

namespace
{
// Asking once saves a system call on every later test for the main thread.
// The thread that forks goes on in the child under a new id, so the child
// asks again.
void forgetThreadIdInChild()
{
   threadDetail::tCurrentThreadId = 0;
}

const int gForkHandlerInstalled = pthread_atfork(nullptr, nullptr, forgetThreadIdInChild);
} // namespace

ThreadId Thread::askCurrentThreadId()
{
   threadDetail::tCurrentThreadId = ThreadId(gettid());
   return threadDetail::tCurrentThreadId;
}

void* Thread::entry(void* argument)
{
   ThreadRecord* record = static_cast<ThreadRecord*>(argument);
   Thread* owner = record->owner;
   record->id.store(getCurrentThreadId(), std::memory_order_release);
   ThreadManager::addThread(owner);
   owner->execute(record->argument);
   ThreadManager::removeThread(owner);
   record->finished.store(true, std::memory_order_release);
   record->startGate.post();
   return nullptr;
}
