// The application's services: their headless and absent defaults, installing
// back-ends and subsystems, and falling back when a back-end is lost.
#include "platform/applicationServices.h"

#include "platform/actionMapServices.h"
#include "platform/audioOutput.h"
#include "platform/audioServices.h"
#include "platform/clipboard.h"
#include "platform/displayConnection.h"
#include "platform/glContext.h"
#include "platform/inputServices.h"
#include "platform/messageBoxes.h"
#include "platform/netServices.h"
#include "platform/platformAssert.h"
#include "platform/resourceTypes.h"
#include "platform/textureServices.h"

#include <algorithm>

// Fills every service slot at construction, then swaps single services as back-ends and subsystems
// arrive or fail. Installing goes through replace, which destroys the old service at once; losing
// a device goes through replaceLost and fallBack, which park the old back-end in mLost until
// releaseLost. No slot is left empty between calls, which is why the header's accessors can
// dereference without a check. A reference from an accessor lasts only as long as the service
// behind it, so it must not be kept across an install.
ApplicationServices::ApplicationServices()
   : mTextures(new TextureServices), mInput(new InputServices), mActionMaps(new ActionMapServices), mAudio(new AudioServices),
     mNet(new NetServices), mResourceTypes(new ResourceTypes)
{
   useHeadlessDevices();
}

// Defaulted here because the header only forward-declares the services, and unique_ptr needs their
// full types to delete them.
ApplicationServices::~ApplicationServices() = default;

template <class Service>
void ApplicationServices::replace(std::unique_ptr<Service>& current, std::unique_ptr<Service> next)
{
   AssertFatal(next, "ApplicationServices - a service is installed as nothing.");
   if (next)
      current = std::move(next);
}

void ApplicationServices::installDisplay(std::unique_ptr<DisplayConnection> display)
{
   replace(mDisplay, std::move(display));
}

void ApplicationServices::installGlContext(std::unique_ptr<GlContext> glContext)
{
   replace(mGlContext, std::move(glContext));
}

void ApplicationServices::installAudioOutput(std::unique_ptr<AudioOutput> audioOutput)
{
   replace(mAudioOutput, std::move(audioOutput));
}

void ApplicationServices::installClipboard(std::unique_ptr<Clipboard> clipboard)
{
   replace(mClipboard, std::move(clipboard));
}

void ApplicationServices::installMessageBoxes(std::unique_ptr<MessageBoxes> messageBoxes)
{
   replace(mMessageBoxes, std::move(messageBoxes));
}

void ApplicationServices::useHeadlessDevices()
{
   mDisplay.reset(new HeadlessDisplay);
   mGlContext.reset(new HeadlessGlContext);
   mAudioOutput.reset(new HeadlessAudioOutput);
   mClipboard.reset(new HeadlessClipboard);
   mMessageBoxes.reset(new PrintedMessageBoxes);
   // Back-ends parked earlier go as well, so none of them may still be inside an operation when
   // this runs.
   releaseLost();
}

template <class Headless, class Device>
void ApplicationServices::fallBack(std::unique_ptr<Device>& device, const BackEnd& lost, bool displayLost)
{
   // When the display is lost, a clipboard whose usesDisplay is true falls back too, while an
   // audio output answering false stays.
   if (device.get() != &lost && !(displayLost && device->usesDisplay()))
      return;
   // Moved out first, so the reset below finds an empty pointer and destroys nothing; lost stays
   // valid for the remaining fallBack calls.
   mLost.push_back(std::move(device));
   device.reset(new Headless);
}

bool ApplicationServices::replaceLost(BackEnd& lost)
{
   const BackEnd* installed[] = {mDisplay.get(), mGlContext.get(), mAudioOutput.get(), mClipboard.get(),
                                 mMessageBoxes.get()};
   if (std::find(std::begin(installed), std::end(installed), &lost) == std::end(installed))
      return false;
   // Taken before the first fallBack, which puts a new object in mDisplay: compared after that,
   // lost would no longer match and the devices depending on the display would stay.
   const bool displayLost = &lost == mDisplay.get();
   fallBack<HeadlessDisplay>(mDisplay, lost, displayLost);
   fallBack<HeadlessGlContext>(mGlContext, lost, displayLost);
   fallBack<HeadlessAudioOutput>(mAudioOutput, lost, displayLost);
   fallBack<HeadlessClipboard>(mClipboard, lost, displayLost);
   fallBack<PrintedMessageBoxes>(mMessageBoxes, lost, displayLost);
   return true;
}

void ApplicationServices::releaseLost()
{
   mLost.clear();
}

void ApplicationServices::installTextures(std::unique_ptr<TextureServices> textures)
{
   replace(mTextures, std::move(textures));
}

void ApplicationServices::installInput(std::unique_ptr<InputServices> input)
{
   replace(mInput, std::move(input));
}

void ApplicationServices::installActionMaps(std::unique_ptr<ActionMapServices> actionMaps)
{
   replace(mActionMaps, std::move(actionMaps));
}

void ApplicationServices::installAudio(std::unique_ptr<AudioServices> audio)
{
   replace(mAudio, std::move(audio));
}

void ApplicationServices::installNet(std::unique_ptr<NetServices> net)
{
   replace(mNet, std::move(net));
}

void ApplicationServices::installResourceTypes(std::unique_ptr<ResourceTypes> resourceTypes)
{
   replace(mResourceTypes, std::move(resourceTypes));
}
