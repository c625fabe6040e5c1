// What start-up and shut-down ask of the resource manager, and the file types
// each subsystem registers with it (bitmaps: dgl/bitmapResources.h).
#pragma once

#include "core/resManager.h"

// ".uft" font caches.
void registerFontResourceType();
// ".qsf" 3-D shapes.
void registerShapeResourceType();
