// Y'CbCr to RGB with 8-bit fixed-point tables (studio-range BT.601), one
// table look-up per term and a clamp table for the sums.
#include "core/video/yuvToRgb.h"

YuvToRgb::YuvToRgb()
{
   for (S32 i = 0; i < 256; ++i)
   {
      // Arithmetic shifts of negative products, as the tables are defined.
      mLuma[i] = (298 * i - 4768) >> 8;
      mRedFromV[i] = (409 * i - 52224) >> 8;
      mGreenFromV[i] = (208 * i - 26496) >> 8;
      mGreenFromU[i] = (100 * i - 12672) >> 8;
      mBlueFromU[i] = (516 * i - 65920) >> 8;
   }
   for (S32 sum = -ClampBias; sum < 1024 - ClampBias; ++sum)
      mClamp[sum + ClampBias] = U8(sum < 1 ? 0 : (sum > 255 ? 255 : sum));
}

void YuvToRgb::convertPixel(U8 y, U8 u, U8 v, U8* rgb) const
{
   const S32 luma = mLuma[y];
   rgb[0] = clamp(luma + mRedFromV[v]);
   rgb[1] = clamp(luma - (mGreenFromU[u] + mGreenFromV[v]));
   rgb[2] = clamp(luma + mBlueFromU[u]);
}

void YuvToRgb::convert(const YuvPlanes& planes, U32 width, U32 height, U8* rgb) const
{
   const U32 shiftX = planes.uvWidth < planes.yWidth ? 1 : 0;
   const U32 shiftY = planes.uvHeight < planes.yHeight ? 1 : 0;
   for (U32 row = 0; row < height; ++row)
   {
      const U32 lumaRow = planes.offsetY + row;
      const U8* yLine = planes.y + ptrdiff_t(lumaRow) * planes.yStride + planes.offsetX;
      const ptrdiff_t chromaLine = ptrdiff_t(lumaRow >> shiftY) * planes.uvStride;
      const U8* uLine = planes.u + chromaLine;
      const U8* vLine = planes.v + chromaLine;
      U8* out = rgb + size_t(row) * width * 3;
      U32 column = 0;
      // With halved chroma, the pixels from an even luma column on share
      // their chroma sample in pairs: the terms are looked up once a pair.
      if (shiftX && (planes.offsetX & 1) && width > 0)
      {
         convertPixel(yLine[0], uLine[planes.offsetX >> 1], vLine[planes.offsetX >> 1], out);
         out += 3;
         column = 1;
      }
      if (shiftX)
      {
         for (; column + 1 < width; column += 2, out += 6)
         {
            const U32 chroma = (planes.offsetX + column) >> 1;
            const S32 red = mRedFromV[vLine[chroma]];
            const S32 green = mGreenFromU[uLine[chroma]] + mGreenFromV[vLine[chroma]];
            const S32 blue = mBlueFromU[uLine[chroma]];
            const S32 first = mLuma[yLine[column]];
            const S32 second = mLuma[yLine[column + 1]];
            out[0] = clamp(first + red);
            out[1] = clamp(first - green);
            out[2] = clamp(first + blue);
            out[3] = clamp(second + red);
            out[4] = clamp(second - green);
            out[5] = clamp(second + blue);
         }
      }
      for (; column < width; ++column, out += 3)
      {
         const U32 chroma = (planes.offsetX + column) >> shiftX;
         convertPixel(yLine[column], uLine[chroma], vLine[chroma], out);
      }
   }
}
