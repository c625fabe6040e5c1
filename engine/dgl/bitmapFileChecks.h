// What the engine's own bitmap files (".bm8" and ".dbm") must hold before
// their pixels are believed: a size a reader takes, a mip count their chain
// has, and a byte size and offsets laid out as that chain is.
#pragma once

#include "platform/types.h"

// Null when the stored chain is sound; otherwise the reason it is refused.
// The offsets are the file's FileMipLevels values (only the first mipCount
// are compared).
const char* checkStoredChain(U32 width, U32 height, U32 bytesPerPixel, U32 mipCount, U32 byteSize,
                             const U32* offsets);
