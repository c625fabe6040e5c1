// The script functions of the video layer ("Video"): choosing the display
// device, mode switches, the mode and device lists, driver strings, gamma,
// vertical sync and the window's minimise and restore.
#include "console/scriptBinding.h"
#include "platform/logSink.h"
#include "platform/platformVideo.h"
#include "platform/platformWindow.h"

namespace
{
// Lets scripts control the static Video layer and the main window. The bindings keep no state:
// where a current value is needed, it is read from Video during the call. The two queries that
// name a device share the lookup here, which logs a warning and returns null for an unknown name,
// so its callers have to handle null. Text answers are copied into a console result text rather
// than returned as pointers into the strings they came from.
DisplayDevice* findListedDevice(const char* name)
{
   DisplayDevice* device = Video::findDevice(name);
   if (!device)
      Log::print(ConsoleLogWarning, ConsoleMessageGeneral, "\"%s\" display device not found!", name);
   return device;
}
} // namespace

SCRIPT_GROUP_BEGIN(Video, "Video and display functions.");

SCRIPT_FUNCTION(setDisplayDevice, bool, 2, 6,
                "(string deviceName, int width=NULL, int height=NULL, int bpp=NULL, bool fullScreen=NULL) Starts "
                "the named display device; a value not given keeps the current one.")
{
   // Taken before the switch, so that omitted numbers fall back to the mode in use: with
   // 1024x768x32 running and just 800 and 600 given, setDevice gets 800, 600 and 32.
   const Resolution current = Video::getResolution();
   return Video::setDevice(args.text(0), U32(args.getInt(1, S32(current.width))),
                           U32(args.getInt(2, S32(current.height))), U32(args.getInt(3, S32(current.bpp))),
                           args.getBool(4, Video::isFullScreen()));
}

SCRIPT_FUNCTION(setScreenMode, bool, 5, 5, "(int width, int height, int bpp, bool fullScreen) Switches the mode.")
{
   return Video::setScreenMode(U32(args.getInt(0)), U32(args.getInt(1)), U32(args.getInt(2)), args.getBool(3));
}

SCRIPT_FUNCTION(toggleFullScreen, bool, 1, 1, "() Switches between full screen and a window.")
{
   return Video::toggleFullScreen();
}

SCRIPT_FUNCTION(isFullScreen, bool, 1, 1, "() Whether the display is full screen.")
{
   return Video::isFullScreen();
}

SCRIPT_FUNCTION(switchBitDepth, bool, 1, 1, "() Switches between 16 and 32 bits per pixel in full screen.")
{
   // In a window the call ends here with false, before any mode change is tried.
   if (!Video::isFullScreen())
   {
      Log::print(ConsoleLogWarning, ConsoleMessageGeneral, "Can only switch bit depth in full-screen mode!");
      return false;
   }
   const Resolution current = Video::getResolution();
   // Width and height stay as they are. A depth of 16 becomes 32 and any other depth becomes 16,
   // so repeated successful calls alternate between the two.
   return Video::setResolution(current.width, current.height, current.bpp == 16 ? 32 : 16);
}

SCRIPT_FUNCTION(prevResolution, bool, 1, 1, "() Switches to the next smaller mode at the current depth.")
{
   return Video::prevResolution();
}

SCRIPT_FUNCTION(nextResolution, bool, 1, 1, "() Switches to the next larger mode at the current depth.")
{
   return Video::nextResolution();
}

SCRIPT_FUNCTION(getRes, const char*, 1, 1, "() The current mode as \"width height bpp\".")
{
   return Con::copyResultText(Video::getResolution().text().c_str());
}

SCRIPT_FUNCTION(setRes, bool, 3, 4, "(int width, int height, int bpp=NULL) Switches the resolution; a depth other "
                                    "than 16 or 32 keeps the current one.")
{
   // An omitted depth reads as 0. It fails the test below just as 24 does, and both reach
   // setResolution as 0, which is how "keep the current depth" is passed on.
   const S32 bpp = args.getInt(2, 0);
   return Video::setResolution(U32(args.getInt(0)), U32(args.getInt(1)), bpp == 16 || bpp == 32 ? U32(bpp) : 0);
}

SCRIPT_FUNCTION(getDesktopResolution, const char*, 1, 1, "() The desktop as \"width height bpp\".")
{
   const DesktopInfo desktop = Platform::readDesktopInfo();
   // Going through Resolution gives the desktop the same text form as getRes. The temporary lasts
   // until the end of the statement, so its text is still there while it is copied.
   return Con::copyResultText(
      Resolution{U32(desktop.width), U32(desktop.height), U32(desktop.bitsPerPixel)}.text().c_str());
}

SCRIPT_FUNCTION(getDisplayDeviceList, const char*, 1, 1, "() The display devices' names, separated by tabs.")
{
   return Con::copyResultText(Video::getDeviceList().c_str());
}

SCRIPT_FUNCTION(getResolutionList, const char*, 2, 2, "(string deviceName) The device's modes, separated by tabs.")
{
   DisplayDevice* device = findListedDevice(args.text(0));
   // An unknown device gives an empty text after the lookup has logged its warning. The literal
   // lives as long as the program, so it needs no copy.
   return device ? Con::copyResultText(device->getResolutionList().c_str()) : "";
}

SCRIPT_FUNCTION(getVideoDriverInfo, const char*, 1, 1,
                "() The driver's vendor, renderer, version and extensions, separated by tabs.")
{
   return Con::copyResultText(Video::getDriverInfo().c_str());
}

SCRIPT_FUNCTION(isDeviceFullScreenOnly, bool, 2, 2, "(string deviceName) Whether the device can't draw in a window.")
{
   DisplayDevice* device = findListedDevice(args.text(0));
   // False has two meanings: the device can draw in a window, or no device has that name. The
   // warning in the log tells them apart.
   return device && device->isFullScreenOnly();
}

SCRIPT_FUNCTION(videoSetGammaCorrection, void, 2, 2, "(float gamma) Sets the gamma, 0 to 1; 0.5 keeps the system's.")
{
   Video::applyGammaSetting(args.getFloat(0));
}

SCRIPT_FUNCTION(setVerticalSync, bool, 2, 2, "(bool enable) Waits for the vertical retrace before each frame.")
{
   return Video::setVerticalSync(args.getBool(0));
}

SCRIPT_FUNCTION(minimizeWindow, void, 1, 1, "() Minimises the main window.")
{
   Platform::minimizeWindow();
}

SCRIPT_FUNCTION(restoreWindow, void, 1, 1, "() Restores the minimised main window.")
{
   Platform::restoreWindow();
}

SCRIPT_GROUP_END(Video);
