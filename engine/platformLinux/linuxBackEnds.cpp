// Choosing the device back-ends on Linux: SDL's display connection always
// (display-less without a desktop, where it still empties SDL's queue for the
// joysticks), SDL's clipboard and message boxes where a desktop is reached,
// the headless ones elsewhere. The GL context and the audio output keep their
// headless back-ends: nothing here opens a window or a sound device.
#include "platform/applicationServices.h"

#include "platformLinux/sdlBackEnds.h"

namespace Platform
{
void chooseBackEnds(ApplicationServices& services)
{
   const std::shared_ptr<SdlVideo> video = SdlVideo::startOnDesktop();
   services.installDisplay(std::make_unique<SdlDisplay>(video));
   if (!video)
      return;
   services.installClipboard(std::make_unique<SdlClipboard>(video));
   services.installMessageBoxes(std::make_unique<SdlMessageBoxes>(video));
}
} // namespace Platform
