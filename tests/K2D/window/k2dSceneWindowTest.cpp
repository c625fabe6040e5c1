// The scene window without a display: its camera (initial view, zoom, view
// limits, moves and their history, mounts), the transforms, the script
// methods that parse points and areas, and the ticks that drive it. The
// windowless canvas stands in for the window.
#include "K2D/window/k2dSceneWindow.h"

#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"
#include "gui/support/windowlessCanvas.h"
#include "support/consoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Each test gets its own script objects: a graph S and a 400 x 300 window W, with window and scene
// pointing at them. W isn't attached to S here. A test that needs the scene to drive the window
// calls W.setSceneGraph(S) itself.
class K2DSceneWindowTest : public WindowlessCanvasTest
{
protected:
   void SetUp() override
   {
      WindowlessCanvasTest::SetUp();
      // Script functions and globals outlive a test; the log must not.
      takeLog();
      run("new GuiControlProfile(GuiDefaultProfile) {};"
          "new k2dSceneGraph(S);"
          "new k2dSceneWindow(W) { extent = \"400 300\"; };");
      window = find<k2dSceneWindow>("W");
      scene = dynamic_cast<k2dSceneGraph*>(Sim::lookupObject("S"));
      // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use both
      // pointers unchecked.
      ASSERT_NE(nullptr, window);
      ASSERT_NE(nullptr, scene);
   }

   // The view of the current camera, as computed for a render.
   const k2dSceneWindow::Camera& view()
   {
      // zoomedArea and scale are derived from area, zoom and limits, so they are computed anew
      // before the camera is read. Reading getCurrentCamera() directly after a script command
      // could show the values of an earlier view.
      window->computeCurrentView();
      return window->getCurrentCamera();
   }

   // A 10 x 10 scene object at the point, in S.
   k2dSceneObject* addObject(const Point2F& position)
   {
      // The object has no name, so scripts address it by idText(). It is registered with the
      // simulation before it joins the scene. The test that uses it takes it out of the scene and
      // deletes it at its end.
      auto* object = new k2dSceneObject;
      EXPECT_TRUE(object->addToSimulation());
      object->setSize(Point2F(10, 10));
      object->setPosition(position);
      scene->addToScene(object, false);
      return object;
   }

   void ticks(U32 count)
   {
      // This ticks the window alone and leaves the scene graph out. One tick is 32 ms, so 1.024 s
      // takes 32 of them.
      for (U32 i = 0; i < count; ++i)
         window->processTick();
   }

   k2dSceneWindow* window = nullptr;
   k2dSceneGraph* scene = nullptr;
};

// The rect argument is copied once, so passing view() computes the view a single time and not once
// per field. The do-while makes the four checks one statement, and the long local name keeps clear
// of names used in the arguments.
#define EXPECT_RECT_NEAR(left, top, wide, high, rect)                                                                \
   do                                                                                                                \
   {                                                                                                                 \
      const RectF rectNearActual = (rect);                                                                           \
      EXPECT_NEAR(left, rectNearActual.point.x, 1e-4);                                                               \
      EXPECT_NEAR(top, rectNearActual.point.y, 1e-4);                                                                \
      EXPECT_NEAR(wide, rectNearActual.extent.x, 1e-4);                                                              \
      EXPECT_NEAR(high, rectNearActual.extent.y, 1e-4);                                                              \
   } while (0)
} // namespace

TEST_F(K2DSceneWindowTest, TheViewFollowsAreaZoomAndViewLimits)
{
   // A new window shows 100 x 75 about (0, 0) at zoom 1: a quarter unit per pixel.
   EXPECT_RECT_NEAR(-50, -37.5, 100, 75, view().zoomedArea);
   EXPECT_FLOAT_EQ(1, window->getCurrentCamera().zoom);
   // 100 units across 400 pixels give 100 / 400 = 0.25.
   EXPECT_FLOAT_EQ(0.25f, view().scale.x);
   EXPECT_EQ("0.000000 0.000000", eval("W.getCurrentCameraPosition()"));

   struct Case
   {
      const char* name;
      const char* script;
      RectF expected;
   };
   // Zoom 2 halves 100 x 75 about the centre, so the left edge is 0 - 25. Zoom -1 fits a half
   // extent of -50, which puts the left edge at 0 + 50, with the extent then held at 1. Under the
   // limit 0 to 200, a view from -30 to 70 moves right by 30 and one from 150 to 250 moves left by
   // 50. A view 300 wide can't fit, so it is centred on 100 and starts at -50. Limit corners may
   // come in either order.
   const Case cases[] = {
      {"zoom 2 shows the middle half", "W.setCurrentCameraZoom(2);", RectF(-25, -18.75f, 50, 37.5f)},
      {"zoom 0 shows one unit", "W.setCurrentCameraZoom(0);", RectF(0, 0, 1, 1)},
      {"zoom -1 shows one unit", "W.setCurrentCameraZoom(-1);", RectF(50, 37.5f, 1, 1)},
      {"a limit shifts the view inside",
       "W.setViewLimitOn(\"0 0 200 150\"); W.setCurrentCameraArea(-30, 10, 70, 85);", RectF(0, 10, 100, 75)},
      {"a limit centres a wider view", "W.setViewLimitOn(\"200 150\", \"0 0\"); W.setCurrentCameraArea(0, 0, 300, 75);",
       RectF(-50, 0, 300, 75)},
      {"a limit shifts from the far side", "W.setViewLimitOn(0, 0, 200, 150); W.setCurrentCameraArea(150, 100, 250, 175);",
       RectF(100, 75, 100, 75)},
   };
   for (const Case& test : cases)
   {
      SCOPED_TRACE(test.name);
      // The window lives through the whole table, so a limit or zoom left by one case would change
      // the next one.
      run("W.setViewLimitOff(); W.setCurrentCameraPosition(0, 0, 100, 75); W.setCurrentCameraZoom(1);");
      run(test.script);
      const RectF expected = test.expected;
      EXPECT_RECT_NEAR(expected.point.x, expected.point.y, expected.extent.x, expected.extent.y, view().zoomedArea);
   }
}

TEST_F(K2DSceneWindowTest, PointsMapBetweenWindowWorldAndCanvas)
{
   run("W.setCurrentCameraZoom(2);");
   // Called for its effect only: the conversions below are to use the view at zoom 2, where a
   // pixel covers 50 / 400 = 0.125 units.
   view();
   // The corners of the window at zoom 2.
   EXPECT_EQ("-25.000000 -18.750000", eval("W.getWorldPoint(0, 0)"));
   EXPECT_EQ("25.000000 18.750000", eval("W.getWorldPoint(\"400 300\")"));
   // World 0 lies 25 units right of the left edge, and 25 / 0.125 = 200 pixels.
   EXPECT_EQ("200.000000 150.000000", eval("W.getWindowPoint(0, 0)"));
   EXPECT_EQ("1", eval("W.getIsWindowPoint(24.9, 18.7)"));
   // The far edge is exclusive: x = 25 maps to pixel 400, one past the last, while 24.9 maps to
   // 399.2 and is still inside.
   EXPECT_EQ("0", eval("W.getIsWindowPoint(25, 0)"));
   run("W.position = \"20 10\";");
   // Canvas points are whole pixels with the fraction dropped: 20 + 10.7 gives 30, where rounding
   // would give 31.
   EXPECT_EQ("30 13", eval("W.getCanvasPoint(\"10.7 3.2\")"));

   // A window collapsed to nothing still maps to finite points.
   run("W.minExtent = \"0 0\"; W.resize(0, 0, 0, 0);");
   // The minimum extent is lowered before the resize so that the window can reach 0 x 0. This
   // check makes sure it did, since otherwise the finite results below would prove nothing about a
   // zero extent.
   ASSERT_EQ(Point2I(0, 0), window->getExtent());
   view();
   const Point2F world = window->windowToWorldPoint(Point2F(3, 3));
   EXPECT_TRUE(std::isfinite(world.x) && std::isfinite(world.y));
}

TEST_F(K2DSceneWindowTest, AreaMethodsReadEveryFormAndRefuseOthers)
{
   struct Case
   {
      // area is the expected "left top right bottom" after the script has run. A null message
      // means that the script must log nothing.
      const char* script;
      const char* area;
      const char* message;
   };
   // Corners are sorted, so "10 20 0 0" becomes 0 0 10 20. The target form of the same corners
   // ends one unit further right and down, at 11 21. A move of 0 seconds makes the target readable
   // as the current area. A position alone keeps the size 100 x 75: 5 - 50 = -45 to 5 + 50 = 55.
   // With a size of 10 x 20 it gives 0 to 10 and -5 to 15. Three arguments fit no form, and the
   // area of the reset stays.
   const Case cases[] = {
      {"W.setCurrentCameraArea(\"10 20 0 0\");", "0.000000 0.000000 10.000000 20.000000", nullptr},
      {"W.setTargetCameraArea(\"10 20 0 0\"); W.startCameraMove(0);", "0.000000 0.000000 11.000000 21.000000", nullptr},
      {"W.setCurrentCameraArea(\"1 2\", \"3 4\");", "1.000000 2.000000 3.000000 4.000000", nullptr},
      {"W.setCurrentCameraPosition(\"5 5\");", "-45.000000 -32.500000 55.000000 42.500000", nullptr},
      {"W.setCurrentCameraPosition(\"5 5 10 20\");", "0.000000 -5.000000 10.000000 15.000000", nullptr},
      {"W.setCurrentCameraPosition(\"5 5\", \"10 20\");", "0.000000 -5.000000 10.000000 15.000000", nullptr},
      {"W.setCurrentCameraArea(1, 2, 3);", "-50.000000 -37.500000 50.000000 37.500000",
       "k2dSceneWindow::setCurrentCameraArea() - Invalid number of parameters!"},
      {"W.setCurrentCameraPosition(1, 2, 3);", "-50.000000 -37.500000 50.000000 37.500000",
       "k2dSceneWindow::setCurrentCameraPosition() - Invalid number of parameters!"},
   };
   for (const Case& test : cases)
   {
      SCOPED_TRACE(test.script);
      // The reset runs before the capture starts, so the capture holds the output of the case
      // alone. It also provides the area that a refused command must leave in place.
      run("W.setCurrentCameraPosition(0, 0, 100, 75);");
      OutputCapture capture;
      run(test.script);
      EXPECT_EQ(test.area, eval("W.getCurrentCameraArea()"));
      if (test.message)
         EXPECT_EQ(std::vector<std::string>{test.message}, capture.texts());
      else
         EXPECT_TRUE(capture.texts().empty());
   }
}

TEST_F(K2DSceneWindowTest, MovesInterpolateOnTheTickAndComplete)
{
   // expectedX is the left edge and not the centre: with a width of 100, centres 0 and 100 mean
   // left edges -50 and 50.
   struct Case
   {
      const char* mode;
      F32 seconds;
      U32 ticks;
      F32 expectedX;
      F32 tolerance;
   };
   // From x = -50 to x = 50; interpolateTick(0) shows the tick's end.
   const Case cases[] = {
      {"LINEAR", 1.024f, 16, 0, 1e-4f},
      {"SIGMOID", 1.024f, 16, 0, 1e-4f},
      {"LINEAR", 1.024f, 8, -25, 1e-3f},
      {"SIGMOID", 3.2f, 97, 50, 0.1f},
      {"sigmoid", 1.024f, 40, 50, 0},
   };
   // 16 ticks of 32 ms are half of 1.024 s, which is x = 0 in both modes, and 8 ticks are a
   // quarter, -50 + 25 = -25. 97 ticks are 3.104 s of 3.2 s, or 0.97. 40 ticks run past the end,
   // where the camera must sit on the target exactly, hence the tolerance of 0.
   for (const Case& test : cases)
   {
      SCOPED_TRACE(std::string(test.mode) + " " + std::to_string(test.ticks));
      // Some cases stop ticking in the middle of a move, so camera and target are both set again
      // before the next move starts.
      run("W.setCurrentCameraPosition(0, 0, 100, 75); W.setTargetCameraPosition(100, 0, 100, 75);");
      run(std::string("W.setCameraInterpolationMode(\"") + test.mode + "\");");
      window->startCameraMove(test.seconds);
      EXPECT_TRUE(window->isCameraMoving());
      ticks(test.ticks);
      window->interpolateTick(0);
      EXPECT_NEAR(test.expectedX, window->getCurrentCamera().area.point.x, test.tolerance);
   }
   // SIGMOID at 0.97 of the time is within 0.001 of the way.
   EXPECT_FALSE(window->isCameraMoving());

   run("W.setCurrentCameraPosition(0, 0, 100, 75); W.setTargetCameraPosition(100, 0, 100, 75);"
       "W.setCameraInterpolationMode(SIGMOID);");
   window->startCameraMove(3.2f);
   ticks(97);
   window->interpolateTick(0);
   EXPECT_NEAR(1, (window->getCurrentCamera().area.point.x + 50) / 100, 0.001);

   // Between ticks the render time lies between the tick's start and end.
   run("W.setCameraInterpolationMode(LINEAR); W.setCurrentCameraPosition(0, 0, 100, 75);"
       "W.setTargetCameraPosition(100, 0, 100, 75);");
   window->startCameraMove(0.32f);
   ticks(2);
   window->interpolateTick(0.5f);
   // Two ticks end at 0.064 s, and half a tick before that is 0.048 s. That is 0.15 of 0.32 s, so
   // x = -50 + 15 = -35.
   EXPECT_NEAR(-50 + 100 * 0.048f / 0.32f, window->getCurrentCamera().area.point.x, 1e-3);
   run("W.stopCameraMove();");
   EXPECT_FALSE(window->isCameraMoving());
   // The move was stopped far from its target of 50. Afterwards camera and target agree, so no
   // distance is left to travel.
   EXPECT_EQ(window->getCurrentCamera().area.point.x, window->getTargetCamera().area.point.x);
}

TEST_F(K2DSceneWindowTest, TheHistoryKeepsTheLast64MovesForUndo)
{
   // An immediate move records the camera it jumped to: undo stays there.
   run("W.setTargetCameraPosition(10, 0); W.startCameraMove(0);");
   EXPECT_FALSE(window->isCameraMoving());
   EXPECT_EQ("10.000000 0.000000", eval("W.getCurrentCameraPosition()"));
   run("W.undoCameraMove(0);");
   EXPECT_EQ("10.000000 0.000000", eval("W.getCurrentCameraPosition()"));
   // The undo used up the one entry. The next undo finds an empty history and must neither move
   // the camera nor start a move.
   EXPECT_EQ(0u, window->getCameraHistoryCount());
   run("W.undoCameraMove(0);");
   EXPECT_FALSE(window->isCameraMoving());

   // A target equal to the camera is no move and records nothing.
   run("W.startCameraMove(1);");
   EXPECT_FALSE(window->isCameraMoving());
   EXPECT_EQ(0u, window->getCameraHistoryCount());

   // Every step has a target that differs from the camera, so all 65 moves are recorded. The
   // history holds 64, so the entry for x = 1 drops out.
   for (S32 x = 1; x <= 65; ++x)
      run("W.setTargetCameraPosition(" + std::to_string(x) + ", 0); W.startCameraMove(0);");
   EXPECT_EQ(64u, window->getCameraHistoryCount());
   // Undo takes the newest entry first, from 65 down to 2, the oldest one still kept.
   for (S32 i = 0; i < 64; ++i)
      run("W.undoCameraMove(0);");
   EXPECT_EQ("2.000000 0.000000", eval("W.getCurrentCameraPosition()"));

   // A timed undo runs as a move from where the camera is.
   run("W.setTargetCameraPosition(40, 0); W.startCameraMove(1);");
   // 40 ticks are 1.28 s, enough to finish a move of one second.
   ticks(40);
   EXPECT_EQ("40.000000 0.000000", eval("W.getCurrentCameraPosition()"));
   run("W.undoCameraMove(1);");
   EXPECT_TRUE(window->isCameraMoving());
   ticks(40);
   // A timed move records the camera it left, unlike the immediate move above. The history was
   // empty before it, so the position 2 can only come from that entry.
   EXPECT_EQ("2.000000 0.000000", eval("W.getCurrentCameraPosition()"));
}

TEST_F(K2DSceneWindowTest, AMountedCameraRefusesAreaCommandsAndFollowsItsObject)
{
   // Here the window is driven through the scene: the steps below tick S, and the camera of W must
   // follow.
   run("W.setSceneGraph(S);");
   k2dSceneObject* object = addObject(Point2F(0, 0));
   run("W.mount(" + std::string(object->idText()) + ", \"0 0\", 0, 1);");
   ASSERT_TRUE(window->isCameraMounted());

   // Started after the mount, so that it holds only what the five refused commands log. The
   // comparison demands one message per command, in call order.
   OutputCapture capture;
   run("W.setCurrentCameraArea(0, 0, 10, 10);"
       "W.setCurrentCameraPosition(5, 5);"
       "W.setTargetCameraArea(0, 0, 10, 10);"
       "W.setTargetCameraPosition(5, 5);"
       "W.undoCameraMove(0);");
   EXPECT_EQ((std::vector<std::string>{
                "k2dSceneWindow::setCurrentCameraArea - Cannot use this command when camera is mounted!",
                "k2dSceneWindow::setCurrentCameraPosition - Cannot use this command when camera is mounted!",
                "k2dSceneWindow::setTargetCameraArea - Cannot use this command when camera is mounted!",
                "k2dSceneWindow::setTargetCameraPosition - Cannot use this command when camera is mounted!",
                "k2dSceneWindow::undoCameraMove - Cannot use this command when camera is mounted!"}),
             capture.texts());
   EXPECT_EQ("0.000000 0.000000", eval("W.getCurrentCameraPosition()"));

   // Rigid: the link point stays in the middle of the view, tick by tick.
   for (const Point2F& place : {Point2F(30, 40), Point2F(-12.5f, 7)})
   {
      object->setPosition(place);
      // The tick moves the simulation on, and interpolateTick(0) then shows its end. The position
      // is compared exactly, because a rigid mount leaves no lag.
      scene->processTick();
      scene->interpolateTick(0);
      EXPECT_EQ(place, window->getCurrentCameraPosition());
   }

   // Pulled by force 10: 32% of the gap closes at each 32 ms tick.
   run("W.mount(" + std::string(object->idText()) + ", 0, 0, 10, 1);");
   // Mounting again on the same object replaces the earlier link, so the count stays at 1.
   EXPECT_EQ(1u, object->getLinkCount());
   object->setPosition(Point2F(-12.5f + 100, 7));
   F32 expected = -12.5f;
   for (int tick = 0; tick < 3; ++tick)
   {
      scene->processTick();
      scene->interpolateTick(0);
      // 10 x 0.032 s = 0.32 of the remaining gap. From -12.5 towards 87.5 the camera reaches 19.5,
      // then 41.26, then about 56.06.
      expected += (87.5f - expected) * 0.32f;
      EXPECT_NEAR(expected, window->getCurrentCameraPosition().x, 1e-3) << tick;
   }

   // Dismounting gives the link point back; a move with another target is
   // refused while mounted.
   run("W.dismount();");
   // Dismounting has to undo the window's state, the object's link and the object's pointer to its
   // viewer.
   EXPECT_FALSE(window->isCameraMounted());
   EXPECT_EQ(0u, object->getLinkCount());
   EXPECT_EQ(nullptr, object->getCameraMountViewer());

   // The object leaving its scene lets the camera go.
   run("W.mount(" + std::string(object->idText()) + ");");
   // Drops the five earlier messages, so that the next comparison sees the refused move alone.
   capture.clear();
   run("W.startCameraMove(0);");
   EXPECT_EQ(std::vector<std::string>{"k2dSceneWindow::startCameraMove - Cannot use this command when camera is mounted!"},
             capture.texts());
   // Leaving the scene must end the mount before the object is deleted, or the window would go on
   // following an object that is gone.
   scene->removeFromScene(object);
   EXPECT_FALSE(window->isCameraMounted());
   object->deleteSelf();
}

TEST_F(K2DSceneWindowTest, ShakeFadesOverItsTime)
{
   // 0.32 s are 10 ticks. The shake must still run after 9 and be over after 11. The tenth tick,
   // where the time runs out, isn't checked. A negative strength is accepted too.
   run("W.startCameraShake(-10, 0.32);");
   EXPECT_TRUE(window->isCameraShaking());
   ticks(9);
   EXPECT_TRUE(window->isCameraShaking());
   ticks(2);
   EXPECT_FALSE(window->isCameraShaking());
   EXPECT_EQ(Point2F(0, 0), window->getShakeOffset());
   // A shake of no strength and no time replaces the running one and so ends it at once.
   run("W.startCameraShake(10, 1); W.startCameraShake(0, 0);");
   EXPECT_FALSE(window->isCameraShaking());
}

TEST_F(K2DSceneWindowTest, ScriptMethodsReadMasksFiltersAndTheBanner)
{
   OutputCapture capture;
   // Numbers come either as one list or as separate arguments. 40 has no bit in a 32-bit mask: it
   // is reported and skipped, while 0 and 5 still count.
   run("W.setRenderLayers(\"0 5 40\"); W.setRenderGroups(3, 31);");
   EXPECT_EQ(S32((1u << 0) | (1u << 5)), S32(window->getRenderLayerMask()));
   EXPECT_EQ(S32((1u << 3) | (1u << 31)), S32(window->getRenderGroupMask()));
   run("W.setObjectMouseEventLayerFilter(\"\");");
   EXPECT_EQ((std::vector<std::string>{"k2dSceneWindow::setRenderLayers() - Invalid layer specified (40); skipped!",
                                       "k2dSceneWindow::setObjectMouseEventLayerFilter() - Invalid number of parameters!"}),
             capture.texts());
   capture.clear();

   run("W.setCameraInterpolationMode(linear);");
   EXPECT_EQ(k2dSceneWindow::Linear, window->getCameraInterpolationMode());
   // The mode was Linear just before, so Sigmoid shows a fallback and not a kept value. It happens
   // without a message, as the empty capture after the banner table demands.
   run("W.setCameraInterpolationMode(bouncy);");
   EXPECT_EQ(k2dSceneWindow::Sigmoid, window->getCameraInterpolationMode());

   struct Banner
   {
      const char* arguments;
      ColorF text;
      ColorF background;
   };
   // After font and size, a colour is a string or plain numbers. Four numbers are one colour with
   // alpha, six are two without and eight are two with. A missing alpha is 1. The third row
   // expects the grey default although the second set a green background, so an omitted colour
   // goes back to its default.
   const Banner banners[] = {
      {"\"Lucida Console\", 12", ColorF(0, 0, 0, 1), ColorF(0.5f, 0.5f, 0.5f, 0.2f)},
      {"\"Lucida Console\", 12, \"1 0 0\", \"0 1 0 0.5\"", ColorF(1, 0, 0, 1), ColorF(0, 1, 0, 0.5f)},
      {"\"Lucida Console\", 12, 1, 1, 0, 0.5", ColorF(1, 1, 0, 0.5f), ColorF(0.5f, 0.5f, 0.5f, 0.2f)},
      {"\"Lucida Console\", 12, 1, 1, 0, 0, 0, 1", ColorF(1, 1, 0, 1), ColorF(0, 0, 1, 1)},
      {"\"Lucida Console\", 12, 1, 1, 0, 1, 0, 0, 1, 0.25", ColorF(1, 1, 0, 1), ColorF(0, 0, 1, 0.25f)},
   };
   for (const Banner& banner : banners)
   {
      SCOPED_TRACE(banner.arguments);
      run(std::string("W.setDebugBanner(") + banner.arguments + ");");
      EXPECT_EQ(banner.text, window->getDebugTextColour());
      EXPECT_EQ(banner.background, window->getDebugBackgroundColour());
   }
   EXPECT_TRUE(capture.texts().empty());
   run("W.setDebugBanner(\"Lucida Console\", 12, \"1 0\");");
   run("W.setDebugBanner(\"Lucida Console\", 12, \"1 0 0\", \"1\");");
   EXPECT_EQ((std::vector<std::string>{
                "k2dSceneWindow::setDebugBanner() - Invalid debug text colour specified; Must be at least three "
                "elements! (1 0)",
                "k2dSceneWindow::setDebugBanner() - Invalid debug banner colour specified; Must be at least three "
                "elements! (1)"}),
             capture.texts());
   // A refused colour leaves the background of the last table row standing.
   EXPECT_EQ(ColorF(0, 0, 1, 0.25f), window->getDebugBackgroundColour());
   EXPECT_TRUE(window->hasDebugFont());
}

TEST_F(K2DSceneWindowTest, ResizeRaisesOnExtentChangeAndTheModifiersArePublished)
{
   // The callback appends to $log, so a second call for the same resize would show up as a second
   // entry.
   run("function W::onExtentChange(%this, %rect) { $log = $log @ %rect @ \";\"; }");
   run("W.resize(10, 20, 200, 100);");
   EXPECT_EQ("10 20 200 100;", takeLog());
   // Each modifier is a pair of neighbouring bits, 1 + 2, 4 + 8 and 16 + 32, so the three masks
   // never overlap.
   EXPECT_EQ("3 12 48", eval("$EventModifier::SHIFT SPC $EventModifier::CTRL SPC $EventModifier::ALT"));
}
