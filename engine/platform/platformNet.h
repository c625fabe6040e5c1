// The socket layer: the program's only way to the network. Datagrams are
// polled once per frame, TCP activity once per platform step, and both become
// platform events.
#pragma once

#include "platform/types.h"

namespace Net
{
// Library start-up and shut-down; start-up failing stops the program.
bool init();
void shutdown();
// The datagram poll of each frame.
void process();
// The TCP poll of each platform step.
void processStreamSockets();
// Opens the datagram port; true when a datagram socket is open.
bool openPort(S32 port);
} // namespace Net
