// Waiting between frames on Linux: one poll() over the descriptors other
// layers registered and an event descriptor other threads wake it through,
// with the rest of the frame interval as its time-out.
#include "platform/platform.h"

#include <atomic>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace
{
// The console window's stdin, the datagram socket and the TCP sockets of the
// game's connections; one place more for the wake descriptor.
const U32 maxDescriptors = 256;
pollfd gDescriptors[maxDescriptors + 1];
U32 gDescriptorCount = 0;

// Made before any thread can wake the wait, never closed: a thread may wake
// it during shut-down.
const int gWakeDescriptor = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);

// The thread that waits; until it first does, nobody waits to be woken.
std::atomic<bool> gWaiterKnown{false};
std::thread::id gWaiter;
} // namespace

namespace Platform
{
void addWaitDescriptor(S32 descriptor, U32 waitFor)
{
   const short events = short(((waitFor & WaitReadable) ? POLLIN : 0) | ((waitFor & WaitWritable) ? POLLOUT : 0));
   for (U32 i = 0; i < gDescriptorCount; ++i)
   {
      if (gDescriptors[i].fd == descriptor)
      {
         gDescriptors[i].events = events;
         return;
      }
   }
   if (gDescriptorCount == maxDescriptors)
      return;
   gDescriptors[gDescriptorCount++] = pollfd{descriptor, events, 0};
}

void removeWaitDescriptor(S32 descriptor)
{
   for (U32 i = 0; i < gDescriptorCount; ++i)
   {
      if (gDescriptors[i].fd == descriptor)
      {
         gDescriptors[i] = gDescriptors[--gDescriptorCount];
         return;
      }
   }
}

void waitForInput(U32 ms)
{
   if (ms == 0)
      return;
   if (!gWaiterKnown.load(std::memory_order_acquire))
   {
      gWaiter = std::this_thread::get_id();
      gWaiterKnown.store(true, std::memory_order_release);
   }
   U32 count = gDescriptorCount;
   if (gWakeDescriptor >= 0)
      gDescriptors[count++] = pollfd{gWakeDescriptor, POLLIN, 0};
   // Input, a wake, the time-out and a signal (a quit request among them) all
   // end the wait; the caller measures how long it really took.
   if (poll(gDescriptors, count, int(ms)) > 0 && gWakeDescriptor >= 0 && (gDescriptors[count - 1].revents & POLLIN))
   {
      eventfd_t wakes;
      eventfd_read(gWakeDescriptor, &wakes);
   }
}

void wakeWaitingThread()
{
   if (gWakeDescriptor < 0 || !gWaiterKnown.load(std::memory_order_acquire) ||
       std::this_thread::get_id() == gWaiter)
      return;
   // Fails only when the counter is full, which wakes the wait anyway.
   eventfd_write(gWakeDescriptor, 1);
}
} // namespace Platform
