// The input and pop-up utility controls through a windowless canvas: what
// GuiInputCtrl reports for key and button events and what it lets go on
// sleep, GuiMouseEventCtrl's callbacks (also outside it with "lockMouse"),
// and GuiBubbleTextCtrl's pop-up opened by one click and deleted by the next.
#include "console/console.h"
#include "gui/controls/guiBubbleTextCtrl.h"
#include "gui/controls/guiInputCtrl.h"
#include "gui/controls/guiMouseEventCtrl.h"
#include "gui/support/windowlessCanvas.h"
#include "input/actionMap.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Each test builds a small form in script, feeds input events to the canvas and compares the text
// that the script callbacks collected in a global variable.
class UtilityControlsTest : public WindowlessCanvasTest
{
protected:
   void SetUp() override
   {
      WindowlessCanvasTest::SetUp();
      // Controls that name no profile of their own rely on this one, so it has to exist before a
      // test puts a form on the canvas.
      run("new GuiControlProfile(GuiDefaultProfile) { fontType = \"DejaVu Sans\"; fontSize = 14; modal = 1;"
          "  canKeyFocus = 1; };");
   }

   // Builds a key event whose value follows from its action: Make gives 1, anything else 0. The
   // fields not set here stay zero through the braces, which makes the event come from the first
   // keyboard.
   InputEvent key(U16 code, U8 action, U8 modifier = 0)
   {
      InputEvent event{};
      event.deviceType = InputDeviceType::Keyboard;
      event.objType = InputObjectType::Key;
      event.objInst = code;
      event.action = action;
      event.fValue = action == InputAction::Make ? 1.0f : 0.0f;
      event.modifier = modifier;
      return event;
   }
};
} // namespace

TEST_F(UtilityControlsTest, InputCtrlReportsPressesAndModifierReleases)
{
   // The callback adds one bracketed entry per call, such as [keyboard|a|1], so a missing or
   // doubled report shows up in the text.
   run("$events = \"\";"
       "function Capture::onInputEvent(%this, %device, %text, %down)"
       "{ $events = $events @ \"[\" @ %device @ \"|\" @ %text @ \"|\" @ %down @ \"]\"; }"
       "new GuiControl(Form) { extent = \"640 480\"; new GuiInputCtrl(Capture) { extent = \"10 10\"; }; };"
       "Canvas.setContent(Form);");
   auto* capture = find<GuiInputCtrl>("Capture");
   // The control takes the mouse lock and the keys as soon as its form becomes the content. These
   // are assertions that stop the test, since no case below means anything without that.
   ASSERT_TRUE(capture->holdsMouseLock());
   ASSERT_EQ(capture, canvas()->getFirstResponder());

   InputEvent ctrlA = key(KeyCode::A, InputAction::Make, InputModifier::LeftControl);
   struct Case
   {
      InputEvent event;
      std::string reported;
   };
   InputEvent mouse{};
   mouse.deviceType = InputDeviceType::Mouse;
   mouse.objType = InputObjectType::Button;
   mouse.objInst = KeyCode::MouseLeft;
   mouse.action = InputAction::Make;
   mouse.fValue = 1.0f;
   // The cases run in this order on one control. An ordinary key is reported when pressed and not
   // when released, a modifier key the other way round: lshift gives nothing on Make and
   // [keyboard|lshift|0] on Break.
   const Case cases[] = {
      {key(KeyCode::A, InputAction::Make), "[keyboard|a|1]"},
      {key(KeyCode::LeftShift, InputAction::Make), ""},
      {key(KeyCode::LeftShift, InputAction::Break), "[keyboard|lshift|0]"},
      {key(KeyCode::A, InputAction::Break), ""},
      {ctrlA, std::string("[keyboard|") + ActionMap::describeInputEvent(ctrlA) + "|1]"},
      {mouse, "[mouse0|button0|1]"},
   };
   // The ctrl case takes its expected text from describeInputEvent itself. If that returned a bare
   // "a", the case would pass without any prefix being reported, so this rules it out first.
   ASSERT_NE(std::string("a"), ActionMap::describeInputEvent(ctrlA)) << "the modifier prefix is there";
   for (const Case& test : cases)
   {
      // Emptied before each event, so that the comparison covers this one event and not the
      // entries of earlier cases.
      run("$events = \"\";");
      post(test.event);
      EXPECT_EQ(test.reported, eval("$events")) << "code " << test.event.objInst;
   }

   // New content puts the old form to sleep, which must give up both the mouse lock and the keys.
   // The form is only replaced, and the test goes on reading through capture.
   run("Canvas.setContent(new GuiControl(Other));");
   EXPECT_FALSE(capture->holdsMouseLock());
   EXPECT_NE(capture, canvas()->getFirstResponder());
}

TEST_F(UtilityControlsTest, InputCtrlTakesTheKeysWhateverItsProfileSays)
{
   // The profile it finds by name, or one it is given, may take no key
   // focus: the capture holds the mouse and the keys all the same.
   for (const char* profile : {"GuiInputCtrlProfile", "NoKeysProfile"})
   {
      // Only the second round writes a profile field into the control. The first leaves it out, so
      // the control has to come upon GuiInputCtrlProfile by its name.
      run(std::string("$events = \"\"; new GuiControlProfile(") +
          profile +
          ") { canKeyFocus = 0; modal = 1; };"
          "function Capture::onInputEvent(%this, %device, %text, %down)"
          "{ $events = $events @ \"[\" @ %device @ \"|\" @ %text @ \"]\"; }"
          "new GuiControl(Form) { extent = \"640 480\"; new GuiInputCtrl(Capture) { extent = \"1 1\";" +
          (std::string(profile) == "NoKeysProfile" ? " profile = NoKeysProfile;" : "") +
          " }; }; Canvas.setContent(Form);");
      auto* capture = find<GuiInputCtrl>("Capture");
      EXPECT_TRUE(capture->holdsMouseLock()) << profile;
      EXPECT_EQ(capture, canvas()->getFirstResponder()) << profile;
      // Letter codes follow one another from A, so A + 1 is the b key. The sum is an int and needs
      // the cast back to U16.
      post(key(U16(KeyCode::A + 1), InputAction::Make));
      post(mouseButtonEvent(InputAction::Make, 0, KeyCode::MouseMiddle));
      EXPECT_EQ("[keyboard|b][mouse0|button2]", eval("$events")) << profile;
      // The form goes before the profile its control uses, and both names are free again for the
      // next round. The capture pointer is dead from here on.
      run(std::string("Form.delete(); ") + profile + ".delete();");
   }
}

TEST_F(UtilityControlsTest, MouseEventCtrlForwardsEachEventAndKeepsTheMouseWhenLocking)
{
   // The control covers 100,100 to 150,150, so 110,120 lies inside it and 300,300 well outside.
   run("$calls = \"\";"
       "new GuiControl(Form) { extent = \"640 480\";"
       "  new GuiMouseEventCtrl(Mouse) { position = \"100 100\"; extent = \"50 50\"; lockMouse = 1; }; };"
       "Canvas.setContent(Form);");
   for (const char* callback : {"onMouseDown", "onMouseUp", "onMouseMove", "onMouseDragged", "onMouseEnter",
                                "onMouseLeave", "onRightMouseDown", "onRightMouseUp", "onRightMouseDragged"})
      run(std::string("function Mouse::") + callback +
          "(%this, %mod, %point, %clicks) { $calls = $calls @ \"" + callback + "(\" @ %mod @ \",\" @ %point @ "
          "\",\" @ %clicks @ \")\"; }");
   // The first move into the control gives two calls, the enter and then the move itself. The
   // click count is 0, as no button has been pressed yet.
   moveTo(110, 120);
   EXPECT_EQ("onMouseEnter(0,110 120,0)onMouseMove(0,110 120,0)", eval("$calls"));
   run("$calls = \"\";");
   press();
   // With the button held, the first move past the edge gives a leave and then a drag; the second
   // gives a drag alone. The release at 310,305 still reaches the control because it locked the
   // mouse.
   moveTo(300, 300);
   moveTo(310, 305);
   release();
   EXPECT_EQ("onMouseDown(0,110 120,1)onMouseLeave(0,300 300,1)onMouseDragged(0,300 300,1)onMouseDragged(0,310 305,1)"
             "onMouseUp(0,310 305,1)",
             eval("$calls"))
      << "drags outside the control keep arriving";
   run("$calls = \"\";");
   // Once the button is up, coming back inside counts as entering again. The click count stays at
   // 1 from the earlier press.
   moveTo(120, 120);
   for (const U8 action : {InputAction::Make, InputAction::Break})
   {
      // No value is set, so it is 0 for both events: the action alone tells the press from the
      // release. The left shift modifier arrives in the callback as 1.
      InputEvent right{};
      right.deviceType = InputDeviceType::Mouse;
      right.objType = InputObjectType::Button;
      right.objInst = KeyCode::MouseRight;
      right.action = action;
      right.modifier = InputModifier::LeftShift;
      post(right);
   }
   EXPECT_EQ("onMouseEnter(0,120 120,1)onMouseMove(0,120 120,1)onRightMouseDown(1,120 120,1)"
             "onRightMouseUp(1,120 120,1)",
             eval("$calls"));
}

TEST_F(UtilityControlsTest, BubbleOpensItsTextInAPopupThatTheNextClickDeletes)
{
   run("new GuiControl(Form) { extent = \"640 480\";"
       "  new GuiBubbleTextCtrl(Bubble) { position = \"10 10\"; extent = \"100 20\"; text = \"<color:ff0000>Hi\"; }; };"
       "Canvas.setContent(Form);");
   // The bubble covers 10,10 to 110,30, so this click lands on it.
   moveTo(20, 15);
   press();
   release();
   // Object 0 of the canvas is the form and object 1 the pop-up dialog, which holds a frame, which
   // holds the text. The three names are read while the pop-up is open, so that they can still be
   // asked about once it is gone.
   const std::string text = eval("Canvas.getObject(1).getObject(0).getObject(0)");
   const std::string frame = eval("Canvas.getObject(1).getObject(0)");
   const std::string dialog = eval("Canvas.getObject(1)");
   ASSERT_EQ("2", eval("Canvas.getCount()"));
   EXPECT_EQ("GuiMLTextCtrl", eval(text + ".getClassName()"));
   // The text is 4 smaller than its frame in each direction: 296 by 51 within 300 by 55.
   EXPECT_EQ("296 51", eval(text + ".getExtent()"));
   EXPECT_EQ("<color:ff0000>Hi", eval(text + ".getText()"));
   // The frame opens with its corner at the point that was clicked.
   EXPECT_EQ("20 15", eval(frame + ".getPosition()"));
   EXPECT_EQ("300 55", eval(frame + ".getExtent()"));

   // The frame spans 20,15 to 320,70, so this click falls outside it and closes the pop-up all the
   // same.
   moveTo(600, 400);
   press();
   release();
   // Asking isObject tells a deleted pop-up from one that was merely taken off the canvas.
   for (const std::string& object : {text, frame, dialog})
      EXPECT_EQ("0", eval("isObject(" + object + ")")) << object;
   EXPECT_EQ("1", eval("Canvas.getCount()"));
}
