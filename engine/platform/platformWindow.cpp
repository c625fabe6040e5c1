// The window services of the application's display connection, and the game
// layer's window activation.
#include "platform/platformWindow.h"

#include "platform/applicationCanvas.h"
#include "platform/gameInterface.h"
#include "platform/inputServices.h"

namespace
{
const U32 doubleClickMs = 500;
const S32 doubleClickAreaPixels = 4;

// Looked up through Game on each call and kept nowhere here, so Game and its services must exist
// before any function below that forwards to it is used.
DisplayConnection& display()
{
   return Game->services().display();
}
} // namespace

namespace Platform
{
SDL_Window* createWindow(S32 width, S32 height, bool fullScreen)
{
   return display().createWindow(width, height, fullScreen);
}

SDL_Window* createCurtainWindow(S32, S32)
{
   return nullptr;
}

// Fills the request from the arguments, always with double buffering, and hands it to the display
// connection. What comes back is the request itself; the format a window really got is read with
// choosePixelFormat.
PixelFormat buildPixelFormatRequest(S32 colourBits, S32 depthBits, S32 stencilBits, bool stereo)
{
   PixelFormat format;
   format.colourBits = colourBits;
   format.depthBits = depthBits;
   format.stencilBits = stencilBits;
   format.stereo = stereo;
   format.doubleBuffered = true;
   display().requestPixelFormat(format);
   return format;
}

S32 choosePixelFormat(PixelFormat& format)
{
   return display().choosePixelFormat(format);
}

void setWindowSize(S32 width, S32 height)
{
   display().setWindowSize(width, height);
}

Point2I currentWindowSize()
{
   return display().currentWindowSize();
}

void recordInitialWindow(const Point2I& size)
{
   display().recordInitialWindow(size);
}

void centerWindow(bool withMenu)
{
   display().centerWindow(withMenu);
}

void minimizeWindow()
{
   display().minimizeWindow();
}

void restoreWindow()
{
   display().restoreWindow();
}

DesktopInfo readDesktopInfo()
{
   return display().readDesktopInfo();
}

// Video start-up passes this answer to centerWindow, so the window is centred there without
// allowing for a menu.
bool hasMenuBar()
{
   return false;
}

void changeWindowTitle(const char* title)
{
   display().changeWindowTitle(title);
}

void enableImeInput()
{
}

void disableImeInput()
{
}

bool isDoubleByteSystem()
{
   return false;
}

U32 getDoubleClickTime()
{
   return doubleClickMs;
}

S32 doubleClickAreaWidth()
{
   return doubleClickAreaPixels;
}

S32 doubleClickAreaHeight()
{
   return doubleClickAreaPixels;
}

void warpCursor(S32 x, S32 y)
{
   display().warpCursor(x, y);
}

void showSystemCursor(bool show)
{
   display().showSystemCursor(show);
}

void replaceSystemPointer(bool replaced)
{
   display().replaceSystemPointer(replaced);
}

void setMouseLocked(bool locked)
{
   display().setMouseLocked(locked);
}

bool isMouseLocked()
{
   return display().isMouseLocked();
}

void setNativeCursor(bool native)
{
   display().setNativeCursor(native);
}

void applyCursorClip()
{
   display().applyCursorClip();
}
} // namespace Platform

namespace Input
{
void pushCursorShape(S32 shape)
{
   display().pushCursorShape(shape);
}

void popCursorShape()
{
   display().popCursorShape();
}
} // namespace Input

// Each input step is guarded by its own state, so a call while input is already enabled and active
// repeats neither. Rendering is switched on unconditionally, which also undoes a deactivation that
// stopped it.
void activateGameWindow()
{
   ApplicationServices& services = Game->services();
   InputServices& input = services.input();
   if (!input.isEnabled())
      input.enable();
   // The window's activation, at the next pump, activates the devices.
   if (!input.devicesActive())
      services.display().activateWindowLater();
   services.display().setRendering(true);
   // The canvas may be null, since the display is started before a canvas is made; there is then
   // nothing to redraw.
   if (ApplicationCanvas* canvas = services.canvas())
      canvas->reset();
}

// Goes in the reverse order of activation: the devices are let go first, then input as a whole is
// disabled. Video::deactivate passes true when forced or full screen, so a windowed game that
// merely loses the foreground goes on drawing.
void deactivateGameWindow(bool stopRendering)
{
   ApplicationServices& services = Game->services();
   InputServices& input = services.input();
   if (input.devicesActive())
      input.deactivateDevices();
   if (input.isEnabled())
      input.disable();
   if (stopRendering)
      services.display().setRendering(false);
}
