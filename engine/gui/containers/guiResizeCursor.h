// The resize cursor shapes that windows and frame sets show over their grab
// zones and dividers, pushed on the platform cursor stack through the control
// base's shared pushedCursorShape: one pushed shape at a time.
#pragma once

#include "platform/types.h"

namespace GuiResizeCursor
{
// Pushes the shape unless it is the one pushed already (popping that first).
void show(S32 shape);
// Pops a pushed shape, if any.
void clear();
} // namespace GuiResizeCursor
