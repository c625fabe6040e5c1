// What the application object and the frame loop ask of networking: the
// game's network interface with its packet handler and send phases, the net
// string table, the telnet console and debugger, the TCP objects' socket
// events and the master-server address.
#pragma once

#include "platform/platformEvent.h"

class NetInterface
{
public:
   virtual ~NetInterface() {}

   // One received datagram (a DatagramEvent record).
   virtual void processPacketReceiveEvent(const PlatformEvent& datagram) = 0;
   // The time step's phases; each sends only what is due.
   virtual void sendServerPackets() = 0;
   virtual void sendClientPackets() = 0;
   virtual void handleTimeouts() = 0;
};

// The game's network interface; none of its calls happens without one.
extern NetInterface* gNetInterface;

void createNetStringTable();
void destroyNetStringTable();

void createTelnetConsole();
void destroyTelnetConsole();
void pollTelnetConsole();
void createTelnetDebugger();
void destroyTelnetDebugger();
void pollTelnetDebugger();

// Socket events, handed to the TCP object that owns the event's socket.
void handleSocketAccept(const PlatformEvent& event);
void handleSocketReceive(const PlatformEvent& event);
void handleSocketState(const PlatformEvent& event);

// Binds "$MasterServerAddress" to native text that starts empty.
void registerMasterServerAddress();
