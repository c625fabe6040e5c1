// The video layer's deactivation and reactivation around the foreground, and
// its shut-down, while no display device exists: nothing to stop, restart or
// switch to full screen.
#include "platform/platformVideo.h"

#include "platform/platformWindow.h"

namespace
{
struct VideoState
{
   bool fullScreen = false;
   bool deactivated = false;
   // Set by reactivate while it restarts a device.
   bool reactivating = false;
};

VideoState gVideo;
} // namespace

namespace Video
{
void deactivate(bool force)
{
   deactivateGameWindow(force || gVideo.fullScreen);
   gVideo.deactivated = true;
}

void reactivate(bool)
{
   activateGameWindow();
}

bool isFullScreen()
{
   return gVideo.fullScreen;
}

bool isDeactivated()
{
   return gVideo.deactivated;
}

bool isReactivating()
{
   return gVideo.reactivating;
}
} // namespace Video

namespace Platform
{
void shutdownVideo()
{
}
} // namespace Platform
