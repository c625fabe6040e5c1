// Networking as the program has it so far: no net string table, no telnet
// console or debugger, and no TCP objects, so no socket belongs to anyone.
#include "platform/netServices.h"

#include "console/console.h"

void createNetStringTable()
{
}

void destroyNetStringTable()
{
}

void createTelnetConsole()
{
}

void destroyTelnetConsole()
{
}

void pollTelnetConsole()
{
}

void createTelnetDebugger()
{
}

void destroyTelnetDebugger()
{
}

void pollTelnetDebugger()
{
}

void handleSocketAccept(const PlatformEvent&)
{
}

void handleSocketReceive(const PlatformEvent&)
{
   Con::printNormal("Got bad connected receive event.");
}

void handleSocketState(const PlatformEvent&)
{
}
