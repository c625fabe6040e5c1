// Script file names: the expansion of names written relative to the running
// script ("./") or to its game folder ("~/") into usable paths.
#pragma once

#include "platform/types.h"

namespace Con
{
// Writes the expanded name into buffer; false when it cannot be expanded or
// does not fit (size must exceed its length).
bool expandRelativeFilename(char* buffer, U32 size, const char* name);
} // namespace Con
