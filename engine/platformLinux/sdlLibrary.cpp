// SDL opened at run time (platformLinux/runTimeLibrary.h): korval links no
// SDL library, so a run that never asks for a window, the joysticks, the
// clipboard or a message box maps none of SDL and the fifty-odd libraries it
// brings (X11, Wayland, the sound servers). Every SDL function the engine
// calls is defined here; asking which subsystems run opens nothing, as
// nothing can run before the first call.
#include "platformLinux/runTimeLibrary.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace
{
// Defines SDL's functions under their own names and passes the calls on to the library held by
// gSdl, so the rest of the engine includes SDL.h and calls SDL as if it were linked. The forwards
// come from one macro and differ only in signature. SDL_WasInit is written out by hand, because it
// has to answer without opening the library. All of them share gSdl, so a handle or a piece of
// memory one function returns goes back to the same copy of SDL through another.
RunTimeLibrary gSdl("libSDL2-2.0.so.0");
} // namespace

// Binds the forwards to gSdl, leaving four arguments to write: the result type, the name, the
// parameter list and the argument list. Both lists keep their own parentheses, because the
// preprocessor splits at bare commas: SDL_SetWindowSize has three parameters, and without the
// parentheses its line would count as eight arguments instead of four. A function that takes
// nothing is written with (void) and (), as SDL_Quit is.
#define KORVAL_SDL_FORWARD(result, name, parameters, arguments) \
   KORVAL_FORWARD_TO(gSdl, result, name, parameters, arguments)

// SDL.h declares these functions with C linkage, and the definitions have to match it, so that a
// call compiled against that header anywhere in the engine binds to the plain name here. An SDL
// function the engine starts to call needs its own line in this block; with no SDL library linked,
// the linker would otherwise find no definition for it. As the header is included above, a result
// or parameter type that differs from its declaration fails to compile.
extern "C"
{
// Before the first call nothing of SDL runs.
Uint32 SDL_WasInit(Uint32 flags)
{
   // The check comes before the lookup, so that asking is free of side effects.
   // SDL_WasInit(SDL_INIT_JOYSTICK) on a closed library gives 0, the same answer SDL gives for a
   // subsystem that isn't running, and the library stays unmapped. The return also skips the
   // static below, which is therefore first set by a call that finds the library open.
   if (!gSdl.isOpen())
      return 0;
   // Looked up once, by the first call that gets here, and kept for the later ones. The decltype
   // only takes the function's type from its declaration and calls nothing, so the pointer follows
   // SDL.h's signature by itself. The name in the string is a different matter: the compiler can't
   // check it, and it has to be spelled exactly as the library exports it.
   static const auto entry = reinterpret_cast<decltype(&SDL_WasInit)>(gSdl.entryPoint("SDL_WasInit"));
   return entry(flags);
}

// The last list has to repeat the parameter names in their order. The compiler catches a wrong
// type but not two swapped names of the same type, such as x and y in SDL_WarpMouseInWindow or the
// four borders in SDL_GetWindowBordersSize. SDL_free is forwarded along with the rest because
// memory SDL hands out, such as the text from SDL_GetClipboardText, has to be released by SDL's
// own allocator and not by the engine's.
KORVAL_SDL_FORWARD(int, SDL_InitSubSystem, (Uint32 flags), (flags))
KORVAL_SDL_FORWARD(void, SDL_QuitSubSystem, (Uint32 flags), (flags))
KORVAL_SDL_FORWARD(void, SDL_Quit, (void), ())
KORVAL_SDL_FORWARD(const char*, SDL_GetError, (void), ())
KORVAL_SDL_FORWARD(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
KORVAL_SDL_FORWARD(void, SDL_free, (void* memory), (memory))
KORVAL_SDL_FORWARD(int, SDL_strcmp, (const char* first, const char* second), (first, second))

// Events and the keyboard.
KORVAL_SDL_FORWARD(void, SDL_PumpEvents, (void), ())
KORVAL_SDL_FORWARD(int, SDL_PeepEvents,
                   (SDL_Event * events, int count, SDL_eventaction action, Uint32 minType, Uint32 maxType),
                   (events, count, action, minType, maxType))
KORVAL_SDL_FORWARD(SDL_Keycode, SDL_GetKeyFromScancode, (SDL_Scancode scancode), (scancode))
KORVAL_SDL_FORWARD(SDL_Keymod, SDL_GetModState, (void), ())
KORVAL_SDL_FORWARD(void, SDL_StartTextInput, (void), ())
KORVAL_SDL_FORWARD(Uint8, SDL_EventState, (Uint32 type, int state), (type, state))

// The mouse and its cursor.
KORVAL_SDL_FORWARD(int, SDL_CaptureMouse, (SDL_bool enabled), (enabled))
KORVAL_SDL_FORWARD(int, SDL_SetRelativeMouseMode, (SDL_bool enabled), (enabled))
KORVAL_SDL_FORWARD(void, SDL_WarpMouseInWindow, (SDL_Window * window, int x, int y), (window, x, y))
KORVAL_SDL_FORWARD(Uint32, SDL_GetGlobalMouseState, (int* x, int* y), (x, y))
KORVAL_SDL_FORWARD(SDL_Cursor*, SDL_CreateSystemCursor, (SDL_SystemCursor id), (id))
KORVAL_SDL_FORWARD(void, SDL_SetCursor, (SDL_Cursor * cursor), (cursor))
KORVAL_SDL_FORWARD(void, SDL_FreeCursor, (SDL_Cursor * cursor), (cursor))
KORVAL_SDL_FORWARD(int, SDL_ShowCursor, (int toggle), (toggle))

// Windows and display modes.
KORVAL_SDL_FORWARD(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
                   (title, x, y, w, h, flags))
KORVAL_SDL_FORWARD(void, SDL_DestroyWindow, (SDL_Window * window), (window))
KORVAL_SDL_FORWARD(Uint32, SDL_GetWindowID, (SDL_Window * window), (window))
KORVAL_SDL_FORWARD(Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window))
KORVAL_SDL_FORWARD(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
KORVAL_SDL_FORWARD(void, SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))
KORVAL_SDL_FORWARD(void, SDL_SetWindowMinimumSize, (SDL_Window * window, int w, int h), (window, w, h))
KORVAL_SDL_FORWARD(void, SDL_SetWindowPosition, (SDL_Window * window, int x, int y), (window, x, y))
KORVAL_SDL_FORWARD(void, SDL_GetWindowPosition, (SDL_Window * window, int* x, int* y), (window, x, y))
KORVAL_SDL_FORWARD(int, SDL_GetWindowBordersSize, (SDL_Window * window, int* top, int* left, int* bottom, int* right),
                   (window, top, left, bottom, right))
KORVAL_SDL_FORWARD(void, SDL_SetWindowTitle, (SDL_Window * window, const char* title), (window, title))
KORVAL_SDL_FORWARD(void, SDL_ShowWindow, (SDL_Window * window), (window))
KORVAL_SDL_FORWARD(void, SDL_RaiseWindow, (SDL_Window * window), (window))
KORVAL_SDL_FORWARD(void, SDL_MinimizeWindow, (SDL_Window * window), (window))
KORVAL_SDL_FORWARD(void, SDL_RestoreWindow, (SDL_Window * window), (window))
KORVAL_SDL_FORWARD(int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags))
KORVAL_SDL_FORWARD(int, SDL_SetWindowDisplayMode, (SDL_Window * window, const SDL_DisplayMode* mode), (window, mode))
KORVAL_SDL_FORWARD(int, SDL_GetWindowGammaRamp, (SDL_Window * window, Uint16* red, Uint16* green, Uint16* blue),
                   (window, red, green, blue))
KORVAL_SDL_FORWARD(int, SDL_SetWindowGammaRamp,
                   (SDL_Window * window, const Uint16* red, const Uint16* green, const Uint16* blue),
                   (window, red, green, blue))
KORVAL_SDL_FORWARD(SDL_bool, SDL_GetWindowWMInfo, (SDL_Window * window, SDL_SysWMinfo* info), (window, info))
KORVAL_SDL_FORWARD(const char*, SDL_GetCurrentVideoDriver, (void), ())
KORVAL_SDL_FORWARD(int, SDL_GetNumDisplayModes, (int displayIndex), (displayIndex))
KORVAL_SDL_FORWARD(int, SDL_GetDisplayMode, (int displayIndex, int modeIndex, SDL_DisplayMode* mode),
                   (displayIndex, modeIndex, mode))
KORVAL_SDL_FORWARD(int, SDL_GetDesktopDisplayMode, (int displayIndex, SDL_DisplayMode* mode), (displayIndex, mode))
KORVAL_SDL_FORWARD(int, SDL_GetCurrentDisplayMode, (int displayIndex, SDL_DisplayMode* mode), (displayIndex, mode))
KORVAL_SDL_FORWARD(int, SDL_GetWindowDisplayIndex, (SDL_Window* window), (window))
KORVAL_SDL_FORWARD(SDL_DisplayMode*, SDL_GetClosestDisplayMode,
                   (int displayIndex, const SDL_DisplayMode* mode, SDL_DisplayMode* closest),
                   (displayIndex, mode, closest))
KORVAL_SDL_FORWARD(int, SDL_GetDisplayUsableBounds, (int displayIndex, SDL_Rect* rect), (displayIndex, rect))

// GL contexts over the windows.
KORVAL_SDL_FORWARD(int, SDL_GL_SetAttribute, (SDL_GLattr attribute, int value), (attribute, value))
KORVAL_SDL_FORWARD(int, SDL_GL_GetAttribute, (SDL_GLattr attribute, int* value), (attribute, value))
KORVAL_SDL_FORWARD(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window))
KORVAL_SDL_FORWARD(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context))
KORVAL_SDL_FORWARD(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context))
KORVAL_SDL_FORWARD(SDL_GLContext, SDL_GL_GetCurrentContext, (void), ())
KORVAL_SDL_FORWARD(SDL_Window*, SDL_GL_GetCurrentWindow, (void), ())
KORVAL_SDL_FORWARD(void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h))
KORVAL_SDL_FORWARD(void*, SDL_GL_GetProcAddress, (const char* name), (name))
KORVAL_SDL_FORWARD(int, SDL_GL_SetSwapInterval, (int interval), (interval))
KORVAL_SDL_FORWARD(int, SDL_GL_GetSwapInterval, (void), ())
KORVAL_SDL_FORWARD(void, SDL_GL_SwapWindow, (SDL_Window * window), (window))

// The clipboard and message boxes.
KORVAL_SDL_FORWARD(char*, SDL_GetClipboardText, (void), ())
KORVAL_SDL_FORWARD(int, SDL_SetClipboardText, (const char* text), (text))
KORVAL_SDL_FORWARD(int, SDL_ShowMessageBox, (const SDL_MessageBoxData* data, int* button), (data, button))

// Joysticks.
KORVAL_SDL_FORWARD(int, SDL_NumJoysticks, (void), ())
KORVAL_SDL_FORWARD(SDL_Joystick*, SDL_JoystickOpen, (int index), (index))
KORVAL_SDL_FORWARD(void, SDL_JoystickClose, (SDL_Joystick * joystick), (joystick))
KORVAL_SDL_FORWARD(const char*, SDL_JoystickName, (SDL_Joystick * joystick), (joystick))
KORVAL_SDL_FORWARD(int, SDL_JoystickNumAxes, (SDL_Joystick * joystick), (joystick))
KORVAL_SDL_FORWARD(int, SDL_JoystickNumButtons, (SDL_Joystick * joystick), (joystick))
KORVAL_SDL_FORWARD(int, SDL_JoystickNumHats, (SDL_Joystick * joystick), (joystick))
KORVAL_SDL_FORWARD(Sint16, SDL_JoystickGetAxis, (SDL_Joystick * joystick, int axis), (joystick, axis))
KORVAL_SDL_FORWARD(Uint8, SDL_JoystickGetButton, (SDL_Joystick * joystick, int button), (joystick, button))
KORVAL_SDL_FORWARD(Uint8, SDL_JoystickGetHat, (SDL_Joystick * joystick, int hat), (joystick, hat))
KORVAL_SDL_FORWARD(int, SDL_JoystickEventState, (int state), (state))
KORVAL_SDL_FORWARD(void, SDL_JoystickUpdate, (void), ())
}
