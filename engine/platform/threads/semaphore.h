// Semaphore: a counting semaphore (maximum count 0x7fffffff) with a polling
// wait and a blocking wait that may time out.
#pragma once

#include "platform/types.h"

#include <semaphore.h>

class Semaphore
{
public:
   // Time-out value that waits without limit.
   static constexpr U32 WaitForever = 0xffffffffu;

   explicit Semaphore(S32 initialCount = 0);
   ~Semaphore();

   Semaphore(const Semaphore&) = delete;
   Semaphore& operator=(const Semaphore&) = delete;

   // Blocking: waits until a count is taken (true) or the time-out runs out
   // (false). Polling: takes a count only when one is free at once.
   bool wait(bool block = true, U32 timeoutMs = WaitForever);
   void post();

private:
   sem_t mHandle;
   bool mHasHandle;
};
