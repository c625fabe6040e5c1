// Mutex: the engine's one lock type, re-entrant for its owning thread, taken
// either blocking or as a poll. newMutex is the factory shared code uses.
#pragma once

#include <atomic>

class Mutex
{
public:
   // Constant-initialised, so a Mutex with static storage is ready before any
   // code runs and stays usable through exit.
   constexpr Mutex() = default;
   ~Mutex() = default;

   Mutex(const Mutex&) = delete;
   Mutex& operator=(const Mutex&) = delete;

   // Blocking form waits without limit; the polling form only tests. True when
   // the lock was taken; a thread that holds it may take it again, and every
   // successful lock needs one unlock.
   bool lock(bool block = true)
   {
      // The object model and the memory manager take their locks several
      // times for every object a script makes, nearly always uncontended and
      // often nested: a nested take only counts, a free lock is taken by one
      // atomic exchange, and only a contended one goes to the kernel.
      const void* self = currentThreadTag();
      if (mOwner.load(std::memory_order_relaxed) == self)
      {
         ++mDepth;
         return true;
      }
      int seen = Free;
      if (!mState.compare_exchange_strong(seen, Held, std::memory_order_acquire, std::memory_order_relaxed) &&
          !(block && waitForRelease(seen)))
         return false;
      mOwner.store(self, std::memory_order_relaxed);
      mDepth = 1;
      return true;
   }

   // Gives back one hold. An unlock by a thread that holds nothing is ignored.
   void unlock()
   {
      if (mOwner.load(std::memory_order_relaxed) != currentThreadTag())
         return;
      if (--mDepth != 0)
         return;
      mOwner.store(nullptr, std::memory_order_relaxed);
      if (mState.exchange(Free, std::memory_order_release) == HeldWithWaiters)
         wakeOneWaiter();
   }

private:
   enum : int
   {
      Free = 0,
      Held = 1,
      HeldWithWaiters = 2,
   };

   // Unique to each running thread: the address its thread storage starts at.
   static const void* currentThreadTag() { return __builtin_thread_pointer(); }

   // Sleeps until the lock is free and takes it; always true.
   bool waitForRelease(int seen);
   void wakeOneWaiter();

   // Free, Held or HeldWithWaiters. Held inline so that the memory manager
   // can own a Mutex without allocating from itself.
   std::atomic<int> mState{Free};
   // The holding thread's tag (null when free) and how many times it holds
   // the lock; only the holder writes either.
   std::atomic<const void*> mOwner{nullptr};
   unsigned mDepth = 0;
};

// Allocates and constructs a mutex; the caller deletes it.
Mutex* newMutex();
