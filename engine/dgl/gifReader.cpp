// GIF files through giflib: the first image on its logical screen, as RGB,
// or as RGBA with the background colour index transparent. The image is
// clipped to the screen, interlaced rows go to their places, and an index
// past the colour table is black.
#include "dgl/gBitmap.h"

#include "core/stream.h"
#include "dgl/bitmapReadError.h"

#include <gif_lib.h>

#include <algorithm>
#include <vector>

namespace
{
const char* const gifReaderName = "readGif";

int readGifBytes(GifFileType* gif, GifByteType* bytes, int count)
{
   if (count <= 0)
      return 0;
   Stream* stream = static_cast<Stream*>(gif->UserData);
   stream->readRaw(U32(count), bytes);
   return int(stream->getLastReadCount());
}

const char* reasonOf(int error)
{
   const char* text = GifErrorString(error);
   return text ? text : "giflib failed";
}

// Closes the decoder on every way out of the gifReaderName.
class GifDecoder
{
public:
   explicit GifDecoder(GifFileType* gif) : mGif(gif) {}
   ~GifDecoder()
   {
      int error = 0;
      if (mGif)
         DGifCloseFile(mGif, &error);
   }
   GifDecoder(const GifDecoder&) = delete;
   GifDecoder& operator=(const GifDecoder&) = delete;
   GifFileType* operator->() const { return mGif; }
   GifFileType* get() const { return mGif; }

private:
   GifFileType* mGif;
};

// The rows of an interlaced image in the order the file stores them: four
// passes starting at rows 0, 4, 2 and 1, stepping 8, 8, 4 and 2.
std::vector<U32> interlacedRowOrder(U32 rowCount)
{
   static const U32 starts[4] = {0, 4, 2, 1};
   static const U32 steps[4] = {8, 8, 4, 2};
   std::vector<U32> order;
   order.reserve(rowCount);
   for (U32 pass = 0; pass < 4; ++pass)
      for (U32 row = starts[pass]; row < rowCount; row += steps[pass])
         order.push_back(row);
   return order;
}
} // namespace

bool GBitmap::readGif(Stream& stream)
{
   int error = 0;
   GifDecoder gif(DGifOpen(&stream, &readGifBytes, &error));
   if (!gif.get())
      return refuseBitmapFile(gifReaderName, "%s", reasonOf(error));

   const U32 screenWidth = gif->SWidth > 0 ? U32(gif->SWidth) : 0;
   const U32 screenHeight = gif->SHeight > 0 ? U32(gif->SHeight) : 0;
   const int background = gif->SBackGroundColor;
   const BitmapFormat screenFormat = background != 0 ? RGBA : RGB;
   if (!isReadableSize(screenWidth, screenHeight, bytesPerPixelOf(screenFormat)))
      return refuseBitmapFile(gifReaderName, "a screen of %u x %u is not read", screenWidth, screenHeight);

   for (;;)
   {
      GifRecordType record = UNDEFINED_RECORD_TYPE;
      if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR)
         return refuseBitmapFile(gifReaderName, "%s", reasonOf(gif->Error));
      if (record == TERMINATE_RECORD_TYPE)
         return refuseBitmapFile(gifReaderName, "the file ends before its first image");
      if (record == EXTENSION_RECORD_TYPE)
      {
         int code = 0;
         GifByteType* block = nullptr;
         if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
            return refuseBitmapFile(gifReaderName, "%s", reasonOf(gif->Error));
         while (block)
            if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
               return refuseBitmapFile(gifReaderName, "%s", reasonOf(gif->Error));
         continue;
      }
      if (record == IMAGE_DESC_RECORD_TYPE)
         break;
   }

   if (DGifGetImageDesc(gif.get()) == GIF_ERROR)
      return refuseBitmapFile(gifReaderName, "%s", reasonOf(gif->Error));
   const GifImageDesc& image = gif->Image;
   const ColorMapObject* colors = image.ColorMap ? image.ColorMap : gif->SColorMap;
   if (!colors || !colors->Colors)
      return refuseBitmapFile(gifReaderName, "there is no colour table");
   const U32 imageWidth = image.Width > 0 ? U32(image.Width) : screenWidth;
   const U32 imageHeight = image.Height > 0 ? U32(image.Height) : screenHeight;
   const U32 left = image.Left > 0 ? U32(image.Left) : 0;
   const U32 top = image.Top > 0 ? U32(image.Top) : 0;
   const U32 colorCount = colors->ColorCount > 0 ? U32(colors->ColorCount) : 0;

   // The image's rows are decoded before the screen is made: a small file
   // may claim a screen of hundreds of megabytes, and its data then runs out
   // long before that much has been filled. The rows grow only as fast as
   // the data gives them.
   std::vector<GifPixelType> rows;
   for (U32 index = 0; index < imageHeight; ++index)
   {
      rows.resize(size_t(index + 1) * imageWidth);
      if (DGifGetLine(gif.get(), rows.data() + size_t(index) * imageWidth, int(imageWidth)) == GIF_ERROR)
         return refuseBitmapFile(gifReaderName, "%s", reasonOf(gif->Error));
   }

   allocate(screenWidth, screenHeight, false, screenFormat);
   std::vector<U32> rowOrder;
   if (image.Interlace)
      rowOrder = interlacedRowOrder(imageHeight);
   for (U32 index = 0; index < imageHeight; ++index)
   {
      const GifPixelType* line = rows.data() + size_t(index) * imageWidth;
      const U32 y = top + (image.Interlace ? rowOrder[index] : index);
      if (y >= screenHeight || left >= screenWidth)
         continue;
      const U32 visible = std::min(imageWidth, screenWidth - left);
      U8* out = pixelAddress(left, y);
      for (U32 x = 0; x < visible; ++x, out += bytesPerPixel)
      {
         const U32 entry = line[x];
         if (screenFormat == RGBA && entry == U32(background))
         {
            out[0] = out[1] = out[2] = out[3] = 0;
            continue;
         }
         if (entry < colorCount)
         {
            out[0] = colors->Colors[entry].Red;
            out[1] = colors->Colors[entry].Green;
            out[2] = colors->Colors[entry].Blue;
         }
         else
            out[0] = out[1] = out[2] = 0;
         if (screenFormat == RGBA)
            out[3] = 255;
      }
   }
   return true;
}
