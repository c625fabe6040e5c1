// File names as scripts write them: "./x" names a file beside the running
// script, "~/x" one in the running script's mod (its first folder).
#pragma once

#include "platform/types.h"

namespace Con
{
// The name expanded into out (size bytes, terminator included); other names
// are copied. False, with an error and an empty out, when the running script's
// name has no folder or the result would not fit.
bool expandRelativeFilename(char* out, U32 size, const char* name);
} // namespace Con
