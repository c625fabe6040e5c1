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

#include <cstdio>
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

TEST_F(K2DSceneWindowMouseTest, TheWindowsCallbacksGetAFarPointsTextWhole)
{
   logCallbacks("W", {"onMouseEnter", "onMouseMove"});
   run("W.setCurrentCameraPosition(\"1e30 0\");");
   moveTo(300, 200);
   char far[64];
   std::snprintf(far, sizeof(far), "%f", F64(1e30f));
   const std::string point = std::string(" 0 ") + far + " 0.000000 0;";
   EXPECT_EQ("W onMouseEnter" + point + "W onMouseMove" + point, takeLog());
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

namespace
{
// Two 10 x 10 objects that take mouse events: A about (0, 0) and B about
// (5, 0), B in front; C about (-20, 20) does not take them. Canvas points:
// (288, 200) is over A alone, (308, 200) over both, (220, 200) over nothing
// and (220, 280) over C.
class K2DSceneWindowObjectMouseTest : public K2DSceneWindowMouseTest
{
protected:
   void SetUp() override
   {
      K2DSceneWindowMouseTest::SetUp();
      run("W.setUseWindowMouseEvents(0); W.setUseObjectMouseEvents(1);"
          "new k2dSceneObject(A) { UseMouseEvents = 1; }; A.setSize(10, 10); S.addToScene(A);"
          "new k2dSceneObject(B) { UseMouseEvents = 1; }; B.setSize(10, 10); B.setPosition(5, 0); S.addToScene(B);"
          "new k2dSceneObject(C); C.setSize(10, 10); C.setPosition(-20, 20); S.addToScene(C);");
      for (const char* name : {"W", "A", "B", "C"})
         logCallbacks(name, {"onMouseDown", "onMouseUp", "onMouseMove", "onMouseDragged", "onMouseWheelUp",
                             "onMouseEnter", "onMouseLeave"});
   }
   void TearDown() override
   {
      // Script functions outlive the test: the next one's A, B and C start plain.
      run("function A::onMouseEnter() {} function A::onMouseMove() {} function A::onMouseDown() {}");
      K2DSceneWindowMouseTest::TearDown();
   }

   // Only the callbacks' names, in order.
   static std::string names(const std::string& log)
   {
      std::string result;
      size_t start = 0;
      while (start < log.size())
      {
         const size_t end = log.find(';', start);
         const std::string entry = log.substr(start, end - start);
         const size_t second = entry.find(' ', entry.find(' ') + 1);
         result += entry.substr(0, second) + ";";
         start = end + 1;
      }
      return result;
   }
};
} // namespace

TEST_F(K2DSceneWindowObjectMouseTest, ObjectsUnderThePointerHearTheEventsInPickOrder)
{
   struct Step
   {
      const char* script;
      S32 x, y;
      const char* action;
      const char* expected;
   };
   // Each case starts with the pointer over nothing.
   const std::vector<std::vector<Step>> cases = {
      // Window first, then the object.
      {{"W.setUseWindowMouseEvents(1);", 288, 200, "click",
        "W onMouseMove;A onMouseEnter;A onMouseMove;W onMouseDown;A onMouseDown;W onMouseUp;A onMouseUp;"}},
      // From A onto the overlap: B enters, A stays.
      {{"", 288, 200, "move", "A onMouseEnter;A onMouseMove;"},
       {"", 308, 200, "move", "B onMouseEnter;B onMouseMove;A onMouseMove;"},
       // Off both: each leaves once, and nothing more.
       {"", 220, 200, "move", "B onMouseLeave;A onMouseLeave;"},
       {"", 221, 200, "move", ""}},
      // An object not taking mouse events is never entered, kept or clicked.
      {{"", 220, 280, "click", ""}},
      // A locked object under the pointer hears the event once.
      {{"A.setMouseLocked(1);", 288, 200, "move", "A onMouseMove;A onMouseEnter;"},
       {"", 220, 200, "move", "A onMouseMove;A onMouseLeave;"},
       {"A.setMouseLocked(0);", 222, 200, "move", ""}},
      // Only graph group 2 is picked.
      {{"B.setGraphGroup(2); W.setObjectMouseEventGroupFilter(2);", 308, 200, "move", "B onMouseEnter;B onMouseMove;"}},
      {{"", 288, 200, "wheel", "A onMouseEnter;A onMouseMove;A onMouseWheelUp;"}},
   };
   for (size_t i = 0; i < cases.size(); ++i)
   {
      SCOPED_TRACE(i);
      run("W.setUseWindowMouseEvents(0); W.setObjectMouseEventGroupFilter(\"0 1 2 3\"); B.setGraphGroup(0);");
      moveTo(220 + S32(i), 200);
      takeLog();
      for (const Step& step : cases[i])
      {
         run(step.script);
         moveTo(step.x, step.y);
         if (std::string(step.action) == "click")
         {
            press();
            release();
            Platform::advanceVirtualTime(1000);
         }
         else if (std::string(step.action) == "wheel")
            post(wheelEvent(120));
         EXPECT_EQ(step.expected, names(takeLog())) << step.x << " " << step.y;
      }
      moveTo(230, 200);
      EXPECT_EQ(0u, window->getMouseOverCount());
   }
}

TEST_F(K2DSceneWindowObjectMouseTest, ObjectCallbacksMayDeleteOrUnlockWhatTheDispatchHolds)
{
   // An object deleting itself as it is entered: the other still hears the move.
   run("function B::onMouseEnter(%this) { $log = $log @ \"B gone;\"; %this.delete(); }");
   moveTo(220, 200);
   takeLog();
   moveTo(308, 200);
   EXPECT_EQ("B gone;A onMouseEnter;A onMouseMove;", names(takeLog()));
   EXPECT_EQ(1u, window->getMouseOverCount());

   // A locked object unlocking itself hears the event once.
   run("A.setMouseLocked(1);"
       "function A::onMouseMove(%this) { $log = $log @ \"A unlocks;\"; %this.setMouseLocked(0); }");
   moveTo(289, 200);
   EXPECT_EQ("A unlocks;", names(takeLog()));
   moveTo(290, 200);
   EXPECT_EQ("A unlocks;", names(takeLog()));

   // A callback deleting the window ends the dispatch.
   run("function A::onMouseDown(%this) { $log = $log @ \"W gone;\"; W.delete(); }");
   press();
   release();
   EXPECT_EQ("W gone;", names(takeLog()));
   EXPECT_EQ(nullptr, Sim::lookupObject("W"));
}

TEST_F(K2DSceneWindowObjectMouseTest, OnUpdateSceneMayDeleteTheSceneTheWindowOrAnObject)
{
   for (const char* deleted : {"A", "S", "W"})
   {
      SCOPED_TRACE(deleted);
      run("if (!isObject(S)) new k2dSceneGraph(S);"
          "if (!isObject(W)) { new k2dSceneWindow(W) { extent = \"400 300\"; }; Root.addGuiControl(W); }"
          "W.setSceneGraph(S);");
      run(std::string("function S::onUpdateScene(%this) { $log = \"updated\"; ") + deleted + ".delete(); }");
      SafeObjectPtr held(find<k2dSceneWindow>("W"));
      {
         DeferredDestructionScope scope;
         held.getAs<k2dSceneWindow>()->renderControl(Point2I(100, 50), RectI(100, 50, 400, 300));
      }
      EXPECT_EQ("updated", takeLog());
      EXPECT_EQ(nullptr, Sim::lookupObject(deleted));
      if (std::string(deleted) == "S")
      {
         EXPECT_EQ(nullptr, held.getAs<k2dSceneWindow>()->getSceneGraph());
      }
   }
   run("function S::onUpdateScene(%this) {}");
}
