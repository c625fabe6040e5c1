// The video layer: the one way the program reaches the display. It keeps the
// display devices found at start-up (owned), the device in use, the current
// mode and full-screen flag, the gamma adjustment, and a busy guard against
// re-entering a device while it switches modes (the window's focus events
// arrive meanwhile). Start-up probes the devices and chooses one from the
// preferences; losing and regaining the foreground stops and restarts a
// full-screen device.
#pragma once

#include "math/point2.h"
#include "platform/videoDevice.h"

#include <memory>
#include <string>

namespace Video
{
// Stops the current device when another is chosen, applies the device rules,
// starts the named device and reports the largest texture size. False when
// the name is not listed or the start fails.
bool setDevice(const char* name, U32 width, U32 height, U32 bpp, bool fullScreen);
// A 0 width or height becomes 320, a 0 depth 16.
bool setScreenMode(U32 width, U32 height, U32 bpp, bool fullScreen);
// A 0 depth keeps the current one.
bool setResolution(U32 width, U32 height, U32 bpp);
bool toggleFullScreen();
bool prevResolution();
bool nextResolution();
Resolution getResolution();
bool isFullScreen();
void presentFrame();
// "" without a device.
std::string getDriverInfo();
bool getGammaCorrection(F32& gamma);
bool setGammaCorrection(F32 gamma);
bool setVerticalSync(bool on);
// The script's gamma setting, 0 to 1, 0.5 leaving the system's gamma as it
// is; applied when it changed and the stored gamma can be read.
void applyGammaSetting(F32 setting);

// Suspends the input devices, and also stops rendering and the device when
// forced or full screen; the display counts as deactivated afterwards.
void deactivate(bool force);
// Restarts the device when forced or full screen, resumes the input devices
// and rendering and redraws the canvas.
void reactivate(bool force);
bool isDeactivated();
// True only while reactivate restarts the device.
bool isReactivating();

// What the devices write after every mode switch they make, and read.
void setCurrentMode(const Resolution& resolution, bool fullScreen);
bool texturesPending();
DisplayDevice* currentDevice();
// The largest texture side the last started device reported; 0 before any
// device started. Kept so callers never query GL without a current context.
U32 queryMaxTextureSize();

// Current mode 0 0 0, windowed.
void resetState();
// False for null; otherwise the list takes the device.
bool installDevice(std::unique_ptr<DisplayDevice> device);
// The first device of that name, letter case significant.
DisplayDevice* findDevice(const char* name);
// The names in list order joined by tabs; "" without devices.
std::string getDeviceList();
// The current device's modes; "" without a device.
std::string listResolutions();
// Stops the current device and destroys every device; the gamma read from
// them is forgotten.
void destroy();

// What Platform::initDisplay probes for the OpenGL device: null when none is
// detected. Nothing is probed until a device kind installs its probe.
using DeviceProbe = std::unique_ptr<DisplayDevice> (*)();
DeviceProbe installOpenGLProbe(DeviceProbe probe);
} // namespace Video

namespace Platform
{
// Stops and destroys the display devices (start of initDisplay, platform
// shut-down).
void shutdownVideo();
// Probes the devices, records the window's first size and title and chooses
// a device from the preferences (the canvas's creation calls it). True when
// a device started with its window open and lists modes: only then is there
// a canvas to make.
bool initDisplay(Point2I initialSize, const char* title);
// Tries the preferred device, then "OpenGL", "D3D" and "Voodoo2".
void chooseDisplayDevice();
// The NT platform from version 6 on: class 0.
S32 osVersionClass();
} // namespace Platform
