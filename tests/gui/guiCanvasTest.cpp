// The canvas's input routing without a window: a canvas made here, registered
// as "Canvas" and held by the application's services, with events posted into
// the platform queue and dispatched by the application object as in a run.
// Click counts, enter and leave with and without the mouse lock, the left
// button's layer walk, the wheel, Tab navigation and accelerators, the
// cursor's motion, controls that delete themselves or their layers inside
// the canvas's calls, and the dirty-rectangle bookkeeping.
#include "gui/core/guiCanvas.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simManager.h"
#include "dgl/textureManager.h"
#include "game/demoGame.h"
#include "gui/support/texturedSimTest.h"
#include "input/actionMap.h"
#include "platform/keyCodes.h"
#include "platform/platform.h"
#include "platform/platformWindow.h"
#include "support/inputEvents.h"
#include "support/startedConsole.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Shared by all probes, so the order of the lines is the order in which the canvas called the
// different controls. SetUp clears it and takeLog empties it.
std::vector<std::string> gLog;
} // namespace

// Writes down what the canvas hands it as "<name> <what>" and then calls its
// script method "onProbe" (what) when one is defined, so that scripts can
// react (delete things) inside the canvas's calls.
class GuiCanvasProbe : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiCanvasProbe, GuiControl);

public:
   // Registering the switches as fields lets a script set them in the object's block. The parent's
   // fields come first, so profile, extent and the rest stay available.
   static void declareFields()
   {
      Parent::declareFields();
      registerField("lockOnDown", TypeBool, fieldOffset(&GuiCanvasProbe::mLockOnDown));
      registerField("takeInput", TypeBool, fieldOffset(&GuiCanvasProbe::mTakeInput));
      registerField("failWake", TypeBool, fieldOffset(&GuiCanvasProbe::mFailWake));
   }

   // With failWake set the parent's onWake isn't run at all, and the canvas sees a control that
   // refuses to wake.
   bool onWake() override { return !mFailWake && Parent::onWake(); }
   // Returning true takes the event, and the canvas then routes it no further. Without takeInput
   // nothing is noted, so the logs of the other tests stay free of it.
   bool onInputEvent(const InputEvent& event) override
   {
      if (mTakeInput)
         note("input");
      return mTakeInput;
   }
   // note() can run a script that deletes this very probe, so the registration is checked after it
   // and before the lock is taken. Mouse up does the same before giving the lock back.
   void onMouseDown(const GuiEventInfo& event) override
   {
      note("down " + std::to_string(event.mouseClickCount));
      if (isRegistered() && mLockOnDown)
         lockMouse();
   }
   void onMouseUp(const GuiEventInfo& event) override
   {
      note("up");
      if (isRegistered() && mLockOnDown)
         unlockMouse();
   }
   void onMouseMove(const GuiEventInfo& event) override { note("move"); }
   void onMouseDragged(const GuiEventInfo& event) override { note("drag"); }
   void onMouseEnter(const GuiEventInfo& event) override { note("enter"); }
   void onMouseLeave(const GuiEventInfo& event) override { note("leave"); }
   // The count is noted here as well, because the right and left buttons share it.
   void onRightMouseDown(const GuiEventInfo& event) override
   {
      note("rightDown " + std::to_string(event.mouseClickCount));
   }
   void onRightMouseUp(const GuiEventInfo& event) override { note("rightUp"); }
   void onMiddleButtonDown(const GuiEventInfo& event) override { note("middleDown"); }
   void onMiddleButtonUp(const GuiEventInfo& event) override { note("middleUp"); }
   bool onMouseWheelUp(const GuiEventInfo& event) override
   {
      note("wheelUp");
      return true;
   }
   bool onMouseWheelDown(const GuiEventInfo& event) override
   {
      note("wheelDown");
      return true;
   }
   // Noting first and then calling the parent class lets the key bubble: a key nobody takes shows
   // up once for the responder and once for each probe above it. A probe deleted by its script
   // stops there and reports the key as not taken.
   bool onKeyDown(const GuiEventInfo& event) override
   {
      note("key " + std::to_string(event.keyCode));
      return isRegistered() && Parent::onKeyDown(event);
   }
   bool onKeyRelease(const GuiEventInfo& event) override
   {
      note("release");
      return isRegistered() && Parent::onKeyRelease(event);
   }
   // The parent class isn't called here, so a repeat is noted by the responder and goes no further
   // up.
   bool onKeyAutoRepeat(const GuiEventInfo& event) override
   {
      note("repeat");
      return false;
   }
   // The parent class runs the control's command, which may delete the control, as one of the
   // deletion cases does.
   void onAcceleratorDown(S32 index) override
   {
      note("accelDown");
      if (isRegistered())
         Parent::onAcceleratorDown(index);
   }
   void onAcceleratorUp(S32 index) override { note("accelUp"); }

private:
   // The line is stored before the script runs, so it is kept, and in order, even when the script
   // deletes the probe. Unnamed probes appear as "?". The isMethod check skips the call for probes
   // without a script reaction.
   void note(const std::string& what)
   {
      gLog.push_back(std::string(getName() ? getName() : "?") + " " + what);
      if (isMethod("onProbe"))
         Con::callScriptMethod(this, 2, "onProbe", what.c_str());
   }

   bool mLockOnDown = false;
   bool mTakeInput = false;
   bool mFailWake = false;
};
DEFINE_SCRIPT_CLASS(GuiCanvasProbe);

namespace
{
::testing::Environment* const gGuiCanvasTestEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);

// The value is 0 for a release and 1 for a press or a repeat.
InputEvent key(U16 code, U8 action, U8 modifier = 0)
{
   return inputEvent(InputDeviceType::Keyboard, InputObjectType::Key, code, action, action == InputAction::Break ? 0.0f : 1.0f,
                     modifier);
}

InputEvent button(U16 code, U8 action)
{
   return inputEvent(InputDeviceType::Mouse, InputObjectType::Button, code, action, action == InputAction::Make ? 1.0f : 0.0f);
}

// The other letters are counted from A, so d is A + 3; this relies on the letter codes being
// consecutive. The code of A is the 33 that appears in the logged key lines.
const U16 keyA = KeyCode::A;
const U16 keyD = KeyCode::A + ('d' - 'a');
const U16 keyS = KeyCode::A + ('s' - 'a');

class GuiCanvasTest : public TexturedSimTest
{
protected:
   // The game has to exist before makeCanvas, which hands the canvas to its services, and the
   // profiles before any control that names them. The clamping preference is set again for each
   // test because the cursor test changes it.
   void SetUp() override
   {
      TexturedSimTest::SetUp();
      Platform::resetVirtualTime();
      gLog.clear();
      mGame = std::make_unique<DemoGame>();
      mGame->setRunning(true);
      ActionMap::createGlobal();
      run("new GuiControlProfile(GuiDefaultProfile) {};"
          "new GuiControlProfile(ModalProfile) { modal = 1; };"
          "new GuiControlProfile(TabProfile) { modal = 1; tab = 1; canKeyFocus = 1; };"
          "$pref::Gui::noClampKorvalCursorToWindow = \"\";");
      makeCanvas();
   }

   // The canvas goes first, while the game whose services refer to it still exists. The pointer is
   // null when a test has deleted the canvas itself.
   void TearDown() override
   {
      if (mCanvas.get())
         mCanvas->deleteSelf();
      mGame.reset();
      TexturedSimTest::TearDown();
   }

   // A new canvas in place of the last one.
   void makeCanvas()
   {
      // The old canvas is deleted before the new one registers, so the name "Canvas" belongs to
      // one object at a time. Tests with several cases call this for each case, to start without
      // earlier clicks, layers or dirty frames.
      if (mCanvas.get())
         mCanvas->deleteSelf();
      GuiCanvas* canvas = new GuiCanvas;
      ASSERT_TRUE(canvas->addToSimulationWithName("Canvas"));
      mGame->services().setCanvas(canvas);
      mCanvas = canvas;
   }

   GuiCanvas* canvas() const { return mCanvas.getAs<GuiCanvas>(); }

   static void run(const std::string& script) { Con::evaluateText(script.c_str()); }

   // Gives null both for a name that isn't registered and for an object of another type, so a null
   // result proves a deletion when the type is known to fit.
   template <class T = GuiControl>
   static T* find(const char* name)
   {
      return dynamic_cast<T*>(Sim::lookupObject(name));
   }

   // Posting and processing go together, so all effects of an event have happened when this
   // returns, including deletions made by scripts.
   void post(const InputEvent& event)
   {
      mGame->postInputEvent(event);
      mGame->processEvents();
   }

   void moveTo(S32 x, S32 y)
   {
      mGame->postMouseMotion(MouseMotionEvent{x, y, 0});
      mGame->processEvents();
   }

   void click(U16 code)
   {
      post(button(code, InputAction::Make));
      post(button(code, InputAction::Break));
   }

   // Swapping leaves the shared log empty, so two calls never return the same line.
   static std::vector<std::string> takeLog()
   {
      std::vector<std::string> log;
      log.swap(gLog);
      return log;
   }

   // What the canvas holds is gone or still registered, never freed memory.
   void expectOnlyLiveReferences()
   {
      GuiCanvas* held = canvas();
      ASSERT_NE(nullptr, held);
      // These three references are where a deleted control could linger. Each must be null or
      // still registered.
      for (GuiControl* control : {held->getMouseControl(), held->getMouseLockHolder(), held->getFirstResponder()})
         EXPECT_TRUE(control == nullptr || control->isRegistered());
   }

   // The canvas is held through a SafeObjectPtr because tests and scripts delete it: the pointer
   // then reads null instead of dangling, and TearDown and makeCanvas test for that.
   std::unique_ptr<DemoGame> mGame;
   SafeObjectPtr mCanvas;
};

using Log = std::vector<std::string>;

TEST_F(GuiCanvasTest, ClickCountsFollowTheVirtualClockAndTheMoveBuffer)
{
   // The time is counted from the start of the case, and the move is in pixels to the right of x
   // 100.
   struct Press
   {
      U16 button;
      U32 timeMs;
      S32 moveBefore;
   };
   struct Case
   {
      const char* name;
      std::vector<Press> presses;
      Log expected;
   };
   const U16 left = KeyCode::MouseLeft;
   const U16 right = KeyCode::MouseRight;
   // The limits are tested on both sides: 500 ms and 4 pixels still continue a click, 501 ms and 5
   // pixels start over. In the shared case the first press of each button reads 1, and after that
   // both continue one count, so the right button gets 2 and the left 3.
   const Case cases[] = {
      {"three quick lefts", {{left, 0, 0}, {left, 100, 0}, {left, 200, 0}}, {"P down 1", "P down 2", "P down 3"}},
      {"501 ms later", {{left, 0, 0}, {left, 501, 0}}, {"P down 1", "P down 1"}},
      {"500 ms later", {{left, 0, 0}, {left, 500, 0}}, {"P down 1", "P down 2"}},
      {"right and left shared",
       {{right, 0, 0}, {left, 50, 0}, {right, 100, 0}, {left, 150, 0}},
       {"P rightDown 1", "P down 1", "P rightDown 2", "P down 3"}},
      {"moved 5 pixels", {{left, 0, 0}, {left, 100, 5}}, {"P down 1", "P down 1"}},
      {"moved 4 pixels", {{left, 0, 0}, {left, 100, 4}}, {"P down 1", "P down 2"}},
   };
   for (const Case& test : cases)
   {
      SCOPED_TRACE(test.name);
      makeCanvas();
      Platform::resetVirtualTime();
      run("new GuiCanvasProbe(P) { profile = ModalProfile; extent = \"320 320\"; }; Canvas.setContent(P);");
      moveTo(100, 100);
      takeLog();
      U32 now = 0;
      for (const Press& press : test.presses)
      {
         // The clock takes steps, not absolute times, so presses at 0, 100 and 200 advance it by
         // 0, 100 and 100.
         Platform::advanceVirtualTime(press.timeMs - now);
         now = press.timeMs;
         if (press.moveBefore)
            moveTo(100 + press.moveBefore, 100);
         click(press.button);
      }
      Log downs;
      // "own" is found in both "down" and "rightDown", which keeps the presses of either button
      // and drops the moves and releases.
      for (const std::string& line : takeLog())
         if (line.find("own") != std::string::npos)
            downs.push_back(line);
      EXPECT_EQ(test.expected, downs);
      // Frees the name for the next case, whose script creates a new P.
      run("P.delete();");
   }
}

TEST_F(GuiCanvasTest, EnterAndLeaveFollowTheCursorAndTheMouseLock)
{
   run("new GuiControl(Root) { extent = \"320 320\";"
       "  new GuiCanvasProbe(Alder) { profile = ModalProfile; position = \"0 0\"; extent = \"100 100\";"
       "    lockOnDown = 1; };"
       "  new GuiCanvasProbe(Birch) { profile = ModalProfile; position = \"150 0\"; extent = \"100 100\"; }; };"
       "Canvas.setContent(Root);");
   GuiControl* a = find("Alder");
   GuiControl* b = find("Birch");
   moveTo(50, 50);
   moveTo(200, 50);
   moveTo(50, 50);
   // The old control's leave comes before the new one's enter, and the enter before the first
   // move. The gap between the two controls isn't visited, since each move jumps.
   EXPECT_EQ((Log{"Alder enter", "Alder move", "Alder leave", "Birch enter", "Birch move", "Birch leave", "Alder enter",
                  "Alder move"}),
             takeLog());

   // Pressed on Alder, dragged out and back and out again, released over Birch.
   post(button(KeyCode::MouseLeft, InputAction::Make));
   // The probe takes the lock in its own mouse down, because lockOnDown is set; Birch leaves it
   // unset.
   EXPECT_EQ(a, canvas()->getMouseLockHolder());
   moveTo(200, 50);
   moveTo(50, 50);
   moveTo(200, 50);
   post(button(KeyCode::MouseLeft, InputAction::Break));
   // While Alder holds the lock, enter and leave tell it whether the cursor is over it, its moves
   // arrive as drags, and Birch hears nothing. Birch gets its enter after Alder's up has given the
   // lock back, and Alder gets no second leave.
   EXPECT_EQ((Log{"Alder down 1", "Alder leave", "Alder drag", "Alder enter", "Alder drag", "Alder leave", "Alder drag",
                  "Alder up", "Birch enter"}),
             takeLog());
   EXPECT_EQ(nullptr, canvas()->getMouseLockHolder());
   EXPECT_EQ(b, canvas()->getMouseControl());

   // The other buttons go to the mouse-over control.
   click(KeyCode::MouseRight);
   click(KeyCode::MouseMiddle);
   EXPECT_EQ((Log{"Birch rightDown 1", "Birch rightUp", "Birch middleDown", "Birch middleUp"}), takeLog());
}

TEST_F(GuiCanvasTest, TheLeftButtonFallsThroughInactiveNonModalLayers)
{
   // Top has no profile of its own and is inactive, so both the hit test and the layer walk pass
   // it by.
   run("new GuiCanvasProbe(Below) { profile = ModalProfile; extent = \"320 320\"; };"
       "new GuiCanvasProbe(Top) { extent = \"320 320\"; };"
       "Canvas.setContent(Below); Canvas.pushDialog(Top, 1);");
   moveTo(10, 10);
   takeLog();
   // The release goes to the control under the cursor.
   click(KeyCode::MouseLeft);
   EXPECT_EQ((Log{"Below down 1", "Below up"}), takeLog());

   run("Top.setActive(1);");
   Platform::advanceVirtualTime(1000);
   click(KeyCode::MouseLeft);
   // An active layer takes the press even without a modal profile. The release follows the control
   // under the cursor, which is still Below, so the two halves of the click go to different
   // controls.
   EXPECT_EQ((Log{"Top down 1", "Below up"}), takeLog());

   run("Top.setActive(0); Top.setProfile(ModalProfile);");
   // More than 500 ms pass, so the click counts as a first one again and the line reads "down 1".
   Platform::advanceVirtualTime(1000);
   click(KeyCode::MouseLeft);
   Log log = takeLog();
   ASSERT_FALSE(log.empty());
   // Being modal is enough to take the press even when inactive. The test looks at the first line
   // alone, since the profile changed without the cursor moving.
   EXPECT_EQ("Top down 1", log[0]);
}

TEST_F(GuiCanvasTest, AModalChildWinsOverANonModalSiblingAboveIt)
{
   run("new GuiControl(Root) { extent = \"320 320\";"
       "  new GuiCanvasProbe(Modal) { profile = ModalProfile; extent = \"100 100\"; };"
       "  new GuiCanvasProbe(Plain) { extent = \"100 100\"; }; };"
       "Plain.setActive(1); Canvas.setContent(Root);");
   moveTo(50, 50);
   takeLog();
   click(KeyCode::MouseLeft);
   // Plain is active and drawn above Modal, yet within one layer the modal control gets the press.
   // Press and release go to the same control here, unlike with the layers of the test before.
   EXPECT_EQ((Log{"Modal down 1", "Modal up"}), takeLog());
}

TEST_F(GuiCanvasTest, TheWheelReachesTheControlAndTheActionMaps)
{
   run("new GuiCanvasProbe(P) { profile = ModalProfile; extent = \"320 320\"; }; Canvas.setContent(P);"
       "function wheel(%v) { $wheel = $wheel @ %v @ \" \"; }"
       "$wheel = \"\"; GlobalActionMap.bind(mouse, zaxis, wheel);");
   moveTo(10, 10);
   takeLog();
   const InputEvent up = inputEvent(InputDeviceType::Mouse, InputObjectType::ZAxis, 0, InputAction::Move, 120.0f);
   // The canvas is called directly, so this event never reaches the action maps. It reports false
   // although the probe returned true, and that is why a posted wheel event still goes on to the
   // bindings.
   EXPECT_FALSE(canvas()->handleInputEvent(up));
   EXPECT_EQ((Log{"P wheelUp"}), takeLog());

   for (F32 value : {120.0f, 0.0f, -120.0f})
      post(inputEvent(InputDeviceType::Mouse, InputObjectType::ZAxis, 0, InputAction::Move, value));
   // A value of 0 counts as up: 120, 0 and -120 give up, up and down. The bound function receives
   // the raw values, so it can tell the zero apart.
   EXPECT_EQ((Log{"P wheelUp", "P wheelUp", "P wheelDown"}), takeLog());
   EXPECT_STREQ("120 0 -120 ", Con::readVariable("$wheel"));
}

TEST_F(GuiCanvasTest, TabMovesTheFocusOverTheTopLayersStops)
{
   run("new GuiControl(Form) { extent = \"320 320\";"
       "  new GuiCanvasProbe(T1) { profile = TabProfile; };"
       "  new GuiCanvasProbe(T2) { profile = TabProfile; };"
       "  new GuiCanvasProbe(T3) { profile = TabProfile; };"
       "  new GuiCanvasProbe(CtrlTab) { accelerator = \"ctrl tab\"; command = \"$accel = $accel @ \\\"x\\\";\"; }; };"
       "T1.setActive(1); T2.setActive(1); T3.setActive(1); CtrlTab.setActive(1);"
       "function mapped(%v) { $maps = $maps @ \"m\"; }"
       "GlobalActionMap.bind(keyboard, \"tab\", mapped); GlobalActionMap.bind(keyboard, \"alt tab\", mapped);"
       "Canvas.setContent(Form);");
   struct Case
   {
      const char* name;
      U8 modifiers;
      bool cursorOn;
      const char* focused;
      const char* accelerator;
      const char* maps;
   };
   // Each case starts with the focus on T2. Plain Tab and Shift+Tab are taken by the canvas, so
   // the global binding for tab stays silent. Ctrl+Tab runs the accelerator and leaves the focus
   // alone; with Shift added it no longer matches and moves back. Alt+Tab, and Tab with the cursor
   // off, fall through to the maps.
   const Case cases[] = {
      {"Tab", 0, true, "T3", "", ""},
      {"Shift+Tab", InputModifier::LeftShift, true, "T1", "", ""},
      {"left Ctrl+Tab", InputModifier::LeftControl, true, "T2", "x", ""},
      {"right Ctrl+Tab", InputModifier::RightControl, true, "T2", "x", ""},
      {"Ctrl+Shift+Tab", InputModifier::LeftControl | InputModifier::RightShift, true, "T1", "", ""},
      {"Alt+Tab", InputModifier::LeftAlt, true, "T2", "", "m"},
      {"Tab with the cursor off", 0, false, "T2", "", "m"},
   };
   for (const Case& test : cases)
   {
      SCOPED_TRACE(test.name);
      // The focus and both result variables are put back, because one form serves all cases and
      // the commands append to the variables.
      run("T2.makeFirstResponder(1); $accel = \"\"; $maps = \"\";");
      canvas()->enableCursor(test.cursorOn);
      post(key(KeyCode::Tab, InputAction::Make, test.modifiers));
      GuiControl* focused = canvas()->getFirstResponder();
      ASSERT_NE(nullptr, focused);
      EXPECT_STREQ(test.focused, focused->getName());
      EXPECT_STREQ(test.accelerator, Con::readVariable("$accel"));
      EXPECT_STREQ(test.maps, Con::readVariable("$maps"));
   }
}

TEST_F(GuiCanvasTest, AcceleratorsMatchTheWidenedModifiersExactly)
{
   // Both probes ask for the same keys, to show that the first entry in the list wins and the
   // second isn't called as well.
   run("new GuiControl(Form) { extent = \"320 320\";"
       "  new GuiCanvasProbe(Saver) { accelerator = \"ctrl s\"; };"
       "  new GuiCanvasProbe(SaverToo) { accelerator = \"ctrl s\"; }; };"
       "Saver.setActive(1); SaverToo.setActive(1); Canvas.setContent(Form);");
   const U8 ctrl = InputModifier::LeftControl;
   post(key(keyS, InputAction::Make, ctrl));
   post(key(keyS, InputAction::Repeat, ctrl));
   post(key(keyS, InputAction::Break, ctrl));
   post(key(keyS, InputAction::Make, InputModifier::RightControl));
   // A repeat is passed on as another accelerator down, and the release gives the single up. The
   // accelerator names no side, so the right Ctrl key matches like the left.
   EXPECT_EQ((Log{"Saver accelDown", "Saver accelDown", "Saver accelUp", "Saver accelDown"}), takeLog());

   // Another modifier besides, or none, matches nothing.
   const InputEvent withShift = key(keyS, InputAction::Make, ctrl | InputModifier::LeftShift);
   // False means the canvas didn't take the key, so it stays available to the action maps. The
   // modifiers must be equal: Ctrl+Shift+S isn't Ctrl+S with something extra.
   EXPECT_FALSE(canvas()->handleInputEvent(withShift));
   EXPECT_FALSE(canvas()->handleInputEvent(key(keyS, InputAction::Make)));
   EXPECT_TRUE(takeLog().empty());

   // The first entry gone, the second matches.
   run("Saver.delete();");
   post(key(keyS, InputAction::Make, ctrl));
   // Deleting a control takes its accelerator out of the list too, or the key would still go to
   // the first entry.
   EXPECT_EQ((Log{"SaverToo accelDown"}), takeLog());
}

TEST_F(GuiCanvasTest, TheFirstResponderSeesKeysFirst)
{
   run("new GuiCanvasProbe(Form) { extent = \"320 320\";"
       "  new GuiCanvasProbe(Field) { profile = TabProfile; };"
       "  new GuiCanvasProbe(Save) { accelerator = \"ctrl s\"; }; };"
       "Field.setActive(1); Save.setActive(1); Canvas.setContent(Form); Field.makeFirstResponder(1);");
   // Field has to be active and awake to become the responder, which is why the script sets the
   // content before giving it the focus. The check stops the test early if that failed.
   ASSERT_EQ(find("Field"), canvas()->getFirstResponder());
   takeLog();

   // Key down and release bubble from the responder to its parents; a repeat
   // reaches the responder's auto-repeat.
   post(key(keyA, InputAction::Make));
   post(key(keyA, InputAction::Break));
   post(key(keyA, InputAction::Repeat));
   // Neither probe takes the key, so each press and release shows up for Field and then Form. The
   // repeat is noted by Field alone, since its handler doesn't pass it up.
   EXPECT_EQ((Log{"Field key 33", "Form key 33", "Field release", "Form release", "Field repeat"}), takeLog());

   // onInputEvent sees everything first and may take it.
   run("Field.takeInput = 1;");
   post(key(keyS, InputAction::Make, InputModifier::LeftControl));
   post(button(KeyCode::MouseLeft, InputAction::Make));
   // Save's Ctrl+S doesn't fire, and the mouse press reaches no control's onMouseDown. The
   // responder's first look therefore covers all devices, not just the keyboard.
   EXPECT_EQ((Log{"Field input", "Field input"}), takeLog());
}

TEST_F(GuiCanvasTest, TheCursorMovesWithinItsRules)
{
   run("new GuiCanvasProbe(P) { profile = ModalProfile; extent = \"320 320\"; }; Canvas.setContent(P);");
   // Builds a relative motion event for one axis, in contrast to moveTo, which posts absolute
   // positions.
   const auto axis = [](U16 which, F32 value) {
      return inputEvent(InputDeviceType::Mouse, which, 0, InputAction::Move, value);
   };
   moveTo(100, 100);
   takeLog();

   // Relative motion is clamped to the canvas; a move within the pixel
   // dispatches nothing.
   post(axis(InputObjectType::XAxis, 1000.0f));
   post(axis(InputObjectType::YAxis, -500.0f));
   // From 100 100 the moves ask for 1100 and -400. The canvas is 320 wide, so x ends at its last
   // pixel, 319, and y at 0.
   EXPECT_EQ(Point2I(319, 0), canvas()->getCursorPos());
   takeLog();
   // Half a pixel doesn't change the whole-number position, so no control is told of a move.
   post(axis(InputObjectType::XAxis, 0.5f));
   EXPECT_TRUE(takeLog().empty());

   // Absolute moves leave the canvas until the preference asks for clamping.
   moveTo(500, -20);
   EXPECT_EQ(Point2I(500, -20), canvas()->getCursorPos());
   run("$pref::Gui::noClampKorvalCursorToWindow = 0;");
   moveTo(500, -20);
   EXPECT_EQ(Point2I(319, 0), canvas()->getCursorPos());

   // The speed scales both kinds of motion.
   moveTo(100, 100);
   // At half speed an absolute move covers half the way from the current position: from 100
   // towards 200 it gets to 150. The relative move of 10 then adds 5.
   canvas()->setCursorSpeed(0.5f);
   moveTo(200, 100);
   EXPECT_EQ(Point2I(150, 100), canvas()->getCursorPos());
   post(axis(InputObjectType::XAxis, 10.0f));
   EXPECT_EQ(Point2I(155, 100), canvas()->getCursorPos());

   // Off: mouse events go on to the action maps and nobody is under the cursor.
   takeLog();
   EXPECT_NE(nullptr, canvas()->getMouseControl());
   run("Canvas.cursorOff();");
   EXPECT_EQ(nullptr, canvas()->getMouseControl());
   // With the cursor off the canvas doesn't take the press and reports false, so the caller can
   // offer it to the action maps. The later move is ignored as well and leaves the position at 155
   // 100.
   EXPECT_FALSE(canvas()->handleInputEvent(button(KeyCode::MouseLeft, InputAction::Make)));
   moveTo(10, 10);
   EXPECT_EQ(Point2I(155, 100), canvas()->getCursorPos());
   EXPECT_TRUE(takeLog().empty());
}

TEST_F(GuiCanvasTest, ControlsDeletedInsideTheCanvasCallsLeaveNothingBehind)
{
   // Each case is a script that deletes something during one of the canvas's own calls. One shared
   // run of events then exercises them all, so a new case needs a script and the name of the
   // object it removes.
   struct Case
   {
      const char* name;
      const char* script;
      // The object the case deletes.
      const char* gone;
   };
   // Victim is the content, with a focused field in its corner; Dialog is
   // pushed above it on layer 1 but lets the mouse through.
   const Case cases[] = {
      {"mouse down deletes the control",
       "function Victim::onProbe(%this, %what) { if (%what $= \"down 1\") %this.delete(); }", "Victim"},
      {"mouse up deletes the control", "function Victim::onProbe(%this, %what) { if (%what $= \"up\") %this.delete(); }",
       "Victim"},
      {"enter deletes the control",
       "function Victim::onProbe(%this, %what) { if (%what $= \"enter\") %this.delete(); }", "Victim"},
      {"leave deletes the control",
       "function Victim::onProbe(%this, %what) { if (%what $= \"leave\") %this.delete(); }", "Victim"},
      {"mouse down deletes the dialog",
       "function Victim::onProbe(%this, %what) { if (%what $= \"down 1\") Dialog.delete(); }", "Dialog"},
      {"key down deletes the content",
       "function Field::onProbe(%this, %what) { if (%what $= \"key 33\") Victim.delete(); }", "Victim"},
      // Only the top layer's accelerators count after a push.
      {"the accelerator's command deletes its control",
       "Dialog.accelerator = \"ctrl d\"; Dialog.command = \"Dialog.delete();\"; Dialog.setActive(1);"
       "Canvas.pushDialog(Dialog, 1);",
       "Dialog"},
      {"onSleep deletes the new content during setContent", "function Victim::onSleep(%this) { Next.delete(); }",
       "Next"},
      {"a dialog fails to wake in pushDialog", "Failing.failWake = 1;", "Failing"},
   };
   for (const Case& test : cases)
   {
      SCOPED_TRACE(test.name);
      makeCanvas();
      // Victim locks the mouse on a press, so the deletions on mouse down and up also happen while
      // the lock is held. Dialog has the default profile and is inactive, which is what lets the
      // mouse through.
      run("new GuiCanvasProbe(Victim) { profile = ModalProfile; extent = \"320 320\"; lockOnDown = 1;"
          "  new GuiCanvasProbe(Field) { profile = TabProfile; }; };"
          "new GuiCanvasProbe(Dialog) { extent = \"320 320\"; };"
          "new GuiCanvasProbe(Next) { profile = ModalProfile; extent = \"320 320\"; };"
          "new GuiCanvasProbe(Failing) { profile = ModalProfile; extent = \"320 320\"; };"
          "Field.setActive(1); Canvas.setContent(Victim); Canvas.pushDialog(Dialog, 1); Field.makeFirstResponder(1);");
      // The case's script runs after the layers are in place, so its reactions fire during the
      // events below and not while the canvas is being filled.
      run(test.script);
      // Onto the content, onto the field and back, a click, keys, then the
      // layers change and everything again.
      for (S32 round = 0; round < 2; ++round)
      {
         moveTo(100, 100);
         moveTo(5, 5);
         moveTo(100, 100);
         click(KeyCode::MouseLeft);
         post(key(keyA, InputAction::Make));
         post(key(keyA, InputAction::Break));
         post(key(keyD, InputAction::Make, InputModifier::LeftControl));
         // Checked once per round, so both the events and the change of layers after the first
         // round are followed by a look at what the canvas still holds.
         expectOnlyLiveReferences();
         if (round == 0)
         {
            // This puts Victim to sleep, and in one case its onSleep deletes Next, the very
            // content being set. The push after it fails to wake in the last case; in the others
            // Failing is an ordinary dialog.
            run("Canvas.setContent(Next);");
            run("Canvas.pushDialog(Failing);");
         }
      }
      // Proves that the case did its deletion. Without this a script that never fired would pass
      // unnoticed.
      EXPECT_EQ(nullptr, find(test.gone));
      // Script functions stay defined when their objects are gone, and the next case creates
      // objects with the same names. Empty bodies keep one case's reactions from acting in the
      // next.
      run("function Victim::onProbe(%this, %what) {} function Field::onProbe(%this, %what) {}"
          "function Victim::onSleep(%this) {}");
      // Which objects are left differs from case to case, so each is tested before it is deleted.
      // The references are checked again after this, because these deletions can also hit content
      // and dialogs in use.
      run("if (isObject(Victim)) Victim.delete(); if (isObject(Dialog)) Dialog.delete();"
          "if (isObject(Next)) Next.delete(); if (isObject(Failing)) Failing.delete();");
      expectOnlyLiveReferences();
      takeLog();
   }
}

TEST_F(GuiCanvasTest, FailedWakesStopSetContentAndPushDialog)
{
   run("new GuiCanvasProbe(Content) { profile = ModalProfile; extent = \"320 320\"; };"
       "new GuiCanvasProbe(Broken) { profile = ModalProfile; failWake = 1; };"
       "function Broken::onDialogPush(%this) { $pushed = 1; } $pushed = 0;"
       "Canvas.setContent(Content);");
   canvas()->pushDialog(find("Broken"), 1);
   // A dialog that fails to wake is deleted, not just left off the canvas. Its onDialogPush isn't
   // called, and the layer count of 1 shows that the content below is untouched.
   EXPECT_EQ(nullptr, find("Broken"));
   EXPECT_STREQ("0", Con::readVariable("$pushed"));
   EXPECT_EQ(1u, canvas()->count());
   EXPECT_EQ(find("Content"), canvas()->getContent());

   // The first Broken no longer exists, so a second one is created under the same name.
   run("new GuiCanvasProbe(Broken) { profile = ModalProfile; failWake = 1; };");
   canvas()->setContent(find("Broken"));
   EXPECT_EQ(nullptr, find("Broken"));
   // A failed setContent doesn't bring back the old content: the canvas ends up with no layers at
   // all.
   EXPECT_EQ(0u, canvas()->count());
   expectOnlyLiveReferences();
}

TEST_F(GuiCanvasTest, DirtyRectanglesUniteThreeFrames)
{
   // Steps: "add x y w h", "reset", or "take x y w h" (the union expected).
   struct Case
   {
      const char* name;
      std::vector<std::string> steps;
   };
   // A take returns the union of three frames and moves on to the next frame, so an added
   // rectangle is seen by three takes and gone by the fourth. Frames without a rectangle count as
   // an empty one at 0 0, so 10 10 5 5 gives 0 0 15 15, reaching from the origin to its far
   // corner.
   const Case cases[] = {
      {"an empty rectangle at the origin pulls the union there", {"add 10 10 5 5", "take 0 0 15 15"}},
      {"adds grow the frame's rectangle", {"add 10 10 5 5", "add 30 40 10 10", "take 0 0 40 50"}},
      {"a rectangle counts for three frames",
       {"add 100 100 10 10", "take 0 0 110 110", "take 0 0 110 110", "take 0 0 110 110", "take 0 0 0 0"}},
      {"a rectangle without width is replaced", {"add 5 5 0 10", "add 20 20 2 2", "take 0 0 22 22"}},
      {"reset makes the whole canvas dirty in every buffer",
       {"reset", "take 0 0 320 320", "take 0 0 320 320", "take 0 0 320 320", "take 0 0 0 0"}},
   };
   for (const Case& test : cases)
   {
      SCOPED_TRACE(test.name);
      // A new canvas has no rectangles from the previous case in its three frames.
      makeCanvas();
      for (const std::string& step : test.steps)
      {
         SCOPED_TRACE(step);
         char verb[8] = {};
         RectI rect;
         // The width of 7 leaves room for the terminator in verb. "reset" has no numbers, so the
         // scan stops after the word and rect isn't used for that step.
         std::sscanf(step.c_str(), "%7s %d %d %d %d", verb, &rect.point.x, &rect.point.y, &rect.extent.x,
                     &rect.extent.y);
         if (std::string(verb) == "add")
            canvas()->addDirtyRect(rect.point.x, rect.point.y, rect.extent.x, rect.extent.y);
         else if (std::string(verb) == "reset")
            canvas()->reset();
         else
            EXPECT_EQ(rect, canvas()->takeDirtyUnion());
      }
   }
}

TEST_F(GuiCanvasTest, TheSystemCursorCountsAndAModalDialogShowsTheArrow)
{
   DisplayConnection& display = mGame->services().display();
   // The count is kept by the display and is not assumed to start at a known value, so the test
   // compares against the value found here.
   const S32 shown = display.cursorShowCount();
   // One counted call per setCursor while visible and per showCursor, unbalanced.
   run("new GuiCursor(Pointer) {}; Canvas.setCursor(Pointer); Canvas.hideCursor(); Canvas.hideCursor();"
       "Canvas.setCursor(Pointer); Canvas.showCursor();");
   EXPECT_EQ(shown - 2, display.cursorShowCount());
   EXPECT_TRUE(canvas()->isPlatformCursorShown());

   // Shapes form a stack. With 4 at the bottom, a modal dialog pushes 0 and its pop uncovers the 4
   // again, while a non-modal dialog touches nothing in either direction.
   Input::pushCursorShape(4);
   run("new GuiControl(Content) { extent = \"320 320\"; }; Canvas.setContent(Content);"
       "new GuiControl(Modal) { profile = ModalProfile; }; new GuiControl(Plain) {};");
   run("Canvas.pushDialog(Modal, 1);");
   EXPECT_EQ(0, display.cursorShape());
   run("Canvas.popDialog(Modal);");
   EXPECT_EQ(4, display.cursorShape());
   run("Canvas.pushDialog(Plain, 1);");
   EXPECT_EQ(4, display.cursorShape());
   run("Canvas.popDialog(Plain);");
   // A modal dialog that is not on the canvas still pops a shape.
   Input::pushCursorShape(5);
   // Modal was popped above, yet this call still removes one shape, the 5, and leaves the 4
   // showing.
   run("Canvas.popDialog(Modal);");
   EXPECT_EQ(4, display.cursorShape());
   // Takes back the 4 pushed at the start of this part, so the shape stack doesn't carry over into
   // later tests.
   Input::popCursorShape();
}

TEST_F(GuiCanvasTest, DeletingTheCanvasLeavesNoCanvas)
{
   EXPECT_EQ(static_cast<ApplicationCanvas*>(canvas()), mGame->services().canvas());
   run("Canvas.delete();");
   // Deleting the canvas from a script also clears the pointer in the services. The time event,
   // the key and the move that follow must each cope with having no canvas.
   EXPECT_EQ(nullptr, mGame->services().canvas());
   // Frames and input go on without it.
   mGame->postEvent(makeTimeEvent(32));
   mGame->processEvents();
   post(key(keyA, InputAction::Make));
   moveTo(3, 3);
}
} // namespace
