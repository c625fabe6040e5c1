// Linux back-end of Mutex's contended path: a futex word that waiters sleep on
// in the kernel, woken one at a time by the releasing thread.
#include "platform/threads/mutex.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

// The kernel waits on the state word itself.
static_assert(sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free);

bool Mutex::waitForRelease(int seen)
{
   // Marked as waited for before sleeping, so that the holder's unlock wakes
   // a sleeper; a thread that takes the lock this way keeps the mark, as
   // others may still sleep behind it.
   if (seen != HeldWithWaiters)
      seen = mState.exchange(HeldWithWaiters, std::memory_order_acquire);
   while (seen != Free)
   {
      syscall(SYS_futex, reinterpret_cast<int*>(&mState), FUTEX_WAIT_PRIVATE, HeldWithWaiters, nullptr, nullptr, 0);
      seen = mState.exchange(HeldWithWaiters, std::memory_order_acquire);
   }
   return true;
}

void Mutex::wakeOneWaiter()
{
   syscall(SYS_futex, reinterpret_cast<int*>(&mState), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

Mutex* newMutex()
{
   return new Mutex();
}
