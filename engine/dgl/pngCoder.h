// What the PNG reader and writer share in driving libpng: the memory it takes
// from the frame allocator (given back whole by the caller, which restores
// the allocator's top), the stream it reads or writes, and an error handler
// that keeps the library's message and jumps back to the coder's setjmp.
#pragma once

#include "platform/types.h"

#include <png.h>

class Stream;

struct PngCoderContext
{
   Stream* stream;
   char message[256];
};

png_voidp takePngMemory(png_structp png, png_alloc_size_t size);
// Frees nothing: the caller restores the frame allocator's top.
void keepPngMemory(png_structp png, png_voidp block);
[[noreturn]] void failPngCoding(png_structp png, png_const_charp message);
void ignorePngWarning(png_structp png, png_const_charp message);
