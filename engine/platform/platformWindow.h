// The main window's services under the names the display devices, the GUI and
// the canvas call them by; each goes to the application's display
// connection (DisplayConnection). Also the game layer's window activation,
// which suspends and resumes the input devices and rendering.
#pragma once

#include "math/point2.h"
#include "platform/displayConnection.h"
#include "platform/types.h"

namespace Platform
{
// The window the OpenGL device draws in: windowed at (0, 0) with the stored
// title, or full screen. Null when it can't be made (always without a
// desktop).
SDL_Window* createWindow(S32 width, S32 height, bool fullScreen);
// The cover for mode changes is not present: null, which callers accept.
SDL_Window* createCurtainWindow(S32 width, S32 height);
// The request applies to the next window made (the system fixes a window's
// pixel format when it makes it), so it is built before the window is.
PixelFormat buildPixelFormatRequest(S32 colourBits, S32 depthBits, S32 stencilBits, bool stereo);
// 1 with the format the window got, or 0 without a GL window.
S32 choosePixelFormat(PixelFormat& format);
void setWindowSize(S32 width, S32 height);
Point2I currentWindowSize();
void recordInitialWindow(const Point2I& size);
void centerWindow(bool withMenu);
void minimizeWindow();
void restoreWindow();
DesktopInfo readDesktopInfo();
// Native menus are not shown on this platform.
bool hasMenuBar();

void changeWindowTitle(const char* title);
// The text-edit control switches the input method; characters always come as
// text here, so there is nothing to switch.
void enableImeInput();
void disableImeInput();
bool isDoubleByteSystem();
U32 getDoubleClickTime();
S32 doubleClickAreaWidth();
S32 doubleClickAreaHeight();

void warpCursor(S32 x, S32 y);
// One step of the cursor's show counter.
void showSystemCursor(bool show);
// Whether the GUI stands in for the system pointer over the window; only
// then does the counter hide it.
void replaceSystemPointer(bool replaced);
void setMouseLocked(bool locked);
bool isMouseLocked();
// Set while a native box, dialog or menu shows the system cursor.
void setNativeCursor(bool native);
void applyCursorClip();
} // namespace Platform

namespace Input
{
void pushCursorShape(S32 shape);
void popCursorShape();
} // namespace Input

// The game layer's window activation: the input devices enabled and active,
// rendering on and the canvas redrawn; and its opposite, which stops
// rendering only when asked to.
void activateGameWindow();
void deactivateGameWindow(bool stopRendering);
