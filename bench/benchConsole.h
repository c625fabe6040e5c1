// Benchmarks that run script code or touch script variables start the string
// table and the console once, whichever benchmark comes first.
#pragma once

#include "console/console.h"
#include "core/stringTable.h"

inline void ensureConsoleStarted()
{
   if (!StringTable::isStarted())
      StringTable::startUp();
   if (!Con::isAvailable())
      Con::startUp();
}
