// Video pictures from Y'CbCr planes to packed RGB: the integer conversion
// tables and the picture conversion with the exact chroma position of the
// subsampled planes.
#pragma once

#include "platform/types.h"

#include <cstddef>

// One decoded picture: three planes (stride may be negative: rows run from
// the top either way) and the visible picture's place in the luma plane.
struct YuvPlanes
{
   const U8* y = nullptr;
   const U8* u = nullptr;
   const U8* v = nullptr;
   ptrdiff_t yStride = 0;
   ptrdiff_t uvStride = 0;
   U32 yWidth = 0;
   U32 yHeight = 0;
   U32 uvWidth = 0;
   U32 uvHeight = 0;
   U32 offsetX = 0;
   U32 offsetY = 0;
};

class YuvToRgb
{
public:
   YuvToRgb();

   // One pixel, for tests and references.
   void convertPixel(U8 y, U8 u, U8 v, U8* rgb) const;
   // Every pixel of a width x height picture into `rgb` (rows of width x 3
   // bytes). Pixel (x, y) takes luma (offsetX + x, offsetY + y) and the chroma
   // sample covering it: ((offsetX + x) / 2, (offsetY + y) / 2) for 4:2:0,
   // unhalved along an axis the chroma planes don't subsample. The caller
   // makes sure the picture lies inside the planes.
   void convert(const YuvPlanes& planes, U32 width, U32 height, U8* rgb) const;

private:
   U8 clamp(S32 sum) const { return mClamp[sum + ClampBias]; }

   static constexpr S32 ClampBias = 384;
   S32 mLuma[256];
   S32 mRedFromV[256];
   S32 mGreenFromV[256];
   S32 mGreenFromU[256];
   S32 mBlueFromU[256];
   // Sums from -384 to 639.
   U8 mClamp[1024];
};
