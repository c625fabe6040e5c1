// The game's part in the TCP tests that run in process: the socket layer's
// events handed to the TCP objects as the game hands them, and a frame's
// poll of the sockets.
#pragma once

#include "platform/gameInterface.h"

#include <functional>

class TcpGame : public GameInterface
{
public:
   // Run once, right after the next received bytes were handled.
   std::function<void()> afterReceive;

   void onSocketAccept(const PlatformEvent& event) override;
   void onSocketReceive(const PlatformEvent& event) override;
   void onSocketNotify(const PlatformEvent& event) override;

   // One frame's TCP poll and the dispatch of what it posted.
   void frame();
};
