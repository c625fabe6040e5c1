// Image files for the bitmap tests, made by the coding libraries' own writers
// (PNG, JPEG, GIF) and by small byte builders (BMP, ".bm8", ".dbm"), with the
// offsets of the header fields that tests change to craft bad files.
#pragma once

#include "platform/types.h"

#include <gif_lib.h>
#include <png.h>

#include <string>
#include <vector>

typedef std::vector<U8> Bytes;

// Little-endian field writer.
class ByteBuilder
{
public:
   ByteBuilder& u8(U8 value);
   ByteBuilder& u16(U16 value);
   ByteBuilder& u32(U32 value);
   ByteBuilder& bytes(const Bytes& values);
   ByteBuilder& repeat(U8 value, size_t count);
   const Bytes& result() const { return mBytes; }

private:
   Bytes mBytes;
};

void patchU16(Bytes& file, size_t offset, U16 value);
void patchU32(Bytes& file, size_t offset, U32 value);

// --- PNG (libpng) ---
struct PngFixture
{
   U32 width = 1;
   U32 height = 1;
   int colorType = PNG_COLOR_TYPE_RGB;
   int bitDepth = 8;
   // Rows as the file stores them (libpng's input layout).
   Bytes rows;
   std::vector<png_color> palette;
   // tRNS: alpha per palette entry, or one transparent colour.
   Bytes paletteAlpha;
   bool hasTransparentColor = false;
   png_color_16 transparentColor = {};
   bool interlaced = false;
};
Bytes writePngFixture(const PngFixture& fixture);
// Offset of the first IDAT chunk's length field.
size_t findPngChunk(const Bytes& file, const char* type);

// --- JPEG (libjpeg) ---
// pixels: width x height x components bytes in the colour space given.
Bytes writeJpegFixture(U32 width, U32 height, int components, int colorSpace, const Bytes& pixels, int quality = 95);
// Offset of the first marker 0xFF code (the marker's 0xFF byte).
size_t findJpegMarker(const Bytes& file, U8 code);

// --- GIF (giflib) ---
struct GifImageFixture
{
   U32 left = 0;
   U32 top = 0;
   U32 width = 1;
   U32 height = 1;
   bool interlaced = false;
   std::vector<GifColorType> localColors;
   // Indices, rows top to bottom; written in pass order when interlaced.
   Bytes indices;
};
struct GifFixture
{
   U32 screenWidth = 1;
   U32 screenHeight = 1;
   int background = 0;
   std::vector<GifColorType> globalColors;
   // A graphics control extension before the first image.
   bool extensionFirst = false;
   std::vector<GifImageFixture> images;
};
Bytes writeGifFixture(const GifFixture& fixture);

// --- BMP ---
// Offsets of the fields tests change.
enum BmpField : size_t
{
   BmpPixelOffset = 10,
   BmpHeaderSize = 14,
   BmpWidth = 18,
   BmpHeight = 22,
   BmpBitCount = 28,
   BmpCompression = 30,
   BmpColorsUsed = 46,
};
struct BmpFixture
{
   S32 width = 1;
   S32 height = 1;
   U16 bitCount = 24;
   U32 headerSize = 40;
   U32 compression = 0;
   U32 colorsUsed = 0;
   // Blue, green, red, reserved per entry.
   Bytes colorTable;
   // Bytes between the headers (and table) and the pixels.
   U32 gap = 0;
   // Rows in file order, unpadded; the builder pads them to 4 bytes.
   Bytes rows;
};
Bytes writeBmpFixture(const BmpFixture& fixture);

// --- The engine's own forms ---
enum Bm8Field : size_t
{
   Bm8ByteSize = 0,
   Bm8Width = 4,
   Bm8Height = 8,
   Bm8BytesPerPixel = 12,
   Bm8MipCount = 16,
   Bm8Offsets = 20,
};
// A ".bm8" of a full or partial chain; pixels hold every level, in order.
Bytes writeBm8Fixture(U32 width, U32 height, U32 mipCount, const Bytes& pixels);
// A ".dbm" with the twelve offsets of its chain; format 0 adds a palette.
Bytes writeDbmFixture(U32 format, U32 width, U32 height, U32 mipCount, const Bytes& pixels);
// The offset of the ".dbm" width field for a byte size.
inline size_t dbmSizesOffset(size_t byteSize)
{
   return 12 + byteSize;
}
// The palette both forms carry: entry i is (i, 255 - i, i / 2, 255).
Bytes paletteStreamFixture();
