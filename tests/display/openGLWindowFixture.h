// OpenGLWindowFixture: a case with the OpenGL device started in a window on
// the test desktop (320 x 320, as the canvas's creation starts it, unless the
// case asks for another size: the GUI's drawing cases use 640 x 480), the
// texture manager created and brought into its context by the device (the
// game's texture hooks reach it), and the drawing state reset. Frames are
// read back from the back buffer just drawn.
#pragma once

#include "displayFixture.h"

#include "math/point2.h"
#include "platform/platformVideo.h"

#include <vector>

// The window the GUI's drawing cases draw in.
const Point2I GuiWindowSize(640, 480);

class OpenGLWindowFixture : public DisplayFixture
{
protected:
   explicit OpenGLWindowFixture(Point2I windowSize = Point2I(320, 320)) : mWindowSize(windowSize) {}

   void SetUp() override;
   void TearDown() override;

   // Called before the window opens, with the texture manager created and
   // zombified.
   virtual void beforeWindowOpens() {}

   // A windowed mode of that size at 32 bits. The X server resizes the
   // window when it gets to it: this waits until the GL drawable has the
   // mode's size.
   void switchMode(S32 width, S32 height);

   // The window pixel (x right, y down from the upper left) as RGBA bytes.
   static std::vector<U8> windowPixel(S32 x, S32 y);

   const Point2I mWindowSize;
   S32 mTexels = 0;
   Video::DeviceProbe mPreviousProbe = nullptr;
};
