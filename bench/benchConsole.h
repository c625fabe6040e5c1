// Benchmarks that run script code or touch script variables start the string
// table and the console once, whichever benchmark comes first; those that use
// objects or events start the simulation too.
#pragma once

#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/stringTable.h"

inline void ensureConsoleStarted()
{
   if (!StringTable::isStarted())
      StringTable::startUp();
   if (!Con::isAvailable())
      Con::startUp();
}

inline void ensureSimulationStarted()
{
   ensureConsoleStarted();
   if (!Sim::isStarted())
      Sim::startUp();
}
