// The sound-counting fixture of control tests.
#include "gui/support/windowlessSoundTest.h"

#include "audio/audioBuffer.h"
#include "audio/audioLayer.h"
#include "audio/audioProfile.h"
#include "console/objects/simDatablock.h"
#include "core/resManager.h"
#include "platform/platformPaths.h"
#include "support/soundFixtures.h"

#include <memory>

void WindowlessSoundTest::SetUp()
{
   // The base goes first because it makes mGame, whose services openAudio needs, and starts the
   // resource manager that gets the search path below.
   WindowlessCanvasTest::SetUp();
   // Sound files are found from the working folder.
   mPreviousDirectory = Platform::getWorkingDirectory();
   Platform::setWorkingDirectory(mWritable.path().c_str());
   SimDataBlock::deleteAll();
   registerAudioResourceTypes();
   mWritable.writeFile("snd/tone.wav", makeWav(1, 16, 22050, 2205));
   ResManager::addSearchPath(mWritable.path().c_str(), true);
}

void WindowlessSoundTest::TearDown()
{
   // The layer shuts down while mGame still exists, as the base TearDown resets it.
   if (AudioLayer* layer = audioLayer())
      layer->shutdownAudio();
   WindowlessCanvasTest::TearDown();
   Platform::setWorkingDirectory(mPreviousDirectory.c_str());
}

AudioLayer* WindowlessSoundTest::openAudio()
{
   auto services = std::make_unique<AudioLayerServices>(mGame->services());
   // The reference is taken before the move, which leaves the local pointer empty.
   AudioLayer& layer = services->layer();
   mGame->services().installAudio(std::move(services));
   return layer.initAudio() ? &layer : nullptr;
}

U32 WindowlessSoundTest::soundsSinceLastProbe(AudioLayer& layer)
{
   const auto* probe = dynamic_cast<AudioProfile*>(Sim::lookupObject(mProbeProfile));
   const U32 handle = layer.createSoundFromProfile(probe, nullptr) & AudioHandle::Identity;
   // With the last probe at 10, two control sounds take 11 and 12 and this probe gets 13: 13 - 10
   // - 1 = 2. The first call has no earlier probe, so it returns 0 and just sets the starting
   // point.
   const U32 count = mLastProbe ? handle - mLastProbe - 1 : 0;
   layer.stopSound(handle);
   mLastProbe = handle;
   return count;
}
