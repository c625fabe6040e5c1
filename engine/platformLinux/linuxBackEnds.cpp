// Choosing the device back-ends on Linux: SDL's where a desktop is reached,
// the headless ones elsewhere. The GL context and the audio output keep their
// headless back-ends: nothing here opens a window or a sound device.
#include "platform/applicationServices.h"

#include "platformLinux/sdlBackEnds.h"

namespace Platform
{
void chooseBackEnds(ApplicationServices& services)
{
   const std::shared_ptr<SdlVideo> video = SdlVideo::startOnDesktop();
   if (!video)
      return;
   services.installDisplay(std::make_unique<SdlDisplay>(video));
   services.installClipboard(std::make_unique<SdlClipboard>(video));
   services.installMessageBoxes(std::make_unique<SdlMessageBoxes>(video));
}
} // namespace Platform
