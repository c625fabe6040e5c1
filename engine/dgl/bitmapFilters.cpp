// The portable half-size filters: rounded averages of 2 x 2 blocks (of pairs
// once a level is one pixel wide or high), per byte or per 16-bit field.
#include "dgl/bitmapFilters.h"

#include <cstring>

namespace
{
// A source one pixel wide or one row high averages neighbouring pairs; in
// either case the pairs lie next to each other in memory.
bool halvesByPairs(U32 sourceWidth, U32 sourceHeight)
{
   return sourceWidth == 1 || sourceHeight == 1;
}

U32 pairCount(U32 sourceWidth, U32 sourceHeight)
{
   return (sourceWidth > sourceHeight ? sourceWidth : sourceHeight) / 2;
}

template <U32 Channels>
void halveBytes(const U8* source, U32 sourceWidth, U32 sourceHeight, U8* destination)
{
   if (halvesByPairs(sourceWidth, sourceHeight))
   {
      const U32 count = pairCount(sourceWidth, sourceHeight) * Channels;
      for (U32 i = 0; i < count; i += Channels)
         for (U32 c = 0; c < Channels; ++c)
            destination[i + c] = U8((source[2 * i + c] + source[2 * i + Channels + c] + 1) >> 1);
      return;
   }
   const U32 width = sourceWidth / 2;
   const U32 height = sourceHeight / 2;
   const size_t sourceStride = size_t(sourceWidth) * Channels;
   for (U32 y = 0; y < height; ++y)
   {
      const U8* top = source + size_t(2 * y) * sourceStride;
      const U8* bottom = top + sourceStride;
      U8* out = destination + size_t(y) * width * Channels;
      for (U32 i = 0; i < width * Channels; i += Channels)
         for (U32 c = 0; c < Channels; ++c)
         {
            const U32 left = 2 * i + c;
            out[i + c] = U8((top[left] + top[left + Channels] + bottom[left] + bottom[left + Channels] + 2) >> 2);
         }
   }
}

U32 loadPixel(const U8* at)
{
   U32 pixel;
   std::memcpy(&pixel, at, sizeof(pixel));
   return pixel;
}

// Four-byte pixels, two channels at a time in the 16-bit lanes of one word:
// a lane's sum never reaches the next lane, so each byte is exactly the
// rounded average halveBytes gives, at a fraction of the work.
constexpr U32 EvenBytes = 0x00FF00FF;

U32 averageFour(U32 a, U32 b, U32 c, U32 d)
{
   const U32 even = (a & EvenBytes) + (b & EvenBytes) + (c & EvenBytes) + (d & EvenBytes) + 0x00020002;
   const U32 odd = ((a >> 8) & EvenBytes) + ((b >> 8) & EvenBytes) + ((c >> 8) & EvenBytes) +
                   ((d >> 8) & EvenBytes) + 0x00020002;
   return ((even >> 2) & EvenBytes) | (((odd >> 2) & EvenBytes) << 8);
}

U32 averageTwo(U32 a, U32 b)
{
   const U32 even = (a & EvenBytes) + (b & EvenBytes) + 0x00010001;
   const U32 odd = ((a >> 8) & EvenBytes) + ((b >> 8) & EvenBytes) + 0x00010001;
   return ((even >> 1) & EvenBytes) | (((odd >> 1) & EvenBytes) << 8);
}

void halveFourBytePixels(const U8* source, U32 sourceWidth, U32 sourceHeight, U8* destination)
{
   if (halvesByPairs(sourceWidth, sourceHeight))
   {
      const U32 count = pairCount(sourceWidth, sourceHeight);
      for (U32 i = 0; i < count; ++i)
      {
         const U32 pixel = averageTwo(loadPixel(source + 8 * size_t(i)), loadPixel(source + 8 * size_t(i) + 4));
         std::memcpy(destination + 4 * size_t(i), &pixel, sizeof(pixel));
      }
      return;
   }
   const U32 width = sourceWidth / 2;
   const U32 height = sourceHeight / 2;
   const size_t sourceStride = size_t(sourceWidth) * 4;
   for (U32 y = 0; y < height; ++y)
   {
      const U8* top = source + size_t(2 * y) * sourceStride;
      const U8* bottom = top + sourceStride;
      U8* out = destination + size_t(y) * width * 4;
      for (U32 x = 0; x < width; ++x)
      {
         const size_t left = 8 * size_t(x);
         const U32 pixel = averageFour(loadPixel(top + left), loadPixel(top + left + 4), loadPixel(bottom + left),
                                       loadPixel(bottom + left + 4));
         std::memcpy(out + 4 * size_t(x), &pixel, sizeof(pixel));
      }
   }
}

U16 loadWord(const U8* at)
{
   U16 word;
   std::memcpy(&word, at, sizeof(word));
   return word;
}

void storeWord(U8* at, U16 word)
{
   std::memcpy(at, &word, sizeof(word));
}

// A 16-bit layout: how to take a pixel apart into fields and put the averaged
// fields back together.
struct Fields565
{
   static constexpr U32 Count = 3;
   static void split(U16 word, U32* fields)
   {
      fields[0] = word >> 11;
      fields[1] = (word >> 5) & 63;
      fields[2] = word & 31;
   }
   static U16 join(const U32* sums, U32 pixels)
   {
      // Rounded, as the byte formats are.
      U32 averaged[Count];
      for (U32 f = 0; f < Count; ++f)
         averaged[f] = (sums[f] + pixels / 2) / pixels;
      return U16((averaged[0] << 11) | (averaged[1] << 5) | averaged[2]);
   }
};

struct Fields5551
{
   static constexpr U32 Count = 4;
   static void split(U16 word, U32* fields)
   {
      fields[0] = word >> 11;
      fields[1] = (word >> 6) & 31;
      fields[2] = (word >> 1) & 31;
      fields[3] = word & 1;
   }
   static U16 join(const U32* sums, U32 pixels)
   {
      // Colour fields truncate; the alpha bit stays set when at least half
      // of the averaged pixels have it, so reduced levels keep their
      // coverage.
      const U32 alpha = 2 * sums[3] >= pixels ? 1 : 0;
      return U16(((sums[0] / pixels) << 11) | ((sums[1] / pixels) << 6) | ((sums[2] / pixels) << 1) | alpha);
   }
};

template <typename Layout>
U16 averageWords(const U8* const* pixels, U32 pixelCount)
{
   U32 sums[Layout::Count] = {};
   for (U32 p = 0; p < pixelCount; ++p)
   {
      U32 fields[Layout::Count];
      Layout::split(loadWord(pixels[p]), fields);
      for (U32 f = 0; f < Layout::Count; ++f)
         sums[f] += fields[f];
   }
   return Layout::join(sums, pixelCount);
}

template <typename Layout>
void halveWords(const U8* source, U32 sourceWidth, U32 sourceHeight, U8* destination)
{
   if (halvesByPairs(sourceWidth, sourceHeight))
   {
      const U32 count = pairCount(sourceWidth, sourceHeight);
      for (U32 i = 0; i < count; ++i)
      {
         const U8* pair[2] = {source + 4 * i, source + 4 * i + 2};
         storeWord(destination + 2 * i, averageWords<Layout>(pair, 2));
      }
      return;
   }
   const U32 width = sourceWidth / 2;
   const U32 height = sourceHeight / 2;
   const size_t sourceStride = size_t(sourceWidth) * 2;
   for (U32 y = 0; y < height; ++y)
   {
      const U8* top = source + size_t(2 * y) * sourceStride;
      const U8* bottom = top + sourceStride;
      for (U32 x = 0; x < width; ++x)
      {
         const U8* block[4] = {top + 4 * x, top + 4 * x + 2, bottom + 4 * x, bottom + 4 * x + 2};
         storeWord(destination + (size_t(y) * width + x) * 2, averageWords<Layout>(block, 4));
      }
   }
}

void clearPaletted(U8* destination, U32 width, U32 height)
{
   std::memset(destination, 0, size_t(width) * height);
}

constexpr BitmapFilterTable portableFilters = {
   &halveWords<Fields5551>, &halveBytes<3>, &halveFourBytePixels, &halveBytes<1>, &halveWords<Fields565>, &clearPaletted,
};
} // namespace

BitmapFilterTable gBitmapFilters = portableFilters;

void installBitmapFilters()
{
   gBitmapFilters = portableFilters;
}
