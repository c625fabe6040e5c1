// Bob Jenkins' lookup2 hash of a byte string: the hash behind StringKeyMap.
#pragma once

#include "platform/types.h"

U32 lookup2Hash(const U8* bytes, U32 length, U32 initial);

// The hash of text with ASCII letters folded to lower case, computed without
// a folded copy, so keys of any length hash in full.
U32 lookup2HashFolded(const char* text, U32 length, U32 initial);
