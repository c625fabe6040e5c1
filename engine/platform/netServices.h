// NetServices: what the application object and the frame loop ask of
// networking: the game's network interface with its packet handler and send
// phases, the net string table, the telnet console and debugger, the TCP
// objects' socket events and the master-server address. This class answers for
// a program without networking above the socket layer: no interface, no table
// to make, no telnet console or debugger, no TCP objects; networking derives
// from it. What an implementation takes from the system (SDL objects, GL names,
// AL buffers and sources, FreeType faces) it holds in RAII wrappers from the
// moment it exists.
#pragma once

#include "core/stringTable.h"
#include "platform/platformEvent.h"
#include "platform/transportAddress.h"

class NetInterface
{
public:
   virtual ~NetInterface() {}

   // One received datagram of 1 to MaxPacketBytes bytes.
   virtual void dispatchDatagram(const TransportAddress& sender, const U8* data, U32 size) = 0;
   // The time step's phases; each sends only what is due.
   virtual void sendServerPackets() = 0;
   virtual void sendClientPackets() = 0;
   virtual void handleTimeouts() = 0;
};

class NetServices
{
public:
   virtual ~NetServices();

   // The game's network interface, or null; none of its calls happens
   // without one. Not owned.
   NetInterface* netInterface() const { return mNetInterface; }
   void setNetInterface(NetInterface* netInterface) { mNetInterface = netInterface; }

   virtual void createNetStringTable();
   virtual void destroyNetStringTable();

   virtual void createTelnetConsole();
   virtual void destroyTelnetConsole();
   virtual void pollTelnetConsole();
   virtual void createTelnetDebugger();
   virtual void destroyTelnetDebugger();
   virtual void pollTelnetDebugger();

   // Socket events, handed to the TCP object that owns the event's socket.
   virtual void handleSocketAccept(const PlatformEvent& event);
   virtual void handleSocketReceive(const PlatformEvent& event);
   virtual void handleSocketState(const PlatformEvent& event);

   // The storage behind "$MasterServerAddress", bound at game start-up.
   StringEntry* masterServerAddressSetting() { return &mMasterServerAddress; }

private:
   NetInterface* mNetInterface = nullptr;
   StringEntry mMasterServerAddress = nullptr;
};
