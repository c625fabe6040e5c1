// The watch over the main window's X window: the error handler that keeps
// X errors about a destroyed window (GLX's among them) from ending the
// process, and the destruction event. Xlib is SDL's own copy, looked up where SDL loaded it
// (kept apart: the X11 headers claim names the engine uses).
#include "platformLinux/x11WindowWatch.h"

#include <SDL_syswm.h>

#include <dlfcn.h>

#if defined(SDL_VIDEO_DRIVER_X11)
namespace
{
using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
using Sync = int (*)(Display*, Bool);
using QueryExtension = Bool (*)(Display*, const char*, int*, int*, int*);
using PutBackEvent = int (*)(Display*, XEvent*);

// GLX numbers its errors from the extension's first one; a drawable it
// no longer knows is its third.
const int GlxBadDrawableOffset = 2;

// Xlib runs its error handler on the thread that made the request: the main
// thread, which owns the window.
Display* gDisplay = nullptr;
Window gWatched = None;
bool gGone = false;
ErrorHandler gPreviousHandler = nullptr;
Sync gSync = nullptr;
PutBackEvent gPutBackEvent = nullptr;
// GLX's error for a drawable that is gone (a swap that reached the server
// after the window was destroyed); 0 without GLX.
int gGlxBadDrawable = 0;

// A request naming a window or drawable that no longer exists. Any other
// error, or one about another resource, goes on as before.
int noteErrors(Display* display, XErrorEvent* error)
{
   if (gWatched != None && error->resourceid == gWatched &&
       (error->error_code == BadWindow || error->error_code == BadDrawable ||
        (gGlxBadDrawable != 0 && error->error_code == gGlxBadDrawable)))
   {
      gGone = true;
      return 0;
   }
   return gPreviousHandler ? gPreviousHandler(display, error) : 0;
}

// Over the handler SDL set up with its video, which SDL takes back as its
// video stops: installed again with each window watched.
void installHandler(Display* display)
{
   void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
   if (!library)
      return;
   const SetErrorHandler setErrorHandler = reinterpret_cast<SetErrorHandler>(dlsym(library, "XSetErrorHandler"));
   gSync = reinterpret_cast<Sync>(dlsym(library, "XSync"));
   gPutBackEvent = reinterpret_cast<PutBackEvent>(dlsym(library, "XPutBackEvent"));
   const QueryExtension queryExtension = reinterpret_cast<QueryExtension>(dlsym(library, "XQueryExtension"));
   int opcode = 0, firstEvent = 0, firstError = 0;
   gGlxBadDrawable = queryExtension && queryExtension(display, "GLX", &opcode, &firstEvent, &firstError)
                        ? firstError + GlxBadDrawableOffset
                        : 0;
   if (setErrorHandler)
   {
      const ErrorHandler previous = setErrorHandler(noteErrors);
      if (previous != noteErrors)
         gPreviousHandler = previous;
   }
   // SDL holds the library open for as long as its video runs.
   dlclose(library);
}
} // namespace

namespace X11WindowWatch
{
void watch(SDL_Window* window)
{
   gWatched = None;
   gGone = false;
   SDL_SysWMinfo info;
   SDL_VERSION(&info.version);
   if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
      return;
   installHandler(info.info.x11.display);
   gDisplay = info.info.x11.display;
   gWatched = info.info.x11.window;
   // The destruction comes as one of the window system's own messages.
   SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void settleGoneWindow()
{
   if (!gGone || gWatched == None || !gDisplay || !gPutBackEvent)
      return;
   // SDL hides a window before destroying it and then waits for the
   // server's word that it is unmapped, which never comes for a window that
   // no longer exists. That word, put at the head of Xlib's queue, answers
   // the wait at once; when SDL doesn't wait, it is left unread as the
   // event of a window SDL no longer knows.
   XEvent unmapped{};
   unmapped.xunmap.type = UnmapNotify;
   unmapped.xunmap.display = gDisplay;
   unmapped.xunmap.event = gWatched;
   unmapped.xunmap.window = gWatched;
   gPutBackEvent(gDisplay, &unmapped);
}

void release()
{
   // SDL destroyed the window again, and the X server answers with an error
   // about it. SDL puts Xlib's own handler back as its video stops, so the
   // answer is taken now, while the handler is this one.
   if (gGone && gSync)
      gSync(gDisplay, False);
   gWatched = None;
   gDisplay = nullptr;
}

bool isDestruction(const SDL_Event& event)
{
   if (event.type != SDL_SYSWMEVENT || gWatched == None || !event.syswm.msg ||
       event.syswm.msg->subsystem != SDL_SYSWM_X11)
      return false;
   const XEvent& message = event.syswm.msg->msg.x11.event;
   if (message.type != DestroyNotify || message.xdestroywindow.window != gWatched)
      return false;
   gGone = true;
   return true;
}

bool isGone()
{
   return gGone;
}
} // namespace X11WindowWatch
#else
namespace X11WindowWatch
{
void watch(SDL_Window*) {}
void settleGoneWindow() {}
void release() {}
bool isDestruction(const SDL_Event&)
{
   return false;
}
bool isGone()
{
   return false;
}
} // namespace X11WindowWatch
#endif
