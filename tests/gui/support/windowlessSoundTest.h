// WindowlessSoundTest: control tests that count the sounds controls make,
// over OpenAL Soft's null back end. It writes one short tone, "snd/tone.wav",
// into the scratch game folder (the working folder while a test runs) for
// the tests' audio profiles, and counts sounds by probing the handle counter.
#pragma once

#include "gui/support/windowlessCanvas.h"
#include "support/openALSoftConfig.h"

#include <string>

class AudioLayer;

class WindowlessSoundTest : public WindowlessCanvasTest
{
protected:
   // probeProfile: an audio profile the test's script declares, played to
   // read the handle counter.
   explicit WindowlessSoundTest(const char* probeProfile) : mProbeProfile(probeProfile) {}

   void SetUp() override;
   void TearDown() override;

   // The audio layer of the application with its device open, or null
   // without a device.
   AudioLayer* openAudio();
   // The sounds made since the last call: handles count up by one per
   // sound, so a probe sound made now tells how many came before it.
   U32 soundsSinceLastProbe(AudioLayer& layer);

private:
   OpenALSoftConfig mConfig{OpenALSoftConfig::nullBackEnd()};
   const char* mProbeProfile;
   U32 mLastProbe = 0;
   std::string mPreviousDirectory;
};
