// GBitmap: the engine's in-memory image, one pixel block holding level 0 and
// its chain of reduced mip levels in one of eight pixel formats, with the
// readers and writers of every image file the engine knows. The block and the
// palette are owned by the bitmap.
#pragma once

#include "core/resourceInstance.h"
#include "dgl/gPalette.h"
#include "math/color.h"
#include "math/point2.h"
#include "math/rect.h"
#include "platform/types.h"

#include <memory>

class Stream;

class GBitmap : public ResourceInstance
{
public:
   enum BitmapFormat : U32
   {
      Paletted = 0,
      Intensity = 1,
      RGB = 2,
      RGBA = 3,
      Alpha = 4,
      RGB565 = 5,
      RGB5551 = 6,
      Luminance = 7,
   };

   // Room for a chain down to 1 x 1 from sides up to 32768.
   static constexpr U32 MaxMipLevels = 16;
   // The ".bm8" and ".dbm" files store this many offsets.
   static constexpr U32 FileMipLevels = 12;
   // What every reader accepts: sides of 1 to 16384 pixels and a level 0 of
   // at most 256 MiB, so a whole chain's size fits a U32.
   static constexpr U32 MaxSide = 16384;
   static constexpr size_t MaxLevelZeroBytes = size_t(256) << 20;
   static constexpr U32 NoMipOffset = 0xFFFFFFFF;

   GBitmap();
   GBitmap(U32 width, U32 height, bool withMips, BitmapFormat format);
   ~GBitmap() override;

   // Sets format and size, lays out level 0 (and with mips the whole chain)
   // and takes a new block filled with 0xFF, keeping as many bytes of the old
   // block as fit. The palette stays.
   void allocate(U32 width, U32 height, bool withMips, BitmapFormat format);
   // The same with exactly levelCount levels of the chain (at least 1, at
   // most the chain's length).
   void allocateLevels(U32 width, U32 height, U32 levelCount, BitmapFormat format);

   static U32 bytesPerPixelOf(U32 format);
   // Levels of the full chain from width x height down to 1 x 1.
   static U32 chainLength(U32 width, U32 height);
   // Bytes of the first levelCount levels of that chain.
   static size_t chainByteSize(U32 width, U32 height, U32 bytesPerPixel, U32 levelCount);
   // Whether a reader may take an image of this size (see MaxSide).
   static bool isReadableSize(U32 width, U32 height, U32 bytesPerPixel);

   U32 getWidth(U32 level = 0) const;
   U32 getHeight(U32 level = 0) const;
   U8* getBits(U32 level = 0) const { return pixels.get() + mipOffsets[level]; }
   // No bounds test: callers keep x, y and level inside the bitmap.
   U8* pixelAddress(U32 x, U32 y, U32 level = 0) const;

   // Makes the chain when there is none (keeping level 0) and fills each
   // level from the one above with its format's half-size filter. With
   // clearBorders every reduced level gets a border of zero.
   void buildMipChain(bool clearBorders);

   // Level 0 only. False outside the bitmap, for RGB565, for a Paletted
   // bitmap without palette and for formats above 7. RGB5551 gives the raw
   // 5-bit fields.
   bool readPixel(U32 x, U32 y, ColorI& out) const;

   // Copies the source's rectangle of level 0 to destination in level 0;
   // nothing happens unless the formats match and the rectangle lies inside
   // both bitmaps.
   void copyRect(const GBitmap& source, const RectI& sourceRect, const Point2I& destination);

   // One 16-bit word per pixel of the level, for a texture stored in 16 bits;
   // sourceFormat (the format the image came in) chooses the layout, handed
   // out as the graphics library's format and type values.
   std::unique_ptr<U16[]> convertLevelTo16Bit(U32 level, BitmapFormat sourceFormat, U32& glFormat,
                                              U32& glType) const;

   // Readers: the stream at the start of the file; false (after one error
   // line) when the file is refused, and the bitmap is then to be dropped.
   bool readStream(Stream& stream); // ".dbm"
   bool readBm8(Stream& stream);
   bool readBmp(Stream& stream);
   bool readGif(Stream& stream);
   bool readJpeg(Stream& stream);
   bool readPng(Stream& stream);

   // Writers: false for formats and heights they don't take, before the
   // stream is touched, and when the stream refuses the bytes.
   bool writeJpeg(Stream& stream) const;
   bool writePngWith(Stream& stream, U32 compressionLevel, U32 strategy, U32 filters) const;
   // Level 6, the default strategy, every filter.
   bool encodePng(Stream& stream) const;

   // The quality writeJpeg hands to the encoder; 90 at start.
   static S32 jpegQuality;

   BitmapFormat format;
   std::unique_ptr<U8[]> pixels;
   U32 byteSize;
   U32 width;
   U32 height;
   U32 bytesPerPixel;
   U32 mipCount;
   U32 mipOffsets[MaxMipLevels];
   // Set when the texture manager is to upload the bitmap in 16 bits.
   U8 prefer16Bit;
   std::unique_ptr<GPalette> palette;

private:
   // Sets format, size and the layout of levelCount levels (clamped to the
   // chain) without touching the block.
   void layOutLevels(U32 width, U32 height, U32 levelCount, BitmapFormat format);
   void clearLevelBorders(U32 level);
};
