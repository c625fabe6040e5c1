// Mutex: the engine's one lock type, re-entrant for its owning thread, taken
// either blocking or as a poll. newMutex is the factory shared code uses.
#pragma once

#include <pthread.h>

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
   virtual bool lock(bool block = true);
   virtual void unlock();

private:
   // Held inline so that the memory manager can own a Mutex without
   // allocating from itself.
   pthread_mutex_t mHandle;
   bool mHasHandle;
};

// Allocates and constructs a mutex; the caller deletes it.
Mutex* newMutex();
