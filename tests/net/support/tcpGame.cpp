// Socket events of in-process TCP tests.
#include "net/support/tcpGame.h"

#include "net/stream/tcpObject.h"
#include "platform/platformNet.h"

// Passes socket events on to the TCP objects, and frame() polls the sockets before it dispatches
// what the poll posted.
void TcpGame::onSocketAccept(const PlatformEvent& event)
{
   TCPObject::handleAcceptEvent(event);
}

void TcpGame::onSocketReceive(const PlatformEvent& event)
{
   TCPObject::handleReceiveEvent(event);
   if (afterReceive)
   {
      // Taken out and cleared before the call, so the function may set a new afterReceive for the
      // next bytes.
      const std::function<void()> run = std::move(afterReceive);
      afterReceive = nullptr;
      run();
   }
}

void TcpGame::onSocketNotify(const PlatformEvent& event)
{
   TCPObject::handleStateEvent(event);
}

void TcpGame::frame()
{
   Net::processStreamSockets();
   processEvents();
}
