// POSIX back-end of Mutex: a recursive pthread mutex.
#include "platform/threads/mutex.h"

Mutex::Mutex()
   : mHasHandle(false)
{
   pthread_mutexattr_t attributes;
   if (pthread_mutexattr_init(&attributes) != 0)
      return;
   if (pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE) == 0)
      mHasHandle = pthread_mutex_init(&mHandle, &attributes) == 0;
   pthread_mutexattr_destroy(&attributes);
}

Mutex::~Mutex()
{
   if (mHasHandle)
      pthread_mutex_destroy(&mHandle);
}

bool Mutex::lock(bool block)
{
   if (!mHasHandle)
      return false;
   return (block ? pthread_mutex_lock(&mHandle) : pthread_mutex_trylock(&mHandle)) == 0;
}

void Mutex::unlock()
{
   if (mHasHandle)
      pthread_mutex_unlock(&mHandle);
}

Mutex* newMutex()
{
   return new Mutex();
}
