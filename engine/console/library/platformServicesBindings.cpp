// The script functions of the small platform services: outside programs, the
// display adapter's ids and the Korean-build query.
#include "console/library/shellExecute.h"

#include "console/console.h"
#include "console/scriptBinding.h"
#include "platform/displayDevice.h"
#include "platform/platform.h"

// Hands script arguments to platform calls and returns or publishes the answers; the two argument
// limits count the function's own name, so 2 to 4 here means one to three arguments.
SCRIPT_FUNCTION(shellExecute, bool, 2, 4,
                "(executable, [args], [directory]) Starts the program with the arguments in the directory, or opens "
                "a document with the desktop's opener; onExecuteDone(1) is called when it ends.")
{
   // A missing argument text or directory needs no test here, because shellExecute treats null and
   // empty alike.
   return shellExecute(args.text(0), args.text(1), args.text(2));
}

SCRIPT_FUNCTION(initDisplayDeviceInfo, void, 1, 1,
                "() Reads the primary display adapter's vendor and device ids into $PCI_VEN and $PCI_DEV.")
{
   Con::printNormal("Reading Display Device information...");
   // On Linux this sysfs directory lists the graphics devices.
   const DisplayDeviceIds ids = readDisplayDeviceIds("/sys/class/drm");
   Con::printNormal("   Primary Display Device Found:");
   Con::printNormal("      Vendor Id: %s", ids.vendor.c_str());
   Con::printNormal("      Device Id: %s", ids.device.c_str());
   // The function returns nothing, so these two variables are how a script gets the ids; a later
   // call overwrites them.
   Con::writeVariable("PCI_VEN", ids.vendor.c_str());
   Con::writeVariable("PCI_DEV", ids.device.c_str());
}

SCRIPT_FUNCTION(isKoreanBuild, bool, 1, 1, "() Whether this is the Korean build.")
{
   return Platform::isKoreanBuild();
}
