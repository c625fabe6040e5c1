// The OpenGL device on Xvfb with Mesa's software renderer, started as the
// canvas's creation will start it (320 × 320 and a title): the start-up lines,
// the device and mode the scripts see, windowed switches with their warnings,
// full screen and back, a restart with the texture hooks, frames presented,
// the card profiles once per card and the mends of the mode switch.
#include "displayFixture.h"

#include "console/console.h"
#include "dgl/sdlGlContext.h"
#include "platform/applicationServices.h"
#include "platform/glBinding.h"
#include "platform/glContext.h"
#include "platform/platformVideo.h"
#include "support/consoleCapture.h"
#include "support/scratchFolder.h"
#include "video/openGLDevice.h"

#include <unistd.h>

#include <algorithm>
#include <string>

namespace
{
using Lines = std::vector<std::string>;

// Counts the texture hooks besides what the window records.
class DeviceRecordingGame : public WindowRecordingGame
{
};

// Swaps in a real SDL context and the OpenGL device's probe for each case. No window is opened
// here, so a case can still change preferences, or the context itself, before its own call of
// Platform::initDisplay.
class OpenGLDeviceOnDesktop : public DisplayFixture
{
protected:
   void SetUp() override
   {
      DisplayFixture::SetUp();
      // A skip in the base leaves only the base's SetUp, so it is asked about here and again in
      // TearDown, which must not undo what was never installed.
      if (IsSkipped())
         return;
      // Start-up and mode switches write several of these themselves (displayDevice, windowedRes
      // and fullScreen are read back below), so they are blanked to give each case the same start.
      for (const char* name : {"displayDevice", "fullScreen", "resolution", "windowedRes", "profiledVendor",
                               "profiledRenderer", "defaultsVendor", "defaultsRenderer", "only16", "clipHigh",
                               "safeModeOn"})
         Con::writeVariable((std::string("$pref::Video::") + name).c_str(), "");
      // Keeps the card profile scripts from running at start-up; the two cases about profiles
      // blank it again.
      Con::writeVariable("$DisableSystemProfiling", "1");
      mGame.services().installGlContext(std::make_unique<SdlGlContext>());
      mPreviousProbe = Video::installOpenGLProbe(OpenGLDevice::create);
   }
   void TearDown() override
   {
      if (!IsSkipped())
      {
         // The device goes down first, while the GL functions and the context it was started on
         // are still in place. Only then are the functions unloaded and the context replaced by
         // the headless one.
         Platform::shutdownVideo();
         Video::resetState();
         Video::installOpenGLProbe(mPreviousProbe);
         GLBinding::unload();
         mGame.services().installGlContext(std::make_unique<HeadlessGlContext>());
      }
      DisplayFixture::TearDown();
   }

   std::string evaluate(const char* text) { return Con::evaluateText(text); }
   Point2I windowPosition()
   {
      Point2I position;
      SDL_GetWindowPosition(display().window(), &position.x, &position.y);
      return position;
   }
   Point2I windowSize()
   {
      Point2I size;
      SDL_GetWindowSize(display().window(), &size.x, &size.y);
      return size;
   }

   Video::DeviceProbe mPreviousProbe = nullptr;
};

bool contains(const Lines& lines, const std::string& text)
{
   return std::find(lines.begin(), lines.end(), text) != lines.end();
}

TEST_F(OpenGLDeviceOnDesktop, InitDisplayStartsOpenGLInA320WindowAtTheDesktopDepth)
{
   // Set to 1 beforehand so that the 0 read back further down can only come from the start-up
   // itself.
   Con::writeVariable("$pref::OpenGL::forcePalettedTexture", "1");
   OutputCapture capture;
   Platform::initDisplay(Point2I(320, 320), "Korval");
   const Lines printed = capture.texts();
   // Stops the case here on a short print-out, since the next check forms begin() + 6.
   ASSERT_GE(printed.size(), 8u);
   EXPECT_EQ(Lines(printed.begin(), printed.begin() + 6),
             (Lines{"Video Init:", "   Accelerated OpenGL display device detected.",
                    "   Accelerated D3D device not detected.", "   Voodoo 2 display device not detected.", "",
                    "\"\" display device not found!"}));
   // True when the second text is printed anywhere after the first one's earliest print; other
   // lines may lie between. The search starts at a + 1, so passing the same text twice asks for
   // two prints of it. The test against end() must come first, or a + 1 would step past the end.
   auto after = [&printed](const std::string& first, const std::string& second) {
      auto a = std::find(printed.begin(), printed.end(), first);
      return a != printed.end() && std::find(a + 1, printed.end(), second) != printed.end();
   };
   EXPECT_TRUE(after("Activating the OpenGL display device...", "Activating the OpenGL display device..."));
   EXPECT_TRUE(after("Setting screen mode to 320x320x32 (w)...", "Creating a new window..."));
   EXPECT_TRUE(after("Pixel format set:", "  24 color bits, 24 depth bits, 8 stencil bits"));
   EXPECT_TRUE(after("  24 color bits, 24 depth bits, 8 stencil bits", "Creating a new rendering context..."));
   EXPECT_TRUE(after("OpenGL driver information:", "OpenGL Init: Enabled Extensions"));
   EXPECT_TRUE(after("OpenGL Init: Enabled Extensions", "OpenGL Init: Disabled Extensions"));
   // Only the start of the line is matched, as the rest names the renderer in Mesa's own words.
   // The ASSERT below must pass before the iterator is used.
   auto renderer = std::find_if(printed.begin(), printed.end(),
                                [](const std::string& line) { return line.rfind("  Renderer: ", 0) == 0; });
   ASSERT_NE(renderer, printed.end());
   EXPECT_NE(renderer->find("llvmpipe"), std::string::npos);
   // Asks for a reported size on a line that does not end in an exclamation mark. The prefix is
   // compared first, so back() is not called on an empty line.
   EXPECT_TRUE(std::any_of(printed.begin(), printed.end(), [](const std::string& line) {
      return line.rfind("Max Texture Size reported as: ", 0) == 0 && line.back() != '!';
   }));

   // The desktop, Xvfb's one mode, then the window sizes that fit it.
   EXPECT_EQ(Video::listResolutions(), "1280 1024 32\t640 480 32\t800 600 32\t1024 768 32\t1152 864 32\t"
                                       "1280 720 32\t1280 800 32\t1280 960 32");
   EXPECT_EQ(evaluate("return getDisplayDeviceList();"), "OpenGL");
   EXPECT_EQ(evaluate("return getRes();"), "320 320 32");
   // The four flags are joined without separators: 0111 means no paletted textures, but texture
   // compression, anisotropy and fog coordinates.
   EXPECT_EQ(evaluate("return $PalettedTextureSupported @ $TextureCompressionSupported @ $AnisotropySupported @ "
                      "$FogCoordSupported;"),
             "0111");
   EXPECT_EQ(evaluate("return $pref::Video::displayDevice;"), "OpenGL");
   EXPECT_EQ(evaluate("return $pref::OpenGL::allowTexGen;"), "1");
   EXPECT_EQ(evaluate("return $pref::OpenGL::forcePalettedTexture @ $pref::OpenGL::force16BitTexture;"), "01");
   EXPECT_EQ(windowSize(), Point2I(320, 320));
   // Whether the swap interval can be set depends on the driver, so the result is compared with
   // the reported flag and not with a fixed value.
   EXPECT_EQ(evaluate("return setVerticalSync(1);"), evaluate("return $SwapIntervalSupported;"));
}

TEST_F(OpenGLDeviceOnDesktop, WindowedSwitchesWarnClampAndCentre)
{
   Platform::initDisplay(Point2I(320, 320), "Korval");
   OutputCapture capture;
   EXPECT_EQ(evaluate("return setScreenMode(640, 480, 32, false);"), "1");
   EXPECT_TRUE(contains(capture.texts(), "Setting screen mode to 640x480x32 (w)..."));
   EXPECT_EQ(evaluate("return getRes() @ \"/\" @ $pref::Video::windowedRes;"), "640 480 32/640 480 32");
   EXPECT_EQ(windowSize(), Point2I(640, 480));
   // Centred on the 1280 x 1024 desktop: (1280 - 640) / 2 = 320 and (1024 - 480) / 2 = 272.
   EXPECT_EQ(windowPosition(), Point2I(320, 272));
   capture.clear();
   EXPECT_EQ(evaluate("return setScreenMode(640, 480, 32, false);"), "1");
   EXPECT_EQ(capture.texts(), Lines{}) << "the same mode again changes nothing";

   // Too large and too small are treated differently: 3000 x 2000 is cut to the desktop's 1280 x
   // 1024 and succeeds with a warning, while 200 x 200 below is refused and returns 0.
   EXPECT_EQ(evaluate("return setScreenMode(3000, 2000, 32, false);"), "1");
   EXPECT_TRUE(contains(capture.texts(), "OpenGLDevice::setScreenMode -- can't switch to resolution larger than "
                                         "desktop in windowed mode!"));
   EXPECT_EQ(evaluate("return getRes();"), "1280 1024 32");
   capture.clear();
   EXPECT_EQ(evaluate("return setScreenMode(200, 200, 32, false);"), "0");
   EXPECT_EQ(capture.texts(), (Lines{"OpenGLDevice::setScreenMode -- can't go smaller than 320x320!"}));
}

// A saved window size below the smallest, or text that is no size, still
// opens a window (the nearest size, or the default), and only an open window
// counts as a display opened.
TEST_F(OpenGLDeviceOnDesktop, ASavedSizeNoWindowTakesStillOpensTheNearestOrTheDefault)
{
   // The three texts share one case with no TearDown between them, so the second and third start
   // with a window already open. The preference is written anew each time because the start before
   // has replaced it with 320 320 32.
   for (const char* saved : {"320 240 32", "100 100 32", "banana"})
   {
      SCOPED_TRACE(saved);
      Con::writeVariable("$pref::Video::windowedRes", saved);
      OutputCapture capture;
      EXPECT_TRUE(Platform::initDisplay(Point2I(320, 320), "Korval"));
      ASSERT_NE(display().window(), nullptr);
      EXPECT_EQ(windowSize(), Point2I(320, 320));
      EXPECT_EQ(evaluate("return getRes() @ \"/\" @ $pref::Video::windowedRes;"), "320 320 32/320 320 32");
      const Lines printed = capture.texts();
      // Matched by its beginning, since the line goes on after the quoted value; the warning must
      // come exactly once.
      EXPECT_EQ(std::count_if(printed.begin(), printed.end(),
                              [saved](const std::string& line) {
                                 return line.rfind(std::string("$pref::Video::windowedRes is \"") + saved + "\"", 0) == 0;
                              }),
                1);
      // The size is mended before it reaches setScreenMode, so that function's own refusal must
      // not show up.
      EXPECT_FALSE(contains(printed, "OpenGLDevice::setScreenMode -- can't go smaller than 320x320!"));
   }
}

TEST_F(OpenGLDeviceOnDesktop, FullScreenTakesADisplayModeAndTheWindowAnyListedSize)
{
   Platform::initDisplay(Point2I(320, 320), "Korval");
   OutputCapture capture;
   // The only full-screen mode of the display is 1280 x 1024, so asking for 800 x 600 succeeds
   // with another size than the one asked for. The script joins the result and the mode then in
   // force, which is why both can be checked in one string.
   EXPECT_EQ(evaluate("return setScreenMode(800, 600, 32, true) @ \"/\" @ getRes();"), "1/1280 1024 32");
   EXPECT_TRUE(contains(capture.texts(), "OpenGLDevice::setScreenMode -- the display has no 800x600 mode for full "
                                         "screen: 1280x1024, the nearest, is taken."));
   // In a window the same 800 x 600 is taken exactly, as it only has to fit the desktop.
   EXPECT_EQ(evaluate("return setScreenMode(800, 600, 32, false) @ \"/\" @ getRes();"), "1/800 600 32");
   EXPECT_EQ(windowSize(), Point2I(800, 600));
   capture.clear();
   EXPECT_EQ(evaluate("return setScreenMode(1280, 1024, 32, true) @ \"/\" @ getRes();"), "1/1280 1024 32");
   const Lines printed = capture.texts();
   EXPECT_TRUE(contains(printed, "Setting screen mode to 1280x1024x32 (fs)..."));
   // Searches for a fragment of the nearest-mode warning, so that it would be found whatever sizes
   // it named.
   EXPECT_FALSE(std::any_of(printed.begin(), printed.end(), [](const std::string& line) {
      return line.find("mode for full screen") != std::string::npos;
   })) << "a mode the display has is taken without a word";
}

TEST_F(OpenGLDeviceOnDesktop, FullScreenAndBackThroughTheEnginesOwnState)
{
   Platform::initDisplay(Point2I(320, 320), "Korval");
   EXPECT_EQ(evaluate("return setScreenMode(1280, 1024, 32, true);"), "1");
   EXPECT_EQ(evaluate("return isFullScreen() @ \"/\" @ $pref::Video::resolution @ \"/\" @ $pref::Video::fullScreen;"),
             "1/1280 1024 32/1");
   OutputCapture capture;
   // The toggle starts from full screen here, so it must lead back to a window and clear both the
   // state and the preference.
   EXPECT_EQ(evaluate("return toggleFullScreen();"), "1");
   EXPECT_TRUE(contains(capture.texts(), "Changing to the desktop display settings (1280x1024x32)..."));
   EXPECT_EQ(evaluate("return isFullScreen() @ $pref::Video::fullScreen;"), "00");
}

TEST_F(OpenGLDeviceOnDesktop, ARestartKillsAndResurrectsTheTexturesAndFramesArePresented)
{
   Platform::initDisplay(Point2I(320, 320), "Korval");
   // The first context brings up the textures asked for before it existed.
   EXPECT_EQ(0u, mGame.texturesLost);
   EXPECT_EQ(1u, mGame.texturesRestored);
   // Draws and presents a frame on the first context; the glGetError at the end then checks the
   // context that the restart leaves current.
   glClearColor(1, 0, 0, 1);
   glClear(GL_COLOR_BUFFER_BIT);
   Video::presentFrame();
   OutputCapture capture;
   // Naming the device already in use restarts it. The textures are lost once and brought back
   // once, so the counts go from 0 lost and 1 restored to 1 and 2.
   EXPECT_EQ(evaluate("return setDisplayDevice(\"OpenGL\");"), "1");
   const Lines printed = capture.texts();
   EXPECT_EQ(std::count(printed.begin(), printed.end(), "Killing the texture manager..."), 1);
   EXPECT_EQ(std::count(printed.begin(), printed.end(), "Resurrecting the texture manager..."), 1);
   EXPECT_EQ(1u, mGame.texturesLost);
   EXPECT_EQ(2u, mGame.texturesRestored);
   EXPECT_TRUE(mGame.services().glContext().hasContext());
   EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(OpenGLDeviceOnDesktop, TheCardProfilesRunAtTheFirstStartWithACardAndNotAgain)
{
   ScratchFolder folder;
   char cwd[4096];
   // The profile scripts are found through the working directory, which belongs to the whole
   // process, so the old one is kept and put back at the end, before the scratch folder goes.
   const std::string saved = getcwd(cwd, sizeof(cwd)) ? cwd : ".";
   ASSERT_EQ(chdir(folder.path().c_str()), 0);
   // Vendor and renderer match the software renderer's card. The last argument names Software.cs,
   // whose echo is the sign that the profile ran.
   folder.writeFile("CardProfiles.cs", "addCardProfile(\"Mesa\", \"llvmpipe\", 0, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, "
                                       "\"Software\");\n");
   folder.writeFile("Software.cs", "echo(\"software profile\");\n");
   Con::writeVariable("$DisableSystemProfiling", "");
   OutputCapture capture;
   Platform::initDisplay(Point2I(320, 320), "Korval");
   EXPECT_TRUE(contains(capture.texts(), "software profile"));
   EXPECT_EQ(evaluate("return getDisplayDeviceList();"), "OpenGL");
   capture.clear();
   // A second start on the same card, with the preferences of the first left as they are.
   Platform::initDisplay(Point2I(320, 320), "Korval");
   EXPECT_FALSE(contains(capture.texts(), "software profile"));
   EXPECT_EQ(chdir(saved.c_str()), 0);
}

TEST_F(OpenGLDeviceOnDesktop, AFullScreenRequestWithNoModesLeftChangesNothing)
{
   Platform::initDisplay(Point2I(320, 320), "Korval");
   // Every listed mode has 32 bits, so limiting the list to 16 leaves it empty.
   Con::writeVariable("$pref::Video::only16", "1");
   EXPECT_EQ(evaluate("return getResolutionList(\"OpenGL\");"), "");
   EXPECT_EQ(evaluate("return setScreenMode(640, 480, 32, true);"), "0");
   // Reads as the mode 320 320 32 followed directly by a 0 for not being in full screen.
   EXPECT_EQ(evaluate("return getRes() @ isFullScreen();"), "320 320 320");
}
} // namespace

namespace
{
// A display that refuses every change to full screen.
class RefusingGlContext : public SdlGlContext
{
public:
   S32 attempts = 0;
   bool changeFullScreen(S32 width, S32 height, bool fullScreen) override
   {
      // Changes to a window still go to the real context, so start-up works as usual and only
      // requests for full screen are refused and counted.
      if (!fullScreen)
         return SdlGlContext::changeFullScreen(width, height, fullScreen);
      ++attempts;
      return false;
   }
};

TEST_F(OpenGLDeviceOnDesktop, ARefusedDisplayChangeIsTriedOnceAndLeavesTheWindow)
{
   auto refusing = std::make_unique<RefusingGlContext>();
   // Taken before the pointer is moved away. The services own the context from then on and keep it
   // until TearDown installs another, so the reference holds for the whole case.
   RefusingGlContext& context = *refusing;
   mGame.services().installGlContext(std::move(refusing));
   Platform::initDisplay(Point2I(320, 320), "Korval");
   OutputCapture capture;
   EXPECT_EQ(evaluate("return setScreenMode(1280, 1024, 32, true);"), "0");
   // One attempt means that no second mode is tried after the refusal.
   EXPECT_EQ(context.attempts, 1);
   EXPECT_TRUE(contains(capture.texts(), "OpenGLDevice::setScreenMode - ChangeDisplaySettings failed."));
   EXPECT_EQ(evaluate("return $pref::Video::fullScreen @ isFullScreen() @ \"/\" @ getRes();"), "00/320 320 32");
}

TEST_F(OpenGLDeviceOnDesktop, AProfileThatEmptiesTheModePreferenceKeepsTheWindowsMode)
{
   ScratchFolder folder;
   char cwd[4096];
   const std::string saved = getcwd(cwd, sizeof(cwd)) ? cwd : ".";
   ASSERT_EQ(chdir(folder.path().c_str()), 0);
   // The profile file is itself a script, so its assignments take effect during start-up: full
   // screen is asked for with no resolution to go with it.
   folder.writeFile("CardProfiles.cs", "$pref::Video::fullScreen = 1; $pref::Video::resolution = \"\";\n");
   Con::writeVariable("$DisableSystemProfiling", "");
   Platform::initDisplay(Point2I(320, 320), "Korval");
   // The window opened at 320 x 320 must stay, and full screen must not be entered.
   EXPECT_EQ(evaluate("return getRes() @ \"/\" @ isFullScreen();"), "320 320 32/0");
   EXPECT_EQ(chdir(saved.c_str()), 0);
}
} // namespace
