// The OpenAL binding: the stubs' answers, loading Debian's OpenAL Soft (its
// two missing EAX functions reported), a library that lacks an entry point or
// doesn't exist, and the real library's null device opened, unloaded and
// loaded again.
#include "platform/openAL.h"
#include "platform/openALAudioOutput.h"
#include "support/consoleCapture.h"
#include "support/openALSoftConfig.h"
#include "support/scopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Compared as a whole with the captured texts, so the order and the leading spaces count.
const std::vector<std::string> eaxLines = {" Missing OpenAL Extension function 'EAXSet'",
                                           " Missing OpenAL Extension function 'EAXGet'"};

// Passes each name but one on to the real library, so a load fails for that single missing
// function and nothing else.
void* lookUpAllButAlcGetError(void* library, const char* name)
{
   return std::strcmp(name, "alcGetError") == 0 ? nullptr : dlsym(library, name);
}

// Every test runs against OpenAL Soft's null back end and leaves the stubs.
class OpenALBinding : public ::testing::Test
{
protected:
   // The lookup and the function table are global and outlive the fixture, so both are put back
   // even when a test stops at a failed ASSERT.
   void TearDown() override
   {
      OpenAL::setSymbolLookup(nullptr);
      unloadOpenAL();
   }

   // Compares the tables' function pointers bytewise: one entry taken from a library is enough to
   // make this false.
   bool tableIsStubs() const { return std::memcmp(&OpenAL::api(), &OpenAL::stubs(), sizeof(OpenALFunctions)) == 0; }

   // As a member it is in place before the test body runs and goes only after TearDown has
   // unloaded the library.
   OpenALSoftConfig mConfig{OpenALSoftConfig::nullBackEnd()};
};
} // namespace

TEST_F(OpenALBinding, StubsAnswerNeutralValuesAndErrors)
{
   unloadOpenAL();
   ASSERT_TRUE(tableIsStubs());
   const OpenALFunctions& al = OpenAL::api();
   const struct
   {
      const char* call;
      // Every answer becomes a double so that one table can hold error codes, floats and pointers;
      // a pointer counts as 0 when null and 1 otherwise.
      std::function<double()> answer;
      double expected;
   } cases[] = {
      {"alGetError", [&] { return al.alGetError(); }, 0xA003},
      {"alGetEnumValue", [&] { return al.alGetEnumValue("AL_GAIN"); }, 0xA002},
      {"alcGetError", [&] { return al.alcGetError(nullptr); }, 0xA001},
      {"alIsBuffer", [&] { return al.alIsBuffer(1); }, 0},
      {"alcMakeContextCurrent", [&] { return al.alcMakeContextCurrent(nullptr); }, 0},
      {"alGetString", [&] { return al.alGetString(AL_VENDOR) == nullptr ? 0 : 1; }, 0},
      {"alcOpenDevice", [&] { return al.alcOpenDevice(nullptr) == nullptr ? 0 : 1; }, 0},
      {"alGetFloat", [&] { return al.alGetFloat(AL_DOPPLER_FACTOR); }, 0},
      {"alcGetCurrentContext", [&] { return al.alcGetCurrentContext() == nullptr ? 0 : 1; }, 0},
   };
   for (const auto& c : cases)
      EXPECT_EQ(c.expected, c.answer()) << c.call;

   // Entry points with results to write leave them alone.
   ALint state = 1234;
   // A stub that wrote anything, even a zero, would replace the 1234.
   al.alGetSourcei(1, AL_SOURCE_STATE, &state);
   EXPECT_EQ(1234, state);
}

TEST_F(OpenALBinding, DebiansLibraryLoadsWithoutTheEaxFunctions)
{
   // Read before the load: the number only has to differ afterwards, by whatever step.
   const U32 generation = OpenAL::generation();
   OutputCapture capture;
   EXPECT_TRUE(loadOpenAL());
   // Comparing the whole list also fails the test if any further function is reported missing.
   EXPECT_EQ(eaxLines, capture.texts());
   for (const auto& line : capture.lines())
      EXPECT_EQ(ConsoleLogNormal, line.level);
   EXPECT_FALSE(tableIsStubs());
   EXPECT_TRUE(OpenAL::isLibraryLoaded());
   EXPECT_NE(generation, OpenAL::generation());
   // The extensions stay stubs; the engine never calls them.
   EXPECT_EQ(OpenAL::stubs().EAXSet, OpenAL::api().EAXSet);

   unloadOpenAL();
   EXPECT_TRUE(tableIsStubs());
   EXPECT_FALSE(OpenAL::isLibraryLoaded());
}

TEST_F(OpenALBinding, AMissingEntryPointLeavesTheStubs)
{
   // The library itself opens here; a single failed lookup must make the loader drop all the
   // entries it did find.
   OpenAL::setSymbolLookup(&lookUpAllButAlcGetError);
   OutputCapture capture;
   EXPECT_FALSE(loadOpenAL());
   // The EAX lines don't appear: the load gives up over the required function without reporting
   // the extensions.
   EXPECT_EQ(std::vector<std::string>{" Missing OpenAL function 'alcGetError'"}, capture.texts());
   EXPECT_TRUE(tableIsStubs());
   EXPECT_FALSE(OpenAL::isLibraryLoaded());
   EXPECT_EQ(AL_INVALID_VALUE, OpenAL::api().alGetError());
}

TEST_F(OpenALBinding, ALibraryThatIsntThereLoadsNothing)
{
   ScopedEnvironment environment;
   environment.set("KORVAL_OPENAL_LIBRARY", "libnosuch.so.1");
   OutputCapture capture;
   EXPECT_FALSE(loadOpenAL());
   // Unlike a missing entry point, a missing library is not reported on the console.
   EXPECT_TRUE(capture.texts().empty());
   EXPECT_TRUE(tableIsStubs());
   OpenALAudioOutput device;
   // The stub for alcOpenDevice answers null, so there is no device to open.
   EXPECT_FALSE(device.open());
}

TEST_F(OpenALBinding, TheNullDeviceOpensAfterEveryLoad)
{
   // The second round shows that unloading leaves nothing behind that keeps the library from
   // loading and opening its device again.
   for (int round = 0; round < 2; ++round)
   {
      SCOPED_TRACE(round);
      ASSERT_TRUE(loadOpenAL());
      OpenALAudioOutput device;
      ASSERT_TRUE(device.open());
      const OpenALFunctions& al = OpenAL::api();
      EXPECT_NE(nullptr, al.alcGetCurrentContext());
      // The stub answers null here, so this text shows that the real library is being called.
      EXPECT_STREQ("OpenAL Community", al.alGetString(AL_VENDOR));
      EXPECT_EQ(AL_NO_ERROR, al.alGetError());
      const U32 generation = OpenAL::generation();
      // Closed before the unload, because the context and device belong to the library.
      device.close();
      EXPECT_EQ(nullptr, al.alcGetCurrentContext());
      EXPECT_NE(generation, OpenAL::generation());
      unloadOpenAL();
      // The same object now goes through the stubs and has to fail instead of reaching the
      // unloaded library.
      EXPECT_FALSE(device.open());
   }
}
