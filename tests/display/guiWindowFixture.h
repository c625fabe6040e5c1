// GuiWindowFixture: the GUI's drawing cases in the OpenGL window: the object
// model runs, and fonts come through the resource manager with their cache
// files in a scratch folder.
#pragma once

#include "openGLWindowFixture.h"

#include "support/scratchFolder.h"

class GuiWindowFixture : public OpenGLWindowFixture
{
protected:
   explicit GuiWindowFixture(Point2I windowSize = Point2I(320, 320)) : OpenGLWindowFixture(windowSize) {}

   void SetUp() override;
   void TearDown() override;

   ScratchFolder mFontCache;
};
