// The notification control's focus callbacks through the canvas: Tab, Shift+Tab
// and "makeFirstResponder" move the canvas's first responder, the control
// that loses it hears "onLoseFirstResponder", the one that then holds it
// hears "onGainFirstResponder" (again on every re-focus), a container whose
// child takes the focus hears nothing, and a callback whose field is off
// never runs.
#include "console/console.h"
#include "gui/support/windowlessCanvas.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class NotifyFocusTest : public WindowlessCanvasTest
{
protected:
   void SetUp() override
   {
      WindowlessCanvasTest::SetUp();
      run("new GuiControlProfile(GuiDefaultProfile) {};"
          "new GuiControlProfile(Focusable) { tab = 1; canKeyFocus = 1; };"
          "$log = \"\";"
          "function GuiScriptNotifyCtrl::onGainFirstResponder(%this)"
          "{ $log = trim($log SPC %this.getName() @ \":gain\" @ (%this == %this.getId())); }"
          "function GuiScriptNotifyCtrl::onLoseFirstResponder(%this)"
          "{ $log = trim($log SPC %this.getName() @ \":lose\" @ (%this == %this.getId())); }"
          "new GuiControl(Form) { extent = \"320 320\";"
          "  new GuiScriptNotifyCtrl(First) { profile = Focusable;"
          "    onGainFirstResponder = 1; onLoseFirstResponder = 1; };"
          "  new GuiScriptNotifyCtrl(Second) { profile = Focusable;"
          "    onGainFirstResponder = 1; onLoseFirstResponder = 1; };"
          "  new GuiScriptNotifyCtrl(Quiet) { profile = Focusable; };"
          "  new GuiScriptNotifyCtrl(Holder) { onGainFirstResponder = 1; onLoseFirstResponder = 1;"
          "    new GuiControl(Field) { profile = Focusable; }; };"
          "};"
          "First.setActive(1); Second.setActive(1); Quiet.setActive(1); Field.setActive(1);"
          "Canvas.setContent(Form);");
   }

   std::string focusedName() const
   {
      GuiControl* focused = canvas()->getFirstResponder();
      return focused ? focused->getName() : "(none)";
   }
};

TEST_F(NotifyFocusTest, TheControlsThatLoseAndGainTheCanvassFocusHearOfIt)
{
   run("First.makeFirstResponder(1);");
   ASSERT_EQ("First", focusedName());
   takeLog();

   // The callbacks get the control's id as %this.
   struct Step
   {
      const char* what;
      U8 modifiers;
      const char* focused;
      const char* log;
   };
   const Step steps[] = {
      {"Tab", 0, "Second", "First:lose1 Second:gain1"},
      {"Tab to a control with its fields off", 0, "Quiet", "Second:lose1"},
      {"Tab on to a child of a notify control", 0, "Field", ""},
      {"Shift+Tab back to the quiet one", InputModifier::LeftShift, "Quiet", ""},
      {"Shift+Tab", InputModifier::LeftShift, "Second", "Second:gain1"},
   };
   for (const Step& step : steps)
   {
      SCOPED_TRACE(step.what);
      keyDown(KeyCode::Tab, step.modifiers);
      keyUp(KeyCode::Tab, step.modifiers);
      EXPECT_EQ(step.focused, focusedName());
      EXPECT_EQ(step.log, takeLog());
   }

   // Focused again while holding the focus: the gain is heard again, and no
   // loss.
   run("Second.makeFirstResponder(1);");
   EXPECT_EQ("Second:gain1", takeLog());

   // A script taking the focus away.
   run("First.makeFirstResponder(1);");
   EXPECT_EQ("Second:lose1 First:gain1", takeLog());
}
} // namespace
