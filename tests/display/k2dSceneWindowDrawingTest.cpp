// The scene window in real frames of a 640 x 480 canvas: an object's pixel
// rectangle through the camera at zoom 1 and 2 and under a view limit, a
// shake that stays within its bound and ends with its time, the statistics
// banner's box and text, an object hidden in one window and shown in a
// second, a control kept over an object, sized to it or centred on it, and
// the render view through which the scene's objects read the window.
#include "k2dFillObject.h"
#include "pixelColours.h"
#include "k2dSceneCanvasFixture.h"

#include "K2D/core/k2dRenderView.h"
#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"
#include "K2D/window/k2dSceneWindow.h"
#include "console/console.h"
#include "console/objects/simManager.h"
#include "gui/core/guiCanvas.h"
#include "platform/glBinding.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Notes the render view its scene hands it each time it is drawn.
class ViewProbe : public FillObject
{
public:
   void renderObject(const RectF& view, const RectF& clip) override
   {
      const k2dRenderView* window = getSceneGraph()->getRenderView();
      seen.push_back(window ? *window : k2dRenderView());
      shown.push_back(window != nullptr);
      FillObject::renderObject(view, clip);
   }
   std::vector<k2dRenderView> seen;
   std::vector<bool> shown;
};

// The window fills the canvas and shows 64 x 48 units about (0, 0): ten
// pixels a unit, the world origin at the pixel (320, 240). The red square
// covers the world from (0, 0) to (10, 10).
class SceneWindowDrawing : public K2DSceneCanvasFixture
{
protected:
   SceneWindowDrawing() : K2DSceneCanvasFixture("S", "W") {}

   void SetUp() override
   {
      K2DSceneCanvasFixture::SetUp();
      if (IsSkipped() || HasFatalFailure())
         return;
      run("new GuiControlProfile(GreenProfile) { opaque = 1; fillColor = \"0 255 0 255\"; };");
      auto* square = new FillObject;
      ASSERT_TRUE(square->addToSimulationWithName("Square"));
      square->setBlendColor(ColorF(1, 0, 0, 1));
      square->setSize(Point2F(10, 10));
      square->setPosition(Point2F(5, 5));
      dynamic_cast<k2dSceneGraph*>(Sim::lookupObject("S"))->addToScene(square, false);
   }

   static k2dSceneWindow* window(const char* name) { return dynamic_cast<k2dSceneWindow*>(Sim::lookupObject(name)); }

   // The red run of a pixel row, or of a pixel column: first and one past
   // the last red pixel.
   static std::pair<S32, S32> redRun(S32 at, bool column)
   {
      S32 first = -1;
      S32 end = -1;
      const S32 length = column ? GuiWindowSize.y : GuiWindowSize.x;
      for (S32 i = 0; i < length; ++i)
         if ((column ? windowPixel(at, i) : windowPixel(i, at)) == Red)
         {
            if (first < 0)
               first = i;
            end = i + 1;
         }
      return {first, end};
   }
   static std::pair<S32, S32> redSpan(S32 y) { return redRun(y, false); }
};
} // namespace

TEST_F(SceneWindowDrawing, TheCameraPlacesAnObjectsPixels)
{
   struct Case
   {
      const char* name;
      const char* script;
      S32 left, right, top, bottom;
   };
   const Case cases[] = {
      {"zoom 1", "", 320, 420, 240, 340},
      {"zoom 2", "W.setCurrentCameraZoom(2);", 320, 520, 240, 440},
      {"a limit shifts the view", "W.setViewLimitOn(0, 0, 200, 150);", 0, 100, 0, 100},
      {"a moved camera", "W.setCurrentCameraPosition(5, 5);", 270, 370, 190, 290},
   };
   for (const Case& test : cases)
   {
      SCOPED_TRACE(test.name);
      run("W.setViewLimitOff(); W.setCurrentCameraPosition(0, 0, 64, 48); W.setCurrentCameraZoom(1);");
      run(test.script);
      frame();
      const S32 middleY = (test.top + test.bottom) / 2;
      const S32 middleX = (test.left + test.right) / 2;
      EXPECT_EQ(std::make_pair(test.left, test.right), redSpan(middleY));
      EXPECT_EQ(std::make_pair(test.top, test.bottom), redRun(middleX, true));
   }
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(SceneWindowDrawing, AShakeStaysWithinItsBoundAndEndsWithItsTime)
{
   // 20 pixels of a 640-pixel update over 64 units: up to one unit, ten pixels.
   run("W.startCameraShake(20, 0.32);");
   bool moved = false;
   for (int i = 0; i < 8; ++i)
   {
      frame();
      const auto span = redSpan(290);
      EXPECT_GE(span.first, 310);
      EXPECT_LE(span.first, 330);
      EXPECT_EQ(100, span.second - span.first);
      moved = moved || span.first != 320;
   }
   EXPECT_TRUE(moved);
   for (int tick = 0; tick < 12; ++tick)
      window("W")->processTick();
   frame();
   EXPECT_EQ(std::make_pair(320, 420), redSpan(290));
}

TEST_F(SceneWindowDrawing, TheBannerShowsItsBoxAndText)
{
   run("S.DebugRendering = 1;");
   frame();
   // The default background (0, 0, 1, 0.5) over black; the square unchanged.
   const Pixel box = windowPixel(600, 10);
   EXPECT_EQ(0, box[0]);
   EXPECT_NEAR(128, box[2], 2);
   EXPECT_EQ(Red, windowPixel(370, 330));
   // Text pixels in line 2's place, none in line 0's.
   const S32 lineHeight = 15;
   auto textPixels = [&](S32 top) {
      int count = 0;
      for (S32 y = top; y < top + lineHeight; ++y)
         for (S32 x = 8; x < 300; ++x)
         {
            const Pixel pixel = windowPixel(x, y);
            if (pixel[0] > 128 && pixel[1] > 128)
               ++count;
         }
      return count;
   };
   EXPECT_GT(textPixels(8 + 2 * lineHeight), 50);
   EXPECT_EQ(0, textPixels(8));
   run("S.DebugRendering = 0;");
   frame();
   EXPECT_EQ(Black, windowPixel(600, 10));
}

TEST_F(SceneWindowDrawing, TheDontRenderObjectIsHiddenInItsWindowOnly)
{
   run("W.extent = \"320 480\"; W.setCurrentCameraPosition(0, 0, 32, 48);"
       "new k2dSceneWindow(W2) { position = \"320 0\"; extent = \"320 480\"; };"
       "Root.addGuiControl(W2); W2.setSceneGraph(S); W2.setCurrentCameraPosition(0, 0, 32, 48);"
       "W.setDontRenderObject(Square);");
   frame();
   EXPECT_EQ(std::make_pair(480, 580), redSpan(290));
   auto* square = dynamic_cast<k2dSceneObject*>(Sim::lookupObject("Square"));
   ASSERT_NE(nullptr, square);
   EXPECT_TRUE(square->getVisible());
   run("Square.delete();");
   frame();
   EXPECT_EQ(std::make_pair(-1, -1), redSpan(290));
   EXPECT_EQ("0", std::string(Con::evaluateText("return W.getDontRenderObject();")));
}

TEST_F(SceneWindowDrawing, AnAttachedControlIsSizedToItsObjectOrCentredOnIt)
{
   struct Case
   {
      const char* sizing;
      S32 left, right, top, bottom;
   };
   const Case cases[] = {{"1", 320, 420, 240, 340}, {"0", 360, 380, 285, 295}};
   for (const Case& test : cases)
   {
      SCOPED_TRACE(test.sizing);
      run("new GuiControl(Tag) { profile = GreenProfile; extent = \"20 10\"; };"
          "Square.attachGui(Tag, W, " + std::string(test.sizing) + ");");
      frame();
      dynamic_cast<k2dSceneGraph*>(Sim::lookupObject("S"))->processTick();
      frame();
      EXPECT_EQ(Green, windowPixel(test.left, test.top));
      EXPECT_EQ(Green, windowPixel(test.right - 1, test.bottom - 1));
      EXPECT_NE(Green, windowPixel(test.left - 1, test.top));
      EXPECT_NE(Green, windowPixel(test.right, test.bottom - 1));
      run("Square.detachGui(); Tag.delete();");
   }
}

TEST_F(SceneWindowDrawing, TheBannerTakesItsColoursInEachForm)
{
   // Over the black clear colour a box pixel is the background times its
   // alpha; the text's solid pixels are the text colour itself. The last
   // colour is 100,000 characters long, read whole.
   const std::string longGreen =
      "W.setDebugBanner(\"DejaVu Sans\", 12, \"0" + std::string(99996, ' ') + "1 0\", \"1 1 1 0.5\");";
   struct Case
   {
      const char* name;
      const char* call;
      Pixel box;
      Pixel text;
   };
   const Case cases[] = {
      {"name and size", "W.setDebugBanner(\"DejaVu Sans\", 12);", {26, 26, 26, 255}, Black},
      {"packed colours", "W.setDebugBanner(\"DejaVu Sans\", 12, \"1 1 0\", \"0 0 1 0.5\");", {0, 0, 128, 255}, Yellow},
      {"packed text colour only", "W.setDebugBanner(\"DejaVu Sans\", 12, \"0 1 0 1\");", {26, 26, 26, 255}, Green},
      {"six numbers", "W.setDebugBanner(\"DejaVu Sans\", 12, 1, 0, 1, 1);", {26, 26, 26, 255}, Magenta},
      {"eight numbers", "W.setDebugBanner(\"DejaVu Sans\", 12, 0, 1, 1, 1, 1, 1);", White, Cyan},
      {"ten numbers", "W.setDebugBanner(\"DejaVu Sans\", 12, 1, 1, 1, 1, 1, 0, 0, 0.5);", {128, 0, 0, 255},
       White},
      {"a refused background keeps the colours", "W.setDebugBanner(\"DejaVu Sans\", 12, \"0 0 0\", \"1 1\");",
       {128, 0, 0, 255}, White},
      {"a refused text colour keeps them too", "W.setDebugBanner(\"DejaVu Sans\", 12, \"0 0\");", {128, 0, 0, 255},
       White},
      {"a long text colour", longGreen.c_str(), Grey, Green},
   };
   const S32 lineHeight = 15;
   auto near = [](const Pixel& a, const Pixel& b) {
      for (size_t i = 0; i < 3; ++i)
         if (std::abs(S32(a[i]) - S32(b[i])) > 2)
            return false;
      return true;
   };
   run("S.DebugRendering = 1;");
   for (const Case& test : cases)
   {
      SCOPED_TRACE(test.name);
      run(test.call);
      frame();
      EXPECT_TRUE(near(test.box, windowPixel(600, 10))) << int(windowPixel(600, 10)[0]) << " "
                                                        << int(windowPixel(600, 10)[1]) << " "
                                                        << int(windowPixel(600, 10)[2]);
      int textPixels = 0;
      for (S32 y = 8 + 2 * lineHeight; y < 8 + 4 * lineHeight; ++y)
         for (S32 x = 8; x < 300; ++x)
            if (near(test.text, windowPixel(x, y)))
               ++textPixels;
      EXPECT_GT(textPixels, 50);
   }
   run("S.DebugRendering = 0;");
}

TEST_F(SceneWindowDrawing, TheRenderViewMapsAsTheWindowDoesForTheTimeOfItsDraw)
{
   // The window away from the canvas's corner, a tenth of a unit a pixel,
   // shaking.
   run("W.position = \"40 30\"; W.extent = \"400 300\"; W.setCurrentCameraPosition(3, -2, 40, 30);"
       "W.startCameraShake(20, 10);");
   auto* probe = new ViewProbe;
   ASSERT_TRUE(probe->addToSimulation());
   probe->setSize(Point2F(4, 4));
   probe->setPosition(Point2F(1, 1));
   auto* scene = dynamic_cast<k2dSceneGraph*>(Sim::lookupObject("S"));
   scene->addToScene(probe, false);
   frame();
   k2dSceneWindow* shown = window("W");
   ASSERT_EQ(1u, probe->seen.size());
   ASSERT_TRUE(probe->shown.front());
   const k2dRenderView& view = probe->seen.front();
   for (const Point2F& world : {Point2F(1, 1), Point2F(-17, -17), Point2F(23, 13), Point2F(0.3f, -4.7f)})
   {
      EXPECT_EQ(shown->worldToWindowPoint(world).x, view.worldToWindow(world).x) << world.x;
      EXPECT_EQ(shown->worldToWindowPoint(world).y, view.worldToWindow(world).y) << world.y;
      const Point2F pixel = view.worldToWindow(world);
      EXPECT_EQ(shown->windowToWorldPoint(pixel).x, view.windowToWorld(pixel).x);
      EXPECT_EQ(shown->windowToWorldPoint(pixel).y, view.windowToWorld(pixel).y);
   }
   EXPECT_FLOAT_EQ(0.1f, view.scale.y);
   for (const Point2I& point : {Point2I(0, 0), Point2I(399, 299), Point2I(-5, 7)})
   {
      EXPECT_EQ(shown->toGlobalCoords(point).x, view.windowToCanvas(point).x);
      EXPECT_EQ(shown->toGlobalCoords(point).y, view.windowToCanvas(point).y);
      EXPECT_EQ(point.x, view.canvasToWindow(view.windowToCanvas(point)).x);
      EXPECT_EQ(point.y, view.canvasToWindow(view.windowToCanvas(point)).y);
   }
   EXPECT_EQ(40, view.canvasOrigin.x);
   EXPECT_EQ(30, view.canvasOrigin.y);
   EXPECT_EQ(shown->getShakeOffset().x, view.shake.x);
   EXPECT_EQ(shown->getShakeOffset().y, view.shake.y);
   EXPECT_NE(nullptr, view.debugDraw);
   // Outside a window's draw the scene has no view, and drawn straight
   // through its render the probe finds none.
   EXPECT_EQ(nullptr, scene->getRenderView());
   k2dDebugStats stats;
   scene->renderView(RectF(-20, -20, 40, 40), U32(-1), U32(-1), stats);
   ASSERT_EQ(2u, probe->shown.size());
   EXPECT_FALSE(probe->shown.back());
}
