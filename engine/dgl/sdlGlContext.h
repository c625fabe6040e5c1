// SdlGlContext: the GL context over SDL on the display's main window, the
// context layer the OpenGL device and the binding go through (create,
// release, delete, swap, swap interval, entry-point addresses, the window's
// gamma ramp) and the screenshot of the frame just drawn. The SDL context is
// held by a unique_ptr that deletes it; it lives on the display's window, so
// it is a display back-end replaced with the display.
#pragma once

#include "platform/glContext.h"

#include <memory>

class SdlGlContext : public GlContext
{
public:
   ~SdlGlContext() override;
   bool usesDisplay() const override { return true; }

   bool hasContext() const override { return mContext != nullptr; }
   bool createContext() override;
   bool releaseContext() override;
   void deleteContext() override;
   bool swapBuffers() override;
   bool changeFullScreen(S32 width, S32 height, bool fullScreen) override;
   bool setSwapInterval(S32 interval) override;
   S32 swapInterval() const override;
   bool acceptsSwapInterval() override;
   void* procAddress(const char* name) override;
   bool readGammaRamp(U16* red, U16* green, U16* blue) override;
   bool writeGammaRamp(const U16* red, const U16* green, const U16* blue) override;
   void writeScreenShot(const char* fileName, const char* format, Point2I extent) override;

private:
   bool remakeWindow(S32 width, S32 height, bool fullScreen);

   struct ContextDeleter
   {
      void operator()(void* context) const;
   };
   std::unique_ptr<void, ContextDeleter> mContext;
};
