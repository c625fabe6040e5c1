// Linux back-end of Mutex's contended path: a short spin, then a futex word
// that waiters sleep on in the kernel, woken one at a time by the releasing
// thread.
#include "platform/threads/mutex.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

// The kernel waits on the state word itself.
static_assert(sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free);

namespace
{
// A few microseconds (a pause costs 10 to 150 cycles, by processor): longer
// than the memory manager and the object tables hold their locks, shorter
// than a sleep and a wake in the kernel.
const int SpinRounds = 100;

inline void pauseProcessor()
{
#if defined(__x86_64__) || defined(__i386__)
   __builtin_ia32_pause();
#elif defined(__aarch64__)
   asm volatile("yield");
#endif
}
} // namespace

bool Mutex::waitForRelease(int seen)
{
   // Most holds are short: the lock is watched for a while before the thread
   // sleeps. A lock taken here is marked as held without waiters; if others
   // sleep, the next of them to wake marks it again.
   for (int round = 0; round < SpinRounds; ++round)
   {
      pauseProcessor();
      seen = mState.load(std::memory_order_relaxed);
      if (seen == Free && mState.compare_exchange_weak(seen, Held, std::memory_order_acquire, std::memory_order_relaxed))
         return true;
   }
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
