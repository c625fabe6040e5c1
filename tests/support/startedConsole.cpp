// Starting and stopping the console around a test binary.
#include "support/startedConsole.h"

#include "console/console.h"
#include "core/stringTable.h"

void StartedConsole::SetUp()
{
   if (!StringTable::isStarted())
      StringTable::startUp();
   Con::startUp();
}

void StartedConsole::TearDown()
{
   Con::closeDown();
}
