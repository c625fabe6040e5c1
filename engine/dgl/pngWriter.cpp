// PNG writing through libpng: level 0 of an RGB, RGBA or Alpha bitmap below
// 4096 rows, 8 bits a channel, with the caller's compression settings.
// libpng's memory comes from the frame allocator.
#include "dgl/gBitmap.h"

#include "console/console.h"
#include "core/stream.h"
#include "dgl/pngCoder.h"
#include "platform/frameAllocator.h"
#include "platform/platformString.h"

namespace
{
// libpng hands over finished bytes here. png_error doesn't return, so a refused write abandons the
// image at once and encode gives false; bytes already written stay in the stream.
void writeToStream(png_structp png, png_bytep data, size_t length)
{
   PngCoderContext* context = static_cast<PngCoderContext*>(png_get_io_ptr(png));
   if (!context->stream->writeRaw(U32(length), data))
      png_error(png, "the stream refused the bytes");
}

// Passed in place of null, for which libpng would install its own flush that treats the io pointer
// as a FILE.
void flushNothing(png_structp)
{
}

// The default stands for RGB alone, since writePngWith turns away every format but RGB, RGBA and
// Alpha.
int colorTypeOf(GBitmap::BitmapFormat format)
{
   switch (format)
   {
   case GBitmap::RGBA:
      return PNG_COLOR_TYPE_RGB_ALPHA;
   case GBitmap::Alpha:
      return PNG_COLOR_TYPE_GRAY;
   default:
      return PNG_COLOR_TYPE_RGB;
   }
}

struct PngSettings
{
   U32 compressionLevel;
   U32 strategy;
   U32 filters;
};

bool encode(const GBitmap& bitmap, const PngSettings& settings, PngCoderContext& context)
{
   png_structp png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, &context, &failPngCoding, &ignorePngWarning,
                                               &context, &takePngMemory, &keepPngMemory);
   if (!png)
   {
      formatString(context.message, sizeof(context.message), "libpng could not start");
      return false;
   }
   png_infop info = png_create_info_struct(png);
   // An error raised in a later libpng call comes back here, so this has to precede the calls that
   // can fail. The check of info waits until below for the same reason.
   if (setjmp(png_jmpbuf(png)))
   {
      png_destroy_write_struct(&png, &info);
      return false;
   }
   if (!info)
      png_error(png, "libpng could not start");
   png_set_write_fn(png, &context, &writeToStream, &flushNothing);
   png_set_compression_strategy(png, int(settings.strategy));
   png_set_compression_window_bits(png, 15);
   png_set_compression_level(png, int(settings.compressionLevel));
   png_set_filter(png, PNG_FILTER_TYPE_BASE, int(settings.filters));
   png_set_IHDR(png, info, bitmap.width, bitmap.height, 8, colorTypeOf(bitmap.format), PNG_INTERLACE_NONE,
                PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
   png_write_info(png, info);
   png_bytepp rows = static_cast<png_bytepp>(FrameAllocator::allocate(sizeof(png_bytep) * bitmap.height));
   for (U32 y = 0; y < bitmap.height; ++y)
      rows[y] = bitmap.pixelAddress(0, y);
   png_write_image(png, rows);
   png_write_end(png, nullptr);
   png_destroy_write_struct(&png, &info);
   return true;
}
} // namespace

bool GBitmap::writePngWith(Stream& stream, U32 compressionLevel, U32 strategy, U32 filters) const
{
   // A bitmap refused here gives false without a console line. The height bound also limits
   // encode's row table: 4095 pointers of 8 bytes take 32760 bytes.
   if ((format != RGB && format != RGBA && format != Alpha) || height >= 4096 || !pixels)
      return false;
   PngCoderContext context = {&stream, ""};
   const U32 savedTop = FrameAllocator::getTop();
   const bool encoded = encode(*this, PngSettings{compressionLevel, strategy, filters}, context);
   // Gives back the row table, which encode leaves allocated, after success and failure alike.
   // encode has destroyed libpng's structs by then.
   FrameAllocator::setTop(savedTop);
   if (!encoded)
      Con::printError("Error writing PNG file:\n %s", context.message);
   return encoded;
}
