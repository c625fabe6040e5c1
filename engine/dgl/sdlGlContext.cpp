// The SDL calls behind the GL context layer.
#include "dgl/sdlGlContext.h"

#include "dgl/screenShot.h"
#include "platform/applicationServices.h"
#include "platform/displayConnection.h"
#include "platform/gameInterface.h"
#include "platform/glBinding.h"
#include "platform/logSink.h"

#include <SDL.h>

namespace
{
// Null before the game object exists as well as before its window does, so callers test one
// pointer for both.
SDL_Window* mainWindow()
{
   return Game ? Game->services().display().window() : nullptr;
}
} // namespace

void SdlGlContext::ContextDeleter::operator()(void* context) const
{
   SDL_GL_DeleteContext(context);
}

SdlGlContext::~SdlGlContext()
{
   deleteContext();
}

bool SdlGlContext::createContext()
{
   SDL_Window* window = mainWindow();
   if (!window)
      return false;
   // The old context goes only once a window is known to exist; if SDL then fails to make the new
   // one, none is left.
   deleteContext();
   mContext.reset(SDL_GL_CreateContext(window));
   if (!mContext)
   {
      Log::error("The GL context could not be made: %s", SDL_GetError());
      return false;
   }
   GLBinding::keepDriversLoaded();
   return true;
}

// Only detaches the context from the calling thread: mContext keeps it, so hasContext stays true.
bool SdlGlContext::releaseContext()
{
   SDL_Window* window = mainWindow();
   return window && SDL_GL_MakeCurrent(window, nullptr) == 0;
}

void SdlGlContext::deleteContext()
{
   // Detaches the context before deleting it, but only if it is the current one; another context
   // that is current stays so.
   if (mContext && SDL_GL_GetCurrentContext() == mContext.get())
      SDL_GL_MakeCurrent(mainWindow(), nullptr);
   mContext.reset();
}

bool SdlGlContext::swapBuffers()
{
   SDL_Window* window = mainWindow();
   if (!window || !mContext)
      return false;
   // SDL reports no result here, so true means the swap was asked for.
   SDL_GL_SwapWindow(window);
   return true;
}

bool SdlGlContext::changeFullScreen(S32 width, S32 height, bool fullScreen)
{
   SDL_Window* window = mainWindow();
   if (!window)
      return false;
   if (!fullScreen)
      return mContext ? remakeWindow(width, height, false) : SDL_SetWindowFullscreen(window, 0) == 0;
   SDL_DisplayMode desktop;
   // A request for the desktop's own size, say 1920x1080 on such a desktop, needs no change of
   // display mode.
   if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w == width && desktop.h == height)
      return mContext ? remakeWindow(width, height, true)
                      : SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
   // The zeroed format and refresh rate leave both to SDL. It picks a mode at least as large as
   // asked, so 1000x700 may become 1024x768, and gives null when none is large enough; the window
   // is then left alone.
   SDL_DisplayMode wanted{};
   wanted.w = width;
   wanted.h = height;
   SDL_DisplayMode closest;
   if (!SDL_GetClosestDisplayMode(0, &wanted, &closest))
      return false;
   if (mContext)
      return remakeWindow(closest.w, closest.h, true);
   // The mode is set first because it is the one the switch to full screen will use.
   return SDL_SetWindowDisplayMode(window, &closest) == 0 && SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0;
}

// An X server without a window manager leaves a window at the size it was
// made, so a window switched to full screen would keep its old size and show
// the frames' corner: a window of the new style is made instead, and the
// context, with every texture in it, moves over.
bool SdlGlContext::remakeWindow(S32 width, S32 height, bool fullScreen)
{
   // Game needs no test here: changeFullScreen calls this only after mainWindow gave a window.
   SDL_Window* window = Game->services().display().createWindow(width, height, fullScreen);
   return window && SDL_GL_MakeCurrent(window, mContext.get()) == 0;
}

bool SdlGlContext::setSwapInterval(S32 interval)
{
   return mContext && SDL_GL_SetSwapInterval(interval) == 0;
}

S32 SdlGlContext::swapInterval() const
{
   return mContext ? SDL_GL_GetSwapInterval() : 0;
}

bool SdlGlContext::acceptsSwapInterval()
{
   // Sets the interval to the value it already has, so the answer shows whether the driver takes
   // the call without changing the pace of swaps.
   return setSwapInterval(SDL_GL_GetSwapInterval());
}

void* SdlGlContext::procAddress(const char* name)
{
   // SDL looks entry points up for the current context, so a lookup before createContext gives
   // null.
   return mContext ? SDL_GL_GetProcAddress(name) : nullptr;
}

bool SdlGlContext::readGammaRamp(U16* red, U16* green, U16* blue)
{
   SDL_Window* window = mainWindow();
   // SDL fills 256 entries for each channel, so each array passed in must have room for that many.
   return window && SDL_GetWindowGammaRamp(window, red, green, blue) == 0;
}

bool SdlGlContext::writeGammaRamp(const U16* red, const U16* green, const U16* blue)
{
   SDL_Window* window = mainWindow();
   return window && SDL_SetWindowGammaRamp(window, red, green, blue) == 0;
}

void SdlGlContext::writeScreenShot(const char* fileName, const char* format, Point2I extent)
{
   if (mContext)
      ScreenShot::write(fileName, format, extent);
}
