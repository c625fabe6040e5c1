// The OpenGL device's detection, modes, start, mode switches, stop, gamma and
// vertical sync, over the display's window and the application's GL context.
#include "video/openGLDevice.h"

#include "console/console.h"
#include "console/library/cardProfiles.h"
#include "platform/applicationServices.h"
#include "platform/displayConnection.h"
#include "platform/gameInterface.h"
#include "platform/gammaRamp.h"
#include "platform/glBinding.h"
#include "platform/glContext.h"
#include "platform/platform.h"
#include "platform/platformString.h"
#include "platform/platformVideo.h"
#include "platform/platformWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
const char* const kGLLibrary = "libGL.so.1";
const char* const kGLULibrary = "libGLU.so.1";
const U32 kMinimumSize = 320;

// The window sizes offered besides the display's own modes: an X server may
// list only the desktop's size (Xvfb, most virtual machines), and a window
// needs no display mode.
const struct
{
   U32 width;
   U32 height;
} kStandardWindowSizes[] = {
   {640, 480},   {800, 600},   {1024, 768},  {1152, 864},  {1280, 720},   {1280, 800},
   {1280, 960},  {1280, 1024}, {1366, 768},  {1440, 900},  {1600, 900},   {1600, 1200},
   {1680, 1050}, {1920, 1080}, {1920, 1200}, {2560, 1440}, {3840, 2160},
};

GlContext& glContext()
{
   return Game->services().glContext();
}

DisplayConnection& display()
{
   return Game->services().display();
}

const char* glText(GLenum name)
{
   return reinterpret_cast<const char*>(glGetString(name));
}

// The bits per pixel a display mode shows: a 24-bit desktop counts as 32.
U32 bitsPerPixel(Uint32 format)
{
   return U32(SDL_BYTESPERPIXEL(format)) * 8;
}

// Drops the context and the window so the next mode switch builds new ones;
// true when the textures were killed here.
bool destroyContextAndWindow(bool killTextures)
{
   bool killed = false;
   if (glContext().hasContext())
   {
      if (killTextures)
      {
         Con::printNormal("Killing the texture manager...");
         Game->onTexturesLost();
         killed = true;
      }
      Con::printNormal("Making the rendering context not current...");
      glContext().releaseContext();
      Con::printNormal("Deleting the rendering context...");
      glContext().deleteContext();
   }
   if (display().window())
   {
      Con::printNormal("Destroying the window...");
      display().destroyWindow();
   }
   return killed;
}

// The preference's three numbers, or false (nothing changed) with fewer.
bool scanResolution(const char* name, U32& width, U32& height, U32& bpp)
{
   S32 w = 0, h = 0, b = 0;
   if (scanString(Con::readVariable(name), "%d %d %d", &w, &h, &b) < 3)
      return false;
   width = U32(w);
   height = U32(h);
   bpp = U32(b);
   return true;
}

void removeModes(std::vector<Resolution>& modes, bool (*excluded)(const Resolution&))
{
   modes.erase(std::remove_if(modes.begin(), modes.end(), excluded), modes.end());
}
} // namespace

OpenGLDevice::OpenGLDevice()
{
   enumerateModes();
}

std::unique_ptr<DisplayDevice> OpenGLDevice::create()
{
   if (!display().reachesDesktop())
      return nullptr;
   GLBinding::unload();
   if (!GLBinding::load(kGLLibrary, kGLULibrary))
      return nullptr;

   // A hidden test window with the smallest format asked of a card.
   SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
   SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 6);
   SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
   SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
   SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
   SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
   bool detected = false;
   if (SDL_Window* window = SDL_CreateWindow("", 0, 0, 320, 320, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN))
   {
      if (SDL_GLContext context = SDL_GL_CreateContext(window))
      {
         GLBinding::keepDriversLoaded();
         detected = SDL_GL_MakeCurrent(window, context) == 0 && glGetString(GL_RENDERER) != nullptr;
         SDL_GL_MakeCurrent(window, nullptr);
         SDL_GL_DeleteContext(context);
      }
      SDL_DestroyWindow(window);
   }
   GLBinding::unload();
   return detected ? std::make_unique<OpenGLDevice>() : nullptr;
}

void OpenGLDevice::enumerateModes()
{
   mName = "OpenGL";
   mResolutions.clear();
   const DesktopInfo desktop = Platform::readDesktopInfo();
   mResolutions.push_back(Resolution{U32(desktop.width), U32(desktop.height), U32(desktop.bitsPerPixel)});
   const S32 count = SDL_GetNumDisplayModes(0);
   for (S32 i = 0; i < count; ++i)
   {
      SDL_DisplayMode mode;
      if (SDL_GetDisplayMode(0, i, &mode) != 0)
         continue;
      const Resolution entry{U32(mode.w), U32(mode.h), bitsPerPixel(mode.format)};
      if (entry.width >= kMinimumSize && entry.height >= kMinimumSize && (entry.bpp == 16 || entry.bpp == 32) &&
          std::find(mResolutions.begin(), mResolutions.end(), entry) == mResolutions.end())
         mResolutions.push_back(entry);
   }
   mDisplayModes = mResolutions;
   for (const auto& size : kStandardWindowSizes)
   {
      const Resolution entry{size.width, size.height, U32(desktop.bitsPerPixel)};
      if (entry.width <= U32(desktop.width) && entry.height <= U32(desktop.height) &&
          std::find(mResolutions.begin(), mResolutions.end(), entry) == mResolutions.end())
         mResolutions.push_back(entry);
   }
}

bool OpenGLDevice::startDevice(U32 width, U32 height, U32 bpp, bool fullScreen)
{
   Con::printNormal("Activating the OpenGL display device...");
   const bool restoreTextures = destroyContextAndWindow(true);
   GLBinding::unload();
   GLBinding::load(kGLLibrary, kGLULibrary);

   mStarting = true;
   const bool switched = setScreenMode(width, height, bpp, fullScreen, true, false);
   mStarting = false;
   if (!switched)
      return false;

   mSavedRampValid = glContext().readGammaRamp(mSavedRamp[0], mSavedRamp[1], mSavedRamp[2]);

   const char* vendor = glText(GL_VENDOR);
   const char* renderer = glText(GL_RENDERER);
   const char* version = glText(GL_VERSION);
   Con::printNormal("OpenGL driver information:");
   if (vendor)
      Con::printNormal("  Vendor: %s", vendor);
   if (renderer)
      Con::printNormal("  Renderer: %s", renderer);
   if (version)
      Con::printNormal("  Version: %s", version);
   // The line keeps its place after the driver's, but the textures go up once
   // the extensions are known again (edge clamp, anisotropy, compression), as
   // do those asked for before the first context (silently: the line belongs
   // to a kill).
   if (restoreTextures)
      Con::printNormal("Resurrecting the texture manager...");
   GLBinding::detectExtensions();
   Game->onTexturesRestored();
   Con::writeVariable("$pref::Video::displayDevice", mName);

   const std::string vendorText = vendor ? vendor : "";
   const std::string rendererText = renderer ? renderer : "";
   if (!Con::readBoolVariable("$DisableSystemProfiling", false) &&
       (vendorText != Con::readVariable("$pref::Video::profiledVendor") ||
        rendererText != Con::readVariable("$pref::Video::profiledRenderer")))
   {
      CardProfiles::apply(vendorText.c_str(), rendererText.c_str());
      if (Con::readBoolVariable("$pref::Video::clipHigh", false))
         removeModes(mResolutions, [](const Resolution& mode) { return mode.width > 1152 || mode.height > 864; });
      if (Con::readBoolVariable("$pref::Video::only16", false))
         removeModes(mResolutions, [](const Resolution& mode) { return mode.bpp == 32; });
      // The profile may have changed the mode; a preference without a whole
      // mode keeps the current one.
      U32 w = 0, h = 0, b = 0;
      if (Con::readBoolVariable("$pref::Video::fullScreen", true) || fullScreen)
      {
         if (scanResolution("$pref::Video::resolution", w, h, b))
            setScreenMode(w, h, b, true, false, false);
      }
      else if (scanResolution("$pref::Video::windowedRes", w, h, b))
         setScreenMode(w, h, b, false, false, false);
   }

   if (gGLCapabilities.swapControl)
      setVerticalSync(!Con::readBoolVariable("$pref::Video::disableVerticalSync", false));
   Con::writeBoolVariable("$pref::OpenGL::allowTexGen", true);
   return true;
}

bool OpenGLDevice::setScreenMode(U32 width, U32 height, U32 bpp, bool fullScreen, bool forceIt, bool repaint)
{
   const bool safeMode = Con::readBoolVariable("$pref::Video::safeModeOn", false);
   const DesktopInfo desktop = Platform::readDesktopInfo();
   Resolution target{width, height, bpp};

   if (!fullScreen && (width > U32(desktop.width) || height > U32(desktop.height)))
   {
      Con::printWarningOfType(ConsoleMessageGeneral, "OpenGLDevice::setScreenMode -- can't switch to resolution "
                                                      "larger than desktop in windowed mode!");
      target.width = std::min(width, U32(desktop.width));
      target.height = std::min(height, U32(desktop.height));
   }
   if (target.width < kMinimumSize || target.height < kMinimumSize)
   {
      Con::printWarningOfType(ConsoleMessageGeneral, "OpenGLDevice::setScreenMode -- can't go smaller than 320x320!");
      return false;
   }
   if (fullScreen)
   {
      // Full screen takes a mode of the display's: the window sizes of the
      // list are no modes it can be set to. Nothing to choose from once the
      // filters removed them all.
      std::vector<Resolution> modes;
      for (const Resolution& mode : mResolutions)
         if (std::find(mDisplayModes.begin(), mDisplayModes.end(), mode) != mDisplayModes.end())
            modes.push_back(mode);
      if (modes.empty())
         return false;
      auto distance = [&target](const Resolution& mode) {
         return std::abs(S32(mode.height) - S32(target.height)) + std::abs(S32(mode.width) - S32(target.width)) +
                (mode.bpp != target.bpp ? 1 : 0);
      };
      target = *std::min_element(modes.begin(), modes.end(),
                                 [&distance](const Resolution& a, const Resolution& b) { return distance(a) < distance(b); });
      // A window takes any size, full screen only the display's modes: the
      // script asking learns what it gets instead.
      if (target.width != width || target.height != height)
         Con::printWarningOfType(ConsoleMessageGeneral,
                                 "OpenGLDevice::setScreenMode -- the display has no %dx%d mode for full screen: "
                                 "%dx%d, the nearest, is taken.",
                                 width, height, target.width, target.height);
   }
   else
      target.bpp = U32(desktop.bitsPerPixel);

   const Resolution current = Video::getResolution();
   if (!forceIt && target == current && fullScreen == Video::isFullScreen())
      return true;

   Con::printNormal("Setting screen mode to %dx%dx%d (%s)...", target.width, target.height, target.bpp,
                    fullScreen ? "fs" : "w");

   // A new depth needs a new window (its format is fixed when it is made);
   // safe mode rebuilds for every full-screen switch too.
   bool restoreTextures = false;
   if (target.bpp != current.bpp || (safeMode && (fullScreen || fullScreen != Video::isFullScreen())))
      restoreTextures = destroyContextAndWindow(!Video::texturesPending());
   else if (fullScreen != Video::isFullScreen())
      Con::printNormal("Changing the window style...");

   const bool newWindow = display().window() == nullptr;
   if (newWindow)
   {
      Con::printNormal("Creating a new %swindow...", fullScreen ? "full-screen " : "");
      Platform::buildPixelFormatRequest(S32(target.bpp), 24, 8, false);
      if (!Platform::createWindow(S32(target.width), S32(target.height), fullScreen))
         return false;
   }
   else if (fullScreen)
   {
      Con::printNormal("Changing the display settings to %dx%dx%d...", target.width, target.height, target.bpp);
      if (!glContext().changeFullScreen(S32(target.width), S32(target.height), true))
      {
         // One attempt: SDL gives no "failed for the moment" to wait for.
         Video::setCurrentMode(current, false);
         Con::writeBoolVariable("$pref::Video::fullScreen", false);
         glContext().changeFullScreen(S32(current.width), S32(current.height), false);
         Con::printError("OpenGLDevice::setScreenMode - ChangeDisplaySettings failed.");
         Platform::alertInfo("Display Change Failed", "Hardware failed to switch to the specified mode.");
         return false;
      }
   }
   else
   {
      if (Video::isFullScreen())
      {
         Con::printNormal("Changing to the desktop display settings (%dx%dx%d)...", desktop.width, desktop.height,
                          desktop.bitsPerPixel);
         glContext().changeFullScreen(S32(target.width), S32(target.height), false);
      }
      SDL_SetWindowSize(display().window(), S32(target.width), S32(target.height));
   }
   Con::writeBoolVariable("$pref::Video::fullScreen", fullScreen);

   if (!fullScreen)
   {
      // Centred on the usable area.
      display().moveWindow((desktop.width - S32(target.width)) / 2, (desktop.height - S32(target.height)) / 2);
   }

   if (!glContext().hasContext())
   {
      // SDL fixes the window's format when it makes the window and tells it
      // once a context is current, so the format is reported after.
      PixelFormat format;
      if (!Platform::choosePixelFormat(format) || !glContext().createContext())
         return false;
      Platform::choosePixelFormat(format);
      Con::printNormal("Pixel format set:");
      Con::printNormal("  %d color bits, %d depth bits, %d stencil bits", format.colourBits, format.depthBits,
                       format.stencilBits);
      Con::printNormal("Creating a new rendering context...");
      Con::printNormal("Making the new rendering context current...");
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      if (restoreTextures)
      {
         Con::printNormal("Resurrecting the texture manager...");
         Game->onTexturesRestored();
      }
      else if (!mStarting && !Video::texturesPending())
      {
         // The textures went with a context this switch didn't kill (a
         // deactivated full-screen display stopped); the start of a device
         // brings them up itself once it knows the extensions.
         Game->onTexturesRestored();
      }
      if (gGLCapabilities.swapControl)
         setVerticalSync(!Con::readBoolVariable("$pref::Video::disableVerticalSync", false));
   }
   glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

   Video::setCurrentMode(target, fullScreen);
   Platform::setWindowSize(S32(target.width), S32(target.height));
   Con::writeVariable(fullScreen ? "$pref::Video::resolution" : "$pref::Video::windowedRes", target.text().c_str());
   SDL_ShowWindow(display().window());
   SDL_RaiseWindow(display().window());

   if (repaint)
      Game->resetCanvasScripts();
   return true;
}

void OpenGLDevice::stopDevice()
{
   Con::printNormal("Shutting down the OpenGL display device...");
   if (glContext().hasContext())
   {
      if (mSavedRampValid)
         glContext().writeGammaRamp(mSavedRamp[0], mSavedRamp[1], mSavedRamp[2]);
      Con::printNormal("Making the GL rendering context not current...");
      glContext().releaseContext();
      Con::printNormal("Deleting the GL rendering context...");
      glContext().deleteContext();
   }
   if (Video::isFullScreen())
   {
      const DesktopInfo desktop = Platform::readDesktopInfo();
      Con::printNormal("Restoring the desktop display settings (%dx%dx%d)...", desktop.width, desktop.height,
                       desktop.bitsPerPixel);
      glContext().changeFullScreen(desktop.width, desktop.height, false);
   }
}

void OpenGLDevice::presentFrame()
{
   glSwapBuffers();
}

bool OpenGLDevice::readGammaCorrection(F32& gamma)
{
   return GammaRamp::readGammaCorrection(glContext(), gamma);
}

bool OpenGLDevice::applyGammaCorrection(F32 gamma)
{
   return GammaRamp::applyGammaCorrection(glContext(), gamma);
}

bool OpenGLDevice::setVerticalSync(bool on)
{
   return gGLCapabilities.swapControl && glContext().setSwapInterval(on ? 1 : 0);
}
