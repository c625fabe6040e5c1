// Networking as the program has it so far: no net string table to make, no
// telnet console or debugger, and no TCP objects for socket events.
#include "platform/netServices.h"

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
}

void handleSocketState(const PlatformEvent&)
{
}
