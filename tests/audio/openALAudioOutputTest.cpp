// The OpenAL back-end of the audio output on the fake OpenAL: opening makes
// the context current and moves the generation on, a device without a
// context is closed again, and the application's services close the device
// when another audio output takes its place, or at the next frame once the
// device was lost (never with the display, which it doesn't use).
#include "platform/applicationServices.h"
#include "platform/displayConnection.h"
#include "platform/openALAudioOutput.h"
#include "support/fakeOpenAL.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

TEST(OpenALAudioOutputBackEnd, OpensTheDefaultDeviceWithACurrentContext)
{
   FakeOpenAL openAL(false);
   const U32 generation = OpenAL::generation();
   OpenALAudioOutput output;
   ASSERT_TRUE(output.open());
   EXPECT_TRUE(output.isOpen());
   EXPECT_TRUE(openAL.contextCurrent());
   EXPECT_NE(generation, OpenAL::generation());
   EXPECT_EQ((std::vector<std::string>{"alcOpenDevice", "alcCreateContext", "alcMakeContextCurrent", "alGetError"}),
             openAL.calls());

   openAL.clearCalls();
   const U32 openGeneration = OpenAL::generation();
   output.close();
   EXPECT_FALSE(output.isOpen());
   EXPECT_NE(openGeneration, OpenAL::generation());
   EXPECT_EQ((std::vector<std::string>{"alcMakeContextCurrent", "alcDestroyContext", "alcCloseDevice"}),
             openAL.calls());
}

TEST(OpenALAudioOutputBackEnd, TheServicesCloseItWhenAnotherOutputTakesItsPlace)
{
   FakeOpenAL openAL(false);
   ApplicationServices services;
   EXPECT_FALSE(services.audioOutput().isOpen());

   auto output = std::make_unique<OpenALAudioOutput>();
   ASSERT_TRUE(output->open());
   services.installAudioOutput(std::move(output));
   EXPECT_TRUE(services.audioOutput().isOpen());

   openAL.clearCalls();
   services.useHeadlessDevices();
   EXPECT_FALSE(services.audioOutput().isOpen());
   EXPECT_EQ(1, openAL.callCount("alcDestroyContext"));
   EXPECT_EQ(1, openAL.callCount("alcCloseDevice"));
   EXPECT_FALSE(openAL.contextCurrent());
}

TEST(OpenALAudioOutputBackEnd, ALostDeviceClosesAtTheNextFrameAndOutlivesTheDisplay)
{
   FakeOpenAL openAL(false);
   ApplicationServices services;
   auto owned = std::make_unique<OpenALAudioOutput>();
   OpenALAudioOutput& output = *owned;
   ASSERT_TRUE(output.open());
   services.installAudioOutput(std::move(owned));

   // Losing the display takes only the devices that live on it.
   EXPECT_FALSE(output.usesDisplay());
   ASSERT_TRUE(services.replaceLost(services.display()));
   EXPECT_EQ(&output, &services.audioOutput());

   openAL.clearCalls();
   ASSERT_TRUE(services.replaceLost(output));
   EXPECT_FALSE(services.audioOutput().isOpen());
   // It may be reporting from inside its own operation: still open.
   EXPECT_TRUE(output.isOpen());
   EXPECT_EQ(0, openAL.callCount("alcCloseDevice"));
   EXPECT_FALSE(services.replaceLost(output));

   services.releaseLost();
   EXPECT_EQ(1, openAL.callCount("alcDestroyContext"));
   EXPECT_EQ(1, openAL.callCount("alcCloseDevice"));
}

TEST(OpenALAudioOutputBackEnd, ADeviceWithoutAContextIsClosedAgain)
{
   FakeOpenAL openAL(false);
   OpenALFunctions refusing = OpenAL::api();
   refusing.alcCreateContext = [](ALCdevice*, const ALCint*) -> ALCcontext* { return nullptr; };
   OpenAL::installTable(refusing);
   OpenALAudioOutput output;
   EXPECT_FALSE(output.open());
   EXPECT_FALSE(output.isOpen());
   EXPECT_EQ((std::vector<std::string>{"alcOpenDevice", "alcCloseDevice"}), openAL.calls());
}
