// The script function that shows a message box.
#include "console/scriptBinding.h"
#include "platform/messageBoxes.h"

// Shows a platform message box from two to four script arguments: buttons and icon arrive as names
// that are looked up first, with null standing for a name left out, and the box's result goes back
// to the script as it is.
SCRIPT_FUNCTION(messageBox, S32, 3, 5,
                "(title, message, [buttons], [icon]) Shows a message box and returns the pressed button's code "
                "($MROk, $MRCancel, $MRRetry, $MRDontSave). buttons: Ok, OkCancel, RetryCancel, SaveDontSave or "
                "SaveDontSaveCancel; icon: Information, Warning, Stop or Question.")
{
   return Platform::messageBox(args.text(0), args.text(1), messageBoxButtonsNamed(args.text(2, nullptr)),
                               messageBoxIconNamed(args.text(3, nullptr)));
}
