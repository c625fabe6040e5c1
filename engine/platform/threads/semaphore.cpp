// POSIX back-end of Semaphore. Timed waits run on the monotonic clock, so a
// change of the wall clock neither shortens nor stretches them.
#include "platform/threads/semaphore.h"

#include <cerrno>
#include <ctime>

Semaphore::Semaphore(S32 initialCount)
   : mHasHandle(initialCount >= 0 && sem_init(&mHandle, 0, U32(initialCount)) == 0)
{
}

Semaphore::~Semaphore()
{
   if (mHasHandle)
      sem_destroy(&mHandle);
}

bool Semaphore::wait(bool block, U32 timeoutMs)
{
   if (!mHasHandle)
      return false;

   if (!block)
   {
      while (sem_trywait(&mHandle) != 0)
         if (errno != EINTR)
            return false;
      return true;
   }

   if (timeoutMs == WaitForever)
   {
      while (sem_wait(&mHandle) != 0)
         if (errno != EINTR)
            return false;
      return true;
   }

   timespec deadline;
   clock_gettime(CLOCK_MONOTONIC, &deadline);
   deadline.tv_sec += timeoutMs / 1000;
   deadline.tv_nsec += long(timeoutMs % 1000) * 1000000L;
   if (deadline.tv_nsec >= 1000000000L)
   {
      deadline.tv_sec += 1;
      deadline.tv_nsec -= 1000000000L;
   }
   while (sem_clockwait(&mHandle, CLOCK_MONOTONIC, &deadline) != 0)
      if (errno != EINTR)
         return false;
   return true;
}

void Semaphore::post()
{
   if (mHasHandle)
      sem_post(&mHandle);
}
