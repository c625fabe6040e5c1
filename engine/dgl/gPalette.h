// GPalette: the 256-colour table of paletted bitmaps, and its stream form.
#pragma once

#include "core/resourceInstance.h"
#include "math/color.h"
#include "platform/types.h"

class Stream;

class GPalette : public ResourceInstance
{
public:
   enum
   {
      ColorCount = 256,
   };

   // 0: the table is used as RGB; any other value: as RGBA.
   U32 paletteType = 0;
   ColorI colors[ColorCount];

   // A U32 version (not checked), the U32 type, then 256 entries of red,
   // green, blue and alpha bytes. False when the stream ran short.
   bool read(Stream& stream);
};
