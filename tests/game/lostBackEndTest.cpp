// A back-end that loses its device while the game runs: the display
// connection reports the loss from inside its own event pump, the game goes on
// headless with one console error, and the lost back-end is destroyed once it
// is out of every call.
#include "game/demoGame.h"
#include "platform/clipboard.h"
#include "platform/displayConnection.h"
#include "platform/platform.h"
#include "support/consoleCapture.h"

#include <gtest/gtest.h>

namespace
{
bool gDisplayAlive = false;

// Its connection closes during the first pump; it says so twice before the
// pump returns.
class ClosingDisplay : public HeadlessDisplay
{
public:
   ClosingDisplay() { gDisplayAlive = true; }
   ~ClosingDisplay() override { gDisplayAlive = false; }
   bool usesDisplay() const override { return true; }
   bool reachesDesktop() const override { return true; }
   void pumpEvents() override
   {
      ++pumps;
      Game->backEndLost(*this, "the connection closed");
      Game->backEndLost(*this, "the connection closed");
      // Still usable here: the loss only took it out of the services.
      EXPECT_TRUE(reachesDesktop());
   }

   int pumps = 0;
};

class DesktopClipboard : public Clipboard
{
public:
   bool usesDisplay() const override { return true; }
   std::string readText() override { return "copied"; }
   bool writeText(const char*) override { return true; }
};

const FrameServices platformOnly = {
   [] {}, Platform::process, [] {}, [] {}, [](U32) {}, [](U32) {}, [](U32&) { return false; }, [] {},
};
} // namespace

TEST(LostBackEnd, TheGameGoesOnHeadlessWithOneConsoleError)
{
   DemoGame game(platformOnly);
   auto display = std::make_unique<ClosingDisplay>();
   ClosingDisplay* closing = display.get();
   game.services().installDisplay(std::move(display));
   game.services().installClipboard(std::make_unique<DesktopClipboard>());

   OutputCapture capture;
   game.mainLoop();
   EXPECT_EQ(1, closing->pumps);
   ASSERT_EQ(1u, capture.lines().size());
   EXPECT_EQ(ConsoleLogError, capture.lines()[0].level);
   EXPECT_EQ("The display was lost (the connection closed); the game goes on without it.",
             capture.lines()[0].text);
   EXPECT_FALSE(game.services().display().reachesDesktop());
   EXPECT_EQ("", game.services().clipboard().readText());
   EXPECT_TRUE(gDisplayAlive);

   // The next frame pumps the headless display and lets the lost one go.
   game.mainLoop();
   EXPECT_FALSE(gDisplayAlive);
   EXPECT_EQ(1u, capture.lines().size());
   EXPECT_TRUE(game.isRunning());
}
