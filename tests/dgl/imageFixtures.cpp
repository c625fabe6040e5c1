// The image fixture writers.
#include "dgl/imageFixtures.h"

#include "dgl/gBitmap.h"

#include <jpeglib.h>

#include <cstring>
#include <stdexcept>

// Builds small image files in memory as byte vectors, and finds or overwrites fields inside them.
// ByteBuilder appends little-endian fields and returns itself, so a header reads as one chain of
// calls in file order; the BMP and engine-form writers are built on it. The PNG, JPEG and GIF
// writers pass their rows to libpng, libjpeg and giflib, whose output is collected through a
// callback or a memory destination. The patch functions overwrite bytes in a finished file without
// moving any, so offsets found before a patch still hold after it.
ByteBuilder& ByteBuilder::u8(U8 value)
{
   mBytes.push_back(value);
   return *this;
}

ByteBuilder& ByteBuilder::u16(U16 value)
{
   // The low byte goes first: 0x4D42 is stored as 0x42, 0x4D, the letters "BM". u32 relies on this
   // order for its two halves.
   return u8(U8(value)).u8(U8(value >> 8));
}

ByteBuilder& ByteBuilder::u32(U32 value)
{
   return u16(U16(value)).u16(U16(value >> 16));
}

ByteBuilder& ByteBuilder::bytes(const Bytes& values)
{
   mBytes.insert(mBytes.end(), values.begin(), values.end());
   return *this;
}

ByteBuilder& ByteBuilder::repeat(U8 value, size_t count)
{
   mBytes.insert(mBytes.end(), count, value);
   return *this;
}

void patchU16(Bytes& file, size_t offset, U16 value)
{
   // at() throws std::out_of_range for an offset past the end, so a patch can't grow the file or
   // write outside it.
   file.at(offset) = U8(value);
   file.at(offset + 1) = U8(value >> 8);
}

void patchU32(Bytes& file, size_t offset, U32 value)
{
   patchU16(file, offset, U16(value));
   patchU16(file, offset + 2, U16(value >> 16));
}

// --- PNG ---------------------------------------------------------------------

namespace
{
void appendPngBytes(png_structp png, png_bytep data, size_t length)
{
   Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
   out->insert(out->end(), data, data + length);
}

// An empty callback is needed: given null, libpng falls back to its stdio flush, which would take
// the Bytes pointer for a FILE.
void flushNothing(png_structp)
{
}
} // namespace

Bytes writePngFixture(const PngFixture& fixture)
{
   Bytes out;
   png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
   png_infop info = png_create_info_struct(png);
   // libpng reports errors by jumping back here, where setjmp then returns nonzero; each libpng
   // call below depends on this being set first.
   if (setjmp(png_jmpbuf(png)))
      throw std::runtime_error("libpng refused the fixture");
   png_set_write_fn(png, &out, &appendPngBytes, &flushNothing);
   png_set_IHDR(png, info, fixture.width, fixture.height, fixture.bitDepth, fixture.colorType,
                fixture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                PNG_FILTER_TYPE_DEFAULT);
   if (!fixture.palette.empty())
      png_set_PLTE(png, info, fixture.palette.data(), int(fixture.palette.size()));
   if (!fixture.paletteAlpha.empty())
      png_set_tRNS(png, info, fixture.paletteAlpha.data(), int(fixture.paletteAlpha.size()), nullptr);
   if (fixture.hasTransparentColor)
      png_set_tRNS(png, info, nullptr, 0, &fixture.transparentColor);
   png_write_info(png, info);
   // The row size comes from the data, not from depth and colour type: 6 bytes in one row give 6,
   // be it two RGB pixels or one of 16 bits per channel. libpng refuses height 0 in png_set_IHDR,
   // so this line isn't reached with it.
   const size_t rowBytes = fixture.rows.size() / fixture.height;
   std::vector<png_bytep> rows(fixture.height);
   for (U32 y = 0; y < fixture.height; ++y)
      rows[y] = const_cast<png_bytep>(fixture.rows.data() + y * rowBytes);
   // Rows are passed in top-to-bottom order even for Adam7; png_write_image makes the interlace
   // passes itself.
   png_write_image(png, rows.data());
   png_write_end(png, info);
   png_destroy_write_struct(&png, &info);
   return out;
}

size_t findPngChunk(const Bytes& file, const char* type)
{
   // Chunks start after the 8-byte signature.
   size_t at = 8;
   while (at + 8 <= file.size())
   {
      const U32 length = (U32(file[at]) << 24) | (U32(file[at + 1]) << 16) | (U32(file[at + 2]) << 8) | file[at + 3];
      if (std::memcmp(&file[at + 4], type, 4) == 0)
         return at;
      // Length, type and CRC take 12 bytes beside the data: IHDR at 8 with 13 data bytes puts the
      // next chunk at 33.
      at += 12 + length;
   }
   throw std::runtime_error("no such chunk");
}

// --- JPEG --------------------------------------------------------------------

Bytes writeJpegFixture(U32 width, U32 height, int components, int colorSpace, const Bytes& pixels, int quality)
{
   jpeg_compress_struct encoder;
   jpeg_error_mgr errors;
   encoder.err = jpeg_std_error(&errors);
   jpeg_create_compress(&encoder);
   unsigned char* buffer = nullptr;
   unsigned long size = 0;
   jpeg_mem_dest(&encoder, &buffer, &size);
   encoder.image_width = width;
   encoder.image_height = height;
   encoder.input_components = components;
   encoder.in_color_space = J_COLOR_SPACE(colorSpace);
   // The defaults depend on in_color_space, so it must be set before; they also set a quality, so
   // jpeg_set_quality must come after.
   jpeg_set_defaults(&encoder);
   jpeg_set_quality(&encoder, quality, TRUE);
   jpeg_start_compress(&encoder, TRUE);
   while (encoder.next_scanline < height)
   {
      JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + size_t(encoder.next_scanline) * width * components);
      jpeg_write_scanlines(&encoder, &row, 1);
   }
   jpeg_finish_compress(&encoder);
   jpeg_destroy_compress(&encoder);
   // The buffer and its size are final only after jpeg_finish_compress. The memory destination
   // allocated it with malloc and jpeg_destroy_compress leaves it alone, hence the free below.
   Bytes out(buffer, buffer + size);
   free(buffer);
   return out;
}

size_t findJpegMarker(const Bytes& file, U8 code)
{
   // Starts past the two-byte start-of-image marker and compares byte pairs rather than walking
   // the segments, so the first matching pair wins.
   for (size_t at = 2; at + 1 < file.size(); ++at)
      if (file[at] == 0xFF && file[at + 1] == code)
         return at;
   throw std::runtime_error("no such marker");
}

// --- GIF ---------------------------------------------------------------------

namespace
{
int appendGifBytes(GifFileType* gif, const GifByteType* data, int length)
{
   Bytes* out = static_cast<Bytes*>(gif->UserData);
   out->insert(out->end(), data, data + length);
   // giflib takes a count other than length as a failed write.
   return length;
}

// giflib's maps have a power-of-two size; the rest is padded with black.
ColorMapObject* makeMap(const std::vector<GifColorType>& colors)
{
   if (colors.empty())
      return nullptr;
   // Two is giflib's smallest map. Three colours give a size of 4, with one black entry added; an
   // empty list gave null above, meaning no table.
   int size = 2;
   while (size < int(colors.size()))
      size *= 2;
   std::vector<GifColorType> padded(colors);
   padded.resize(size_t(size), GifColorType{0, 0, 0});
   return GifMakeMapObject(size, padded.data());
}

std::vector<U32> rowsInFileOrder(U32 height, bool interlaced)
{
   std::vector<U32> order;
   if (!interlaced)
   {
      for (U32 y = 0; y < height; ++y)
         order.push_back(y);
      return order;
   }
   // GIF's four passes: for height 9 the order is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7.
   const U32 starts[4] = {0, 4, 2, 1};
   const U32 steps[4] = {8, 8, 4, 2};
   for (U32 pass = 0; pass < 4; ++pass)
      for (U32 y = starts[pass]; y < height; y += steps[pass])
         order.push_back(y);
   return order;
}
} // namespace

Bytes writeGifFixture(const GifFixture& fixture)
{
   Bytes out;
   int error = 0;
   GifFileType* gif = EGifOpen(&out, &appendGifBytes, &error);
   if (!gif)
      throw std::runtime_error("giflib refused to start");
   EGifSetGifVersion(gif, true);
   ColorMapObject* global = makeMap(fixture.globalColors);
   if (EGifPutScreenDesc(gif, int(fixture.screenWidth), int(fixture.screenHeight), 8, fixture.background, global) ==
       GIF_ERROR)
      throw std::runtime_error("giflib refused the screen");
   // giflib has made its own copy of the map by now, and freeing null is allowed, so a fixture
   // without a table needs no special case.
   GifFreeMapObject(global);
   if (fixture.extensionFirst)
   {
      const U8 control[4] = {0, 10, 0, 0};
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
   }
   for (const GifImageFixture& image : fixture.images)
   {
      ColorMapObject* local = makeMap(image.localColors);
      if (EGifPutImageDesc(gif, int(image.left), int(image.top), int(image.width), int(image.height),
                           image.interlaced, local) == GIF_ERROR)
         throw std::runtime_error("giflib refused the image");
      GifFreeMapObject(local);
      Bytes row(image.width);
      // giflib only records the interlaced flag; putting the lines in pass order is left to the
      // caller.
      for (U32 y : rowsInFileOrder(image.height, image.interlaced))
      {
         std::memcpy(row.data(), image.indices.data() + size_t(y) * image.width, image.width);
         if (EGifPutLine(gif, row.data(), int(image.width)) == GIF_ERROR)
            throw std::runtime_error("giflib refused a line");
      }
   }
   EGifCloseFile(gif, &error);
   return out;
}

// --- BMP ---------------------------------------------------------------------

Bytes writeBmpFixture(const BmpFixture& fixture)
{
   // A negative height means that the top row comes first. The header keeps the signed value,
   // while sizes and loops use this one.
   const U32 absHeight = U32(fixture.height < 0 ? -fixture.height : fixture.height);
   const size_t rowBytes = absHeight ? fixture.rows.size() / absHeight : 0;
   // Rounds up to a multiple of 4: a row of 9 bytes takes 12, one of 8 stays 8.
   const size_t stride = (rowBytes + 3) & ~size_t(3);
   // With a 40-byte header the three masks come after it and move the pixels by 12 bytes; larger
   // headers hold them as fields, already counted in headerSize.
   const bool masksFollow = fixture.headerSize == 40 && fixture.compression == 3;
   const U32 headers = 14 + fixture.headerSize + (masksFollow ? 12 : 0) + U32(fixture.colorTable.size());
   const U32 pixelOffset = headers + fixture.gap;

   ByteBuilder file;
   file.u16(0x4D42).u32(U32(pixelOffset + stride * absHeight)).u16(0).u16(0).u32(pixelOffset);
   file.u32(fixture.headerSize).u32(U32(fixture.width)).u32(U32(fixture.height)).u16(1).u16(fixture.bitCount);
   file.u32(fixture.compression).u32(U32(stride * absHeight)).u32(2835).u32(2835).u32(fixture.colorsUsed).u32(0);
   if (fixture.headerSize > 40 || masksFollow)
      file.u32(0x00FF0000).u32(0x0000FF00).u32(0x000000FF);
   // The 40 basic bytes and 12 mask bytes are written, so a 124-byte header needs 72 more.
   if (fixture.headerSize > 40)
      file.repeat(0, fixture.headerSize - 52);
   file.bytes(fixture.colorTable);
   // The filler here and in the row padding is nonzero, so a reader that takes it for pixels gives
   // visibly wrong colours.
   file.repeat(0xEE, fixture.gap);
   for (U32 y = 0; y < absHeight; ++y)
   {
      file.bytes(Bytes(fixture.rows.begin() + y * rowBytes, fixture.rows.begin() + (y + 1) * rowBytes));
      file.repeat(0xCC, stride - rowBytes);
   }
   return file.result();
}

// --- The engine's own forms ----------------------------------------------------

Bytes paletteStreamFixture()
{
   ByteBuilder palette;
   palette.u32(1).u32(0);
   for (U32 i = 0; i < 256; ++i)
      palette.u8(U8(i)).u8(U8(255 - i)).u8(U8(i / 2)).u8(255);
   return palette.result();
}

Bytes writeBm8Fixture(U32 width, U32 height, U32 mipCount, const Bytes& pixels)
{
   ByteBuilder file;
   file.u32(U32(pixels.size())).u32(width).u32(height).u32(1).u32(mipCount);
   // The size of the levels before a level is its offset: a 4 x 4 chain of three levels has 0, 16
   // and 20, and 21 bytes in total.
   for (U32 level = 0; level < mipCount; ++level)
      file.u32(U32(GBitmap::chainByteSize(width, height, 1, level)));
   file.bytes(paletteStreamFixture()).bytes(pixels);
   return file.result();
}

Bytes writeDbmFixture(U32 format, U32 width, U32 height, U32 mipCount, const Bytes& pixels)
{
   const U32 bytesPerPixel = GBitmap::bytesPerPixelOf(format);
   ByteBuilder file;
   file.u32(1).u32(format).u32(U32(pixels.size())).bytes(pixels).u32(width).u32(height).u32(mipCount);
   // The offset table has a fixed length whatever the mip count; slots past the last level hold
   // 0xFFFFFFFF.
   for (U32 level = 0; level < GBitmap::FileMipLevels; ++level)
      file.u32(level < mipCount ? U32(GBitmap::chainByteSize(width, height, bytesPerPixel, level)) : 0xFFFFFFFF);
   if (format == GBitmap::Paletted)
      file.bytes(paletteStreamFixture());
   return file.result();
}
