// OpenGLDevice: the display device that draws through the system's OpenGL
// (Mesa's software renderer counts) on the display's main window, with the GL
// context of the application's services. It detects OpenGL, lists the
// display's modes and the standard window sizes that fit the desktop, starts
// with the card profiles on a new card, switches
// between windowed and full-screen modes, keeps the window's gamma ramp and
// puts it back at stop, and sets vertical sync.
#pragma once

#include "platform/videoDevice.h"

#include <memory>
#include <vector>

class OpenGLDevice : public DisplayDevice
{
public:
   OpenGLDevice();
   // Null where no display is reached or no GL context can be made.
   static std::unique_ptr<DisplayDevice> create();

   void enumerateModes() override;
   bool startDevice(U32 width, U32 height, U32 bpp, bool fullScreen) override;
   void stopDevice() override;
   bool setScreenMode(U32 width, U32 height, U32 bpp, bool fullScreen, bool forceIt, bool repaint) override;
   void presentFrame() override;
   bool readGammaCorrection(F32& gamma) override;
   bool applyGammaCorrection(F32 gamma) override;
   bool setVerticalSync(bool on) override;

private:
   bool mSavedRampValid = false;
   // The modes the display can be set to, the first entries of the list.
   std::vector<Resolution> mDisplayModes;
   // Set while startDevice makes its first mode switch.
   bool mStarting = false;
   U16 mSavedRamp[3][256] = {};
};
