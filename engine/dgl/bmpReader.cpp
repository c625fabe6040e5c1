// BMP files, read by hand: information headers of 40, 108 or 124 bytes,
// uncompressed 8, 24 and 32 bits per pixel (32 also with the usual bit
// masks), rows padded to 4 bytes, bottom row first unless the height is
// negative. Every field is checked against the file before it is used.
#include "dgl/gBitmap.h"

#include "core/stream.h"
#include "core/streamBytesLeft.h"
#include "dgl/bitmapReadError.h"

#include <algorithm>
#include <vector>

namespace
{
const char* const bmpReaderName = "readBmp";

enum : U32
{
   FileHeaderBytes = 14,
   CompressionNone = 0,
   CompressionBitFields = 3,
   MaskBytes = 12,
};

// The fields in file order. They are read one by one, never as a block, so the padding the
// compiler puts after type does no harm.
struct BmpHeader
{
   U16 type;
   U32 fileSize;
   U16 reserved1;
   U16 reserved2;
   U32 pixelOffset;
   U32 headerSize;
   S32 width;
   S32 height;
   U16 planes;
   U16 bitCount;
   U32 compression;
   U32 imageSize;
   U32 xResolution;
   U32 yResolution;
   U32 colorsUsed;
   U32 colorsImportant;
};

// The order of the reads is the file layout: 14 bytes up to pixelOffset, then the 40 bytes every
// accepted information header starts with.
bool readHeader(Stream& stream, BmpHeader& header)
{
   return stream.read(&header.type) && stream.read(&header.fileSize) && stream.read(&header.reserved1) &&
          stream.read(&header.reserved2) && stream.read(&header.pixelOffset) && stream.read(&header.headerSize) &&
          stream.read(&header.width) && stream.read(&header.height) && stream.read(&header.planes) &&
          stream.read(&header.bitCount) && stream.read(&header.compression) && stream.read(&header.imageSize) &&
          stream.read(&header.xResolution) && stream.read(&header.yResolution) &&
          stream.read(&header.colorsUsed) && stream.read(&header.colorsImportant);
}

// Reads and drops count bytes; false when the stream has fewer.
bool skipBytes(Stream& stream, U32 count)
{
   U8 scratch[256];
   while (count > 0)
   {
      // Goes in steps of at most the scratch size: 300 bytes are dropped as 256 and then 44.
      const U32 step = count < sizeof(scratch) ? count : U32(sizeof(scratch));
      if (!stream.readExactly(step, scratch))
         return false;
      count -= step;
   }
   return true;
}
} // namespace

bool GBitmap::readBmp(Stream& stream)
{
   // Measured before anything is read, because pixelOffset counts from the start of the file.
   const U32 fileBytes = streamBytesLeft(stream);
   BmpHeader header;
   if (!readHeader(stream, header))
      return refuseBitmapFile(bmpReaderName, "the headers are cut short");
   if (header.headerSize != 40 && header.headerSize != 108 && header.headerSize != 124)
      return refuseBitmapFile(bmpReaderName, "an information header of %u bytes is not read", header.headerSize);

   // The colour masks follow a 40-byte header when the compression names
   // them, and open the rest of a longer header.
   U32 masks[3] = {0, 0, 0};
   // Tracks how far into the file the reads have come, to compare with pixelOffset later. A
   // 40-byte header gives 54, masks after it make 66, and a full colour table after a plain one
   // makes 1078.
   U32 headersEnd = FileHeaderBytes + header.headerSize;
   const bool masksFollow = header.headerSize == 40 && header.compression == CompressionBitFields;
   if (header.headerSize > 40 || masksFollow)
   {
      if (!stream.read(&masks[0]) || !stream.read(&masks[1]) || !stream.read(&masks[2]))
         return refuseBitmapFile(bmpReaderName, "the headers are cut short");
      // Masks after a 40-byte header are extra bytes. A longer header already counts them in its
      // size, so only its rest is skipped: 108 - 40 - 12 = 56 bytes.
      if (masksFollow)
         headersEnd += MaskBytes;
      else if (!skipBytes(stream, header.headerSize - 40 - MaskBytes))
         return refuseBitmapFile(bmpReaderName, "the headers are cut short");
   }

   if (header.bitCount != 8 && header.bitCount != 24 && header.bitCount != 32)
      return refuseBitmapFile(bmpReaderName, "%u bits per pixel are not read", header.bitCount);
   // Blue in the lowest byte, the same order uncompressed pixels have, so one copy loop below
   // serves both.
   const bool usualMasks = masks[0] == 0x00FF0000 && masks[1] == 0x0000FF00 && masks[2] == 0x000000FF;
   if (header.compression != CompressionNone &&
       !(header.compression == CompressionBitFields && header.bitCount == 32 && usualMasks))
      return refuseBitmapFile(bmpReaderName, "compression %u is not read", header.compression);

   // The lowest S32 has no positive counterpart, so it is turned away before the height is
   // negated.
   if (header.width <= 0 || header.height == 0 || header.height == S32(0x80000000))
      return refuseBitmapFile(bmpReaderName, "a size of %d x %d is not read", header.width, header.height);
   const bool topRowFirst = header.height < 0;
   const U32 imageWidth = U32(header.width);
   const U32 imageHeight = topRowFirst ? U32(-header.height) : U32(header.height);
   const BitmapFormat imageFormat = header.bitCount == 8 ? Paletted : RGB;
   // Comes before the stride and the allocation, which rely on a bounded size.
   if (!isReadableSize(imageWidth, imageHeight, bytesPerPixelOf(imageFormat)))
      return refuseBitmapFile(bmpReaderName, "a size of %u x %u is not read", imageWidth, imageHeight);

   std::unique_ptr<GPalette> imagePalette;
   if (imageFormat == Paletted)
   {
      // Zero colours used stands for the full table of 256.
      const U32 colorCount = header.colorsUsed ? header.colorsUsed : U32(GPalette::ColorCount);
      // Keeps the read below inside the entries array.
      if (colorCount > GPalette::ColorCount)
         return refuseBitmapFile(bmpReaderName, "%u colours are more than 256", colorCount);
      imagePalette.reset(new GPalette);
      // Entries the file doesn't give are opaque black.
      std::fill(std::begin(imagePalette->colors), std::end(imagePalette->colors), ColorI(0, 0, 0, 255));
      U8 entries[GPalette::ColorCount * 4];
      if (!stream.readExactly(colorCount * 4, entries))
         return refuseBitmapFile(bmpReaderName, "the colour table is cut short");
      // The file stores blue, green, red and a fourth byte; the fourth is dropped and every colour
      // becomes opaque.
      for (U32 i = 0; i < colorCount; ++i)
         imagePalette->colors[i] = ColorI(entries[i * 4 + 2], entries[i * 4 + 1], entries[i * 4], 255);
      headersEnd += colorCount * 4;
   }

   // These two checks keep the unsigned subtractions below from wrapping: first pixelOffset -
   // headersEnd, then fileBytes - pixelOffset.
   if (header.pixelOffset < headersEnd)
      return refuseBitmapFile(bmpReaderName, "the pixel offset %u lies inside the headers", header.pixelOffset);
   if (header.pixelOffset > fileBytes)
      return refuseBitmapFile(bmpReaderName, "the pixel offset %u lies past the end of the file", header.pixelOffset);
   const U32 fileBytesPerPixel = header.bitCount / 8;
   // Rounds a row up to a multiple of 4: five pixels at 24 bits take 15 bytes and are stored as
   // 16, at 8 bits 5 are stored as 8.
   const size_t rowStride = (size_t(imageWidth) * fileBytesPerPixel + 3) & ~size_t(3);
   // The rows must fit in the rest of the file before memory is taken for them, so a short file
   // with a huge stated size is refused cheaply. Any gap between headers and pixels is then
   // skipped.
   if (rowStride * imageHeight > fileBytes - header.pixelOffset ||
       !skipBytes(stream, header.pixelOffset - headersEnd))
      return refuseBitmapFile(bmpReaderName, "the rows are cut short");

   // The bitmap is first changed here; the refusals above leave it as it was.
   allocate(imageWidth, imageHeight, false, imageFormat);
   // Null for an RGB image, which drops a palette left from earlier use.
   palette = std::move(imagePalette);
   std::vector<U8> row(rowStride);
   for (U32 fileRow = 0; fileRow < imageHeight; ++fileRow)
   {
      if (!stream.readExactly(U32(rowStride), row.data()))
         return refuseBitmapFile(bmpReaderName, "the rows are cut short");
      // Bottom-up files fill the bitmap from its last row: with a height of 4, file row 0 lands in
      // row 3.
      U8* out = pixelAddress(0, topRowFirst ? fileRow : imageHeight - 1 - fileRow);
      if (imageFormat == Paletted)
      {
         // Only imageWidth bytes are copied; the row's padding stays behind.
         std::copy(row.begin(), row.begin() + imageWidth, out);
         continue;
      }
      // Blue, green, red (and a fourth byte that is dropped) become red,
      // green, blue.
      const U8* in = row.data();
      for (U32 x = 0; x < imageWidth; ++x, in += fileBytesPerPixel, out += 3)
      {
         out[0] = in[2];
         out[1] = in[1];
         out[2] = in[0];
      }
   }
   return true;
}
