// DisplayConnection: the program's connection to the desktop: the main window
// with its state as the frame loop and the display devices see it, the
// per-frame pump that turns the window system's events into platform events,
// the system cursor (show counter, shapes, mouse lock) and the keyboard
// layout. The state is kept here for every back-end; a back-end applies it to
// its system. Chosen at start-up: the SDL connection (platformLinux), which
// opens windows where a desktop is reached; HeadlessDisplay answers for a
// program without one: no window (so never in the background), cursor and
// title calls only change state, and opening a window fails. Back-ends hold
// what they take from the system (SDL objects, GL names, AL buffers and
// sources, FreeType faces) in RAII wrappers from the moment it exists
// (backEnd.h).
#pragma once

#include "math/point2.h"
#include "platform/backEnd.h"
#include "platform/keyboardLayout.h"
#include "platform/types.h"

#include <vector>

struct SDL_Window;

// The desktop's usable width and height (right and bottom edges of its work
// area) and its bits per pixel; all 0 without a desktop.
struct DesktopInfo
{
   S32 width = 0;
   S32 height = 0;
   S32 bitsPerPixel = 0;
};

// What the OpenGL device asks of the window's pixels, and what it got.
struct PixelFormat
{
   S32 colourBits = 32;
   S32 depthBits = 24;
   S32 stencilBits = 8;
   bool stereo = false;
   bool doubleBuffered = true;
};

// The system cursor's shapes, as inputPushCursor names them.
namespace CursorShape
{
enum : S32
{
   Arrow = 0,
   Wait = 1,
   Plus = 2,
   ResizeVert = 3,
   ResizeHorz = 4,
   ResizeAll = 5,
   IBeam = 6,
   ResizeNESW = 7,
   ResizeNWSE = 8,
   Count = 9
};
} // namespace CursorShape

class DisplayConnection : public BackEnd
{
public:
   DisplayConnection();
   const char* deviceName() const override { return "display"; }

   // True when a desktop is reached, so a window can open on it.
   virtual bool reachesDesktop() const = 0;

   // The pump. The platform step of every frame takes what the window system
   // queued, oldest first; while messages are disabled (before platform
   // start-up and after its shut-down) it only empties the queue.
   virtual void pumpEvents() = 0;
   void setMessagesEnabled(bool enabled) { mMessagesEnabled = enabled; }
   bool messagesEnabled() const { return mMessagesEnabled; }
   // Posts the mouse's relative motion gathered while it is locked, as one
   // X and one Y move.
   virtual void postLockedMouseMotion() {}
   // Keys and mouse buttons up, the caps-lock state as the system has it, no
   // modifiers.
   virtual void resetKeyboardState() {}
   virtual void clearModifiers() {}
   // The characters the keys give.
   virtual const KeyboardLayout& keyboardLayout() const { return KeyboardLayout::us(); }

   // The main window, made by the display devices. The pixel format asked for
   // last applies to the next window; a window is made once the format is
   // known, at (0, 0) with the stored title. Null when it can't be made.
   virtual SDL_Window* createWindow(S32 width, S32 height, bool fullScreen);
   virtual SDL_Window* window() const { return nullptr; }
   // Closes the main window (a device rebuilding it for a new pixel format).
   virtual void destroyWindow() {}
   void requestPixelFormat(const PixelFormat& format) { mPixelFormat = format; }
   const PixelFormat& requestedPixelFormat() const { return mPixelFormat; }
   // The pixel format the window got, read back into format: 1, or 0
   // without a GL window.
   virtual S32 choosePixelFormat(PixelFormat& format) const;
   virtual DesktopInfo readDesktopInfo() const { return DesktopInfo(); }
   // How many frames a second the display shows the window: 60 where the
   // display doesn't say, 0 without a window.
   virtual U32 refreshRate() const { return 0; }
   // Keeps the client size and puts the window in the middle of the desktop.
   virtual void centerWindow(bool withMenu) {}
   // Puts the window's client area at that desktop point; the next pump
   // posts the pointer's place in the window when it is inside.
   virtual void moveWindow(S32 x, S32 y) {}
   virtual void minimizeWindow() {}
   virtual void restoreWindow() {}
   // Brings the window to the front; its activation is handled by the next
   // pump.
   virtual void activateWindowLater() {}

   // The client size remembered from mode switches and resizes.
   void setWindowSize(S32 width, S32 height) { mWindowSize = Point2I(width, height); }
   Point2I currentWindowSize() const { return mWindowSize; }
   void recordInitialWindow(const Point2I& size);

   // The title: at most 255 UTF-16 units, cut at a character boundary; kept
   // while there is no window and given to it when it is made. Null or empty
   // text changes nothing.
   void changeWindowTitle(const char* title);
   const UTF16* title() const { return mTitle; }

   // Window state. Starts active, in the foreground and rendering; only the
   // window's own events change that. Background means a window exists, the
   // display is initialised and the last focus event was a loss; it is taken
   // once per frame (updateBackground).
   bool isInBackground() const { return mInBackground; }
   void updateBackground();
   bool isWindowActive() const { return mWindowActive; }
   bool isRendering() const { return mRendering; }
   void setRendering(bool rendering) { mRendering = rendering; }
   void setDisplayInitialised(bool initialised) { mDisplayInitialised = initialised; }
   bool isDisplayInitialised() const { return mDisplayInitialised; }
   // Set by the window's activation when the display had been deactivated;
   // the next platform step reactivates it.
   bool takeReactivationPending();

   // The system cursor. The show counter shows it while it is not negative;
   // calls are counted, not switched. The counter hides it only while the
   // GUI replaces it: the GUI draws a cursor of its own, or a script hid the
   // cursor. Otherwise it stays shown, since nothing else would show the
   // player where the mouse is.
   void showSystemCursor(bool show);
   S32 cursorShowCount() const { return mCursorShowCount; }
   void replaceSystemPointer(bool replaced);
   bool isSystemPointerReplaced() const { return mPointerReplaced; }
   bool isSystemCursorVisible() const { return mCursorShowCount >= 0 || !mPointerReplaced; }
   void showCursorUntilVisible();
   void hideCursorUntilHidden();
   // The lock keeps the pointer to the window and turns its motion into
   // relative moves, while the window is active and no native box, dialog or
   // menu has the cursor.
   void setMouseLocked(bool locked);
   bool isMouseLocked() const { return mMouseLocked; }
   void setNativeCursor(bool native);
   bool isNativeCursor() const { return mNativeCursor; }
   void applyCursorClip();
   // Client coordinates.
   virtual void warpCursor(S32 x, S32 y) {}

   // The cursor-shape stack; its bottom entry stays. Ids without a shape are
   // pushed but not shown.
   void pushCursorShape(S32 shape);
   void popCursorShape();
   S32 cursorShape() const { return mCursorShapes.back(); }

protected:
   // What a back-end does to the system when the state changes.
   virtual void applyCursorVisibility(bool visible) {}
   virtual void applyCursorShape(S32 shape) {}
   virtual void applyRelativeMouse(bool relative) {}
   virtual void applyTitle() {}

   // The window's activation: the cursor, the window-active flag and whether
   // it was last lost.
   void setWindowActive(bool active) { mWindowActive = active; }
   void setFocusLost(bool lost) { mFocusLost = lost; }
   void setReactivationPending() { mReactivationPending = true; }
   void showCurrentCursorShape();

private:
   bool mMessagesEnabled;
   PixelFormat mPixelFormat;
   Point2I mWindowSize;
   UTF16 mTitle[256];
   bool mInBackground;
   bool mFocusLost;
   bool mWindowActive;
   bool mRendering;
   bool mDisplayInitialised;
   bool mReactivationPending;
   bool mMouseLocked;
   bool mNativeCursor;
   S32 mCursorShowCount;
   bool mPointerReplaced;
   std::vector<S32> mCursorShapes;
};

// No desktop: no window, no events.
class HeadlessDisplay : public DisplayConnection
{
public:
   bool reachesDesktop() const override { return false; }
   void pumpEvents() override {}
};
