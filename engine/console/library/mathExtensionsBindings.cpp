// The script function that reinstalls the math kernels.
#include "console/scriptBinding.h"
#include "platform/mathExtensions.h"

// Hands the script's words unread to the platform's mathInit, which does all the matching. The
// limit of 10 counts the function's own name, which leaves room for nine extension names.
SCRIPT_FUNCTION(mathInit, void, 1, 10,
                "( extension ) Use the MathInit function to install a specified math extensions, or to detect and "
                "enable all extensions. "
                "Give up to nine of \"DETECT\", \"C\", \"FPU\", \"MMX\", \"3DNOW\" and \"SSE\", in any "
                "letter case. None, or \"DETECT\" anywhere, installs what the processor offers; otherwise what is "
                "named and offered is installed, and unknown names are reported and skipped.")
{
   mathInit(args.count(), args.texts());
}
