// libpng's memory, error and warning functions for the engine's PNG coders.
#include "dgl/pngCoder.h"

#include "platform/frameAllocator.h"
#include "platform/platformString.h"

// Supplies libpng's callbacks: memory comes from the frame allocator, warnings are dropped, and an
// error jumps back to the coder.
png_voidp takePngMemory(png_structp, png_alloc_size_t size)
{
   return FrameAllocator::allocate(size);
}

void keepPngMemory(png_structp, png_voidp)
{
}

void failPngCoding(png_structp png, png_const_charp message)
{
   PngCoderContext* context = static_cast<PngCoderContext*>(png_get_error_ptr(png));
   // Copied before the jump, because the message may lie in a stack buffer the jump abandons.
   formatString(context->message, sizeof(context->message), "%s", message ? message : "");
   png_longjmp(png, 1);
}

void ignorePngWarning(png_structp, png_const_charp)
{
}
