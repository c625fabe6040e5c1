// The numeric slider edit's arrows through the canvas without a window: a
// press on the lower half of the arrow column steps down at once, a held
// arrow repeats once 750 ms of simulation time have passed, and the Command
// runs on a release outside the control only.
#include "console/console.h"
#include "console/objects/simEvents.h"
#include "gui/controls/guiTextEditSliderCtrl.h"
#include "gui/support/windowlessCanvas.h"

#include <gtest/gtest.h>

namespace
{
class TextEditSliderTest : public WindowlessCanvasTest
{
protected:
   void SetUp() override
   {
      WindowlessCanvasTest::SetUp();
      run("new GuiControlProfile(GuiDefaultProfile) { fontType = \"DejaVu Sans\"; fontSize = 14; modal = 1;"
          "  canKeyFocus = 1; };"
          "$ran = 0; new GuiControl(Form) { extent = \"640 480\";"
          "  new GuiTextEditSliderCtrl(Slider) { position = \"100 100\"; extent = \"100 20\"; range = \"0 10\";"
          "    command = \"$ran++;\"; }; };"
          "Canvas.setContent(Form); Slider.setText(\"5\");");
      mSlider = find<GuiTextEditSliderCtrl>("Slider");
   }

   // A frame: the slider steps while it is drawn.
   void frame()
   {
      canvas()->preRenderWalk();
      mSlider->renderControl(mSlider->toGlobalCoords(Point2I(0, 0)), RectI(0, 0, 640, 480));
   }

   GuiTextEditSliderCtrl* mSlider = nullptr;
};
} // namespace

TEST_F(TextEditSliderTest, AHeldArrowStepsAtOnceAndRepeatsAfterTheDelay)
{
   // The arrow column is the rightmost 14 pixels; y 115 lies in the lower half.
   moveTo(195, 115);
   press();
   EXPECT_EQ("4.00", eval("Slider.getText()"));
   EXPECT_EQ(GuiTextEditSliderCtrl::ArrowDownHeld, mSlider->getArrowState());
   Sim::advanceBy(700);
   for (int i = 0; i < 10; ++i)
      frame();
   EXPECT_EQ("4.00", eval("Slider.getText()"));
   // From 750 ms on the rate is 0.15 a frame: one step within seven frames.
   Sim::advanceBy(100);
   for (int i = 0; i < 7; ++i)
      frame();
   EXPECT_EQ("3.00", eval("Slider.getText()"));
   release();
   EXPECT_EQ("0", eval("$ran"));

   // The upper half steps up.
   moveTo(195, 102);
   press();
   release();
   EXPECT_EQ("4.00", eval("Slider.getText()"));
   EXPECT_EQ("0", eval("$ran"));
}

TEST_F(TextEditSliderTest, ADragAboveRaisesTheValueAndItsReleaseOutsideRunsTheCommand)
{
   moveTo(150, 110);
   press();
   moveTo(150, 20);
   EXPECT_EQ(GuiTextEditSliderCtrl::ArrowDragging, mSlider->getArrowState());
   for (int i = 0; i < 10; ++i)
      frame();
   EXPECT_EQ("10.00", eval("Slider.getText()"));
   release();
   EXPECT_EQ("1", eval("$ran"));
   EXPECT_EQ(GuiTextEditSliderCtrl::ArrowNone, mSlider->getArrowState());
}
