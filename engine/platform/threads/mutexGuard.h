// MutexGuard: holds a Mutex for the lifetime of a scope, so every return path
// unlocks it.
#pragma once

#include "platform/threads/mutex.h"

class MutexGuard
{
public:
   explicit MutexGuard(Mutex& mutex)
      : mMutex(&mutex), mLocked(mutex.lock(true))
   {
   }

   explicit MutexGuard(Mutex* mutex)
      : mMutex(mutex), mLocked(mutex && mutex->lock(true))
   {
   }

   ~MutexGuard()
   {
      if (mLocked)
         mMutex->unlock();
   }

   MutexGuard(const MutexGuard&) = delete;
   MutexGuard& operator=(const MutexGuard&) = delete;

   // False only when there was no mutex to take (a null pointer).
   bool isLocked() const { return mLocked; }

private:
   Mutex* mMutex;
   bool mLocked;
};
