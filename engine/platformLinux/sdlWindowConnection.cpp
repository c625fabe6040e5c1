// The descriptor of the window system's connection behind an SDL window
// (kept apart: the X11 headers it needs claim names the engine uses).
#include "platformLinux/sdlWindowConnection.h"

#include <SDL_syswm.h>

#include <dlfcn.h>

S32 windowConnectionDescriptor(SDL_Window* window)
{
   SDL_SysWMinfo info;
   SDL_VERSION(&info.version);
   if (!SDL_GetWindowWMInfo(window, &info))
      return -1;
   switch (info.subsystem)
   {
#if defined(SDL_VIDEO_DRIVER_X11)
   case SDL_SYSWM_X11:
      return ConnectionNumber(info.info.x11.display);
#endif
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
   case SDL_SYSWM_WAYLAND:
   {
      // SDL loads the Wayland client library itself; its own copy answers.
      void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD);
      if (!library)
         return -1;
      using GetFd = int (*)(struct wl_display*);
      const GetFd getFd = reinterpret_cast<GetFd>(dlsym(library, "wl_display_get_fd"));
      const S32 descriptor = getFd ? getFd(info.info.wl.display) : -1;
      dlclose(library);
      return descriptor;
   }
#endif
   default:
      return -1;
   }
}

