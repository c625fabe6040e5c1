// SdlDisplay: the display connection through SDL. With SDL's video on a
// desktop it opens the main window and applies the cursor, the title and the
// mouse lock to it; without, it is display-less like HeadlessDisplay, but its
// pump still empties SDL's queue while SDL's event subsystem runs (the
// joysticks start it). The pump converts SDL's events oldest first: keys
// with the characters they give, mouse motion, buttons and wheel, the locked
// mouse's relative motion, and the window's own events, its destruction by
// another program among them. The window and the cursors are held in RAII
// wrappers from the moment they exist.
#pragma once

#include "platform/displayConnection.h"
#include "platform/keyCodes.h"
#include "platformLinux/sdlVideo.h"

#include <SDL.h>

#include <array>
#include <memory>

class SdlDisplay : public DisplayConnection
{
public:
   // Without video (null) the connection is display-less.
   explicit SdlDisplay(std::shared_ptr<SdlVideo> video);
   ~SdlDisplay() override;

   bool usesDisplay() const override { return mVideo != nullptr; }
   bool reachesDesktop() const override { return mVideo != nullptr; }

   void pumpEvents() override;
   void postLockedMouseMotion() override;
   void resetKeyboardState() override;
   void clearModifiers() override { mModifiers = 0; }
   const KeyboardLayout& keyboardLayout() const override { return mLayout; }
   U8 modifiers() const { return mModifiers; }
   bool isKeyDown(U16 keyCode) const { return (mKeyStates[keyCode] & KeyDown) != 0; }
   bool isCapsLockOn() const { return mCapsLock; }

   SDL_Window* createWindow(S32 width, S32 height, bool fullScreen) override;
   SDL_Window* window() const override { return mWindow.get(); }
   void destroyWindow() override;
   S32 choosePixelFormat(PixelFormat& format) const override;
   DesktopInfo readDesktopInfo() const override;
   U32 refreshRate() const override;
   void centerWindow(bool withMenu) override;
   void moveWindow(S32 x, S32 y) override;
   void minimizeWindow() override;
   void restoreWindow() override;
   void activateWindowLater() override;
   void warpCursor(S32 x, S32 y) override;

protected:
   void applyCursorVisibility(bool visible) override;
   void applyCursorShape(S32 shape) override;
   void applyRelativeMouse(bool relative) override;
   void applyTitle() override;

private:
   enum : U8
   {
      KeyDown = 0x80,
      KeyToggled = 0x01
   };
   struct WindowDeleter
   {
      void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
   };
   struct CursorDeleter
   {
      void operator()(SDL_Cursor* cursor) const { SDL_FreeCursor(cursor); }
   };

   void convert(const SDL_Event& event);
   void convertKey(const SDL_KeyboardEvent& key);
   U16 takePairedCharacter();
   void postTextInput(const char* text);
   void postButton(U16 button, bool make);
   void postWheel(const SDL_MouseWheelEvent& wheel);
   void convertWindowEvent(const SDL_WindowEvent& event);
   void onApplicationActivation(bool active);
   void onActivation(bool active);
   void onSize();
   void onWindowGone();
   void postPointerPlace();
   void postInput(U16 deviceType, U16 objectType, U16 objectInstance, U16 character, U8 action, F32 value,
                  U8 modifier);

   std::shared_ptr<SdlVideo> mVideo;
   std::unique_ptr<SDL_Window, WindowDeleter> mWindow;
   std::array<std::unique_ptr<SDL_Cursor, CursorDeleter>, CursorShape::Count> mCursors;
   S32 mWaitDescriptor;
   KeyboardLayout mLayout;
   U8 mModifiers;
   bool mCapsLock;
   // Indexed by engine key code.
   std::array<U8, KeyCode::Button0> mKeyStates;
   std::array<bool, 3> mButtonsDown;
   // The character each key gave when it went down, for its repeats and
   // its break.
   std::array<U16, SDL_NUM_SCANCODES> mKeyCharacters;
   S32 mLockedMotionX;
   S32 mLockedMotionY;
   bool mActivationQueued;
   // The window moved: the next pump posts where the pointer is in it.
   bool mPointerPlacePending = false;
   // Another program destroyed the window: the run is ending.
   bool mWindowGone = false;
};
