// The format table of texture uploads and the padded, palette-expanded copy a
// bitmap is uploaded from when it can't be sent as it is.
#include "dgl/textureUpload.h"

#include "core/bitHelpers.h"
#include "platform/glBinding.h"

#include <algorithm>
#include <cstring>

namespace
{
// Decides how a bitmap's pixels are described to GL and builds the memory they are read from.
// needsUploadCopy comes first; when it answers true, the result of makeUploadCopy has to stand in
// for the original, and prepareLevel then describes one level at a time. The copy's format and the
// GL formats agree because both are derived from uploadFormatOf.
bool isPowerOfTwo(U32 value)
{
   // Subtracting 1 flips the lowest set bit and the zeros below it, so only a single-bit value
   // leaves 0: 64 & 63 is 0, but 96 & 95 is 64.
   return value != 0 && (value & (value - 1)) == 0;
}

U32 internalColorFormat(bool withAlpha, const GBitmap& bitmap, const TextureFormatSettings& settings)
{
   // Compression wins over force16Bit but needs more than one mip level, so a single-level bitmap
   // keeps an uncompressed format.
   if (bitmap.mipCount > 1 && settings.allowCompression && settings.compressionUsable)
      return withAlpha ? GL_COMPRESSED_RGBA_ARB : GL_COMPRESSED_RGB_ARB;
   if (settings.force16Bit)
      return withAlpha ? GL_RGBA4 : GL_RGB5;
   return withAlpha ? GL_RGBA8 : GL_RGB8;
}

// Writes the palette colour of the paletted source's pixel at (x, y) of level
// 0 into destination, as RGB or RGBA.
void expandPalettedPixel(const GBitmap& source, U32 x, U32 y, U8* destination, U32 destinationBytes)
{
   // The source byte is an index, not a colour. The palette must exist, which makeUploadCopy
   // checks before its loop.
   const ColorI& colour = source.palette->colors[*source.pixelAddress(x, y)];
   destination[0] = colour.red;
   destination[1] = colour.green;
   destination[2] = colour.blue;
   if (destinationBytes == 4)
      destination[3] = colour.alpha;
}
} // namespace

GBitmap::BitmapFormat uploadFormatOf(const GBitmap& bitmap)
{
   if (bitmap.format != GBitmap::Paletted)
      return bitmap.format;
   // A missing palette also answers RGB; makeUploadCopy returns null in that case.
   return bitmap.palette && bitmap.palette->paletteType != 0 ? GBitmap::RGBA : GBitmap::RGB;
}

GLTextureFormats chooseGLFormats(const GBitmap& bitmap, const TextureFormatSettings& settings)
{
   // Only RGB and RGBA obey the compression and 16-bit settings; the other formats have a fixed
   // internal format.
   switch (uploadFormatOf(bitmap))
   {
   case GBitmap::Intensity:
      // GL_INTENSITY is only an internal format: the bytes go in as luminance
      // and land in all four channels.
      return {GL_LUMINANCE, GL_UNSIGNED_BYTE, GL_INTENSITY};
   case GBitmap::RGB:
      return {GL_RGB, GL_UNSIGNED_BYTE, internalColorFormat(false, bitmap, settings)};
   case GBitmap::RGBA:
      return {GL_RGBA, GL_UNSIGNED_BYTE, internalColorFormat(true, bitmap, settings)};
   case GBitmap::Alpha:
      return {GL_ALPHA, GL_UNSIGNED_BYTE, GL_ALPHA};
   case GBitmap::RGB565:
      return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5, GL_RGB};
   case GBitmap::RGB5551:
      return {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, GL_RGB5_A1};
   default:
      return {GL_LUMINANCE, GL_UNSIGNED_BYTE, GL_LUMINANCE};
   }
}

LevelUpload prepareLevel(const GBitmap& levels, U32 level, const TextureFormatSettings& settings)
{
   // The pixels point into the bitmap unless converted below, so it must outlive the result. A
   // paletted bitmap has to be expanded first: its formats would say RGB or RGBA while its bytes
   // are still indices.
   LevelUpload upload{chooseGLFormats(levels, settings), std::max(1u, levels.getWidth(level)),
                      std::max(1u, levels.getHeight(level)), levels.getBits(level), nullptr};
   const GBitmap::BitmapFormat format = uploadFormatOf(levels);
   if (levels.prefer16Bit && (format == GBitmap::RGB || format == GBitmap::RGBA || format == GBitmap::Alpha))
   {
      upload.words = levels.convertLevelTo16Bit(level, format, upload.formats.format, upload.formats.type);
      // Replaces the internal format chooseGLFormats picked, so compression and force16Bit have no
      // say in converted levels.
      upload.formats.internalFormat = upload.formats.format;
      // Moving the result hands over the array without relocating it, so this pointer stays valid
      // as long as words is kept.
      upload.pixels = upload.words.get();
   }
   return upload;
}

bool needsUploadCopy(const GBitmap& bitmap)
{
   return bitmap.format == GBitmap::Paletted || !isPowerOfTwo(bitmap.getWidth()) ||
          !isPowerOfTwo(bitmap.getHeight());
}

std::unique_ptr<GBitmap> makeUploadCopy(const GBitmap& bitmap)
{
   if (bitmap.format == GBitmap::Paletted && !bitmap.palette)
      return nullptr;
   const U32 sourceWidth = bitmap.getWidth();
   const U32 sourceHeight = bitmap.getHeight();
   const GBitmap::BitmapFormat format = uploadFormatOf(bitmap);
   // A 100 x 60 source gets a 128 x 64 copy.
   auto copy = std::make_unique<GBitmap>(nextPowerOfTwo(sourceWidth), nextPowerOfTwo(sourceHeight), false, format);
   copy->prefer16Bit = bitmap.prefer16Bit;
   const U32 pixelBytes = copy->bytesPerPixel;
   const size_t rowBytes = size_t(copy->width) * pixelBytes;

   const bool expands = bitmap.format == GBitmap::Paletted;
   for (U32 y = 0; y < sourceHeight; ++y)
   {
      U8* row = copy->pixelAddress(0, y);
      if (expands)
         for (U32 x = 0; x < sourceWidth; ++x)
            expandPalettedPixel(bitmap, x, y, row + size_t(x) * pixelBytes, pixelBytes);
      else
         std::memcpy(row, bitmap.pixelAddress(0, y), size_t(sourceWidth) * pixelBytes);
      // Repeating the edge pixel keeps linear filtering at the image's border from blending in
      // unrelated padding. With width 100 padded to 128, pixels 100 to 127 take the value of pixel
      // 99.
      const U8* lastPixel = row + size_t(sourceWidth - 1) * pixelBytes;
      for (U32 x = sourceWidth; x < copy->width; ++x)
         std::memcpy(row + size_t(x) * pixelBytes, lastPixel, pixelBytes);
   }
   // Has to follow the loop: the last row is already padded to the right, so copying it whole
   // fills the corner too.
   const U8* lastRow = copy->pixelAddress(0, sourceHeight - 1);
   for (U32 y = sourceHeight; y < copy->height; ++y)
      std::memcpy(copy->pixelAddress(0, y), lastRow, rowBytes);
   return copy;
}
