// GlContext: the OpenGL context the display device draws through, and what is
// read back from it: screenshots of the frame just drawn, taken from the back
// buffer (pack alignment 1) and written as PNG, or as JPEG when the format is
// "JPEG". HeadlessGlContext is the answer without a display: no context,
// nothing to read. Back-ends hold what they take from the system (SDL objects,
// GL names, AL buffers and sources, FreeType faces) in RAII wrappers from the
// moment it exists (backEnd.h).
#pragma once

#include "math/point2.h"
#include "platform/backEnd.h"
#include "platform/types.h"

class GlContext : public BackEnd
{
public:
   const char* deviceName() const override { return "GL context"; }

   // True while a context exists to draw in.
   virtual bool hasContext() const = 0;
   // Makes a context on the display's main window and makes it current;
   // false without a window or when the system refuses.
   virtual bool createContext() { return false; }
   // No context current any more (the context itself stays).
   virtual bool releaseContext() { return false; }
   virtual void deleteContext() {}
   // Puts the main window into full screen at that size (the desktop's size
   // without a mode change) or back into a window; while a context exists the
   // main window is made anew in that style and the context moves to it. False
   // when the display refuses the change.
   virtual bool changeFullScreen(S32 width, S32 height, bool fullScreen) { return false; }
   // 1 waits for the vertical retrace, 0 doesn't; false when refused.
   virtual bool setSwapInterval(S32 interval) { return false; }
   // The interval in force: 0 without a context or where the driver has no
   // swap control.
   virtual S32 swapInterval() const { return 0; }
   // Writes the extent's pixels; prints "Failed to open file '%s'." when the
   // file can't be made.
   virtual void writeScreenShot(const char* fileName, const char* format, Point2I extent) = 0;
   // The address of an entry point the current context offers; null
   // without a context.
   virtual void* procAddress(const char*) { return nullptr; }
   // Presents the frame drawn; false without a context.
   virtual bool swapBuffers() { return false; }
   // True when the context takes the swap interval already in force.
   virtual bool acceptsSwapInterval() { return false; }
   // The window's gamma ramp, 256 entries per colour; false where the
   // display has none to give or take (X servers with a TrueColor visual).
   virtual bool readGammaRamp(U16* red, U16* green, U16* blue) { return false; }
   virtual bool writeGammaRamp(const U16* red, const U16* green, const U16* blue) { return false; }
};

class HeadlessGlContext : public GlContext
{
public:
   bool hasContext() const override { return false; }
   // No frame was drawn, and no file is made.
   void writeScreenShot(const char*, const char*, Point2I) override {}
};
