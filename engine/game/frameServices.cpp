// The engine's own frame services.
#include "game/frameServices.h"

#include "console/objects/simEvents.h"
#include "platform/audioServices.h"
#include "platform/gameInterface.h"
#include "platform/netServices.h"
#include "platform/platform.h"
#include "platform/platformNet.h"

const FrameServices& FrameServices::engine()
{
   // Entries match the fields by position, so the order must follow the struct: several share a
   // type, and a swap would still compile. The lambdas read Game at each call, not when the table
   // is made.
   static const FrameServices services = {
      Net::process,
      Platform::process,
      [] { Game->services().net().pollTelnetConsole(); },
      [] { Game->services().net().pollTelnetDebugger(); },
      Platform::waitForInput,
      Sim::advanceBy,
      Sim::timeToNextEvent,
      [] { Game->services().audio().update(); },
   };
   return services;
}
