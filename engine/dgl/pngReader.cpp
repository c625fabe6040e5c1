// PNG files through libpng: grey images become Alpha bitmaps, images with an
// alpha channel or a transparency chunk RGBA, the rest RGB, always 8 bits a
// channel. libpng's memory comes from the frame allocator, and the stream is
// read exactly as far as the image goes, so a PNG inside a longer stream
// leaves it right after its last chunk. Every chunk's length is judged as its
// header is read, before libpng sees it: libpng would take the memory a
// chunk claims first and find out only then that the file is shorter.
#include "dgl/gBitmap.h"

#include "console/console.h"
#include "core/stream.h"
#include "dgl/bitmapReadError.h"
#include "dgl/pngCoder.h"
#include "platform/frameAllocator.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cstring>

namespace
{
// Larger chunks than this (text, profiles) are refused rather than allocated;
// image data is streamed, not held, and may be longer.
const png_alloc_size_t maxChunkBytes = 8 << 20;
const U32 chunkHeaderBytes = 8;
const U32 chunkCrcBytes = 4;

struct PngReadContext : PngCoderContext
{
   // Where the reads stand in the chunk sequence: the bytes of the current
   // chunk's data and CRC still to come, or the header bytes read so far.
   U32 chunkBytesLeft = 0;
   U32 headerBytesRead = 0;
   png_byte header[chunkHeaderBytes] = {};
};

// Refuses the chunk whose header was just read when it runs past the end of
// the stream or, other than image data, is larger than the limit; otherwise
// notes how many bytes it holds.
void checkChunkLength(png_structp png, PngReadContext& context)
{
   const U8* header = context.header;
   const U32 length = (U32(header[0]) << 24) | (U32(header[1]) << 16) | (U32(header[2]) << 8) | U32(header[3]);
   char type[5] = {};
   for (U32 i = 0; i < 4; ++i)
      type[i] = isAlpha(header[4 + i]) ? char(header[4 + i]) : '?';
   Stream& stream = *context.stream;
   const U32 left = stream.totalSize() - std::min(stream.tell(), stream.totalSize());
   char reason[128];
   if (U64(length) + chunkCrcBytes > left)
      formatString(reason, sizeof(reason), "chunk %s claims %u bytes, more than the file holds", type, length);
   else if (length > maxChunkBytes && std::memcmp(header + 4, "IDAT", 4) != 0)
      formatString(reason, sizeof(reason), "chunk %s of %u bytes is larger than 8 MiB", type, length);
   else
   {
      context.chunkBytesLeft = length + chunkCrcBytes;
      return;
   }
   png_error(png, reason);
}

void readPngBytes(png_structp png, png_bytep data, size_t length)
{
   PngReadContext& context = *static_cast<PngReadContext*>(png_get_io_ptr(png));
   if (!context.stream->readExactly(U32(length), data))
      png_error(png, "the file ends early");
   for (size_t at = 0; at < length;)
   {
      if (context.chunkBytesLeft > 0)
      {
         const U32 passed = U32(std::min<size_t>(context.chunkBytesLeft, length - at));
         context.chunkBytesLeft -= passed;
         at += passed;
         continue;
      }
      context.header[context.headerBytesRead++] = data[at++];
      if (context.headerBytesRead == chunkHeaderBytes)
      {
         context.headerBytesRead = 0;
         checkChunkLength(png, context);
      }
   }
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
bool decodePng(GBitmap& bitmap, PngReadContext& context)
{
   PngCoderContext* coder = &context;
   png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, coder, &failPngCoding, &ignorePngWarning, coder,
                                              &takePngMemory, &keepPngMemory);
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
   png_set_read_fn(png, &context, &readPngBytes);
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
   PngReadContext context{};
   context.stream = &stream;
   png_byte signature[8];
   if (!stream.readExactly(sizeof(signature), signature) || png_sig_cmp(signature, 0, sizeof(signature)) != 0)
      formatString(context.message, sizeof(context.message), "not a PNG file");
   else
   {
      const U32 savedTop = FrameAllocator::getTop();
      const bool decoded = decodePng(*this, context);
      FrameAllocator::setTop(savedTop);
      if (decoded)
         return true;
   }
   Con::printError("Error reading PNG file:\n %s", namedBitmapReason(context.message).c_str());
   return false;
}
