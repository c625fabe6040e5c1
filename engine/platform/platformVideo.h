// The video layer as the window sees it: losing and regaining the foreground
// passes through the display's deactivation and reactivation, with the flags
// the window's activation and the platform step read, and the video shut-down
// of the platform's. The display devices (OpenGL) fill in the device side;
// until one is current there is nothing to stop or restart, and the display
// is never full screen.
#pragma once

namespace Video
{
// Suspends the input devices, and also stops rendering when forced or full
// screen; the display counts as deactivated afterwards.
void deactivate(bool force);
// Resumes the input devices and rendering and redraws the canvas.
void reactivate(bool force);
bool isFullScreen();
bool isDeactivated();
// True only while reactivate restarts the device.
bool isReactivating();
} // namespace Video

namespace Platform
{
// Stops and destroys the display devices (platform shut-down); there are
// none yet.
void shutdownVideo();
} // namespace Platform
