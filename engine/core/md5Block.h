// The MD5 compression function (RFC 1321) on one 64-byte block: the
// challenge digest of the connect handshake is one application of it to
// sixteen words, with no padding or length block.
#pragma once

#include "platform/types.h"

// The standard initial chaining values A, B, C, D.
void md5InitialState(U32 state[4]);
// Compresses the sixteen little-endian words of one block into the state.
void md5Compress(U32 state[4], const U32 block[16]);
