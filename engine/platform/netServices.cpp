// The net services of a program without networking above the socket layer.
#include "platform/netServices.h"

NetServices::~NetServices() = default;

// The create, destroy and poll calls have empty bodies, so they may come in any order or number
// without effect.
void NetServices::createNetStringTable()
{
}

void NetServices::destroyNetStringTable()
{
}

void NetServices::createTelnetConsole()
{
}

void NetServices::destroyTelnetConsole()
{
}

void NetServices::pollTelnetConsole()
{
}

void NetServices::createTelnetDebugger()
{
}

void NetServices::destroyTelnetDebugger()
{
}

void NetServices::pollTelnetDebugger()
{
}

// The socket handlers leave their event unread, so whatever it carries is dropped here.
void NetServices::handleSocketAccept(const PlatformEvent&)
{
}

void NetServices::handleSocketReceive(const PlatformEvent&)
{
}

void NetServices::handleSocketState(const PlatformEvent&)
{
}
