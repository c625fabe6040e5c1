// The script function that turns the console window on and off.
#include "console/scriptBinding.h"
#include "platform/winConsole.h"

SCRIPT_FUNCTION(enableWinConsole, void, 2, 2, "(bool enable) Shows every console line in the console window, "
                                              "and runs the lines typed there, or stops doing so.")
{
   WinConsole::enable(args.getBool(0));
}
