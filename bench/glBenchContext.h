// The GL benchmarks' context: one hidden 640 x 480 window with a current
// context made straight through SDL on the desktop (DISPLAY, e.g. Xvfb with
// Mesa), the binding loaded, and an application object whose GL context
// service reports it, so the texture manager uploads into it. Mesa's software
// renderer gets two threads, as on a 2-core CI machine, unless LP_NUM_THREADS
// says otherwise.
#pragma once

#include "support/scopedEnvironment.h"
#include "support/scratchFolder.h"

namespace GLBench
{
// Made at the first call and kept for the run; false without a desktop (the
// binding is loaded all the same, and calls reach libGL's no-context
// dispatch).
bool ensureContext();
// For benchmarks that measure or draw text: the pinned test fonts
// (FONTCONFIG_FILE) with the per-user folder under `folder`, the console and
// frame allocator, the context as above, the resource manager with the font
// type, and the texture manager living in the context. Returns whether a
// context is there.
bool startTextDrawing(ScratchFolder& folder, ScopedEnvironment& environment);
// For benchmarks that draw shapes: the console, the context as above, the
// resource manager with the bitmap and shape types, and the texture manager
// living in the context. Returns whether a context is there.
bool startShapeDrawing();
} // namespace GLBench
