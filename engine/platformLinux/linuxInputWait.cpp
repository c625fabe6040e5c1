// Waiting between frames on Linux: one poll() over the descriptors other
// layers registered, with the rest of the frame interval as its time-out.
#include "platform/platform.h"

#include <poll.h>

namespace
{
// The console window's stdin, the datagram socket and the TCP sockets of the
// game's connections.
const U32 maxDescriptors = 256;
pollfd gDescriptors[maxDescriptors];
U32 gDescriptorCount = 0;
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
   // Input, the time-out and a signal (a quit request among them) all end the
   // wait; the caller measures how long it really took.
   poll(gDescriptors, gDescriptorCount, int(ms));
}
} // namespace Platform
