// CRC-32 (reflected polynomial 0xEDB88320) over byte runs. No inversion
// happens inside: callers start from 0xFFFFFFFF and invert the result only
// where their format asks (zip entries do; chunk files and resource CRCs
// keep the raw value).
#pragma once

#include "platform/types.h"

static const U32 crc32Start = 0xFFFFFFFF;

U32 updateCrc32(const void* bytes, size_t count, U32 crc);

class Stream;

// The CRC of the stream's whole content from `crc`, read from its start in
// pieces; the stream is put back at its start. A stream that fails part way
// is left with its failure status for the caller to see.
U32 computeStreamCrc(Stream& stream, U32 crc);
