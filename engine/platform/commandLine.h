// Splitting one command-line text into arguments: words end at white space
// outside double quotes; a quote that opens or closes a word is dropped,
// quotes inside a word stay.
#pragma once

#include "core/tVector.h"

// Appends the arguments as copies from the engine heap (free with delete[]).
void splitCommandLine(const char* text, Vector<char*>& arguments);
