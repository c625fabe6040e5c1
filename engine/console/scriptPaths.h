// File names as scripts write them: "./x" names a file beside the running
// script, "~/x" one in the running script's mod (its first folder); and the
// way paths are written back into script files.
#pragma once

#include "platform/types.h"

namespace Con
{
// The name expanded into out (size bytes, terminator included); other names
// are copied. A script at the game's top (its name has no folder) gives the
// name without its prefix, relative to the game's folder; a script outside the
// game's folder (its name is absolute) is its own mod. False, with an error
// and an empty out, when the result would not fit.
bool expandRelativeFilename(char* out, U32 size, const char* name);
} // namespace Con

// The path as a script file should store it: relative to the working folder or
// the main-script folder when it lies inside one, else as it is (cut to fit).
bool collapseScriptFilename(char* out, U32 size, const char* path);
