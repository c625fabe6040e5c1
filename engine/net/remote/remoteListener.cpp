// Listening sockets of the remote services.
#include "net/remote/remoteListener.h"

#include "platform/platform.h"

namespace
{
const S32 ListenBacklog = 4;
}

Net::Socket openRemoteListener(S32 port)
{
   // Checked before the cast to U16, which would turn 65537 into port 1.
   if (port <= 0 || port > 0xFFFF)
      return Net::NoSocket;
   Net::Socket listener = Net::createStreamSocket();
   if (listener == Net::NoSocket)
      return Net::NoSocket;
   if (Net::bindToPort(listener, U16(port), Net::AdminInterface) != Net::NoError ||
       Net::listenOn(listener, ListenBacklog) != Net::NoError)
   {
      // Closed here because the caller gets only NoSocket and couldn't release it.
      Net::closeSocketHandle(listener);
      return Net::NoSocket;
   }
   Net::setSocketBlocking(listener, false);
   Platform::addWaitDescriptor(listener);
   return listener;
}

void closeRemoteListener(Net::Socket& listener)
{
   if (listener == Net::NoSocket)
      return;
   // Unregistered while the handle is still open, so the wait never holds a closed descriptor.
   Platform::removeWaitDescriptor(listener);
   Net::closeSocketHandle(listener);
   listener = Net::NoSocket;
}
