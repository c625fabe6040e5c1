// The video layer's state and operations: the device list and choice with its
// rules, the guarded calls into the current device, gamma, the foreground's
// deactivation and reactivation, and the display's start-up.
#include "platform/platformVideo.h"

#include "platform/applicationServices.h"
#include "platform/displayConnection.h"
#include "platform/gameInterface.h"
#include "platform/glBinding.h"
#include "platform/logSink.h"
#include "platform/platformString.h"
#include "platform/platformWindow.h"
#include "platform/settings.h"

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <vector>

namespace
{
struct VideoState
{
   std::vector<std::unique_ptr<DisplayDevice>> devices;
   DisplayDevice* current = nullptr;
   Resolution resolution;
   bool fullScreen = false;
   bool busy = false;
   bool texturesPending = false;
   bool deactivated = false;
   bool reactivating = false;
   F32 gammaBias = 0.0f;
   // -1 until read from the device.
   F32 storedGamma = -1.0f;
   Video::DeviceProbe openGLProbe = nullptr;
   U32 maxTextureSize = 0;
};

VideoState gVideo;

// Set while the layer is inside a call into the current device.
class VideoBusyScope
{
public:
   VideoBusyScope() { gVideo.busy = true; }
   ~VideoBusyScope() { gVideo.busy = false; }
};

bool namesEqualIgnoringCase(const char* a, const char* b)
{
   return strcasecmp(a, b) == 0;
}

// "$pref::Video::resolution" in full screen, "$pref::Video::windowedRes" in a
// window, as three numbers; false (the values untouched) when it holds fewer.
bool readResolutionPreference(bool fullScreen, U32& width, U32& height, U32& bpp)
{
   const char* text = Settings::readText(fullScreen ? "$pref::Video::resolution" : "$pref::Video::windowedRes");
   S32 w = 0, h = 0, b = 0;
   if (scanString(text, "%d %d %d", &w, &h, &b) < 3)
      return false;
   width = U32(w);
   height = U32(h);
   bpp = U32(b);
   return true;
}

void writeBoolSetting(const char* name, bool value)
{
   Settings::writeText(name, value ? "1" : "0");
}

void removeDevice(DisplayDevice* device)
{
   for (auto it = gVideo.devices.begin(); it != gVideo.devices.end(); ++it)
      if (it->get() == device)
      {
         gVideo.devices.erase(it);
         return;
      }
}

void reportMaxTextureSize()
{
   GLint maxTextureSize = 0;
   glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
   gVideo.maxTextureSize = maxTextureSize > 0 ? U32(maxTextureSize) : 0;
   if (maxTextureSize >= 1)
      Log::normal("Max Texture Size reported as: %d", maxTextureSize);
   else
      Log::warning("Max Texture Size reported as: %d !", maxTextureSize);
}

void applyStoredGamma()
{
   if (gVideo.storedGamma != -1.0f)
      Video::setGammaCorrection(gVideo.storedGamma + gVideo.gammaBias);
}

// The last device of each name, as the rules see the list.
DisplayDevice* lastDeviceNamed(const char* name)
{
   DisplayDevice* found = nullptr;
   for (const auto& device : gVideo.devices)
      if (device->name() && std::strcmp(device->name(), name) == 0)
         found = device.get();
   return found;
}

// The smallest side a display mode has, and what a missing width, height or
// depth reads as.
const S32 SmallestSide = 320;
const U32 DefaultDepth = 16;

// Starts the preferred device, then "OpenGL", "D3D" and "Voodoo2", in the
// saved full-screen or windowed mode; false when none starts. A saved size
// no display takes still opens one, with a line saying what was taken: a
// side below the smallest is raised to it, and text that is no size at all
// reads as an unset preference.
bool startSavedMode(bool fullScreen)
{
   const char* const preference = fullScreen ? "$pref::Video::resolution" : "$pref::Video::windowedRes";
   const std::string text = Settings::readText(preference);

   // Width and height are the first two pieces between blanks and 'x'; the
   // depth is the whole rest.
   auto isSeparator = [](char c) { return c == ' ' || c == 'x'; };
   size_t position = 0;
   auto nextPiece = [&]() {
      while (position < text.size() && isSeparator(text[position]))
         ++position;
      const size_t start = position;
      while (position < text.size() && !isSeparator(text[position]))
         ++position;
      return text.substr(start, position - start);
   };
   const std::string widthText = nextPiece();
   const std::string heightText = nextPiece();
   while (position < text.size() && isSeparator(text[position]))
      ++position;
   const std::string bppText = text.substr(position);
   S32 width = widthText.empty() ? SmallestSide : parseInt(widthText.c_str());
   S32 height = heightText.empty() ? SmallestSide : parseInt(heightText.c_str());
   U32 bpp = bppText.empty() ? DefaultDepth : U32(parseInt(bppText.c_str()));
   if (width <= 0 || height <= 0)
   {
      Log::warning("%s is \"%s\", which is not a size (width height depth): the default %d x %d is taken instead.",
                   preference, text.c_str(), SmallestSide, SmallestSide);
      width = height = SmallestSide;
      bpp = DefaultDepth;
   }
   else if (width < SmallestSide || height < SmallestSide)
   {
      width = std::max(width, SmallestSide);
      height = std::max(height, SmallestSide);
      Log::warning("%s is \"%s\", below the smallest size (%d x %d): %d x %d is taken instead.", preference,
                   text.c_str(), SmallestSide, SmallestSide, width, height);
   }

   const std::string preferred = Settings::readText("$pref::Video::displayDevice");
   for (const char* name : {preferred.c_str(), "OpenGL", "D3D", "Voodoo2"})
      if (Video::setDevice(name, U32(width), U32(height), bpp, fullScreen))
      {
         Platform::centerWindow(Platform::hasMenuBar());
         return true;
      }
   return false;
}
} // namespace

namespace Video
{
bool setDevice(const char* name, U32 width, U32 height, U32 bpp, bool fullScreen)
{
   const bool askedOpenGL = namesEqualIgnoringCase(name, "OpenGL");
   const bool askedD3D = namesEqualIgnoringCase(name, "D3D");
   const bool allowD3D = Settings::readBool("$pref::Video::allowD3D", false);
   const bool allowOpenGL = Settings::readBool("$pref::Video::allowOpenGL", false);

   DisplayDevice* requested = lastDeviceNamed(name);
   DisplayDevice* openGL = lastDeviceNamed("OpenGL");
   DisplayDevice* d3d = lastDeviceNamed("D3D");
   if (!requested)
   {
      Log::print(ConsoleLogWarning, ConsoleMessageGeneral, "\"%s\" display device not found!", name);
      return false;
   }

   if (gVideo.current && gVideo.current != requested)
   {
      Log::normal("Deactivating the previous display device...");
      Game->onTexturesLost();
      gVideo.texturesPending = true;
      gVideo.current->stopDevice();
   }

   // Without a D3D device there is nothing to redirect to, so the OpenGL
   // permission only matters when one is listed.
   if (!d3d)
      writeBoolSetting("$pref::Video::appliedPref", true);
   else if (openGL && !allowOpenGL)
   {
      if (askedOpenGL)
      {
         readResolutionPreference(fullScreen, width, height, bpp);
         return setDevice("D3D", width, height, bpp, fullScreen);
      }
      if (gVideo.current == openGL)
         gVideo.current = nullptr;
      removeDevice(openGL);
   }
   else if (!allowD3D)
   {
      if (askedD3D)
      {
         readResolutionPreference(fullScreen, width, height, bpp);
         return setDevice("OpenGL", width, height, bpp, fullScreen);
      }
      if (gVideo.current == d3d)
         gVideo.current = nullptr;
      removeDevice(d3d);
   }
   else if (askedOpenGL && !Settings::readBool("$pref::Video::preferOpenGL", false) &&
            !Settings::readBool("$pref::Video::appliedPref", false))
   {
      readResolutionPreference(fullScreen, width, height, bpp);
      writeBoolSetting("$pref::Video::appliedPref", true);
      return setDevice("D3D", width, height, bpp, fullScreen);
   }
   else
      writeBoolSetting("$pref::Video::appliedPref", true);

   Log::normal("Activating the %s display device...", name);
   gVideo.current = findDevice(name);
   bool started;
   {
      VideoBusyScope busy;
      started = gVideo.current->startDevice(width, height, bpp, fullScreen);
      gVideo.deactivated = false;
   }

   if (started)
   {
      if (gVideo.texturesPending)
      {
         Game->onTexturesRestored();
         gVideo.texturesPending = false;
      }
      if (gVideo.storedGamma == -1.0f && !getGammaCorrection(gVideo.storedGamma))
         gVideo.storedGamma = -1.0f;
      applyStoredGamma();
      Game->resetCanvasScripts();
   }
   reportMaxTextureSize();
   return started;
}

bool setScreenMode(U32 width, U32 height, U32 bpp, bool fullScreen)
{
   if (!gVideo.current)
      return false;
   VideoBusyScope busy;
   return gVideo.current->setScreenMode(width ? width : 320, height ? height : 320, bpp ? bpp : 16, fullScreen, false,
                                        true);
}

bool setResolution(U32 width, U32 height, U32 bpp)
{
   if (!gVideo.current)
      return false;
   VideoBusyScope busy;
   return gVideo.current->setRes(width, height, bpp ? bpp : gVideo.resolution.bpp);
}

bool toggleFullScreen()
{
   if (!gVideo.current)
      return false;
   VideoBusyScope busy;
   return gVideo.current->toggleFullScreen();
}

bool prevResolution()
{
   if (!gVideo.current)
      return false;
   VideoBusyScope busy;
   return gVideo.current->prevResolution();
}

bool nextResolution()
{
   if (!gVideo.current)
      return false;
   VideoBusyScope busy;
   return gVideo.current->nextResolution();
}

Resolution getResolution()
{
   return gVideo.resolution;
}

bool isFullScreen()
{
   return gVideo.fullScreen;
}

void presentFrame()
{
   if (gVideo.current)
      gVideo.current->presentFrame();
}

std::string getDriverInfo()
{
   return gVideo.current ? gVideo.current->getVideoDriverInfo() : std::string();
}

bool getGammaCorrection(F32& gamma)
{
   return gVideo.current && gVideo.current->readGammaCorrection(gamma);
}

bool setGammaCorrection(F32 gamma)
{
   return gVideo.current && gVideo.current->applyGammaCorrection(gamma);
}

bool setVerticalSync(bool on)
{
   return gVideo.current && gVideo.current->setVerticalSync(on);
}

void applyGammaSetting(F32 setting)
{
   const F32 value = setting < 0.0f ? 0.0f : (setting > 1.0f ? 1.0f : setting);
   const F32 bias = 0.5f - value;
   if (bias != gVideo.gammaBias)
   {
      F32 stored = gVideo.storedGamma;
      if (stored != -1.0f || getGammaCorrection(stored))
      {
         gVideo.storedGamma = stored;
         setGammaCorrection(stored + bias);
      }
   }
   gVideo.gammaBias = bias;
}

void deactivate(bool force)
{
   if (gVideo.busy)
      return;
   const bool act = force || gVideo.fullScreen;
   deactivateGameWindow(act);
   if (gVideo.current && act)
   {
      VideoBusyScope busy;
      Game->onTexturesLost();
      gVideo.current->stopDevice();
      Platform::minimizeWindow();
   }
   gVideo.deactivated = true;
}

void reactivate(bool force)
{
   if (gVideo.busy)
      return;
   const bool act = force || gVideo.fullScreen;
   if (gVideo.current && act)
   {
      {
         VideoBusyScope busy;
         gVideo.reactivating = true;
         gVideo.current->startDevice(gVideo.resolution.width, gVideo.resolution.height, gVideo.resolution.bpp,
                                     gVideo.fullScreen);
         gVideo.reactivating = false;
         gVideo.deactivated = false;
         Game->onTexturesRestored();
      }
      applyStoredGamma();
   }
   activateGameWindow();
}

bool isDeactivated()
{
   return gVideo.deactivated;
}

bool isReactivating()
{
   return gVideo.reactivating;
}

void setCurrentMode(const Resolution& resolution, bool fullScreen)
{
   gVideo.resolution = resolution;
   gVideo.fullScreen = fullScreen;
}

bool texturesPending()
{
   return gVideo.texturesPending;
}

DisplayDevice* currentDevice()
{
   return gVideo.current;
}

U32 queryMaxTextureSize()
{
   return gVideo.maxTextureSize;
}

void resetState()
{
   gVideo.resolution = Resolution();
   gVideo.fullScreen = false;
}

bool installDevice(std::unique_ptr<DisplayDevice> device)
{
   if (!device)
      return false;
   gVideo.devices.push_back(std::move(device));
   return true;
}

DisplayDevice* findDevice(const char* name)
{
   for (const auto& device : gVideo.devices)
      if (device->name() && std::strcmp(device->name(), name) == 0)
         return device.get();
   return nullptr;
}

std::string getDeviceList()
{
   std::string list;
   for (const auto& device : gVideo.devices)
      list += (list.empty() ? "" : "\t") + std::string(device->name() ? device->name() : "");
   return list;
}

std::string listResolutions()
{
   return gVideo.current ? gVideo.current->getResolutionList() : std::string();
}

void destroy()
{
   if (gVideo.current)
   {
      VideoBusyScope busy;
      gVideo.current->stopDevice();
   }
   gVideo.current = nullptr;
   gVideo.devices.clear();
   // The gamma read belonged to the devices now gone; the script's setting stays.
   gVideo.storedGamma = -1.0f;
   gVideo.texturesPending = false;
}

DeviceProbe installOpenGLProbe(DeviceProbe probe)
{
   DeviceProbe previous = gVideo.openGLProbe;
   gVideo.openGLProbe = probe;
   return previous;
}
} // namespace Video

namespace Platform
{
void shutdownVideo()
{
   Video::destroy();
}

bool initDisplay(Point2I initialSize, const char* title)
{
   Log::normal("Video Init:");
   shutdownVideo();

   // Queued events stay where they are: SDL keeps them for the pump while the
   // probes make and destroy their windows.
   std::unique_ptr<DisplayDevice> openGL = gVideo.openGLProbe ? gVideo.openGLProbe() : nullptr;
   const bool openGLFound = Video::installDevice(std::move(openGL));
   Log::normal(openGLFound ? "   Accelerated OpenGL display device detected."
                           : "   Accelerated OpenGL display device not detected.");
   // The Direct3D wrapper and the Voodoo2 are Windows drivers.
   Log::normal("   Accelerated D3D device not detected.");
   Log::normal("   Voodoo 2 display device not detected.");
   Log::normal("%s", "");

   DisplayConnection& display = Game->services().display();
   display.setDisplayInitialised(true);
   display.changeWindowTitle(title);
   recordInitialWindow(initialSize);
   chooseDisplayDevice();
   return display.window() && !Video::listResolutions().empty();
}

void chooseDisplayDevice()
{
   Video::resetState();
   const bool fullScreen = Settings::readBool("$pref::Video::fullScreen", false);
   if (startSavedMode(fullScreen) || !fullScreen)
      return;
   // A full-screen mode saved on another desktop may not exist on this one;
   // the saved window keeps the game within reach (its options turn full
   // screen on again).
   Log::warning("The full-screen mode %s could not be set: starting in a window.",
                Settings::readText("$pref::Video::resolution"));
   writeBoolSetting("$pref::Video::fullScreen", false);
   startSavedMode(false);
}

S32 osVersionClass()
{
   return 0;
}
} // namespace Platform
