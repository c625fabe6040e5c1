// The application's services: what the headless devices and absent
// subsystems answer, installing back-ends, the fall-back of a lost back-end
// (with the devices that used a lost display), the choice of back-ends where
// no desktop is reached, and the engine's alerts shown by the application's
// message boxes.
#include "platform/actionMapServices.h"
#include "platform/applicationServices.h"
#include "platform/audioOutput.h"
#include "platform/audioServices.h"
#include "platform/clipboard.h"
#include "platform/displayConnection.h"
#include "platform/glContext.h"
#include "platform/inputServices.h"
#include "platform/messageBoxes.h"
#include "platform/netServices.h"
#include "platform/platform.h"
#include "platform/textureServices.h"
#include "support/recordingGame.h"
#include "support/scopedEnvironment.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

namespace
{
// Names of the fake back-ends alive now.
std::set<std::string> gAlive;

// A fake back-end of a device kind: it answers as the real one would while it
// works, and notes its life in gAlive.
template <class Device>
class Fake : public Device
{
public:
   Fake(const char* name, bool usesDisplay) : mName(name), mUsesDisplay(usesDisplay) { gAlive.insert(mName); }
   ~Fake() override { gAlive.erase(mName); }
   bool usesDisplay() const override { return mUsesDisplay; }

private:
   std::string mName;
   bool mUsesDisplay;
};

class FakeDisplay : public Fake<HeadlessDisplay>
{
public:
   using Fake::Fake;
   bool reachesDesktop() const override { return true; }
};

class FakeClipboard : public Fake<Clipboard>
{
public:
   using Fake::Fake;
   std::string readText() override { return "on the desktop"; }
   bool writeText(const char*) override { return true; }
};

class FakeAudioOutput : public Fake<AudioOutput>
{
public:
   using Fake::Fake;
   bool isOpen() const override { return true; }
};

class FakeGlContext : public Fake<GlContext>
{
public:
   using Fake::Fake;
   bool hasContext() const override { return true; }
   void writeScreenShot(const char*, const char*, Point2I) override {}
};

// Boxes a person answers with their first button (OK, Retry).
class AnsweredBoxes : public MessageBoxes
{
public:
   S32 show(const char* title, const char*, MessageBoxButtons buttons, MessageBoxIcon) override
   {
      static const char* const names[] = {"ok", "okCancel", "retryCancel", "saveDontSave", "saveDontSaveCancel"};
      shown += std::string(names[size_t(buttons)]) + " " + title + ";";
      return buttons == MessageBoxButtons::RetryCancel ? MessageBoxRetry : MessageBoxOk;
   }

   std::string shown;
};

class ApplicationServicesTest : public ::testing::Test
{
protected:
   void SetUp() override { gAlive.clear(); }

   // A desktop's devices: display, GL context and clipboard on the display,
   // the audio output beside it.
   void installDesktop()
   {
      services.installDisplay(std::make_unique<FakeDisplay>("display", true));
      services.installGlContext(std::make_unique<FakeGlContext>("context", true));
      services.installClipboard(std::make_unique<FakeClipboard>("clipboard", true));
      services.installAudioOutput(std::make_unique<FakeAudioOutput>("audio", false));
   }

   ApplicationServices services;
};
} // namespace

TEST_F(ApplicationServicesTest, WithoutBackEndsEveryDeviceAndSubsystemAnswersAsAbsent)
{
   DisplayConnection& display = services.display();
   EXPECT_FALSE(display.reachesDesktop());
   EXPECT_FALSE(display.isInBackground());
   EXPECT_TRUE(display.isRendering());
   EXPECT_FALSE(display.isMouseLocked());
   EXPECT_FALSE(services.input().devicesActive());
   EXPECT_FALSE(services.input().isEnabled());
   EXPECT_FALSE(services.glContext().hasContext());
   EXPECT_FALSE(services.audioOutput().isOpen());
   EXPECT_EQ("", services.clipboard().readText());
   EXPECT_FALSE(services.clipboard().writeText("refused"));

   EXPECT_EQ(0, *services.textures().texelCounter());
   EXPECT_FALSE(services.actionMaps().handleGlobalEvent(InputEvent()));
   EXPECT_FALSE(services.actionMaps().handleEvent(InputEvent()));
   EXPECT_EQ(nullptr, services.net().netInterface());
   EXPECT_EQ(nullptr, services.canvas());

   // The boxes print and take their default, Cancel.
   CaptureStderr();
   services.messageBoxes().info("Title", "Text");
   EXPECT_FALSE(services.messageBoxes().askRetry("Retry?", "Again"));
   EXPECT_FALSE(services.messageBoxes().confirm("Sure?", "Really"));
   EXPECT_EQ("Title\nText\nRetry?\nAgain\nSure?\nReally\n", GetCapturedStderr());
}

TEST_F(ApplicationServicesTest, AnInstalledBackEndAnswersAndTheOneItReplacesIsDestroyed)
{
   services.installClipboard(std::make_unique<FakeClipboard>("first", true));
   EXPECT_EQ("on the desktop", services.clipboard().readText());
   services.installClipboard(std::make_unique<FakeClipboard>("second", true));
   EXPECT_EQ(std::set<std::string>{"second"}, gAlive);

   services.useHeadlessDevices();
   EXPECT_TRUE(gAlive.empty());
   EXPECT_EQ("", services.clipboard().readText());
}

TEST_F(ApplicationServicesTest, ALostDisplayTakesTheDevicesOnItToHeadlessAndLivesUntilReleased)
{
   installDesktop();
   BackEnd& display = services.display();
   ASSERT_TRUE(services.replaceLost(display));

   EXPECT_FALSE(services.display().reachesDesktop());
   EXPECT_FALSE(services.glContext().hasContext());
   EXPECT_EQ("", services.clipboard().readText());
   // The audio output never used the display.
   EXPECT_TRUE(services.audioOutput().isOpen());
   // The lost back-ends may still be inside their own operations.
   EXPECT_EQ((std::set<std::string>{"audio", "clipboard", "context", "display"}), gAlive);

   // Reported again before it is gone: it is no longer installed.
   EXPECT_FALSE(services.replaceLost(display));

   services.releaseLost();
   EXPECT_EQ(std::set<std::string>{"audio"}, gAlive);
}

TEST_F(ApplicationServicesTest, ALostDeviceBesideTheDisplayFallsBackAlone)
{
   installDesktop();
   ASSERT_TRUE(services.replaceLost(services.audioOutput()));
   EXPECT_FALSE(services.audioOutput().isOpen());
   EXPECT_TRUE(services.display().reachesDesktop());
   EXPECT_EQ("on the desktop", services.clipboard().readText());

   // A headless back-end that is reported lost is replaced by a new one, and
   // takes nothing else along.
   ASSERT_TRUE(services.replaceLost(services.audioOutput()));
   EXPECT_TRUE(services.glContext().hasContext());
   services.releaseLost();
   EXPECT_EQ((std::set<std::string>{"clipboard", "context", "display"}), gAlive);

   // The end of the run ends what is pending too.
   installDesktop();
   services.replaceLost(services.clipboard());
   services.useHeadlessDevices();
   EXPECT_TRUE(gAlive.empty());
}

TEST_F(ApplicationServicesTest, WithoutADesktopEveryDeviceStaysHeadless)
{
   struct Case
   {
      const char* what;
      const char* display;
      const char* videoDriver;
   };
   const Case cases[] = {
      {"no display named", nullptr, nullptr},
      {"a display nobody serves", ":4242", nullptr},
      // SDL starts there, but nobody would see a window or the clipboard.
      {"a driver without a desktop", ":4242", "dummy"},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      ScopedEnvironment environment;
      environment.unset("WAYLAND_DISPLAY");
      if (c.display)
         environment.set("DISPLAY", c.display);
      else
         environment.unset("DISPLAY");
      if (c.videoDriver)
         environment.set("SDL_VIDEODRIVER", c.videoDriver);
      else
         environment.unset("SDL_VIDEODRIVER");

      ApplicationServices chosen;
      Platform::chooseBackEnds(chosen);
      EXPECT_FALSE(chosen.display().reachesDesktop());
      EXPECT_NE(nullptr, dynamic_cast<HeadlessClipboard*>(&chosen.clipboard()));
      EXPECT_NE(nullptr, dynamic_cast<PrintedMessageBoxes*>(&chosen.messageBoxes()));
   }
}

TEST_F(ApplicationServicesTest, TheEnginesAlertsAreTheApplicationsBoxes)
{
   RecordingGame game;
   auto boxes = std::make_unique<AnsweredBoxes>();
   AnsweredBoxes* answered = boxes.get();
   game.services().installMessageBoxes(std::move(boxes));

   Platform::alertInfo("Error", "Failed.");
   EXPECT_TRUE(Platform::askRetry("Fatal", "Broken."));
   EXPECT_TRUE(Platform::alertConfirm("Use debugger?", "Stop?"));
   EXPECT_EQ(MessageBoxOk, Platform::messageBox("Save?", "Changed.", MessageBoxButtons::SaveDontSave,
                                                MessageBoxIcon::Question));
   EXPECT_EQ("ok Error;retryCancel Fatal;okCancel Use debugger?;saveDontSave Save?;", answered->shown);
}
