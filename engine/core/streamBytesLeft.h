// How many bytes a stream can still deliver from its position: what lengths
// and counts read from files and packets are checked against before use.
#pragma once

#include "core/stream.h"

inline U32 streamBytesLeft(Stream& stream)
{
   const U32 total = stream.totalSize();
   const U32 position = stream.tell();
   return total > position ? total - position : 0;
}
