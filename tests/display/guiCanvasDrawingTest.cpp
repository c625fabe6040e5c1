// The canvas's frames in a 640 x 480 window, read back from the buffer just
// drawn: layers over each other (hidden ones too), a deleted layer's place
// empty in the next frame drawn over the last, a cursor picture at the
// cursor point and the system pointer shown wherever none is drawn, layers
// refitted after a mode change, tooltips on the driven tick clock, the
// pre-render pass alone, screenshots of the frame on screen (a redraw that
// runs scripts included), and the window
// "createCanvas" opens once and "setCanvasTitle" retitles.
#include "journalledGame.h"
#include "openGLWindowFixture.h"
#include "pixelColours.h"

#include "console/console.h"
#include "console/objects/simEvents.h"
#include "console/objects/simManager.h"
#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"
#include "gui/core/guiCanvas.h"
#include "platform/glBinding.h"
#include "platform/platform.h"
#include "platform/platformVideo.h"
#include "platform/platformWindow.h"
#include "support/drivenClock.h"

#include <cstdio>
#include <string>
#include <vector>

// Counts its pre-render calls.
class GuiPreRenderCounter : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiPreRenderCounter, GuiControl);

public:
   void onPreRender() override { ++preRenders; }
   U32 preRenders = 0;
};
DEFINE_SCRIPT_CLASS(GuiPreRenderCounter);

namespace
{
class CanvasOnDesktop : public OpenGLWindowFixture
{
protected:
   CanvasOnDesktop() : OpenGLWindowFixture(GuiWindowSize) {}

   void SetUp() override
   {
      OpenGLWindowFixture::SetUp();
      if (IsSkipped() || HasFatalFailure())
         return;
      Sim::startUp();
      mCanvas = new GuiCanvas;
      ASSERT_TRUE(mCanvas->addToSimulationWithName("Canvas"));
      mGame.services().setCanvas(canvas());
      run("new GuiControlProfile(GuiDefaultProfile) {};"
          "new GuiControlProfile(GreenProfile) { opaque = 1; fillColor = \"0 255 0 255\"; };"
          "new GuiControlProfile(BlueProfile) { opaque = 1; fillColor = \"0 0 255 255\"; modal = 1; };"
          "new GuiControlProfile(TipProfile) { opaque = 1; fillColor = \"255 0 255 255\";"
          "  borderColor = \"255 0 255 255\"; };"
          "new GuiControl(Content) { profile = GreenProfile; };"
          "new GuiControl(Dialog) { new GuiControl(Box) { profile = BlueProfile; position = \"100 100\";"
          "  extent = \"100 100\"; }; };");
   }

   void TearDown() override
   {
      if (!IsSkipped())
      {
         if (mCanvas.get())
            mCanvas->deleteSelf();
         Sim::closeDown();
      }
      OpenGLWindowFixture::TearDown();
   }

   GuiCanvas* canvas() const { return mCanvas.getAs<GuiCanvas>(); }

   static void run(const char* script) { Con::evaluateText(script); }
   static GuiControl* find(const char* name) { return dynamic_cast<GuiControl*>(Sim::lookupObject(name)); }

   // One frame into the back buffer, not presented, over a black one.
   void frame()
   {
      glDrawBuffer(GL_BACK);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      canvas()->renderFrame(false, false);
   }

   void moveMouse(S32 x, S32 y) { canvas()->handleAbsoluteMouseMove(MouseMotionEvent{x, y, 0}); }

   // A 4 x 4 yellow picture under that name.
   static void installCursorPicture(const char* name)
   {
      GBitmap* picture = new GBitmap(4, 4, false, GBitmap::RGBA);
      for (U32 i = 0; i < 16; ++i)
      {
         U8* texel = picture->getBits() + i * 4;
         texel[0] = 255;
         texel[1] = 255;
         texel[2] = 0;
         texel[3] = 255;
      }
      ASSERT_NE(nullptr, TextureManager::installBitmap(name, picture, PlainTexture, false));
   }

   // The canvas's cursor is that picture, with its hot spot at (1, 2).
   static void useCursorPicture()
   {
      installCursorPicture("canvasTestCursor");
      run("new GuiCursor(TestCursor) { bitmapName = \"canvasTestCursor\"; hotSpot = \"1 2\"; };"
          "Canvas.setCursor(TestCursor);");
   }

   DrivenClock mClock{0};
   SafeObjectPtr mCanvas;
};

TEST_F(CanvasOnDesktop, LayersAreDrawnInOrderHiddenOnesToo)
{
   canvas()->setContent(find("Content"));
   canvas()->pushDialog(find("Dialog"), 1);
   canvas()->setCursorPos(Point2I(600, 400));
   frame();
   EXPECT_EQ(Point2I(640, 480), canvas()->getExtent());
   EXPECT_EQ(Green, windowPixel(50, 50));
   EXPECT_EQ(Blue, windowPixel(150, 150));
   EXPECT_EQ(Green, windowPixel(639, 479));

   run("Dialog.setVisible(0);");
   frame();
   EXPECT_EQ(Blue, windowPixel(150, 150));
}

TEST_F(CanvasOnDesktop, ALayerDeletedIsGoneFromTheNextFrame)
{
   // The frames here are drawn over the last one, as the game's are: no
   // clearing between them.
   const auto frameOverTheLast = [this] {
      glDrawBuffer(GL_BACK);
      canvas()->renderFrame(false, false);
   };
   run("new GuiControl(Partial) { position = \"0 0\"; extent = \"640 480\";"
       "  new GuiControl() { profile = GreenProfile; extent = \"100 100\"; }; };");
   canvas()->setContent(find("Content"));
   canvas()->pushDialog(find("Dialog"), 1);
   canvas()->setCursorPos(Point2I(600, 400));
   frame();
   ASSERT_EQ(Blue, windowPixel(150, 150));

   // A dialog over content that covers the window.
   run("Dialog.delete();");
   frameOverTheLast();
   EXPECT_EQ(Green, windowPixel(150, 150));

   // The content, with nothing left to draw.
   run("Content.delete();");
   frameOverTheLast();
   EXPECT_EQ(Black, windowPixel(150, 150));
   EXPECT_EQ(Black, windowPixel(639, 479));

   // New content that covers only a corner: the rest is empty.
   frame();
   canvas()->setContent(find("Partial"));
   run("new GuiControl(Cover) { profile = BlueProfile; extent = \"640 480\"; };"
       "Canvas.pushDialog(Cover, 1);");
   frameOverTheLast();
   ASSERT_EQ(Blue, windowPixel(300, 300));
   run("Cover.delete();");
   frameOverTheLast();
   EXPECT_EQ(Green, windowPixel(50, 50));
   EXPECT_EQ(Black, windowPixel(300, 300));
}

// The window system's pointer is hidden only while a cursor picture stands
// in for it, or while a script hides the cursor; with no picture to draw
// the point is left unmarked and the pointer shows.
TEST_F(CanvasOnDesktop, TheSystemPointerShowsUnlessACursorPictureIsDrawn)
{
   installCursorPicture("canvasTestCursor");
   run("new GuiCursor(TestCursor) { bitmapName = \"canvasTestCursor\"; hotSpot = \"1 2\"; };"
       "new GuiCursor(MissingCursor) { bitmapName = \"noSuchCursorPicture\"; };");
   canvas()->setContent(find("Content"));
   // The pointer moved over the window: the counted hides have happened.
   settleWithPointerAt(10, 10);
   canvas()->setCursorPos(Point2I(300, 200));
   settleWithPointerAt(300, 200);
   ASSERT_LT(display().cursorShowCount(), 0);

   struct Case
   {
      const char* script;
      const Pixel& atPoint;
      bool pointerShown;
   };
   const Case cases[] = {
      {"", Green, true},
      {"Canvas.setCursor(TestCursor);", Yellow, false},
      {"Canvas.hideCursor();", Green, false},
      {"Canvas.showCursor();", Yellow, false},
      {"Canvas.cursorOff();", Green, true},
      {"Canvas.cursorOn(); Canvas.setCursor(\"\");", Green, true},
      {"Canvas.setCursor(MissingCursor);", Green, true},
      {"Canvas.hideCursor();", Green, false},
   };
   for (const Case& c : cases)
   {
      run(c.script);
      frame();
      for (const Point2I& at : {Point2I(300, 200), Point2I(301, 201)})
         EXPECT_EQ(c.atPoint, windowPixel(at.x, at.y)) << c.script << " at " << at.x << " " << at.y;
      EXPECT_EQ(c.pointerShown, display().isSystemCursorVisible()) << c.script;
      EXPECT_EQ(c.pointerShown ? SDL_ENABLE : SDL_DISABLE, SDL_ShowCursor(SDL_QUERY)) << c.script;
   }
}

TEST_F(CanvasOnDesktop, ACursorPictureIsDrawnAtThePointMinusItsHotSpot)
{
   useCursorPicture();
   canvas()->setContent(find("Content"));
   canvas()->setCursorPos(Point2I(300, 200));
   frame();
   // The picture covers (299, 198) to (302, 201).
   for (const Point2I& at : {Point2I(299, 198), Point2I(302, 201)})
      EXPECT_EQ(Yellow, windowPixel(at.x, at.y)) << at.x << " " << at.y;
   for (const Point2I& at : {Point2I(298, 198), Point2I(303, 201), Point2I(300, 197), Point2I(300, 202)})
      EXPECT_EQ(Green, windowPixel(at.x, at.y)) << at.x << " " << at.y;

   run("Canvas.hideCursor();");
   frame();
   EXPECT_EQ(Green, windowPixel(300, 200));
}

TEST_F(CanvasOnDesktop, LayersAreRefittedAfterAScreenModeChange)
{
   canvas()->setContent(find("Content"));
   frame();
   switchMode(800, 600);
   frame();
   EXPECT_EQ(Point2I(800, 600), canvas()->getExtent());
   EXPECT_EQ(Point2I(800, 600), find("Content")->getExtent());
   EXPECT_EQ(Green, windowPixel(780, 580));
}

TEST_F(CanvasOnDesktop, TooltipsWaitForTheHoverTimeUnlessOneWasJustTakenAway)
{
   run("new GuiControl(Tipped) { profile = BlueProfile; tooltipProfile = TipProfile; position = \"100 100\";"
       "  extent = \"100 50\"; tooltip = \"tip\"; hovertime = 500; };"
       "new GuiControl(Next) { profile = BlueProfile; tooltipProfile = TipProfile; position = \"300 100\";"
       "  extent = \"100 50\"; tooltip = \"next\"; hovertime = 500; };"
       "Content.add(Tipped); Content.add(Next);");
   canvas()->setContent(find("Content"));

   moveMouse(120, 110);
   frame();
   mClock.setMs(499);
   frame();
   // The box would be at the hover point + (0, 22).
   EXPECT_EQ(Blue, windowPixel(122, 134));
   EXPECT_FALSE(canvas()->isTooltipShown());
   mClock.setMs(500);
   frame();
   EXPECT_TRUE(canvas()->isTooltipShown());
   EXPECT_EQ(Magenta, windowPixel(122, 134));
   EXPECT_EQ(Blue, windowPixel(122, 131));

   // On the next control at once, since the last tooltip went only now.
   moveMouse(320, 110);
   mClock.setMs(600);
   frame();
   EXPECT_EQ(Blue, windowPixel(322, 134));
   mClock.setMs(650);
   frame();
   EXPECT_EQ(Magenta, windowPixel(322, 134));
}

TEST_F(CanvasOnDesktop, ThePreRenderPassAloneDrawsNothing)
{
   run("new GuiPreRenderCounter(Counter) { profile = GreenProfile; };");
   auto* counter = dynamic_cast<GuiPreRenderCounter*>(find("Counter"));
   ASSERT_NE(nullptr, counter);
   canvas()->setContent(counter);
   glClearColor(0, 0, 0, 1);
   glClear(GL_COLOR_BUFFER_BIT);
   canvas()->renderFrame(true, false);
   EXPECT_EQ(1u, counter->preRenders);
   EXPECT_EQ(Black, windowPixel(50, 50));
   frame();
   EXPECT_EQ(2u, counter->preRenders);
   EXPECT_EQ(Green, windowPixel(50, 50));
}

// The screenshot file in the working directory (the game's folder), read and
// removed: the green content, the blue box and the yellow cursor picture
// the screenshot cases show.
void expectShotOfTheLayers(const char* file)
{
   GBitmap shot;
   const bool read = readShot(file, shot, 640, 480);
   std::remove(file);
   ASSERT_TRUE(read);
   ColorI colour;
   ASSERT_TRUE(shot.readPixel(50, 50, colour));
   EXPECT_EQ(ColorI(0, 255, 0), colour);
   ASSERT_TRUE(shot.readPixel(150, 150, colour));
   EXPECT_EQ(ColorI(0, 0, 255), colour);
   ASSERT_TRUE(shot.readPixel(600, 400, colour));
   EXPECT_EQ(ColorI(255, 255, 0), colour);
}

TEST_F(CanvasOnDesktop, AScreenShotHoldsTheFramePresentedLast)
{
   canvas()->setContent(find("Content"));
   canvas()->pushDialog(find("Dialog"), 1);
   useCursorPicture();
   canvas()->setCursorPos(Point2I(600, 400));
   // A "./" name with no script running lands in the game's folder, the
   // working directory.
   run("Canvas.repaint(); screenShot(\"./canvasScreenShot.png\", \"PNG\");");
   expectShotOfTheLayers("canvasScreenShot.png");
}

TEST_F(CanvasOnDesktop, AScheduledScreenShotHoldsTheFrameOnScreen)
{
   canvas()->setContent(find("Content"));
   canvas()->pushDialog(find("Dialog"), 1);
   useCursorPicture();
   canvas()->setCursorPos(Point2I(600, 400));
   // Between frames the back buffer holds nothing to rely on: black here,
   // before the first frame and after a presented one.
   for (const bool framePresented : {false, true})
   {
      SCOPED_TRACE(framePresented ? "after a presented frame" : "before the first frame");
      if (framePresented)
         canvas()->renderFrame(false, true);
      glDrawBuffer(GL_BACK);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      run("schedule(10, 0, screenShot, \"./scheduledShot.png\", \"PNG\");");
      Sim::advanceBy(20);
      expectShotOfTheLayers("scheduledShot.png");
   }
}

TEST_F(CanvasOnDesktop, AScreenShotWhoseRedrawRunsScriptsLandsAtItsName)
{
   // The redraw raises the scene's onUpdateScene, whose calls take the
   // console's argument buffers over.
   run("new k2dSceneGraph(ShotScene);"
       "new k2dSceneWindow(ShotWindow) { extent = \"640 480\"; };"
       "ShotWindow.setSceneGraph(ShotScene);"
       "Canvas.setContent(ShotWindow);"
       "function ShotScene::onUpdateScene(%this)"
       "{ $sceneUpdates++; $seen = mFloatLength(getRealTime() / 1000, 3) @ strlen(\"a line\"); }");
   run("$sceneUpdates = 0; screenShot(\"./sceneScreenShot.png\", \"PNG\");");
   EXPECT_STREQ("1", Con::readVariable("sceneUpdates"));
   GBitmap shot;
   EXPECT_TRUE(readShot("sceneScreenShot.png", shot, 640, 480));
   std::remove("sceneScreenShot.png");
}

TEST_F(CanvasOnDesktop, CreateCanvasOpensATitledWindowOnce)
{
   // The script function makes the one canvas itself, in a window of the
   // first size when no preference names another.
   canvas()->deleteSelf();
   run("$pref::Video::windowedRes = \"\";");
   ASSERT_EQ(nullptr, mGame.services().canvas());
   EXPECT_STREQ("1", Con::evaluateText("return createCanvas(\"My game\");"));
   ASSERT_NE(nullptr, mGame.services().canvas());
   mCanvas = find("Canvas");
   ASSERT_NE(nullptr, canvas());
   EXPECT_EQ(static_cast<ApplicationCanvas*>(canvas()), mGame.services().canvas());
   EXPECT_STREQ("My game", SDL_GetWindowTitle(display().window()));
   EXPECT_EQ(Point2I(320, 320), Platform::currentWindowSize());

   EXPECT_STREQ("0", Con::evaluateText("return createCanvas(\"Another\");"));
   EXPECT_EQ(static_cast<ApplicationCanvas*>(canvas()), mGame.services().canvas());
   run("setCanvasTitle(\"Retitled\");");
   EXPECT_STREQ("Retitled", SDL_GetWindowTitle(display().window()));
}
} // namespace
