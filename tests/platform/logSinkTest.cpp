// The log and the settings of a program without the console: what the layers
// below it print and read when no sink or reader is installed.
#include "platform/logSink.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

namespace
{
using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

// Takes the installed sink and reader (this binary links the console's) away
// for one test.
class WithoutConsole : public ::testing::Test
{
protected:
   void SetUp() override
   {
      mSink = Log::install(nullptr);
      mReader = Settings::install(nullptr);
   }
   void TearDown() override
   {
      Log::install(mSink);
      Settings::install(mReader);
   }

private:
   LogSink* mSink = nullptr;
   SettingsReader* mReader = nullptr;
};

void neverCalled(ConsoleLogLevel, const char*)
{
   ADD_FAILURE() << "a listener without a sink was called";
}

TEST_F(WithoutConsole, WarningsAndErrorsGoToStandardErrorAndNormalLinesNowhere)
{
   Log::attachListener(&neverCalled);
   CaptureStderr();
   Log::normal("normal %d", 1);
   Log::warning("warning %d", 2);
   Log::error("error %s", "three");
   Log::print(ConsoleLogError, ConsoleMessageAssert, "assert %d", 4);
   Log::print(ConsoleLogNormal, ConsoleMessageScript, "script %d", 5);
   Log::flush();
   EXPECT_EQ("warning 2\nerror three\nassert 4\n", GetCapturedStderr());
   EXPECT_FALSE(Log::isReady());
   Log::detachListener(&neverCalled);
}

TEST_F(WithoutConsole, EverySettingIsUnset)
{
   EXPECT_STREQ("", Settings::readText("$Pref::Zip::Password"));
   EXPECT_TRUE(Settings::readBool("$FP::DisableAsserts", true));
   EXPECT_FALSE(Settings::readBool("$FP::DisableAsserts", false));
}
} // namespace
