// File names as scripts write them: "./x" names a file beside the running
// script, "~/x" one in the running script's mod (its first folder); and the
// full paths the scene savers and the input-binding writer use, with their
// way back into script files.
#pragma once

#include "platform/types.h"

namespace Con
{
// The name expanded into out (size bytes, terminator included); other names
// are copied. False, with an error and an empty out, when the running script's
// name has no folder or the result would not fit.
bool expandRelativeFilename(char* out, U32 size, const char* name);
} // namespace Con

// The full path of a script's file name: "./" (or a lone '.') against the
// running script's folder, "../" too, "~/" (or '~') against its mod, anything
// else against the working folder. Path expandos ("^name/") are reported and
// ignored. Always true; out is empty when the result doesn't fit.
bool expandScriptFilename(char* out, U32 size, const char* name);
// The path as a script file should store it: relative to the working folder or
// the main-script folder when it lies inside one, else as it is (cut to fit).
bool collapseScriptFilename(char* out, U32 size, const char* path);
