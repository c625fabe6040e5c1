// What start-up and shut-down ask of the resource manager, and the file types
// each subsystem registers with it.
#pragma once

#include "core/resManager.h"

// ".jpg", ".gif", ".bmp", ".bm8", ".dbm" and ".png" bitmaps.
void registerBitmapResourceTypes();
// ".uft" font caches.
void registerFontResourceType();
// ".qsf" 3-D shapes.
void registerShapeResourceType();
