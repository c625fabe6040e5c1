// GuiEventInfo: the record of one input event as the canvas hands it to
// controls (character, modifiers, key code, mouse point in canvas pixels and
// click count).
#pragma once

#include "math/point2.h"
#include "platform/types.h"

struct GuiEventInfo
{
   // The key's UTF-16 unit, 0 for none.
   U16 ascii = 0;
   U8 modifier = 0;
   // The low 8 bits of the event's object instance.
   U8 keyCode = 0;
   Point2I mousePoint;
   U8 mouseClickCount = 0;
};
