// PNG files through libpng: grey images become Alpha bitmaps, images with an
// alpha channel or a transparency chunk RGBA, the rest RGB, always 8 bits a
// channel. libpng's memory comes from the frame allocator, and the stream is
// read exactly as far as the image goes, so a PNG inside a longer stream
// leaves it right after its last chunk.
#include "dgl/gBitmap.h"

#include "console/console.h"
#include "core/stream.h"
#include "dgl/pngCoder.h"
#include "platform/frameAllocator.h"
#include "platform/platformString.h"

namespace
{
// Larger chunks than this (text, profiles) are refused rather than allocated.
const png_alloc_size_t maxChunkBytes = 8 << 20;

void readFromStream(png_structp png, png_bytep data, size_t length)
{
   PngCoderContext* context = static_cast<PngCoderContext*>(png_get_io_ptr(png));
   if (!context->stream->readExactly(U32(length), data))
      png_error(png, "the file ends early");
}

// The transformations the header asks for, and the format they give.
GBitmap::BitmapFormat chooseTransformations(png_structp png, png_infop info)
{
   const int colorType = png_get_color_type(png, info);
   if (png_get_bit_depth(png, info) == 16)
      png_set_strip_16(png);
   const bool transparent = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
   if (transparent)
      png_set_tRNS_to_alpha(png);
   png_set_expand(png);
   switch (colorType)
   {
   case PNG_COLOR_TYPE_GRAY:
      // A transparency chunk gives grey and alpha, which only RGBA holds.
      if (!transparent)
         return GBitmap::Alpha;
      png_set_gray_to_rgb(png);
      return GBitmap::RGBA;
   case PNG_COLOR_TYPE_GRAY_ALPHA:
      png_set_gray_to_rgb(png);
      return GBitmap::RGBA;
   case PNG_COLOR_TYPE_RGB_ALPHA:
      return GBitmap::RGBA;
   default:
      return transparent ? GBitmap::RGBA : GBitmap::RGB;
   }
}

// The decode proper, between setjmp and the library's structures; the caller
// gives the frame allocator's memory back.
bool decodePng(GBitmap& bitmap, PngCoderContext& context)
{
   png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &context, &failPngCoding, &ignorePngWarning,
                                              &context, &takePngMemory, &keepPngMemory);
   if (!png)
   {
      formatString(context.message, sizeof(context.message), "libpng could not start");
      return false;
   }
   png_infop info = png_create_info_struct(png);
   if (setjmp(png_jmpbuf(png)))
   {
      png_destroy_read_struct(&png, &info, nullptr);
      return false;
   }
   if (!info)
      png_error(png, "libpng could not start");
   png_set_read_fn(png, &context, &readFromStream);
   png_set_sig_bytes(png, 8);
   png_set_user_limits(png, GBitmap::MaxSide, GBitmap::MaxSide);
   png_set_chunk_malloc_max(png, maxChunkBytes);
   png_read_info(png, info);

   const GBitmap::BitmapFormat format = chooseTransformations(png, info);
   png_set_interlace_handling(png);
   png_read_update_info(png, info);
   const U32 width = png_get_image_width(png, info);
   const U32 height = png_get_image_height(png, info);
   const U32 bytesPerPixel = GBitmap::bytesPerPixelOf(format);
   if (!GBitmap::isReadableSize(width, height, bytesPerPixel))
      png_error(png, "the image is larger than 256 MiB");
   if (png_get_rowbytes(png, info) != size_t(width) * bytesPerPixel)
      png_error(png, "the rows don't match the image's format");

   bitmap.allocate(width, height, false, format);
   png_bytepp rows = static_cast<png_bytepp>(FrameAllocator::allocate(sizeof(png_bytep) * height));
   for (U32 y = 0; y < height; ++y)
      rows[y] = bitmap.pixelAddress(0, y);
   png_read_image(png, rows);
   png_read_end(png, nullptr);
   png_destroy_read_struct(&png, &info, nullptr);
   return true;
}
} // namespace

bool GBitmap::readPng(Stream& stream)
{
   PngCoderContext context = {&stream, ""};
   png_byte signature[8];
   if (!stream.readExactly(sizeof(signature), signature) || png_sig_cmp(signature, 0, sizeof(signature)) != 0)
   {
      Con::printError("Error reading PNG file:\n %s", "not a PNG file");
      return false;
   }
   const U32 savedTop = FrameAllocator::getTop();
   const bool decoded = decodePng(*this, context);
   FrameAllocator::setTop(savedTop);
   if (!decoded)
      Con::printError("Error reading PNG file:\n %s", context.message);
   return decoded;
}
