// The window the drawing benchmarks draw in: the OpenGL device started once
// in an 800 x 600 window, with the textures brought up in its context. The
// frames need a desktop (DISPLAY, e.g. Xvfb with Mesa's software renderer).
#pragma once

#include "math/point2.h"

const Point2I benchWindowSize(800, 600);

// False without a desktop, or when the window doesn't get its size.
bool openBenchWindow();

// A frame of a scene drawn as a scene window draws it: cleared to black, one
// world unit per pixel over the window, y down, GL_MODELVIEW current with the
// identity, alpha test on; and its end, waiting for the drawing.
void beginSceneFrame();
void endSceneFrame();
