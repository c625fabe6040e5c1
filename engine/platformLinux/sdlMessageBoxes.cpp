// Message boxes as SDL message boxes on the desktop, over the main window
// once it exists; printed instead with KORVAL_HEADLESS=1, off the main
// thread, after a quit signal, or when SDL can't show one.
#include "platformLinux/sdlBackEnds.h"
#include "platformLinux/linuxMessageBoxProcess.h"
#include "platformLinux/sdlMessageBoxData.h"

#include "platform/displayConnection.h"
#include "platform/gameInterface.h"
#include "platform/nativeCursorWhileUp.h"
#include "platform/platform.h"

namespace
{
// Turns the engine's message box kinds and icons into SDL's structures, shows the box and gives
// back the pressed button's result code. buttonChoices and iconFlag supply the parts,
// SdlMessageBoxData puts them together, and SdlMessageBoxes::show displays them or hands the
// message to mPrinted. The result code travels as the SDL button id, so no translation is needed
// on the way back.
struct ButtonChoice
{
   S32 result;
   const char* label;
};

std::vector<ButtonChoice> buttonChoices(MessageBoxButtons kind)
{
   switch (kind)
   {
   case MessageBoxButtons::Ok:
      return {{MessageBoxOk, "OK"}};
   case MessageBoxButtons::OkCancel:
      return {{MessageBoxOk, "OK"}, {MessageBoxCancel, "Cancel"}};
   case MessageBoxButtons::RetryCancel:
      return {{MessageBoxRetry, "Retry"}, {MessageBoxCancel, "Cancel"}};
   case MessageBoxButtons::SaveDontSave:
      return {{MessageBoxOk, "Yes"}, {MessageBoxDontSave, "No"}};
   case MessageBoxButtons::SaveDontSaveCancel:
      return {{MessageBoxOk, "Yes"}, {MessageBoxDontSave, "No"}, {MessageBoxCancel, "Cancel"}};
   }
   // Reached only by a value outside the enumeration, which gives a box without buttons.
   return {};
}

Uint32 iconFlag(MessageBoxIcon icon)
{
   switch (icon)
   {
   case MessageBoxIcon::Warning:
      return SDL_MESSAGEBOX_WARNING;
   case MessageBoxIcon::Stop:
      return SDL_MESSAGEBOX_ERROR;
   case MessageBoxIcon::Information:
   case MessageBoxIcon::Question:
      return SDL_MESSAGEBOX_INFORMATION;
   }
   return SDL_MESSAGEBOX_INFORMATION;
}

} // namespace

SdlMessageBoxData::SdlMessageBoxData(const char* title, const char* text, MessageBoxButtons kind,
                                     MessageBoxIcon icon, SDL_Window* parent)
{
   const std::vector<ButtonChoice> choices = buttonChoices(kind);
   bool hasCancel = false;
   for (const ButtonChoice& choice : choices)
      hasCancel = hasCancel || choice.result == MessageBoxCancel;
   for (size_t i = 0; i < choices.size(); ++i)
   {
      Uint32 flags = i == 0 ? Uint32(SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT) : 0;
      // Escape takes the least committing answer: Cancel where there is one, No for Yes and No,
      // and a lone OK, which then has both Return and Escape.
      const bool escapes = hasCancel ? choices[i].result == MessageBoxCancel
                                     : choices[i].result == MessageBoxDontSave || choices.size() == 1;
      if (escapes)
         flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
      buttons.push_back({flags, choices[i].result, choices[i].label});
   }
   // Filled after the last push_back, since a growing vector moves its buttons and would leave the
   // pointer behind. The title and text are pointed to, not copied, so they have to outlive the
   // record.
   box = {iconFlag(icon) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
          parent,
          title ? title : "",
          text ? text : "",
          int(buttons.size()),
          buttons.data(),
          nullptr};
}

bool SdlMessageBoxes::waitsOnScreen() const
{
   return !Platform::isHeadless() && sameThreadId(Thread::getCurrentThreadId(), mThread) &&
          !MessageBoxProcess::quitSignalled();
}

S32 SdlMessageBoxes::show(const char* title, const char* text, MessageBoxButtons buttons, MessageBoxIcon icon)
{
   if (!waitsOnScreen())
      return mPrinted.show(title, text, buttons, icon);
   NativeCursorWhileUp nativeCursor;
   // Before the game exists the box has no parent window.
   const SdlMessageBoxData data(title, text, buttons, icon, Game ? Game->services().display().window() : nullptr);
   int pressed = MessageBoxNone;
   MessageBoxProcess::Showing showing;
   // A box that a signal ended answers as nothing pressed and isn't printed; any other failure
   // falls back to the printed form, which gives the answer instead.
   if (SDL_ShowMessageBox(&data.box, &pressed) != 0)
      return showing.endedBySignal() ? S32(MessageBoxNone) : mPrinted.show(title, text, buttons, icon);
   // Closing the box without a button (pressed -1) answers as nothing pressed.
   return pressed < 0 ? S32(MessageBoxNone) : S32(pressed);
}
