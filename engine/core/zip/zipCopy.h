// Copying between the streams of archives, entries and files in large pieces:
// archives and their entries are often megabytes, where small pieces would
// cost more than the data's inflating or writing.
#pragma once

#include "platform/types.h"

class Stream;

namespace Zip
{
// The `size` bytes at `start` in `from`; false unless every byte was read and
// written.
bool copyRange(Stream& from, U32 start, U32 size, Stream& to);
// `from` from its position to its end; false when a read or a write fails.
bool copyToEnd(Stream& from, Stream& to);
} // namespace Zip
