// The script debugger's slots; empty until a debugger fills them.
#include "console/debuggerHooks.h"

namespace Con
{
DebuggerHooks debugger = {};
} // namespace Con
