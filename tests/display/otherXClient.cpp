// The other X client: a connection of its own to $DISPLAY for each request.
#include "otherXClient.h"

#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace
{
// Errors about windows that went while this client looked (someone else's)
// are expected. Xlib's handler is the process's: the test's own, which may
// be the engine's, is back once the connection is closed.
int ignoreErrors(Display*, XErrorEvent*)
{
   return 0;
}

class Connection
{
public:
   Connection() : mDisplay(XOpenDisplay(nullptr)), mPreviousHandler(XSetErrorHandler(ignoreErrors)) {}
   ~Connection()
   {
      if (mDisplay)
      {
         XSync(mDisplay, False);
         XCloseDisplay(mDisplay);
      }
      XSetErrorHandler(mPreviousHandler);
   }
   Connection(const Connection&) = delete;
   Connection& operator=(const Connection&) = delete;

   Display* get() const { return mDisplay; }

private:
   Display* const mDisplay;
   int (*const mPreviousHandler)(Display*, XErrorEvent*);
};

bool hasTitle(Display* display, Window window, const std::string& title)
{
   char* name = nullptr;
   if (!XFetchName(display, window, &name) || !name)
      return false;
   const bool same = title == name;
   XFree(name);
   return same;
}

Window findBelow(Display* display, Window parent, const std::string& title)
{
   Window root = 0;
   Window parentOfParent = 0;
   Window* children = nullptr;
   unsigned int count = 0;
   if (!XQueryTree(display, parent, &root, &parentOfParent, &children, &count))
      return 0;
   Window found = 0;
   for (unsigned int i = 0; i < count && !found; ++i)
      found = hasTitle(display, children[i], title) ? children[i] : findBelow(display, children[i], title);
   if (children)
      XFree(children);
   return found;
}
} // namespace

namespace OtherXClient
{
unsigned long findWindow(const std::string& title, int timeoutMs)
{
   const Connection display;
   if (!display.get())
      return 0;
   const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
   for (;;)
   {
      const Window window = findBelow(display.get(), DefaultRootWindow(display.get()), title);
      if (window || std::chrono::steady_clock::now() > deadline)
         return window;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
   }
}

bool destroyWindow(unsigned long window)
{
   const Connection display;
   if (!display.get())
      return false;
   XDestroyWindow(display.get(), window);
   XSync(display.get(), False);
   return true;
}
} // namespace OtherXClient
