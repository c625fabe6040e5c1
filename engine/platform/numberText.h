// The "%g" text of a number without going through the formatter for the
// common whole numbers, so scripts pay little to turn numbers into text.
#pragma once

#include "platform/types.h"

// The same text formatString gives for "%g" (buffer of at least 32 bytes);
// returns its length.
U32 formatFloatText(F64 value, char* buffer);
// The room the "%d" text of any S32 takes, its terminating zero included.
const U32 IntTextSize = 12;
// The "%d" text of value (buffer of at least IntTextSize bytes); returns its
// length.
U32 formatIntText(S32 value, char* buffer);
