// The script methods of "ConsoleLogger": attaching a logger to the console and detaching it.
#include "console/library/consoleLogger.h"

#include "console/scriptBinding.h"

SCRIPT_METHOD(ConsoleLogger, attach, bool, 2, 2, "() Attaches this object to the console and begins logging")
{
   return object->attach();
}

SCRIPT_METHOD(ConsoleLogger, detach, bool, 2, 2, "() Detaches this object from the console and stops logging")
{
   return object->detach();
}
