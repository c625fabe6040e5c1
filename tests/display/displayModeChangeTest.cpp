// Display-mode changes in a real window, on a bare desktop and under openbox,
// with and without safe mode (which rebuilds the window and its context): full
// screen and back and a new window size, each asked for as a script asks and
// followed by the platform steps of frames until the window has settled, leave
// a drawn window whose picture, text and chunked picture give the pixels of the
// first frame. A switch made while a full-screen display was deactivated
// brings the textures back too, and a start whose saved full-screen mode can't
// be set opens the saved window instead and says so.
#include "openGLWindowFixture.h"
#include "patternImages.h"
#include "windowManager.h"
#include "support/buildPaths.h"

#include "console/console.h"
#include "core/resManager.h"
#include "dgl/bitmapResources.h"
#include "dgl/chunkedTexture.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "dgl/textureManager.h"
#include "platform/glBinding.h"
#include "platform/glContext.h"
#include "platform/platform.h"
#include "platform/platformPaths.h"
#include "platform/platformWindow.h"
#include "platformLinux/sdlVideo.h"
#include "support/consoleCapture.h"
#include "support/scopedEnvironment.h"
#include "support/scratchFolder.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace
{
using Pixels = std::vector<U8>;
using Lines = std::vector<std::string>;

// The part of the window the scene covers, in every mode.
const RectI sceneArea(0, 0, 320, 120);

// A game folder with a picture, a picture cut into tiles and a font, drawn
// at the upper left of the window.
class DisplayModeScene : public OpenGLWindowFixture
{
protected:
   void beforeWindowOpens() override
   {
      mEnvironment.set("XDG_DATA_HOME", mFolder / ".xdg");
      mEnvironment.set("FONTCONFIG_FILE", buildPaths::fontconfigFile());
      writePatternPng(mFolder, "art", "picture.png", 64, 40, 3);
      writePatternPng(mFolder, "art", "wide.png", 300, 30, 80);
      mPreviousDirectory = Platform::getWorkingDirectory();
      Platform::setWorkingDirectory(mFolder.path().c_str());
      ResManager::startUp();
      registerBitmapResourceTypes();
      registerFontResourceType();
      ResManager::addSearchPath(mFolder.path().c_str(), false);
   }

   void SetUp() override
   {
      OpenGLWindowFixture::SetUp();
      if (IsSkipped() || HasFatalFailure())
         return;
      ASSERT_TRUE(mPicture.assignNamed("art/picture", PlainTexture, true));
      mWide = TextureManager::obtainChunkedTexture("art/wide");
      ASSERT_TRUE(mWide);
      GFont::findOrCreate(mFontHandle, "DejaVu Sans", 18, "fonts", CharsetAnsi);
      mFont = mFontHandle.as<GFont>();
      ASSERT_NE(nullptr, mFont);
   }

   // The font writes its cache from its sheets when the resources close, so
   // they close before the texture manager goes.
   void TearDown() override
   {
      mPicture.release();
      mWide.release();
      mFontHandle.release();
      if (!mPreviousDirectory.empty())
      {
         ResManager::closeDown();
         destroyFontDC();
         Platform::setWorkingDirectory(mPreviousDirectory.c_str());
      }
      OpenGLWindowFixture::TearDown();
   }

   // The scene drawn into the back buffer, and read back.
   Pixels drawScene()
   {
      const Point2I size = Platform::currentWindowSize();
      DGL::setDrawClipRect(RectI(0, 0, size.x, size.y));
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      DGL::blitTextureAt(mPicture.entry(), Point2I(4, 4), 0);
      DGL::drawTextUtf8(mFont, Point2I(80, 10), "Korval Skies");
      for (U32 column = 0; column < mWide.entry()->columns; ++column)
      {
         TextureRef tile;
         mWide.tileTexture(tile, column, 0);
         DGL::blitTextureAt(tile.entry(), Point2I(4 + S32(column) * 256, 60), 0);
      }
      glFinish();
      Pixels pixels(size_t(sceneArea.extent.x) * sceneArea.extent.y * 4);
      glReadBuffer(GL_BACK);
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(sceneArea.point.x, size.y - sceneArea.point.y - sceneArea.extent.y, sceneArea.extent.x,
                   sceneArea.extent.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
      Video::presentFrame();
      return pixels;
   }

   // The platform steps of frames, as the frame loop makes them, until the
   // window system has been quiet for a while.
   void settle()
   {
      for (S32 quiet = 0, round = 0; quiet < 10 && round < 300; ++round)
      {
         SDL_Delay(10);
         SDL_PumpEvents();
         const bool waiting = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
         quiet = waiting ? 0 : quiet + 1;
         Platform::process();
         mGame.processEvents();
      }
   }

   // The window drawn in the mode asked for, with every texture in the context.
   void expectDrawnWindow(bool fullScreen, const Lines& printed)
   {
      EXPECT_EQ(fullScreen, Video::isFullScreen());
      EXPECT_EQ(0, std::count(printed.begin(), printed.end(), "Shutting down the OpenGL display device..."));
      ASSERT_NE(nullptr, display().window());
      EXPECT_EQ(0u, SDL_GetWindowFlags(display().window()) & SDL_WINDOW_MINIMIZED);
      EXPECT_TRUE(display().isRendering());
      ASSERT_TRUE(mGame.services().glContext().hasContext());
      ASSERT_FALSE(TextureManager::isZombie());
      EXPECT_NE(0u, mPicture.glName());
   }

   ScratchFolder mFolder;
   ScopedEnvironment mEnvironment;
   std::string mPreviousDirectory;
   TextureRef mPicture;
   ChunkedTextureRef mWide;
   ResourceRef mFontHandle;
   GFont* mFont = nullptr;
};

class DisplayModeChanges : public DisplayModeScene, public ::testing::WithParamInterface<std::tuple<Desktop, bool>>
{
protected:
   void beforeWindowOpens() override
   {
      DisplayModeScene::beforeWindowOpens();
      if (std::get<0>(GetParam()) == Desktop::Openbox && !mWindowManager.start())
         GTEST_SKIP() << mWindowManager.error();
      Con::writeBoolVariable("$pref::Video::safeModeOn", std::get<1>(GetParam()));
   }

   void TearDown() override
   {
      DisplayModeScene::TearDown();
      Con::writeVariable("$pref::Video::safeModeOn", "");
      mWindowManager.stop();
   }

   WindowManager mWindowManager;
};

TEST_P(DisplayModeChanges, FullScreenAndBackAndANewSizeKeepADrawnWindowWithEveryTexture)
{
   settle();
   const Pixels first = drawScene();
   ASSERT_GT(first.size() - size_t(std::count(first.begin(), first.end(), U8(0))), first.size() / 4)
      << "the scene draws";

   struct Change
   {
      const char* script;
      bool fullScreen;
      Point2I size;
   };
   const Change changes[] = {
      {"toggleFullScreen();", true, Point2I(1280, 1024)},
      {"setScreenMode(320, 320, 32, false);", false, Point2I(320, 320)},
      {"setScreenMode(640, 480, 32, false);", false, Point2I(640, 480)},
      {"toggleFullScreen();", true, Point2I(1280, 1024)},
      {"setScreenMode(800, 600, 32, false);", false, Point2I(800, 600)},
   };
   for (const Change& change : changes)
   {
      SCOPED_TRACE(change.script);
      OutputCapture capture;
      ASSERT_STREQ("1", Con::evaluateText((std::string("return ") + change.script).c_str()));
      settle();
      expectDrawnWindow(change.fullScreen, capture.texts());
      if (HasFatalFailure())
         return;
      EXPECT_EQ(change.size, Platform::currentWindowSize());
      EXPECT_TRUE(drawScene() == first) << "the picture, the text or the tiles changed";
   }
}

INSTANTIATE_TEST_SUITE_P(Desktops, DisplayModeChanges,
                         ::testing::Combine(::testing::Values(Desktop::Bare, Desktop::Openbox), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<Desktop, bool>>& info) {
                            return std::string(desktopName(std::get<0>(info.param))) +
                                   (std::get<1>(info.param) ? "InSafeMode" : "");
                         });

// The player leaves a full-screen game for another program (the display
// stops), and the game goes back to a window before the player returns.
TEST_F(DisplayModeScene, ASwitchWhileAFullScreenDisplayIsDeactivatedBringsTheTexturesBack)
{
   const Pixels first = drawScene();
   ASSERT_STREQ("1", Con::evaluateText("return setScreenMode(1280, 1024, 32, true);"));
   settle();
   Video::deactivate(false);
   ASSERT_TRUE(TextureManager::isZombie());
   ASSERT_STREQ("1", Con::evaluateText("return setScreenMode(320, 320, 32, false);"));
   Platform::restoreWindow();
   settle();
   Video::reactivate(false);
   settle();
   expectDrawnWindow(false, {});
   if (HasFatalFailure())
      return;
   EXPECT_TRUE(drawScene() == first) << "the picture, the text or the tiles changed";
}
} // namespace

namespace
{
// A desktop that opens no full-screen window.
class WindowedOnlyDisplay : public SdlDisplay
{
public:
   using SdlDisplay::SdlDisplay;
   SDL_Window* createWindow(S32 width, S32 height, bool fullScreen) override
   {
      return fullScreen ? nullptr : SdlDisplay::createWindow(width, height, false);
   }
};

class WindowedOnlyStart : public OpenGLWindowFixture
{
protected:
   WindowedOnlyStart() : OpenGLWindowFixture(Point2I(640, 480)) {}

   void beforeWindowOpens() override
   {
      mGame.services().installDisplay(std::make_unique<WindowedOnlyDisplay>(SdlVideo::startOnDesktop()));
      display().setMessagesEnabled(true);
      Con::writeVariable("$pref::Video::fullScreen", "1");
      Con::writeVariable("$pref::Video::resolution", "1280 1024 32");
      mCapture = std::make_unique<OutputCapture>();
   }

   std::unique_ptr<OutputCapture> mCapture;
};

TEST_F(WindowedOnlyStart, ASavedFullScreenModeThatCantBeSetStartsInTheSavedWindow)
{
   const Lines printed = mCapture->texts();
   EXPECT_NE(printed.end(), std::find(printed.begin(), printed.end(),
                                      "The full-screen mode 1280 1024 32 could not be set: starting in a window."));
   EXPECT_FALSE(Video::isFullScreen());
   EXPECT_EQ(Point2I(640, 480), Platform::currentWindowSize());
   EXPECT_STREQ("0", Con::readVariable("$pref::Video::fullScreen"));
   EXPECT_STREQ("1280 1024 32", Con::readVariable("$pref::Video::resolution"));
}
} // namespace
