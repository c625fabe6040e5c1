// The main window on a desktop: how it opens, its title, its place, the
// window events the pump converts, its destruction by another X client, the
// joysticks it starts, the cursor on the X server and the pointer's warp.
#include "displayFixture.h"
#include "otherXClient.h"

#include "console/console.h"
#include "input/inputLayer.h"
#include "platform/applicationCanvas.h"
#include "platform/applicationServices.h"
#include "platform/keyCodes.h"
#include "platform/platform.h"
#include "platform/platformWindow.h"

#include <memory>
#include <string>

namespace
{
// Counts the redraws of everything the window's activation asks for.
class FakeCanvas : public ApplicationCanvas
{
public:
   U32 resets = 0;
   void renderFrame(bool, bool) override {}
   void reset() override { ++resets; }
   bool handleInputEvent(const InputEvent&) override { return false; }
   void handleAbsoluteMouseMove(const MouseMotionEvent&) override {}
   Point2I getExtent() const override { return Point2I(0, 0); }
};

using MainWindow = DisplayFixture;

TEST_F(MainWindow, AWindowOpensFixedInSizeAndRecordsItsWindowedResolution)
{
   Con::writeVariable("$pref::Video::windowedRes", "none");
   SDL_Window* window = Platform::createWindow(1024, 768, false);
   ASSERT_NE(nullptr, window);
   EXPECT_EQ(window, display().window());
   EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL);
   EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE);
   int width = 0;
   int height = 0;
   SDL_GetWindowMinimumSize(window, &width, &height);
   EXPECT_EQ(320, width);
   EXPECT_EQ(320, height);
   EXPECT_STREQ("1024 768 32", Con::readVariable("$pref::Video::windowedRes"));
   EXPECT_EQ(Point2I(1024, 768), Platform::currentWindowSize());

   const DesktopInfo desktop = Platform::readDesktopInfo();
   EXPECT_EQ(1280, desktop.width);
   EXPECT_EQ(1024, desktop.height);
   EXPECT_EQ(32, desktop.bitsPerPixel);

   // The bound is strict: a window 320 wide leaves the preference.
   Con::writeVariable("$pref::Video::windowedRes", "none");
   ASSERT_NE(nullptr, Platform::createWindow(320, 400, false));
   EXPECT_STREQ("none", Con::readVariable("$pref::Video::windowedRes"));
}

TEST_F(MainWindow, TheTitleIsKeptUntilTheWindowOpensAndCutAtACharacter)
{
   Platform::changeWindowTitle("Before the window");
   ASSERT_NE(nullptr, Platform::createWindow(640, 480, false));
   EXPECT_STREQ("Before the window", SDL_GetWindowTitle(display().window()));

   std::string longTitle;
   for (int i = 0; i < 300; ++i)
      longTitle += "\xC3\xA9";
   Platform::changeWindowTitle(longTitle.c_str());
   EXPECT_EQ(longTitle.substr(0, 255 * 2), SDL_GetWindowTitle(display().window()));

   // Nothing or an empty text changes nothing.
   Platform::changeWindowTitle("");
   Platform::changeWindowTitle(nullptr);
   EXPECT_EQ(longTitle.substr(0, 255 * 2), SDL_GetWindowTitle(display().window()));
}

TEST_F(MainWindow, CenteringPutsTheWindowInTheMiddleOfTheDesktop)
{
   ASSERT_NE(nullptr, Platform::createWindow(640, 480, false));
   Platform::centerWindow(false);
   pump();
   int x = -1;
   int y = -1;
   SDL_GetWindowPosition(display().window(), &x, &y);
   EXPECT_EQ((1280 - 640) / 2, x);
   EXPECT_EQ((1024 - 480) / 2, y);
}

TEST_F(MainWindow, WithoutAWindowThePixelFormatIsNotChosen)
{
   PixelFormat format;
   EXPECT_EQ(0, Platform::choosePixelFormat(format));
   EXPECT_EQ(nullptr, Platform::createCurtainWindow(640, 480));
   Platform::buildPixelFormatRequest(16, 16, 0, false);
   ASSERT_NE(nullptr, Platform::createWindow(640, 480, false));
   EXPECT_EQ(1, Platform::choosePixelFormat(format));
   EXPECT_EQ(16, format.colourBits);
   EXPECT_EQ(16, format.depthBits);
   EXPECT_EQ(0, format.stencilBits);
}

// The window's events in the order a user makes them: a click held while
// the focus goes, the focus back, minimising and restoring. The GUI draws a
// cursor of its own here, so the active window hides the system's.
TEST_F(MainWindow, WindowEventsDriveActivationCursorAndRendering)
{
   FakeCanvas canvas;
   mGame.services().setCanvas(&canvas);
   ASSERT_NE(nullptr, Platform::createWindow(640, 480, false));
   display().setDisplayInitialised(true);
   Platform::replaceSystemPointer(true);
   settleWithPointerAt(100, 100);
   canvas.resets = 0;
   mGame.focusChanges.clear();

   SDL_Event press{};
   press.type = SDL_MOUSEBUTTONDOWN;
   press.button.button = SDL_BUTTON_LEFT;
   push(press);
   pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
   std::vector<HandledEvent> handled = pump();
   ASSERT_EQ(2u, handled.size());
   const InputEvent release = InputEvent::fromRecord(PlatformEvent(handled[1].bytes.data()));
   EXPECT_EQ(KeyCode::MouseLeft, release.objInst);
   EXPECT_EQ(InputAction::Break, release.action);
   EXPECT_EQ(std::vector<bool>{false}, mGame.focusChanges);
   EXPECT_GE(display().cursorShowCount(), 0);
   EXPECT_EQ(SDL_ENABLE, SDL_ShowCursor(SDL_QUERY));
   display().updateBackground();
   EXPECT_TRUE(display().isInBackground());

   pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
   pump();
   EXPECT_EQ((std::vector<bool>{false, true}), mGame.focusChanges);
   EXPECT_LT(display().cursorShowCount(), 0);
   EXPECT_EQ(SDL_DISABLE, SDL_ShowCursor(SDL_QUERY));
   display().updateBackground();
   EXPECT_FALSE(display().isInBackground());

   pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
   pump();
   EXPECT_FALSE(display().isRendering());
   EXPECT_EQ(0u, canvas.resets);

   pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
   pump();
   EXPECT_TRUE(display().isRendering());
   EXPECT_EQ(1u, canvas.resets);

   const U32 redraws = mGame.redraws;
   pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
   pump();
   EXPECT_LT(redraws, mGame.redraws);
   mGame.services().setCanvas(nullptr);
}

// Where the GUI draws no cursor of its own, the window system's pointer stays
// shown over the active window, whatever the counter says; once the GUI
// draws one, the counter's hide takes the pointer away.
TEST_F(MainWindow, ThePointerIsHiddenOnlyWhileTheGuiReplacesIt)
{
   ASSERT_NE(nullptr, Platform::createWindow(640, 480, false));
   display().setDisplayInitialised(true);
   settleWithPointerAt(100, 100);
   pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
   pump();
   pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
   pump();
   ASSERT_LT(display().cursorShowCount(), 0);
   EXPECT_EQ(SDL_ENABLE, SDL_ShowCursor(SDL_QUERY));

   Platform::replaceSystemPointer(true);
   EXPECT_EQ(SDL_DISABLE, SDL_ShowCursor(SDL_QUERY));
   Platform::replaceSystemPointer(false);
   EXPECT_EQ(SDL_ENABLE, SDL_ShowCursor(SDL_QUERY));
}

// A run starts the system's joysticks only when something asks of them: a
// window does as it opens, and its devices then activate as with joysticks
// started at start-up.
TEST_F(MainWindow, TheJoysticksStartWithTheWindow)
{
   mGame.services().installInput(std::make_unique<InputLayer>());
   InputServices& input = mGame.services().input();
   input.init();
   Con::evaluateText("$enableDirectInput = 1;");
   EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_JOYSTICK));
   ASSERT_NE(nullptr, Platform::createWindow(640, 480, false));
   EXPECT_NE(0u, SDL_WasInit(SDL_INIT_JOYSTICK));
   EXPECT_TRUE(input.isEnabled());
   input.activateDevices();
   EXPECT_TRUE(input.devicesActive());
   input.destroy();
   Con::evaluateText("$enableDirectInput = \"\";");
}

TEST_F(MainWindow, ClosingTheWindowRequestsTheExit)
{
   ASSERT_NE(nullptr, Platform::createWindow(640, 480, false));
   pump();
   pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
   Platform::process();
   mGame.processEvents();
   ASSERT_FALSE(mGame.handled.empty());
   EXPECT_EQ(ExitRequestEventType, mGame.handled.back().type);
}

// Another X client destroys the window: the pump notices and requests the
// exit as the close box does, and nothing is drawn into the window again.
// The destruction comes as the window system's event, and a request naming
// the window before that event is read fails with an X error that must not
// end the process; without the event, that error alone is the notice.
TEST_F(MainWindow, AWindowDestroyedFromOutsideRequestsTheExit)
{
   for (const bool destructionEvents : {true, false})
   {
      SCOPED_TRACE(destructionEvents ? "seen as an event" : "seen by an error");
      Platform::changeWindowTitle("Destroyed from outside");
      ASSERT_NE(nullptr, Platform::createWindow(640, 480, false));
      pump();
      const unsigned long window = OtherXClient::findWindow("Destroyed from outside", 5000);
      ASSERT_NE(0u, window);
      if (!destructionEvents)
         SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
      ASSERT_TRUE(OtherXClient::destroyWindow(window));
      SDL_SetWindowTitle(display().window(), "Gone");

      bool exitRequested = false;
      for (int round = 0; round < 200 && !exitRequested; ++round)
      {
         SDL_Delay(10);
         Platform::process();
         mGame.processEvents();
         for (const HandledEvent& event : mGame.handled)
            exitRequested = exitRequested || event.type == ExitRequestEventType;
         mGame.handled.clear();
      }
      EXPECT_TRUE(exitRequested);
      EXPECT_FALSE(display().isRendering());
      // The program's own destruction of the window it lost ends quietly too.
      display().destroyWindow();
      display().setRendering(true);
      mGame.setRunning(true);
   }
}

TEST_F(MainWindow, TheSystemCursorFollowsTheTopOfTheShapeStack)
{
   ASSERT_NE(nullptr, Platform::createWindow(640, 480, false));
   Input::pushCursorShape(CursorShape::ResizeAll);
   SDL_Cursor* resizeAll = SDL_GetCursor();
   Input::pushCursorShape(CursorShape::IBeam);
   SDL_Cursor* iBeam = SDL_GetCursor();
   EXPECT_NE(resizeAll, iBeam);
   Input::popCursorShape();
   EXPECT_EQ(resizeAll, SDL_GetCursor());
   // Each shape is made once.
   Input::pushCursorShape(CursorShape::IBeam);
   EXPECT_EQ(iBeam, SDL_GetCursor());
}

TEST_F(MainWindow, AWarpedPointerArrivesAsAMotion)
{
   ASSERT_NE(nullptr, Platform::createWindow(640, 480, false));
   pump();
   Platform::warpCursor(10, 20);
   bool arrived = false;
   for (int i = 0; i < 50 && !arrived; ++i)
   {
      for (const HandledEvent& event : pump())
      {
         if (event.type != MouseMotionEventType)
            continue;
         const MouseMotionEvent motion = MouseMotionEvent::fromRecord(PlatformEvent(event.bytes.data()));
         arrived = motion.xPos == 10 && motion.yPos == 20;
      }
      if (!arrived)
         SDL_Delay(20);
   }
   EXPECT_TRUE(arrived);
}

// The GUI draws its own cursor where the last motion put it. A window opens
// at the desktop's corner and is then centred: when the pointer is inside it
// at both places no crossing tells where it went, so the move itself posts
// the pointer's place.
TEST_F(MainWindow, AWindowMovedUnderThePointerPostsThePointersPlace)
{
   SDL_WarpMouseGlobal(500, 400);
   ASSERT_NE(nullptr, Platform::createWindow(640, 480, false));
   Platform::centerWindow(false);
   S32 left = 0;
   S32 top = 0;
   SDL_GetWindowPosition(display().window(), &left, &top);
   ASSERT_EQ(Point2I(320, 272), Point2I(left, top));
   const Point2I expected(500 - left, 400 - top);
   Point2I last(-1, -1);
   for (int i = 0; i < 50 && last != expected; ++i)
   {
      for (const HandledEvent& event : pump())
         if (event.type == MouseMotionEventType)
         {
            const MouseMotionEvent motion = MouseMotionEvent::fromRecord(PlatformEvent(event.bytes.data()));
            last = Point2I(motion.xPos, motion.yPos);
         }
      if (last != expected)
         SDL_Delay(20);
   }
   EXPECT_EQ(expected, last);
}
} // namespace

namespace
{
// Xvfb's keymap is the US one: the layout read from SDL's keymap matches the
// built-in layout key for key.
TEST_F(MainWindow, TheDesktopsUsKeymapGivesTheBuiltInLayout)
{
   EXPECT_TRUE(display().keyboardLayout() == KeyboardLayout::us());
   EXPECT_EQ('a', display().keyboardLayout().ascii(KeyCode::A, KeyboardLayout::Plain));
}
} // namespace
