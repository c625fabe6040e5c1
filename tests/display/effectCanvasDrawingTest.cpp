// The effect canvas's frames in a 640 x 480 window, each read back from the
// back buffer just before it is presented: a fixed screen the same pixel for
// pixel as the plain canvas draws it, a pre-render-only frame presented as it
// stands, the grab and the grid refitted once after the window's size
// changes, and the drift started by "startEffect": a white bar moving left a
// hundredth of the grab texture's width each driven tick until the live
// screen is back after 102 ticks.
#include "openGLWindowFixture.h"
#include "pixelColours.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/iTickable.h"
#include "gui/core/guiCanvas.h"
#include "gui/editor/guiEffectCanvas.h"
#include "platform/glBinding.h"
#include "platform/platform.h"
#include "platform/platformWindow.h"

#include <vector>

namespace
{
using Frame = std::vector<U8>;

// The whole back buffer as RGBA rows, the bottom row first.
Frame backBuffer()
{
   const Point2I size = Platform::currentWindowSize();
   Frame frame(size_t(size.x) * size_t(size.y) * 4);
   glReadBuffer(GL_BACK);
   glPixelStorei(GL_PACK_ALIGNMENT, 1);
   glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
   return frame;
}

// Keeps each frame it presents.
class PresentingEffectCanvas : public GuiEffectCanvas
{
public:
   void swapBuffers() override
   {
      presented.push_back(backBuffer());
      GuiEffectCanvas::swapBuffers();
   }

   std::vector<Frame> presented;
};

class EffectCanvasOnDesktop : public OpenGLWindowFixture
{
protected:
   EffectCanvasOnDesktop() : OpenGLWindowFixture(GuiWindowSize) {}

   void SetUp() override
   {
      OpenGLWindowFixture::SetUp();
      if (IsSkipped() || HasFatalFailure())
         return;
      Sim::startUp();
      ITickable::resetTickState();
      run("new GuiControlProfile(GuiDefaultProfile) {};"
          "new GuiControlProfile(BlackProfile) { opaque = 1; fillColor = \"0 0 0 255\"; };"
          "new GuiControlProfile(WhiteProfile) { opaque = 1; fillColor = \"255 255 255 255\"; };"
          "new GuiControlProfile(GreenProfile) { opaque = 1; fillColor = \"0 255 0 255\"; };"
          "new GuiControlProfile(FramedProfile) { opaque = 1; fillColor = \"0 0 255 255\"; border = 1;"
          "  borderColor = \"255 255 0 255\"; modal = 1; };");
   }

   void TearDown() override
   {
      if (!IsSkipped())
      {
         if (mCanvas.get())
            mCanvas->deleteSelf();
         Sim::closeDown();
         ITickable::resetTickState();
      }
      OpenGLWindowFixture::TearDown();
   }

   static void run(const char* script) { Con::evaluateText(script); }
   static GuiControl* find(const char* name) { return dynamic_cast<GuiControl*>(Sim::lookupObject(name)); }

   template <class Canvas>
   Canvas* makeCanvas()
   {
      Canvas* canvas = new Canvas;
      EXPECT_TRUE(canvas->addToSimulationWithName("Canvas"));
      mCanvas = canvas;
      mGame.services().setCanvas(canvas);
      return canvas;
   }

   PresentingEffectCanvas* effectCanvas() const { return dynamic_cast<PresentingEffectCanvas*>(mCanvas.get()); }

   // A fixed screen: green content, a framed blue dialog and the cursor
   // square.
   static void showScreen(GuiCanvas* canvas)
   {
      run("new GuiControl(Content) { profile = GreenProfile; };"
          "new GuiControl(Dialog) { new GuiControl(Box) { profile = FramedProfile; position = \"100 100\";"
          "  extent = \"120 80\"; }; };");
      canvas->setContent(find("Content"));
      canvas->pushDialog(find("Dialog"), 1);
      canvas->setCursorPos(Point2I(400, 300));
   }

   // One frame over a black back buffer.
   static void frame(GuiCanvas* canvas, bool preRenderOnly = false)
   {
      glDrawBuffer(GL_BACK);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      canvas->renderFrame(preRenderOnly, false);
   }

   // The first column from the left where the row y (from the top) of the
   // frame is brighter than half white, or -1.
   static S32 firstBrightColumn(const Frame& frame, S32 y)
   {
      const Point2I size = Platform::currentWindowSize();
      const U8* row = frame.data() + size_t(size.y - 1 - y) * size_t(size.x) * 4;
      for (S32 x = 0; x < size.x; ++x)
         if (row[x * 4] > 128)
            return x;
      return -1;
   }

   SafeObjectPtr mCanvas;
};
} // namespace

TEST_F(EffectCanvasOnDesktop, AFixedScreenIsThePlainCanvassFramePixelForPixel)
{
   GuiCanvas* plain = makeCanvas<GuiCanvas>();
   showScreen(plain);
   frame(plain);
   const Frame expected = backBuffer();
   ASSERT_EQ(windowPixel(150, 150), Blue);
   plain->deleteSelf();

   PresentingEffectCanvas* canvas = makeCanvas<PresentingEffectCanvas>();
   showScreen(canvas);
   frame(canvas);
   frame(canvas);
   ASSERT_EQ(canvas->presented.size(), 2u);
   for (const Frame& presented : canvas->presented)
      EXPECT_TRUE(presented == expected);
}

TEST_F(EffectCanvasOnDesktop, APreRenderOnlyFrameIsStillPresented)
{
   PresentingEffectCanvas* canvas = makeCanvas<PresentingEffectCanvas>();
   showScreen(canvas);
   frame(canvas, true);
   ASSERT_EQ(canvas->presented.size(), 1u);
   // Nothing was drawn over the cleared buffer.
   EXPECT_EQ(firstBrightColumn(canvas->presented[0], 150), -1);
   EXPECT_EQ(canvas->presented[0][1], 0);
}

TEST_F(EffectCanvasOnDesktop, AWindowResizeRefitsTheGrabAndTheGridOnce)
{
   PresentingEffectCanvas* canvas = makeCanvas<PresentingEffectCanvas>();
   showScreen(canvas);
   EXPECT_EQ(canvas->fitCount(), 0u);
   // Made at 320 x 320, the canvas meets the 640 x 480 window in its first
   // frame.
   frame(canvas);
   EXPECT_EQ(canvas->fitCount(), 1u);
   EXPECT_EQ(canvas->grabTexture().captureExtent(), Point2I(640, 480));
   frame(canvas);
   EXPECT_EQ(canvas->fitCount(), 1u);

   switchMode(800, 600);
   frame(canvas);
   EXPECT_EQ(canvas->fitCount(), 2u);
   EXPECT_EQ(canvas->grabTexture().captureExtent(), Point2I(800, 600));
   // The capture fills 800 of the texture's 1024 columns; the drift moves
   // the grid a hundredth to the right of that.
   EXPECT_NEAR(canvas->grid().maxU(), 800.0f / 1024.0f, 1e-6f);
   EXPECT_NEAR(canvas->grid().fieldPoints()[0].x, 0.01f, 1e-6f);
   frame(canvas);
   frame(canvas, true);
   EXPECT_EQ(canvas->fitCount(), 2u);
}

TEST_F(EffectCanvasOnDesktop, TheDriftMovesTheBarLeftEachTickUntilTheLiveScreenIsBack)
{
   run("new GuiControl(Content) { profile = BlackProfile;"
       "  new GuiControl() { profile = WhiteProfile; position = \"400 0\"; extent = \"40 480\"; }; };");
   PresentingEffectCanvas* canvas = makeCanvas<PresentingEffectCanvas>();
   canvas->setContent(find("Content"));
   canvas->setCursorPos(Point2I(630, 470));
   frame(canvas);
   ASSERT_EQ(firstBrightColumn(canvas->presented.back(), 200), 400);

   run("Canvas.startEffect();");
   frame(canvas);
   ASSERT_TRUE(canvas->isEffectOn());
   // A hundredth of the 1024 texels across the grab texture.
   const F32 step = 0.01f * 1024.0f;
   const auto barAfter = [&](U32 steps) { return F32(400) - step * F32(steps); };
   // The first frame already draws the grab through the grid.
   EXPECT_NEAR(firstBrightColumn(canvas->presented.back(), 200), barAfter(1), 1.0f);

   for (U32 tick = 1; tick <= 101; ++tick)
   {
      SCOPED_TRACE(tick);
      ASSERT_TRUE(ITickable::stepAll(ITickable::TickMs));
      EXPECT_EQ(canvas->tickCounter(), tick);
      frame(canvas);
      EXPECT_TRUE(canvas->isEffectOn());
      // Each tick's frame draws the last one's picture moved once more.
      const F32 expected = barAfter(tick);
      if (expected > 0.0f)
      {
         EXPECT_NEAR(firstBrightColumn(canvas->presented.back(), 200), expected, 1.0f);
      }
   }
   EXPECT_NE(firstBrightColumn(canvas->presented.back(), 200), 400);

   ASSERT_TRUE(ITickable::stepAll(ITickable::TickMs));
   EXPECT_FALSE(canvas->isEffectOn());
   frame(canvas);
   EXPECT_EQ(firstBrightColumn(canvas->presented.back(), 200), 400);
   EXPECT_EQ(firstBrightColumn(canvas->presented.back(), 20), 400);
}
