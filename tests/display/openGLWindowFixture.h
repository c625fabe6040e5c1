// OpenGLWindowFixture: a case with the OpenGL device started in a 320 x 320
// window on the test desktop, as the canvas's creation will start it, the
// texture manager created and brought into its context by the device (the
// game's texture hooks reach it), and the drawing state reset. Frames are read back from the back buffer just drawn.
#pragma once

#include "displayFixture.h"

#include "platform/platformVideo.h"

#include <vector>

class OpenGLWindowFixture : public DisplayFixture
{
protected:
   void SetUp() override;
   void TearDown() override;

   // Called before the window opens, with the texture manager created and
   // zombified.
   virtual void beforeWindowOpens() {}

   // The window pixel (x right, y down from the upper left) as RGBA bytes.
   static std::vector<U8> windowPixel(S32 x, S32 y);

   S32 mTexels = 0;
   Video::DeviceProbe mPreviousProbe = nullptr;
};
