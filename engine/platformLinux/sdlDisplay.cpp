// The SDL display connection's window, desktop, cursor and title.
#include "platformLinux/sdlDisplay.h"

#include "core/unicode.h"
#include "platform/logSink.h"
#include "platform/platform.h"
#include "platformLinux/sdlKeys.h"
#include "platformLinux/sdlWindowConnection.h"
#include "platformLinux/x11WindowWatch.h"

#include <algorithm>

namespace
{
const S32 minimumWindowSize = 320;

// applyCursorShape uses the shape as the index, so the order here must follow the values of
// CursorShape.
const SDL_SystemCursor systemCursors[CursorShape::Count] = {
   SDL_SYSTEM_CURSOR_ARROW,  SDL_SYSTEM_CURSOR_WAIT,    SDL_SYSTEM_CURSOR_CROSSHAIR,
   SDL_SYSTEM_CURSOR_SIZEWE, SDL_SYSTEM_CURSOR_SIZENS,  SDL_SYSTEM_CURSOR_SIZEALL,
   SDL_SYSTEM_CURSOR_IBEAM,  SDL_SYSTEM_CURSOR_SIZENESW, SDL_SYSTEM_CURSOR_SIZENWSE,
};

// SDL reads these when it creates an OpenGL window, so they must be set before. A 16-bit format
// asks for 5+6+5 bits, any other for 8+8+8.
void applyGlAttributes(const PixelFormat& format)
{
   const bool sixteenBits = format.colourBits == 16;
   SDL_GL_SetAttribute(SDL_GL_RED_SIZE, sixteenBits ? 5 : 8);
   SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, sixteenBits ? 6 : 8);
   SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, sixteenBits ? 5 : 8);
   SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, format.depthBits);
   SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, format.stencilBits);
   SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, format.doubleBuffered ? 1 : 0);
   SDL_GL_SetAttribute(SDL_GL_STEREO, format.stereo ? 1 : 0);
}

// The title as SDL takes it: UTF-8 of at most 255 characters of 3 bytes.
struct Utf8Title
{
   explicit Utf8Title(const UTF16* title) { convertUTF16toUTF8(title, text, sizeof(text)); }
   char text[1024];
};

// An attribute that can't be read counts as 0.
S32 glAttribute(SDL_GLattr attribute)
{
   int value = 0;
   return SDL_GL_GetAttribute(attribute, &value) == 0 ? value : 0;
}
} // namespace

SdlDisplay::SdlDisplay(std::shared_ptr<SdlVideo> video)
   : mVideo(std::move(video)), mWaitDescriptor(-1), mLayout(KeyboardLayout::us()), mModifiers(0),
     mCapsLock(false), mLockedMotionX(0), mLockedMotionY(0), mActivationQueued(false)
{
   mKeyStates.fill(0);
   mButtonsDown.fill(false);
   mKeyCharacters.fill(0);
   if (mVideo)
      mLayout = keyboardLayoutFromSdl();
}

SdlDisplay::~SdlDisplay()
{
   // Called here because the wait descriptor and the window watch need undoing too. The cursors go
   // with the members, in reverse order of declaration, so before this object's share of the
   // video.
   destroyWindow();
}

void SdlDisplay::resetKeyboardState()
{
   mKeyStates.fill(0);
   mButtonsDown.fill(false);
   mKeyCharacters.fill(0);
   mModifiers = 0;
   // Caps lock may have changed while no key events came here, so it is read from SDL. The flag
   // and the key's toggled bit are set together, as convertKey flips them together.
   mCapsLock = mVideo && (SDL_GetModState() & KMOD_CAPS);
   if (mCapsLock)
      mKeyStates[KeyCode::CapsLock] = KeyToggled;
}

SDL_Window* SdlDisplay::createWindow(S32 width, S32 height, bool fullScreen)
{
   if (!mVideo)
      return DisplayConnection::createWindow(width, height, fullScreen);
   // Only one window exists at a time: the old one is gone before the new one is tried, so a
   // failure below leaves none.
   destroyWindow();

   Uint32 flags = SDL_WINDOW_OPENGL;
   if (fullScreen)
   {
      SDL_DisplayMode desktop;
      // A request for the desktop's own size needs no change of display mode. On a 1920x1080
      // desktop, 1920x1080 takes the desktop flag, while 1280x720 takes the flag that switches the
      // mode.
      const bool desktopSize =
         SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w == width && desktop.h == height;
      flags |= desktopSize ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_FULLSCREEN;
   }
   applyGlAttributes(requestedPixelFormat());
   mWindow.reset(SDL_CreateWindow(Utf8Title(title()).text, 0, 0, width, height, flags));
   if (!mWindow)
   {
      Log::error("Platform::createWindow - the window could not be made: %s", SDL_GetError());
      return nullptr;
   }
   SDL_SetWindowMinimumSize(mWindow.get(), minimumWindowSize, minimumWindowSize);
   // Characters come only as text.
   SDL_StartTextInput();
   // Cleared for the new window; while it is set, onWindowGone returns at once.
   mWindowGone = false;
   X11WindowWatch::watch(mWindow.get());
   mWaitDescriptor = windowConnectionDescriptor(mWindow.get());
   if (mWaitDescriptor >= 0)
      Platform::addWaitDescriptor(mWaitDescriptor);
   // The window starts at its size: the size handler runs once, as for a
   // resize.
   onSize();
   return mWindow.get();
}

// Does nothing without a window, so createWindow and the destructor can call it freely. The
// descriptor leaves the wait set while its window still exists, and the watch is released only
// after the window is destroyed.
void SdlDisplay::destroyWindow()
{
   if (!mWindow)
      return;
   if (mWaitDescriptor >= 0)
      Platform::removeWaitDescriptor(mWaitDescriptor);
   mWaitDescriptor = -1;
   X11WindowWatch::settleGoneWindow();
   mWindow.reset();
   X11WindowWatch::release();
}

// Returns 0 and leaves the format untouched when there is no OpenGL window, else 1. Before a
// context exists the answer is simply the requested format.
S32 SdlDisplay::choosePixelFormat(PixelFormat& format) const
{
   if (!mWindow || !(SDL_GetWindowFlags(mWindow.get()) & SDL_WINDOW_OPENGL))
      return 0;
   format = requestedPixelFormat();
   // Once a context exists the window's real attributes can be read.
   if (SDL_GL_GetCurrentContext())
   {
      // Alpha is not counted, so 8 bits for each colour give 24 here, not 32.
      format.colourBits = glAttribute(SDL_GL_RED_SIZE) + glAttribute(SDL_GL_GREEN_SIZE) + glAttribute(SDL_GL_BLUE_SIZE);
      format.depthBits = glAttribute(SDL_GL_DEPTH_SIZE);
      format.stencilBits = glAttribute(SDL_GL_STENCIL_SIZE);
      format.doubleBuffered = glAttribute(SDL_GL_DOUBLEBUFFER) != 0;
      format.stereo = glAttribute(SDL_GL_STEREO) != 0;
   }
   return 1;
}

DesktopInfo SdlDisplay::readDesktopInfo() const
{
   DesktopInfo info;
   SDL_DisplayMode mode;
   SDL_Rect usable;
   if (!mVideo || SDL_GetDesktopDisplayMode(0, &mode) != 0 || SDL_GetDisplayUsableBounds(0, &usable) != 0)
      return info;
   // A 24-bit desktop keeps its pixels in 4 bytes and counts as 32 bits.
   info.bitsPerPixel = SDL_BYTESPERPIXEL(mode.format) * 8;
   // These are the right and bottom edges of the usable area, not its size. With a 30-pixel panel
   // on top of a 1080-pixel screen, 30 + 1050 gives 1080; with the panel at the bottom, 0 + 1050
   // gives 1050.
   info.width = usable.x + usable.w;
   info.height = usable.y + usable.h;
   return info;
}

U32 SdlDisplay::refreshRate() const
{
   if (!mWindow)
      return 0;
   SDL_DisplayMode mode;
   const int index = SDL_GetWindowDisplayIndex(mWindow.get());
   // SDL reports a rate of 0 when it doesn't know it; that and any failure fall through to 60.
   if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0)
      return U32(mode.refresh_rate);
   return 60;
}

// Centres the window with its frame. On a 1920x1080 desktop, a 1280x720 client with borders of 4
// left, right and below and 24 on top measures 1288x748 outside, so the frame goes to 316,166 and
// the client to 320,190.
void SdlDisplay::centerWindow(bool)
{
   if (!mWindow)
      return;
   int width = 0;
   int height = 0;
   int top = 0;
   int left = 0;
   int bottom = 0;
   int right = 0;
   SDL_GetWindowSize(mWindow.get(), &width, &height);
   // Without a window manager there is no frame.
   if (SDL_GetWindowBordersSize(mWindow.get(), &top, &left, &bottom, &right) != 0)
      top = left = bottom = right = 0;
   const DesktopInfo desktop = readDesktopInfo();
   const S32 outerWidth = std::min(width + left + right, desktop.width);
   const S32 outerHeight = std::min(height + top + bottom, desktop.height);
   // Only a window whose frame would exceed the desktop is resized, and the client gives up the
   // difference: with those borders a 1920x1080 client shrinks to 1912x1052.
   if (outerWidth - left - right != width || outerHeight - top - bottom != height)
      SDL_SetWindowSize(mWindow.get(), outerWidth - left - right, outerHeight - top - bottom);
   const S32 x = outerWidth < desktop.width ? (desktop.width - outerWidth) / 2 : 0;
   const S32 y = outerHeight < desktop.height ? (desktop.height - outerHeight) / 2 : 0;
   // SDL places the client area.
   moveWindow(x + left, y + top);
}

void SdlDisplay::moveWindow(S32 x, S32 y)
{
   if (!mWindow)
      return;
   SDL_SetWindowPosition(mWindow.get(), x, y);
   mPointerPlacePending = true;
}

void SdlDisplay::minimizeWindow()
{
   if (mWindow)
      SDL_MinimizeWindow(mWindow.get());
}

void SdlDisplay::restoreWindow()
{
   if (mWindow)
      SDL_RestoreWindow(mWindow.get());
}

void SdlDisplay::activateWindowLater()
{
   if (mWindow)
      SDL_RaiseWindow(mWindow.get());
   // Set even without a window. The next pumpEvents clears it and, if messages are enabled, runs
   // onActivation(true).
   mActivationQueued = true;
}

void SdlDisplay::warpCursor(S32 x, S32 y)
{
   if (mWindow)
      SDL_WarpMouseInWindow(mWindow.get(), x, y);
}

void SdlDisplay::applyCursorVisibility(bool visible)
{
   if (mVideo)
      SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlDisplay::applyCursorShape(S32 shape)
{
   if (!mVideo)
      return;
   // Each shape is made at its first use and kept, since SDL goes on using the cursor that is set.
   // If making it fails, the current cursor stays and the next call tries again.
   std::unique_ptr<SDL_Cursor, CursorDeleter>& cursor = mCursors[shape];
   if (!cursor)
      cursor.reset(SDL_CreateSystemCursor(systemCursors[shape]));
   if (cursor)
      SDL_SetCursor(cursor.get());
}

void SdlDisplay::applyRelativeMouse(bool relative)
{
   if (mWindow)
      SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE);
}

void SdlDisplay::applyTitle()
{
   // Nothing is lost without a window: createWindow reads title() itself.
   if (!mWindow)
      return;
   SDL_SetWindowTitle(mWindow.get(), Utf8Title(title()).text);
}
