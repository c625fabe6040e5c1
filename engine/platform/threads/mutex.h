// Mutex: the engine's one lock type, re-entrant for its owning thread, taken
// either blocking or as a poll. newMutex is the factory shared code uses.
#pragma once

#include <atomic>

class Mutex
{
public:
   Mutex();
   virtual ~Mutex();

   Mutex(const Mutex&) = delete;
   Mutex& operator=(const Mutex&) = delete;

   // Blocking form waits without limit; the polling form only tests. True when
   // the lock was taken; a thread that holds it may take it again, and every
   // successful lock needs one unlock.
   bool lock(bool block = true)
   {
      // The object registry takes its locks many times over for every object
      // it makes, nearly always uncontended and often nested: a nested take
      // only counts, a free lock is taken by one atomic exchange, and only a
      // contended one goes to the kernel.
      if (mOwner.load(std::memory_order_relaxed) == currentThreadTag())
      {
         ++mDepth;
         return true;
      }
      return lockFirst(block);
   }
   void unlock()
   {
      if (mOwner.load(std::memory_order_relaxed) != currentThreadTag())
         return;
      if (--mDepth == 0)
         unlockLast();
   }

private:
   // An address unique to the calling thread while it runs.
   static const void* currentThreadTag()
   {
      static thread_local char tag;
      return &tag;
   }
   bool lockFirst(bool block);
   void unlockLast();

   // 0 free, 1 held, 2 held with threads waiting. Held inline so that the
   // memory manager can own a Mutex without allocating from itself.
   std::atomic<int> mState;
   // The holding thread's tag (null when free) and how many times it holds
   // the lock; only the holder writes either.
   std::atomic<const void*> mOwner;
   unsigned mDepth;
};

// Allocates and constructs a mutex; the caller deletes it.
Mutex* newMutex();
