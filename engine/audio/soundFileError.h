// The one error line a sound file that doesn't play gets:
// "<operation> - Could not load '<file>': <reason>." Readers say why a file
// has no sound; whoever knows the file's name prints it.
#pragma once

#include "platform/types.h"

// Prints the line and answers false, for `return refuseSoundFile(...)`.
bool refuseSoundFile(const char* operation, const char* fileName, const char* reason);
