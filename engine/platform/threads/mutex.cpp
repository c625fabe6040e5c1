// Linux back-end of Mutex: a futex word taken by atomic exchange, waited on
// in the kernel only under contention, below the owner and depth count that
// make it re-entrant.
#include "platform/threads/mutex.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
void futexWait(std::atomic<int>& word, int expected)
{
   syscall(SYS_futex, reinterpret_cast<int*>(&word), FUTEX_WAIT_PRIVATE, expected, nullptr, nullptr, 0);
}

void futexWakeOne(std::atomic<int>& word)
{
   syscall(SYS_futex, reinterpret_cast<int*>(&word), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}
} // namespace

Mutex::Mutex() : mState(0), mOwner(nullptr), mDepth(0)
{
}

Mutex::~Mutex() = default;

bool Mutex::lockFirst(bool block)
{
   int seen = 0;
   if (!mState.compare_exchange_strong(seen, 1, std::memory_order_acquire))
   {
      if (!block)
         return false;
      // Marked as waited for before sleeping, so the holder's unlock wakes us.
      if (seen != 2)
         seen = mState.exchange(2, std::memory_order_acquire);
      while (seen != 0)
      {
         futexWait(mState, 2);
         seen = mState.exchange(2, std::memory_order_acquire);
      }
   }
   mOwner.store(currentThreadTag(), std::memory_order_relaxed);
   mDepth = 1;
   return true;
}

void Mutex::unlockLast()
{
   mOwner.store(nullptr, std::memory_order_relaxed);
   if (mState.exchange(0, std::memory_order_release) == 2)
      futexWakeOne(mState);
}

Mutex* newMutex()
{
   return new Mutex();
}
