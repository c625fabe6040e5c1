// The network interface pointer and the master-server address variable.
#include "platform/netServices.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"

NetInterface* gNetInterface = nullptr;

namespace
{
StringEntry gMasterServerAddress = nullptr;
} // namespace

void registerMasterServerAddress()
{
   gMasterServerAddress = StringTable::intern("", false);
   Con::bindVariable("MasterServerAddress", TypeString, &gMasterServerAddress);
}
