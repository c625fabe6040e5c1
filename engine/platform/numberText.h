// The "%g" text of a number without going through the formatter for the
// common whole numbers, so scripts pay little to turn numbers into text; and
// the "%f" text of a 32-bit float, which callbacks hand to scripts often.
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
// The room the "%f" text of any F32 takes ("-" and 39 digits, the point, six
// decimals and the terminating zero fit), or of inf and nan.
const U32 FixedTextSize = 64;
// The same text formatString gives for "%f" of the value (buffer of at least
// FixedTextSize bytes); returns its length.
U32 formatFixedText(F32 value, char* buffer);
