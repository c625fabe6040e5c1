// The display connection's pump: SDL's events, oldest first, become input
// events, mouse moves and the window's activation, focus, size and close.
#include "platformLinux/sdlDisplay.h"

#include "platform/gameInterface.h"
#include "platform/inputServices.h"
#include "platform/platform.h"
#include "platform/platformString.h"
#include "platform/platformVideo.h"
#include "platform/platformWindow.h"
#include "platform/profiler.h"
#include "platform/settings.h"
#include "platformLinux/sdlKeys.h"
#include "platformLinux/x11WindowWatch.h"


namespace
{
// A wheel step in the system's units.
const S32 wheelDelta = 120;
const S32 minimumWindowedSize = 320;

U8 modifierOfKey(U16 keyCode)
{
   switch (keyCode)
   {
   case KeyCode::LeftControl:
      return InputModifier::LeftControl;
   case KeyCode::RightControl:
      return InputModifier::RightControl;
   case KeyCode::LeftAlt:
      return InputModifier::LeftAlt;
   case KeyCode::RightAlt:
      return InputModifier::RightAlt;
   case KeyCode::LeftShift:
      return InputModifier::LeftShift;
   case KeyCode::RightShift:
      return InputModifier::RightShift;
   default:
      return 0;
   }
}

// The characters keys without text give, as the system's own translation
// has them: control characters for backspace, tab, return and escape, and
// ctrl+letter (without alt) gives 1-26.
U16 characterWithoutText(U16 keyCode, U8 modifiers)
{
   switch (keyCode)
   {
   case KeyCode::Backspace:
      return 8;
   case KeyCode::Tab:
      return 9;
   case KeyCode::Return:
   case KeyCode::NumpadEnter:
      return 13;
   case KeyCode::Escape:
      return 27;
   default:
      break;
   }
   if (keyCode >= KeyCode::A && keyCode <= KeyCode::Z && (modifiers & InputModifier::Control) &&
       !(modifiers & InputModifier::Alt))
      return U16(keyCode - KeyCode::A + 1);
   return 0;
}

// SDL's text events hold at most this many bytes, so as many units.
const U32 maxTextUnits = SDL_TEXTINPUTEVENT_TEXT_SIZE;

// UTF-8 text as UTF-16 units, characters beyond the first 65,536 as
// surrogate pairs; malformed bytes become U+FFFD. Returns the unit count.
U32 toUtf16(const char* text, U16 (&units)[maxTextUnits])
{
   U32 count = 0;
   const U8* at = reinterpret_cast<const U8*>(text);
   while (*at && count + 2 <= maxTextUnits)
   {
      U32 codePoint = *at;
      S32 extra = codePoint >= 0xF0 ? 3 : codePoint >= 0xE0 ? 2 : codePoint >= 0xC0 ? 1 : 0;
      if (codePoint >= 0x80 && extra == 0)
         codePoint = 0xFFFD;
      else if (extra > 0)
         codePoint &= 0x3F >> extra;
      ++at;
      for (; extra > 0; --extra, ++at)
      {
         if ((*at & 0xC0) != 0x80)
         {
            codePoint = 0xFFFD;
            break;
         }
         codePoint = (codePoint << 6) | (*at & 0x3F);
      }
      if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
         codePoint = 0xFFFD;
      if (codePoint >= 0x10000)
      {
         codePoint -= 0x10000;
         units[count++] = U16(0xD800 | (codePoint >> 10));
         units[count++] = U16(0xDC00 | (codePoint & 0x3FF));
      }
      else
         units[count++] = U16(codePoint);
   }
   return count;
}

bool isQuit(const SDL_Event& event, SDL_Window* window)
{
   if (event.type == SDL_QUIT)
      return true;
   return event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE && window &&
          event.window.windowID == SDL_GetWindowID(window);
}
} // namespace

void SdlDisplay::pumpEvents()
{
   // Joysticks not yet started would have started SDL's queue, which would
   // hold nothing (their events are switched off): the pump runs as on it.
   const bool queueStarted = SDL_WasInit(SDL_INIT_EVENTS) != 0;
   if (!queueStarted && !Game->services().input().startPending())
      return;
   PROFILE_SCOPE(ProcessMessages_MAIN);
   if (queueStarted)
      SDL_PumpEvents();
   if (mActivationQueued)
   {
      mActivationQueued = false;
      if (messagesEnabled())
         onActivation(true);
   }
   PROFILE_SCOPE(OurDispatchMessages);
   SDL_Event event;
   while (queueStarted && SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
   {
      if (!messagesEnabled())
         continue;
      // The run ends after this frame; what came later stays queued.
      if (isQuit(event, window()))
      {
         Platform::requestQuit(0);
         break;
      }
      if (X11WindowWatch::isDestruction(event))
         break;
      convert(event);
   }
   if (window() && X11WindowWatch::isGone())
      onWindowGone();
   if (mPointerPlacePending && window() && messagesEnabled())
      postPointerPlace();
   mPointerPlacePending = false;
   postLockedMouseMotion();
}

void SdlDisplay::convert(const SDL_Event& event)
{
   switch (event.type)
   {
   case SDL_KEYDOWN:
   case SDL_KEYUP:
      convertKey(event.key);
      break;
   case SDL_TEXTINPUT:
      postTextInput(event.text.text);
      break;
   case SDL_MOUSEMOTION:
      hideCursorUntilHidden();
      if (isMouseLocked())
      {
         mLockedMotionX += event.motion.xrel;
         mLockedMotionY += event.motion.yrel;
      }
      else
         Game->postMouseMotion(MouseMotionEvent{event.motion.x, event.motion.y, mModifiers});
      break;
   case SDL_MOUSEBUTTONDOWN:
   case SDL_MOUSEBUTTONUP:
   {
      // Double clicks are plain makes; the side buttons are not the engine's.
      const bool make = event.type == SDL_MOUSEBUTTONDOWN;
      if (event.button.button == SDL_BUTTON_LEFT)
         postButton(KeyCode::MouseLeft, make);
      else if (event.button.button == SDL_BUTTON_RIGHT)
         postButton(KeyCode::MouseRight, make);
      else if (event.button.button == SDL_BUTTON_MIDDLE)
         postButton(KeyCode::MouseMiddle, make);
      break;
   }
   case SDL_MOUSEWHEEL:
      postWheel(event.wheel);
      break;
   case SDL_WINDOWEVENT:
      if (window() && event.window.windowID == SDL_GetWindowID(window()))
         convertWindowEvent(event.window);
      break;
   case SDL_KEYMAPCHANGED:
      if (mVideo)
         mLayout = keyboardLayoutFromSdl();
      break;
   default:
      break;
   }
}

void SdlDisplay::postInput(U16 deviceType, U16 objectType, U16 objectInstance, U16 character, U8 action, F32 value,
                           U8 modifier)
{
   InputEvent input;
   input.deviceInst = 0;
   input.fValue = value;
   input.deviceType = deviceType;
   input.objType = objectType;
   input.ascii = character;
   input.objInst = objectInstance;
   input.action = action;
   input.modifier = modifier;
   Game->postInputEvent(input);
}

void SdlDisplay::convertKey(const SDL_KeyboardEvent& key)
{
   const U16 keyCode = engineKeyCode(key.keysym.scancode);
   const bool make = key.type == SDL_KEYDOWN;
   const bool repeat = make && key.repeat;

   // The six modifier keys carry no modifiers themselves.
   U8 modifier = mModifiers;
   if (const U8 bit = modifierOfKey(keyCode))
   {
      mModifiers = make ? U8(mModifiers | bit) : U8(mModifiers & ~bit);
      modifier = 0;
   }
   if (keyCode == KeyCode::CapsLock && make && !repeat)
   {
      mCapsLock = !mCapsLock;
      mKeyStates[keyCode] ^= KeyToggled;
   }
   mKeyStates[keyCode] = make ? U8(mKeyStates[keyCode] | KeyDown) : U8(mKeyStates[keyCode] & ~KeyDown);

   U16& remembered = mKeyCharacters[key.keysym.scancode];
   if (make)
   {
      // A repeat's own text is taken too, so it never reads as an input
      // method's; without text a repeat keeps what the make gave.
      const U16 paired = takePairedCharacter();
      if (paired)
         remembered = paired;
      else if (!repeat)
         remembered = characterWithoutText(keyCode, mModifiers);
   }
   const U16 character = remembered;
   if (!make)
      remembered = 0;
   postInput(InputDeviceType::Keyboard, InputObjectType::Key, keyCode, character,
             make ? (repeat ? InputAction::Repeat : InputAction::Make) : InputAction::Break, make ? 1.0f : 0.0f,
             modifier);
}

// The text SDL queues right behind a key's press is the character that key
// gave, when it is one UTF-16 unit; anything else is the input method's.
U16 SdlDisplay::takePairedCharacter()
{
   SDL_Event next;
   if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 || next.type != SDL_TEXTINPUT)
      return 0;
   U16 units[maxTextUnits];
   if (toUtf16(next.text.text, units) != 1)
      return 0;
   SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
   return units[0];
}

void SdlDisplay::postTextInput(const char* text)
{
   U16 units[maxTextUnits];
   const U32 count = toUtf16(text, units);
   for (U32 i = 0; i < count; ++i)
   {
      const U16 unit = units[i];
      const U16 keyCode = unit == 8 ? KeyCode::Backspace : KeyCode::None;
      for (const U8 action : {InputAction::Make, InputAction::Break})
         postInput(InputDeviceType::Keyboard, InputObjectType::Key, keyCode, unit, action, 0.0f, 0);
   }
}

void SdlDisplay::postButton(U16 button, bool make)
{
   postLockedMouseMotion();
   // The window keeps the mouse while a button is held, so the release comes
   // here too.
   if (!isMouseLocked() && window())
      SDL_CaptureMouse(make ? SDL_TRUE : SDL_FALSE);
   mButtonsDown[button - KeyCode::Button0] = make;
   postInput(InputDeviceType::Mouse, InputObjectType::Button, button, 0, make ? InputAction::Make : InputAction::Break,
             make ? 1.0f : 0.0f, mModifiers);
}

void SdlDisplay::postWheel(const SDL_MouseWheelEvent& wheel)
{
   S32 delta = wheel.y * wheelDelta;
   if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
      delta = -delta;
   if (delta >= wheelDelta || delta <= -wheelDelta)
      postInput(InputDeviceType::Mouse, InputObjectType::ZAxis, 0, 0, InputAction::Move, F32(delta), mModifiers);
}

void SdlDisplay::postLockedMouseMotion()
{
   const S32 x = mLockedMotionX;
   const S32 y = mLockedMotionY;
   mLockedMotionX = 0;
   mLockedMotionY = 0;
   if (!isMouseLocked() || !isWindowActive())
      return;
   if (x != 0)
      postInput(InputDeviceType::Mouse, InputObjectType::XAxis, 0, 0, InputAction::Move, F32(x), mModifiers);
   if (y != 0)
      postInput(InputDeviceType::Mouse, InputObjectType::YAxis, 0, 0, InputAction::Move, F32(y), mModifiers);
}

void SdlDisplay::convertWindowEvent(const SDL_WindowEvent& event)
{
   switch (event.event)
   {
   case SDL_WINDOWEVENT_FOCUS_GAINED:
      setFocusLost(false);
      onApplicationActivation(true);
      onActivation(true);
      setNativeCursor(false);
      break;
   case SDL_WINDOWEVENT_FOCUS_LOST:
      setFocusLost(true);
      onActivation(false);
      // Another program's window has the keyboard: its cursor is the system's.
      setNativeCursor(true);
      onApplicationActivation(false);
      break;
   case SDL_WINDOWEVENT_MOVED:
      mPointerPlacePending = true;
      Game->redrawWindow();
      break;
   case SDL_WINDOWEVENT_EXPOSED:
      Game->redrawWindow();
      break;
   case SDL_WINDOWEVENT_MINIMIZED:
      deactivateGameWindow(true);
      break;
   case SDL_WINDOWEVENT_RESTORED:
   case SDL_WINDOWEVENT_SIZE_CHANGED:
      onSize();
      break;
   case SDL_WINDOWEVENT_LEAVE:
      // Outside the window the system's cursor shows.
      showCursorUntilVisible();
      break;
   default:
      break;
   }
}

// A window another program destroyed ends the run as its close box does, so
// the game's "onExit" still runs; nothing is drawn into it again.
void SdlDisplay::onWindowGone()
{
   if (mWindowGone)
      return;
   mWindowGone = true;
   setRendering(false);
   Platform::requestQuit(0);
}

// Losing the foreground passes through the display's deactivation (a
// full-screen display stops and is minimised); coming back is finished by the
// reactivation of the next platform step. Coming back deactivates nothing: a
// full-screen window gets the focus as it opens, and would stop its own device.
void SdlDisplay::onApplicationActivation(bool active)
{
   if (active)
   {
      if (Video::isDeactivated() && !Video::isReactivating())
         setReactivationPending();
      return;
   }
   if (Video::isFullScreen())
      minimizeWindow();
   Video::deactivate(false);
}

void SdlDisplay::onActivation(bool active)
{
   setWindowActive(active);
   Game->onWindowFocusChange(active);
   applyCursorClip();
   InputServices& input = Game->services().input();
   if (active)
   {
      Game->redrawWindow();
      input.activateDevices();
      if (!isNativeCursor())
         showSystemCursor(false);
      return;
   }
   // The releases would go to the other program: the buttons come up here.
   for (U16 button = KeyCode::MouseLeft; button <= KeyCode::MouseMiddle; ++button)
      if (mButtonsDown[button - KeyCode::Button0])
         postButton(button, false);
   input.deactivateDevices();
   showCursorUntilVisible();
}

// The GUI draws its own cursor where the last motion put it. A window that
// moves with the pointer inside it at both places gets no crossing to say
// where the pointer went (a window opens at the desktop's corner and is then
// centred; the window manager moves it), so the pump after a move posts the
// pointer's place, after the crossings the window system sent from the old one.
void SdlDisplay::postPointerPlace()
{
   if (isMouseLocked())
      return;
   int x = 0, y = 0, left = 0, top = 0, width = 0, height = 0;
   SDL_GetGlobalMouseState(&x, &y);
   SDL_GetWindowPosition(window(), &left, &top);
   SDL_GetWindowSize(window(), &width, &height);
   x -= left;
   y -= top;
   if (x >= 0 && y >= 0 && x < width && y < height)
      Game->postMouseMotion(MouseMotionEvent{x, y, mModifiers});
}

void SdlDisplay::onSize()
{
   int width = 0;
   int height = 0;
   SDL_GetWindowSize(window(), &width, &height);
   setWindowSize(width, height);
   activateGameWindow();
   const DesktopInfo desktop = readDesktopInfo();
   if (width > minimumWindowedSize && height > minimumWindowedSize && width < desktop.width &&
       height < desktop.height)
   {
      char resolution[48];
      formatString(resolution, sizeof(resolution), "%d %d %d", width, height, desktop.bitsPerPixel);
      Settings::writeText("$pref::Video::windowedRes", resolution);
   }
}
