// The scene window's mouse, with events posted into the platform queue and
// routed by the windowless canvas: the window's callbacks in world points,
// the mouse kept while a button is held, and the pointer read and placed in
// world points.
#include "K2D/window/k2dSceneWindow.h"

#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"
#include "gui/support/windowlessCanvas.h"
#include "support/consoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
InputEvent wheelEvent(F32 amount)
{
   InputEvent event{};
   event.deviceType = InputDeviceType::Mouse;
   event.objType = InputObjectType::ZAxis;
   event.action = InputAction::Move;
   event.fValue = amount;
   return event;
}

// The window sits at (100, 50) on the canvas, 400 x 300 pixels over the
// default camera (100 x 75 units about (0, 0)): the canvas point (300, 200)
// is the world point (0, 0), and a pixel is a quarter unit.
class K2DSceneWindowMouseTest : public WindowlessCanvasTest
{
protected:
   void SetUp() override
   {
      WindowlessCanvasTest::SetUp();
      // Script functions and globals outlive a test; the log must not.
      takeLog();
      run("new GuiControlProfile(GuiDefaultProfile) {};"
          "new GuiControlProfile(ModalProfile) { modal = 1; };"
          "new k2dSceneGraph(S);"
          "new GuiControl(Root) { profile = ModalProfile; extent = \"640 480\";"
          "  new k2dSceneWindow(W) { profile = ModalProfile; position = \"100 50\"; extent = \"400 300\"; }; };"
          "Canvas.setContent(Root); W.setSceneGraph(S);");
      window = find<k2dSceneWindow>("W");
      ASSERT_NE(nullptr, window);
   }

   // Logs each callback as "<object> <callback> <arguments>;".
   static void logCallbacks(const char* object, const std::vector<const char*>& callbacks)
   {
      for (const char* callback : callbacks)
         run(std::string("function ") + object + "::" + callback +
             "(%this, %modifiers, %point, %clicks) { $log = $log @ \"" + object + " " + callback +
             " \" @ %modifiers @ \" \" @ %point @ \" \" @ %clicks @ \";\"; }");
   }

   k2dSceneWindow* window = nullptr;
};
} // namespace

TEST_F(K2DSceneWindowMouseTest, TheWindowHearsEveryButtonAndTheWheelInWorldPoints)
{
   logCallbacks("W", {"onMouseDown", "onMouseUp", "onMouseMove", "onMouseDragged", "onRightMouseDown",
                      "onRightMouseUp", "onRightMouseDragged", "onMouseWheelUp", "onMouseWheelDown", "onMouseEnter",
                      "onMouseLeave"});
   moveTo(300, 200);
   EXPECT_EQ("W onMouseEnter 0 0.000000 0.000000 0;W onMouseMove 0 0.000000 0.000000 0;", takeLog());

   post(mouseButtonEvent(InputAction::Make, 0x01));
   post(mouseButtonEvent(InputAction::Break, 0x01));
   EXPECT_EQ("W onMouseDown 1 0.000000 0.000000 1;W onMouseUp 1 0.000000 0.000000 1;", takeLog());

   press(KeyCode::MouseRight);
   moveTo(304, 200);
   release(KeyCode::MouseRight);
   EXPECT_EQ("W onRightMouseDown 0 0.000000 0.000000 1;W onRightMouseDragged 0 1.000000 0.000000 1;"
             "W onRightMouseUp 0 1.000000 0.000000 1;",
             takeLog());

   post(wheelEvent(120));
   post(wheelEvent(-120));
   // The wheel carries the click count of the last press.
   EXPECT_EQ("W onMouseWheelUp 0 1.000000 0.000000 1;W onMouseWheelDown 0 1.000000 0.000000 1;", takeLog());

   // Off: no callbacks for events, but entering and leaving still reach the window.
   run("W.setUseWindowMouseEvents(0);");
   moveTo(308, 200);
   moveTo(50, 20);
   EXPECT_EQ("W onMouseLeave 0 -62.500000 -45.000000 1;", takeLog());
}

TEST_F(K2DSceneWindowMouseTest, LockMouseKeepsDragsComingOutsideTheWindow)
{
   logCallbacks("W", {"onMouseDown", "onMouseUp", "onMouseDragged", "onMouseLeave"});
   struct Case
   {
      bool lock;
      const char* expected;
   };
   const Case cases[] = {
      {true, "W onMouseDown 0 0.000000 0.000000 1;W onMouseLeave 0 -62.500000 0.000000 1;"
             "W onMouseDragged 0 -62.500000 0.000000 1;W onMouseUp 0 -62.500000 0.000000 1;"},
      {false, "W onMouseDown 0 0.000000 0.000000 1;W onMouseLeave 0 -62.500000 0.000000 1;"},
   };
   for (const Case& test : cases)
   {
      SCOPED_TRACE(test.lock);
      run(std::string("W.setLockMouse(") + (test.lock ? "1" : "0") + ");");
      moveTo(300, 200);
      takeLog();
      press();
      EXPECT_EQ(test.lock, window->holdsMouseLock());
      moveTo(50, 200);
      release();
      EXPECT_FALSE(window->holdsMouseLock());
      EXPECT_EQ(test.expected, takeLog());
      // Several milliseconds apart, so that the next press counts as one click.
      Platform::advanceVirtualTime(1000);
   }
}

TEST_F(K2DSceneWindowMouseTest, ThePointerIsReadAndPlacedInWorldPoints)
{
   run("W.setCurrentCameraZoom(2);");
   moveTo(300, 200);
   EXPECT_EQ("0.000000 0.000000", eval("W.getMousePosition()"));
   run("W.setMousePosition(\"10 -5\");");
   // At zoom 2 a pixel is an eighth of a unit: 80 and -40 pixels from the middle.
   EXPECT_EQ(Point2I(380, 160), canvas()->getCursorPos());
   EXPECT_EQ("10.000000 -5.000000", eval("W.getMousePosition()"));

   OutputCapture capture;
   run("W.setMousePosition(1);");
   run("W.resetSceneGraph(); W.setMousePosition(0, 0);");
   EXPECT_EQ((std::vector<std::string>{"k2dSceneWindow::setMousePosition() - Invalid number of parameters!",
                                       "k2dSceneWindow::setMousePosition() - No scene attached!"}),
             capture.texts());
   EXPECT_EQ(Point2I(380, 160), canvas()->getCursorPos());
   // Without a scene the pointer reads in window pixels.
   EXPECT_EQ("280.000000 110.000000", eval("W.getMousePosition()"));
}
