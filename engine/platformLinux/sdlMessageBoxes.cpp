// The engine's alert boxes as SDL message boxes on the desktop.
#include "platformLinux/sdlBackEnds.h"

#include "platform/applicationServices.h"
#include "platform/displayConnection.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"

#include <SDL.h>

namespace
{
enum BoxAnswer
{
   Failed = -1,
   Cancel = 0,
   Confirm = 1
};

// While a box shows, the pointer is the desktop's: no lock holds it and the
// system cursor shows; afterwards the window's state comes back.
class NativeCursorWhileShown
{
public:
   NativeCursorWhileShown() : mDisplay(Game ? &Game->services().display() : nullptr)
   {
      mWasNative = mDisplay && mDisplay->isNativeCursor();
      if (mDisplay)
         mDisplay->setNativeCursor(true);
   }
   ~NativeCursorWhileShown()
   {
      if (mDisplay)
         mDisplay->setNativeCursor(mWasNative);
   }
   NativeCursorWhileShown(const NativeCursorWhileShown&) = delete;
   NativeCursorWhileShown& operator=(const NativeCursorWhileShown&) = delete;

private:
   DisplayConnection* mDisplay;
   bool mWasNative;
};

// One information box with the buttons, left to right; the first is taken by
// Return, the last (Cancel, where there is one) by Escape.
BoxAnswer showBox(const char* title, const char* text, const char* confirmLabel, bool withCancel)
{
   const SDL_MessageBoxButtonData buttons[] = {
      {withCancel ? Uint32(SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT)
                  : Uint32(SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT),
       Confirm, confirmLabel},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, Cancel, "Cancel"},
   };
   const SDL_MessageBoxData box = {
      SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
      nullptr,
      title ? title : "",
      text ? text : "",
      withCancel ? 2 : 1,
      buttons,
      nullptr,
   };
   int pressed = Failed;
   const NativeCursorWhileShown nativeCursor;
   if (SDL_ShowMessageBox(&box, &pressed) != 0)
      return Failed;
   // Closing the box without a button answers as Escape does.
   return pressed == Confirm ? Confirm : Cancel;
}
} // namespace

bool SdlMessageBoxes::printsHere() const
{
   return Platform::isHeadless() || !sameThreadId(Thread::getCurrentThreadId(), mThread);
}

void SdlMessageBoxes::info(const char* title, const char* text)
{
   if (printsHere() || showBox(title, text, "OK", false) == Failed)
      mPrinted.info(title, text);
}

bool SdlMessageBoxes::askRetry(const char* title, const char* text)
{
   if (printsHere())
      return mPrinted.askRetry(title, text);
   const BoxAnswer answer = showBox(title, text, "Retry", true);
   return answer == Failed ? mPrinted.askRetry(title, text) : answer == Confirm;
}

bool SdlMessageBoxes::confirm(const char* title, const char* text)
{
   if (printsHere())
      return mPrinted.confirm(title, text);
   const BoxAnswer answer = showBox(title, text, "OK", true);
   return answer == Failed ? mPrinted.confirm(title, text) : answer == Confirm;
}
