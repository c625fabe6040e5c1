// Sliders, colour pickers and the splash driven through the canvas without a
// window: clicks snapping to the ticks or not with Shift, drags pinned at the
// ends, a vertical slider's direction, the slider's commands and callbacks,
// the arrow keys on a focused slider, degenerate sliders that must stay
// finite, the picker's selector under the mouse with its commands, and the
// splash's "click".
#include "console/console.h"
#include "gui/controls/guiColorPickerCtrl.h"
#include "gui/controls/guiSliderCtrl.h"
#include "gui/support/windowlessCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Feeds mouse and key events to a control named Probe and reads the results from the control or
// from script counters that its commands raise. A test calls show() once per control, then moves,
// presses and releases through the canvas. Because Probe sits at (10, 10), a canvas position is
// the local one plus 10.
class PickerInputTest : public WindowlessCanvasTest
{
protected:
   void SetUp() override
   {
      WindowlessCanvasTest::SetUp();
      // FocusProfile adds canKeyFocus, which the key tests need; the other controls use the
      // default profile.
      run("new GuiControlProfile(GuiDefaultProfile) { modal = 1; };"
          "new GuiControlProfile(FocusProfile) { modal = 1; canKeyFocus = 1; };");
   }

   // A 320 x 320 content holding the control as Probe at (10, 10).
   void show(const std::string& declaration)
   {
      // An earlier Form is not removed here, so a test that shows a second control deletes the
      // first Form itself.
      run("new GuiControl(Form) { extent = \"320 320\"; " + declaration + " }; Canvas.setContent(Form);");
   }

   void pressWith(U8 modifier)
   {
      // The event carries a modifier but no position, so moveTo has to come first.
      post(mouseButtonEvent(InputAction::Make, modifier));
   }

   void clickAt(S32 x, S32 y, U8 modifier = 0)
   {
      moveTo(x, y);
      pressWith(modifier);
      release();
   }

   static F32 sliderValue() { return find<GuiSliderCtrl>("Probe")->getSliderValue(); }
};
} // namespace

TEST_F(PickerInputTest, AClickOnAHorizontalSliderSnapsToEleventhsUnlessShiftIsHeld)
{
   show("new GuiSliderCtrl(Probe) { position = \"10 10\"; extent = \"120 30\"; range = \"0 1\"; ticks = 10; };");
   struct Case
   {
      S32 localX;
      U8 modifier;
      F32 value;
   };
   // The track is 110 wide, from local x 5 to 115, and ten ticks cut it into eleven steps. At 21
   // the fraction is 16/110, or 1.6 steps, which rounds to 2/11; at 60 it is 5.5 steps, giving
   // 6/11. With Shift the fraction stays as it is, so 38 gives 33/110. At 0 the fraction would be
   // negative and is pinned.
   const std::vector<Case> cases = {
      {5, 0, 0.0f},
      {15, 0, 1.0f / 11.0f},
      {21, 0, 2.0f / 11.0f},
      {60, 0, 6.0f / 11.0f},
      {114, 0, 1.0f},
      {0, 0, 0.0f},
      {38, InputModifier::LeftShift, 33.0f / 110.0f},
      {38, InputModifier::RightShift, 33.0f / 110.0f},
      {60, InputModifier::LeftShift, 0.5f},
      {114, InputModifier::LeftShift, 109.0f / 110.0f},
   };
   for (const Case& test : cases)
   {
      SCOPED_TRACE(test.localX);
      // The modifier is traced too, since several positions occur both with and without Shift.
      SCOPED_TRACE(int(test.modifier));
      clickAt(10 + test.localX, 20, test.modifier);
      EXPECT_NEAR(test.value, sliderValue(), 1e-6f);
   }
}

TEST_F(PickerInputTest, DragsPastEitherEndPinTheValueAndAVerticalSliderRunsDownward)
{
   show("new GuiSliderCtrl(Probe) { position = \"10 10\"; extent = \"120 30\"; };");
   moveTo(70, 20);
   pressWith(0);
   // Left of the control, which starts at 10: the drag still reaches the slider and pins it at the
   // low end.
   moveTo(2, 20);
   EXPECT_EQ(0.0f, sliderValue());
   moveTo(300, 20);
   EXPECT_EQ(1.0f, sliderValue());
   release();
   run("Form.delete();");

   // Taller than wide, so the slider is vertical and the value grows from top to bottom.
   show("new GuiSliderCtrl(Probe) { position = \"10 10\"; extent = \"30 120\"; range = \"2 4\"; };");
   clickAt(20, 10);
   EXPECT_EQ(2.0f, sliderValue());
   // The last pixel row, local y 119, lies past the end of the track at 115 and is pinned to 4.
   clickAt(20, 129);
   EXPECT_EQ(4.0f, sliderValue());
   // Local y 60 is (60 - 5) / 110, or half way, and 2 + 0.5 * 2 is 3. Shift keeps it from
   // snapping.
   clickAt(20, 70, InputModifier::LeftShift);
   EXPECT_NEAR(3.0f, sliderValue(), 1e-6f);
}

TEST_F(PickerInputTest, TheSlidersCommandsCallbackAndVariableFollowItsValue)
{
   run("$alt = 0; $cmd = 0; $drags = 0; $who = 0;"
       "function Probe::onMouseDragged(%this) { $drags++; }");
   show("new GuiSliderCtrl(Probe) { position = \"10 10\"; extent = \"120 30\"; variable = \"$volume\"; value = 0.25;"
        "  altCommand = \"$alt++; $who = $ThisControl;\"; command = \"$cmd++;\"; };");
   // The wake sets the variable but runs no AltCommand.
   EXPECT_EQ("0.25", eval("$volume"));
   EXPECT_EQ("0", eval("$alt"));

   // The press runs altCommand and the release runs command, so one click raises both counters
   // once.
   clickAt(70, 20);
   EXPECT_EQ("1 1", eval("$alt SPC $cmd"));
   // While altCommand runs, $ThisControl holds the slider's id.
   EXPECT_EQ(std::to_string(find("Probe")->getId()), eval("$who"));

   // The press is a change too.
   pressWith(0);
   moveTo(80, 20);
   moveTo(90, 20);
   moveTo(100, 20);
   EXPECT_EQ("3", eval("$drags"));
   // One from the click, one from this press and three from the moves make 5; command still stands
   // at 1 because it waits for the release.
   EXPECT_EQ("5 1", eval("$alt SPC $cmd"));
   release();
   EXPECT_EQ("5 2", eval("$alt SPC $cmd"));
   EXPECT_EQ(eval("Probe.getValue()"), eval("$volume"));
   EXPECT_EQ(nullptr, canvas()->getMouseLockHolder());
}

TEST_F(PickerInputTest, TheArrowsAlongTheTrackMoveAFocusedSliderATickAndEndTheChange)
{
   // Keys in order on a slider of range 0..1 at 0.5; each row gives the
   // value after the key, in elevenths with ten ticks and in tenths without.
   struct Case
   {
      const char* name;
      const char* fields;
      U16 key;
      U8 modifier;
      F32 value;
      bool changes;
   };
   const F32 eleventh = 1.0f / 11.0f;
   // Rows with empty fields go on with the slider and value of the row before, so their order
   // matters: 6, 5 and 4 elevenths follow one another. A row with fields starts a new slider at
   // 0.5.
   const std::vector<Case> cases = {
      {"ticks, Right", "ticks = 10; extent = \"120 30\";", KeyCode::Right, 0, 6 * eleventh, true},
      {"ticks, Left", "", KeyCode::Left, 0, 5 * eleventh, true},
      {"ticks, Left", "", KeyCode::Left, 0, 4 * eleventh, true},
      {"across the track", "", KeyCode::Up, 0, 4 * eleventh, false},
      {"with Shift", "", KeyCode::Right, InputModifier::LeftShift, 4 * eleventh, false},
      {"no ticks, Right", "ticks = 0; extent = \"120 30\";", KeyCode::Right, 0, 0.6f, true},
      {"vertical, Down", "ticks = 0; extent = \"30 120\";", KeyCode::Down, 0, 0.6f, true},
      {"vertical, Up", "", KeyCode::Up, 0, 0.5f, true},
      {"vertical, Right", "", KeyCode::Right, 0, 0.5f, false},
   };
   for (const Case& test : cases)
   {
      SCOPED_TRACE(test.name);
      if (*test.fields)
      {
         // The first row finds no Form to delete.
         if (find("Form"))
            run("Form.delete();");
         show(std::string("new GuiSliderCtrl(Probe) { position = \"10 10\"; value = 0.5; Profile = FocusProfile;"
                          "  command = \"$cmd++;\"; altCommand = \"$alt++;\"; ") +
              test.fields + " };");
         // Keys go to the first responder, so the slider must take the focus after each rebuild.
         find("Probe")->setFirstResponder();
      }
      // Reset for each key, so that the counts below belong to this key alone.
      run("$cmd = 0; $alt = 0;");
      keyDown(test.key, test.modifier);
      keyUp(test.key, test.modifier);
      EXPECT_NEAR(test.value, sliderValue(), 1e-6f);
      // An arrow key ends its change at once, so both commands run exactly once; a key that
      // changes nothing runs neither.
      EXPECT_EQ(test.changes ? "1 1" : "0 0", eval("$cmd SPC $alt"));
   }
   // At the end of the track the value stays.
   for (int i = 0; i < 8; ++i)
      keyDown(KeyCode::Down);
   // The vertical slider stood at 0.5, so five steps of a tenth reach the end and the other three
   // must not pass it.
   EXPECT_EQ(1.0f, sliderValue());
}

TEST_F(PickerInputTest, DegenerateSlidersGiveFiniteValuesInTheirRange)
{
   struct Case
   {
      const char* name;
      const char* fields;
      F32 low;
      F32 high;
   };
   // low and high are given in ascending order even for the reversed range, since the checks
   // compare against them directly.
   const std::vector<Case> cases = {
      {"empty range", "range = \"5 5\";", 5.0f, 5.0f},
      {"ticks -1", "ticks = -1;", 0.0f, 1.0f},
      {"two billion ticks", "ticks = 2000000000;", 0.0f, 1.0f},
      {"width 10", "extent = \"10 8\";", 0.0f, 1.0f},
      {"width 9", "extent = \"9 8\";", 0.0f, 1.0f},
      {"reversed range", "range = \"1 0\";", 0.0f, 1.0f},
   };
   for (const Case& test : cases)
   {
      SCOPED_TRACE(test.name);
      // The case's fields come after the default extent, so a case may set its own.
      show(std::string("new GuiSliderCtrl(Probe) { position = \"10 10\"; extent = \"120 30\"; ") + test.fields +
           " };");
      // 0 and 300 lie outside the control, 12 and 15 inside even the narrow ones, and 60 only
      // inside the wide ones.
      for (S32 x : {0, 12, 15, 60, 300})
      {
         clickAt(x, 15);
         // After the click comes a drag from x + 3 to x + 40, so both ways of setting the value
         // are tried at each place.
         moveTo(x + 3, 15);
         pressWith(0);
         moveTo(x + 40, 15);
         release();
         const F32 value = sliderValue();
         EXPECT_TRUE(std::isfinite(value));
         EXPECT_GE(value, test.low);
         EXPECT_LE(value, test.high);
         const RectI& thumb = find<GuiSliderCtrl>("Probe")->getThumb();
         EXPECT_GE(thumb.point.x, -4);
         EXPECT_LE(thumb.point.x, 120);
      }
      if (std::string(test.name) == "empty range")
      {
         // An empty range gives no fraction of the way along, so the thumb has to rest at the low
         // end.
         EXPECT_EQ(-4, find<GuiSliderCtrl>("Probe")->getThumb().point.x);
      }
      run("Form.delete();");
   }
}

TEST_F(PickerInputTest, ThePickersSelectorFollowsTheMouseAndItsCommandsRunOnReleaseAndDrag)
{
   run("$cmd = 0; $alt = 0;");
   show("new GuiColorPickerCtrl(Probe) { position = \"10 10\"; DisplayMode = \"HorizColor\";"
        "  command = \"$cmd++;\"; altCommand = \"$alt++;\"; };");
   // Canvas (50, 20) less the control's (10, 10) gives the selector "40 10". The click runs
   // command but not altCommand.
   clickAt(50, 20);
   EXPECT_EQ("40 10", eval("Probe.getSelectorPos()"));
   EXPECT_EQ("1 0", eval("$cmd SPC $alt"));

   moveTo(60, 20);
   pressWith(0);
   moveTo(70, 22);
   moveTo(500, 22);
   // The move to 500 is pinned at the picker's edge, while y 22 becomes 12. Each of the two moves
   // ran altCommand once, and command waits for the release.
   EXPECT_EQ("137 12", eval("Probe.getSelectorPos()"));
   EXPECT_EQ("1 2", eval("$cmd SPC $alt"));
   release();
   EXPECT_EQ("2 2", eval("$cmd SPC $alt"));
   EXPECT_EQ(nullptr, canvas()->getMouseLockHolder());

   // With ActionOnMove the command waits for the read-backs: drags run no
   // altCommand.
   run("Probe.ActionOnMove = 1;");
   moveTo(60, 20);
   pressWith(0);
   moveTo(70, 22);
   release();
   // The drag left altCommand at 2, but the release still ran command.
   EXPECT_EQ("3 2", eval("$cmd SPC $alt"));
}

TEST_F(PickerInputTest, ADropperFollowsTheMouseWithoutAPressAndRunsAltCommandOnRelease)
{
   run("$cmd = 0; $alt = 0;");
   show("new GuiColorPickerCtrl(Probe) { position = \"10 10\"; DisplayMode = \"Dropper\";"
        "  command = \"$cmd++;\"; altCommand = \"$alt++;\"; };");
   moveTo(50, 20);
   EXPECT_EQ("40 10", eval("Probe.getSelectorPos()"));
   pressWith(0);
   // The button is down here, yet a dropper takes no mouse lock.
   EXPECT_EQ(nullptr, canvas()->getMouseLockHolder());
   release();
   EXPECT_EQ("0 1", eval("$cmd SPC $alt"));
}

TEST_F(PickerInputTest, ThePalletIgnoresTheSelectorButRunsItsCommand)
{
   run("$cmd = 0;");
   // Without a DisplayMode the picker is in its default mode, where a click leaves the selector at
   // "0 0".
   show("new GuiColorPickerCtrl(Probe) { position = \"10 10\"; command = \"$cmd++;\"; };");
   clickAt(50, 20);
   EXPECT_EQ("0 0", eval("Probe.getSelectorPos()"));
   EXPECT_EQ("1", eval("$cmd"));
}

TEST_F(PickerInputTest, CommandsThatDeleteTheirControlEndItsHandlingQuietly)
{
   struct Case
   {
      const char* name;
      const char* declaration;
      bool drag;
   };
   // drag tells whether the mouse moves between press and release. The first case needs no move,
   // because altCommand already deletes the Form on the press.
   const std::vector<Case> cases = {
      {"slider altCommand on the press",
       "new GuiSliderCtrl(Probe) { position = \"10 10\"; extent = \"120 30\"; altCommand = \"Form.delete();\"; };",
       false},
      {"slider command on the release",
       "new GuiSliderCtrl(Probe) { position = \"10 10\"; extent = \"120 30\"; command = \"Form.delete();\"; };",
       true},
      {"slider drag callback",
       "new GuiSliderCtrl(Dragger) { position = \"10 10\"; extent = \"120 30\"; };", true},
      {"picker command on the release",
       "new GuiColorPickerCtrl(Probe) { position = \"10 10\"; command = \"Form.delete();\"; };", true},
      {"picker altCommand on a drag",
       "new GuiColorPickerCtrl(Probe) { position = \"10 10\"; altCommand = \"Form.delete();\"; };", true},
   };
   // Tied to the name Dragger, so the callback deletes the Form only in the one case that uses
   // this name.
   run("function Dragger::onMouseDragged(%this) { Form.delete(); }");
   for (const Case& test : cases)
   {
      SCOPED_TRACE(test.name);
      show(test.declaration);
      moveTo(50, 20);
      pressWith(0);
      if (test.drag)
         moveTo(60, 20);
      // In some cases the control is already gone by now, so the canvas has to take a release
      // without it.
      release();
      EXPECT_EQ(nullptr, Sim::lookupObject("Form"));
      // A lock left behind would point at a deleted control.
      EXPECT_EQ(nullptr, canvas()->getMouseLockHolder());
      // Clears up after a case that failed, so the next one can use the names again.
      run("if (isObject(Form)) Form.delete();");
   }
}

TEST_F(PickerInputTest, ASplashCallsClickOnceForAKeyAndOnceForAMousePress)
{
   run("$clicks = 0; function FB::click(%this) { $clicks++; }");
   // The splash is itself the content, and it needs both the focus profile and the first responder
   // to get the key.
   run("new GuiFadeinBitmapCtrl(FB) { profile = FocusProfile; extent = \"320 320\"; }; Canvas.setContent(FB);"
       "FB.makeFirstResponder(1);");
   keyDown(KeyCode::Space);
   keyUp(KeyCode::Space);
   EXPECT_EQ("1", eval("$clicks"));
   // A press and its release together add one click, just as the key's down and up did.
   clickAt(100, 100);
   EXPECT_EQ("2", eval("$clicks"));
}
