// The half-size filters that fill each mip level from the level above, one
// per pixel format, kept in a table of replaceable entries that
// installBitmapFilters fills at start-up.
#pragma once

#include "platform/types.h"

struct BitmapFilterTable
{
   // Fills the level of max(1, sourceWidth / 2) x max(1, sourceHeight / 2)
   // pixels at destination from the source level; the source is at least 2
   // pixels in one direction.
   typedef void (*Halve)(const U8* source, U32 sourceWidth, U32 sourceHeight, U8* destination);

   Halve halveRGB5551;
   Halve halveRGB;
   Halve halveRGBA;
   // Alpha, Intensity and Luminance: one byte per pixel.
   Halve halveOneByte;
   Halve halveRGB565;
   void (*clearPalettedLevel)(U8* destination, U32 width, U32 height);
};

extern BitmapFilterTable gBitmapFilters;

// Installs the filters for the processor. Only the portable forms exist, so
// mip levels come out the same on every processor.
void installBitmapFilters();
