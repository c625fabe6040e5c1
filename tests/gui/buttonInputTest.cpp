// Buttons driven through the canvas without a window: mouse sequences on a
// push button (the press follows the mouse while it is held, the release
// over it acts once), the right button, enter and leave callbacks, inactive
// buttons, a command that deletes the button's own dialog, Return and Space,
// accelerators, toggles, radio groups, toolbox buttons and the three-state
// check box that keeps the focus while inactive.
#include "console/console.h"
#include "gui/controls/guiButtonCtrl.h"
#include "gui/controls/guiCheckBoxCtrl.h"
#include "gui/support/windowlessCanvas.h"
#include "input/actionMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class ButtonInputTest : public WindowlessCanvasTest
{
protected:
   void SetUp() override
   {
      WindowlessCanvasTest::SetUp();
      run("new GuiControlProfile(GuiDefaultProfile) { modal = 1; };"
          "new GuiControlProfile(GuiButtonProfile) { modal = 1; };"
          "new GuiControlProfile(FocusProfile) { modal = 1; tab = 1; canKeyFocus = 1; };"
          "$log = \"\";"
          "function logged(%what) { $log = trim($log SPC %what); }");
   }

   // A 320 x 320 content holding button Ok at (10, 10), 100 x 30, whose
   // callbacks and command write to the log.
   void showButton(const std::string& fields)
   {
      run("new GuiControl(Form) { extent = \"320 320\";"
          "  new GuiButtonCtrl(Ok) { position = \"10 10\"; extent = \"100 30\"; command = \"logged(cmd);\"; " +
          fields + " }; };"
                   "function Ok::onClick(%this) { logged(click); }"
                   "function Ok::onRightClick(%this) { logged(right); }"
                   "function Ok::onMouseEnter(%this) { logged(enter); }"
                   "function Ok::onMouseLeave(%this) { logged(leave); }"
                   "Canvas.setContent(Form);");
   }

   GuiButtonCtrl* ok() { return find<GuiButtonCtrl>("Ok"); }
};

const U8 ctrl = InputModifier::LeftControl;
const U16 keyB = KeyCode::A + ('b' - 'a');
} // namespace

TEST_F(ButtonInputTest, APushButtonActsOnAReleaseOverItAndItsPressFollowsTheMouse)
{
   // Steps: i moves inside, o outside, d presses and u releases the left
   // button, r clicks the right one. After each step the button's depressed
   // flag is written down.
   struct Case
   {
      const char* name;
      const char* fields;
      bool inactive;
      const char* steps;
      const char* depressed;
      const char* log;
   };
   const std::vector<Case> cases = {
      {"leave and come back while held", "", false, "idoiu", "01010", "click cmd"},
      {"release outside", "", false, "idou", "0100", ""},
      {"press outside, release inside", "", false, "odiu", "0000", ""},
      {"two clicks", "", false, "idudu", "01010", "click cmd click cmd"},
      {"right button", "", false, "ir", "00", "right"},
      {"mouse events", "useMouseEvents = 1;", false, "ioi", "000", "enter leave enter"},
      {"mouse events while held", "useMouseEvents = 1;", false, "idoiu", "01010", "enter leave enter click cmd"},
      {"inactive", "", true, "idu", "000", ""},
   };
   for (const Case& test : cases)
   {
      SCOPED_TRACE(test.name);
      moveTo(300, 300);
      showButton(test.fields);
      if (test.inactive)
         ok()->setActive(false);
      takeLog();
      std::string depressed;
      for (const char* step = test.steps; *step; ++step)
      {
         switch (*step)
         {
         case 'i': moveTo(50, 20); break;
         case 'o': moveTo(200, 200); break;
         case 'd': press(); break;
         case 'u': release(); break;
         case 'r':
            press(KeyCode::MouseRight);
            release(KeyCode::MouseRight);
            break;
         }
         depressed += ok()->isDepressed() ? '1' : '0';
      }
      EXPECT_EQ(test.depressed, depressed);
      EXPECT_EQ(test.log, takeLog());
      EXPECT_EQ(nullptr, canvas()->getMouseLockHolder());
      run("Form.delete();");
   }
}

TEST_F(ButtonInputTest, ACommandThatDeletesTheButtonsDialogLeavesNothingBehind)
{
   run("new GuiControl(Dialog) { extent = \"320 320\";"
       "  new GuiButtonCtrl(Close) { position = \"10 10\"; extent = \"100 30\"; command = \"Dialog.delete();\"; }; };"
       "Canvas.pushDialog(Dialog);");
   moveTo(50, 20);
   press();
   release();
   EXPECT_EQ(0, Sim::lookupObject("Dialog") ? 1 : 0);
   EXPECT_EQ(nullptr, canvas()->getMouseLockHolder());
   EXPECT_EQ(nullptr, canvas()->getMouseControl());
   // The next events find nothing of it.
   moveTo(60, 25);
   press();
   release();
   keyDown(KeyCode::Return);
   keyUp(KeyCode::Return);
   EXPECT_EQ(nullptr, canvas()->getMouseLockHolder());
}

TEST_F(ButtonInputTest, ReturnAndSpacePressOnDownAndActOnceOnTheirOwnRelease)
{
   // Steps: R and r press and release Return, S and s Space, + repeats
   // Return, x releases Return with Shift held; d and u press and release
   // the left button over Ok, o and i move out and in; f gives the focus to
   // the button Other; A and a press and release Ok's accelerator. After
   // each step the button's depressed flag is written down.
   struct Case
   {
      const char* name;
      const char* steps;
      const char* depressed;
      const char* log;
   };
   const std::vector<Case> cases = {
      {"Return", "Rr", "10", "click cmd"},
      {"Space", "Ss", "10", "click cmd"},
      {"held with repeats", "R++r", "1110", "click cmd"},
      {"a modifier at the release", "Rx", "10", ""},
      {"a release without its press", "r", "0", ""},
      {"the focus lost while held", "Rfr", "100", ""},
      {"the mouse held, the key pressed and released", "dRru", "1100", "click cmd"},
      {"the key held, the mouse clicked", "Rdur", "1100", "click cmd"},
      {"the key's release ends the mouse's press", "dRroiu", "110000", "click cmd"},
      {"the mouse held, a key released without its press", "dsu", "110", "click cmd"},
      {"the accelerator held", "ASsa", "1100", "click cmd"},
   };
   for (const Case& test : cases)
   {
      SCOPED_TRACE(test.name);
      moveTo(50, 20);
      showButton("accelerator = \"ctrl b\"; Profile = FocusProfile;");
      run("Form.addGuiControl(new GuiButtonCtrl(Other) { position = \"10 50\"; extent = \"100 30\";"
          "  Profile = FocusProfile; command = \"logged(other);\"; });");
      ok()->setFirstResponder();
      ASSERT_EQ(ok(), canvas()->getFirstResponder());
      takeLog();
      std::string depressed;
      for (const char* step = test.steps; *step; ++step)
      {
         switch (*step)
         {
         case 'R': keyDown(KeyCode::Return); break;
         case 'r': keyUp(KeyCode::Return); break;
         case 'S': keyDown(KeyCode::Space); break;
         case 's': keyUp(KeyCode::Space); break;
         case '+': keyRepeat(KeyCode::Return); break;
         case 'x': keyUp(KeyCode::Return, InputModifier::LeftShift); break;
         case 'd': press(); break;
         case 'u': release(); break;
         case 'o': moveTo(200, 200); break;
         case 'i': moveTo(50, 20); break;
         case 'f': run("Other.setFirstResponder();"); break;
         case 'A': keyDown(keyB, ctrl); break;
         case 'a': keyUp(keyB, ctrl); break;
         }
         depressed += ok()->isDepressed() ? '1' : '0';
      }
      EXPECT_EQ(test.depressed, depressed);
      EXPECT_EQ(test.log, takeLog());
      EXPECT_EQ(nullptr, canvas()->getMouseLockHolder());
      run("Form.delete();");
   }
}

TEST_F(ButtonInputTest, AnAcceleratorPressesOnDownAndActsOnceOnUp)
{
   struct Case
   {
      const char* profile;
      bool takesFocus;
   };
   for (const Case& test : {Case{"GuiButtonProfile", false}, Case{"FocusProfile", true}})
   {
      SCOPED_TRACE(test.profile);
      showButton(std::string("accelerator = \"ctrl b\"; Profile = ") + test.profile + ";");
      takeLog();
      keyDown(keyB, ctrl);
      EXPECT_TRUE(ok()->isDepressed());
      EXPECT_EQ("", takeLog());
      EXPECT_EQ(test.takesFocus, canvas()->getFirstResponder() == ok());
      keyUp(keyB, ctrl);
      EXPECT_FALSE(ok()->isDepressed());
      EXPECT_EQ("click cmd", takeLog());
      keyUp(keyB, ctrl);
      EXPECT_EQ("", takeLog());
      run("Form.delete();");
   }
}

TEST_F(ButtonInputTest, TogglesRadioGroupsAndToolboxButtonsFollowClicks)
{
   run("new GuiControl(Form) { extent = \"320 320\";"
       "  new GuiButtonCtrl(Tog) { position = \"0 0\"; extent = \"50 20\"; buttonType = ToggleButton;"
       "    variable = \"$tog\"; };"
       "  new GuiButtonCtrl(RadioA) { position = \"0 40\"; extent = \"50 20\"; buttonType = RadioButton;"
       "    groupNum = 1; variable = \"$radioA\"; };"
       "  new GuiButtonCtrl(RadioB) { position = \"60 40\"; extent = \"50 20\"; buttonType = RadioButton;"
       "    groupNum = 1; };"
       "  new GuiToolboxButtonCtrl(ToolA) { position = \"0 80\"; };"
       "  new GuiToolboxButtonCtrl(ToolB) { position = \"60 80\"; }; };"
       "$tog = 1; Canvas.setContent(Form);");
   auto clickAt = [&](S32 x, S32 y) {
      moveTo(x, y);
      press();
      release();
   };
   // The toggle woke on from its variable.
   EXPECT_EQ("1", eval("Tog.getValue()"));
   clickAt(10, 10);
   EXPECT_EQ("0 0", eval("Tog.getValue() SPC $tog"));
   clickAt(10, 10);
   EXPECT_EQ("1 1", eval("Tog.getValue() SPC $tog"));

   clickAt(10, 50);
   EXPECT_EQ("1 0", eval("RadioA.getValue() SPC RadioB.getValue()"));
   clickAt(70, 50);
   EXPECT_EQ("0 1", eval("RadioA.getValue() SPC RadioB.getValue()"));

   clickAt(10, 90);
   EXPECT_EQ("1 0", eval("ToolA.getValue() SPC ToolB.getValue()"));
   clickAt(70, 90);
   EXPECT_EQ("0 1", eval("ToolA.getValue() SPC ToolB.getValue()"));
}

TEST_F(ButtonInputTest, AThreeStateBoxCyclesByClicksKeepsTheFocusAndSwallowsKeysWhileInactive)
{
   run("new GuiControl(Form) { extent = \"320 320\";"
       "  new GuiCheckBoxCtrl(Three) { position = \"10 10\"; extent = \"100 30\"; useInactiveState = 1;"
       "    Profile = FocusProfile; }; };"
       "Canvas.setContent(Form);"
       "$keyRan = 0;"
       "GlobalActionMap.bindCmd(keyboard, \"q\", \"$keyRan++;\", \"\");");
   GuiCheckBoxCtrl* box = find<GuiCheckBoxCtrl>("Three");
   moveTo(50, 20);
   box->setFirstResponder();
   std::string values;
   for (int click = 0; click < 4; ++click)
   {
      press();
      release();
      values += eval("Three.getValue()") + " ";
   }
   // off -> inactive -> on -> off -> inactive
   EXPECT_EQ("-1 1 0 -1 ", values);
   EXPECT_FALSE(box->isActive());
   EXPECT_EQ(box, canvas()->getFirstResponder());

   // The inactive box holding the focus swallows the key: the binding doesn't run.
   const U16 keyQ = KeyCode::A + ('q' - 'a');
   keyDown(keyQ);
   keyUp(keyQ);
   EXPECT_EQ("0", eval("$keyRan"));
   // Active again, the box lets the key go on to the action map.
   run("Three.setStateOn(0);");
   keyDown(keyQ);
   keyUp(keyQ);
   EXPECT_EQ("1", eval("$keyRan"));
}
