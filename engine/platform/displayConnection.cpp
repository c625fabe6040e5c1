// The window, cursor and title state every display connection keeps, and
// what a connection without a desktop answers.
#include "platform/displayConnection.h"

#include "core/unicode.h"
#include "platform/logSink.h"

namespace
{
const char* const initialTitle = "Vespirel Window";
} // namespace

DisplayConnection::DisplayConnection()
   : mMessagesEnabled(false), mInBackground(false), mFocusLost(false), mWindowActive(true), mRendering(true),
     mDisplayInitialised(false), mReactivationPending(false), mMouseLocked(false), mNativeCursor(false),
     mCursorShowCount(0), mPointerReplaced(false), mCursorShapes(1, CursorShape::Arrow)
{
   convertUTF8toUTF16(initialTitle, mTitle, sizeof(mTitle) / sizeof(mTitle[0]));
}

SDL_Window* DisplayConnection::createWindow(S32, S32, bool)
{
   Log::error("Platform::createWindow - no desktop is reached to open a window on.");
   return nullptr;
}

S32 DisplayConnection::choosePixelFormat(PixelFormat&) const
{
   return 0;
}

void DisplayConnection::recordInitialWindow(const Point2I& size)
{
   mWindowSize = size;
}

void DisplayConnection::changeWindowTitle(const char* title)
{
   if (!title || !*title)
      return;
   // One unit per character, so the cut never splits one.
   convertUTF8toUTF16(title, mTitle, sizeof(mTitle) / sizeof(mTitle[0]));
   applyTitle();
}

void DisplayConnection::updateBackground()
{
   mInBackground = window() && mDisplayInitialised && mFocusLost;
}

bool DisplayConnection::takeReactivationPending()
{
   const bool pending = mReactivationPending;
   mReactivationPending = false;
   return pending;
}

void DisplayConnection::showSystemCursor(bool show)
{
   mCursorShowCount += show ? 1 : -1;
   applyCursorVisibility(isSystemCursorVisible());
}

void DisplayConnection::replaceSystemPointer(bool replaced)
{
   if (replaced == mPointerReplaced)
      return;
   mPointerReplaced = replaced;
   applyCursorVisibility(isSystemCursorVisible());
}

void DisplayConnection::showCursorUntilVisible()
{
   while (mCursorShowCount < 0)
      showSystemCursor(true);
}

void DisplayConnection::hideCursorUntilHidden()
{
   while (mCursorShowCount >= 0)
      showSystemCursor(false);
}

void DisplayConnection::setMouseLocked(bool locked)
{
   mMouseLocked = locked;
   applyCursorClip();
}

void DisplayConnection::setNativeCursor(bool native)
{
   mNativeCursor = native;
   applyCursorClip();
}

void DisplayConnection::applyCursorClip()
{
   // Shown up to visible, not one step per call: a clip applied again while
   // inactive must not leave the cursor shown through the next activation.
   if (!mWindowActive)
   {
      applyRelativeMouse(false);
      showCursorUntilVisible();
      return;
   }
   // The GUI may draw its own cursor over an active window.
   if (!mNativeCursor)
      showSystemCursor(false);
   applyRelativeMouse(mMouseLocked && !mNativeCursor);
}

void DisplayConnection::pushCursorShape(S32 shape)
{
   mCursorShapes.push_back(shape);
   showCurrentCursorShape();
}

void DisplayConnection::popCursorShape()
{
   if (mCursorShapes.size() > 1)
      mCursorShapes.pop_back();
   showCurrentCursorShape();
}

void DisplayConnection::showCurrentCursorShape()
{
   const S32 shape = cursorShape();
   if (shape >= 0 && shape < CursorShape::Count)
      applyCursorShape(shape);
}
