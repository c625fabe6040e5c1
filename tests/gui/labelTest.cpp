// Labels awake on a canvas without a window: the bound variable read on
// wake (cut to "maxLength" at a whole code point) and followed each frame
// except for empty values and changes of letter case, the display capacity
// cut at a whole code point while scripts keep the whole text, and auto-size
// from the pinned font's measures; labels and buttons on the fallback
// profile keep their text without a font.
#include "console/console.h"
#include "dgl/gFont.h"
#include "gui/controls/guiButtonCtrl.h"
#include "gui/controls/guiTextCtrl.h"
#include "gui/support/windowlessCanvas.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class LabelTest : public WindowlessCanvasTest
{
protected:
   void SetUp() override
   {
      WindowlessCanvasTest::SetUp();
      run("new GuiControlProfile(GuiDefaultProfile) { fontType = \"DejaVu Sans\"; fontSize = 14; };"
          "new GuiControlProfile(FittedProfile : GuiDefaultProfile) { autoSizeWidth = 1; autoSizeHeight = 1; };"
          "new GuiControlProfile(TallProfile : GuiDefaultProfile) { autoSizeHeight = 1; };");
   }

   // A label in a content of its own; fields in script syntax.
   GuiTextCtrl* showLabel(const std::string& fields)
   {
      run("if (isObject(Form)) Form.delete();"
          "new GuiControl(Form) { extent = \"320 320\"; new GuiTextCtrl(Label) { " +
          fields + " }; }; Canvas.setContent(Form);");
      return find<GuiTextCtrl>("Label");
   }

   void nextFrame() { canvas()->preRenderWalk(); }
};
} // namespace

TEST_F(LabelTest, ABoundLabelFollowsItsVariableButNotEmptyValuesOrLetterCase)
{
   run("$tv = \"Hello\";");
   GuiTextCtrl* label = showLabel("variable = \"$tv\"; text = \"ignored\";");
   EXPECT_STREQ("Hello", label->getText());
   struct Step
   {
      const char* value;
      const char* shown;
   };
   for (const Step& step : {Step{"", "Hello"}, Step{"HELLO", "Hello"}, Step{"Bye", "Bye"}, Step{"bye", "Bye"}})
   {
      Con::writeVariable("$tv", step.value);
      nextFrame();
      EXPECT_STREQ(step.shown, label->getText()) << "after \"" << step.value << "\"";
   }
}

TEST_F(LabelTest, WakingReadsTheVariableCutToMaxLengthAtAWholeCodePoint)
{
   struct Case
   {
      const char* fields;
      const char* shown;
   };
   const Case cases[] = {
      {"variable = \"$neverSet\"; text = \"kept?\";", ""},
      {"variable = \"$long\"; maxLength = 5;", "abcde"},
      {"variable = \"$long\"; maxLength = -3;", ""},
      {"variable = \"$long\"; maxLength = 100000;", "abcdefgh"},
      {"variable = \"$accented\"; maxLength = 4;", "abc"},
      {"variable = \"$accented\"; maxLength = 5;", "abc\xC3\xA9"},
   };
   for (const Case& test : cases)
   {
      // Each wake writes the cut value back to the variable.
      run("$long = \"abcdefgh\"; $accented = \"abc\xC3\xA9z\";");
      EXPECT_STREQ(test.shown, showLabel(test.fields)->getText()) << test.fields;
   }
}

TEST_F(LabelTest, OnlyTheDrawnTextIsCutAtTheDisplayCapacity)
{
   GuiTextCtrl* label = showLabel("");
   const std::string ascii(1500, 'x');
   label->setText(ascii.c_str());
   EXPECT_EQ(1024U, label->displayedLength());
   EXPECT_EQ(ascii, label->getText());
   const std::string accented = std::string(1023, 'x') + "\xC3\xA9";
   label->setText(accented.c_str());
   EXPECT_EQ(1023U, label->displayedLength());
   EXPECT_EQ(accented, eval("Label.getValue()"));
   EXPECT_EQ(accented, eval("Label.text"));
}

TEST_F(LabelTest, AutoSizeTakesTheFontsMeasuresAndTheVariableTakesTheText)
{
   struct Case
   {
      const char* profile;
      bool fitsWidth;
   };
   for (const Case& test : {Case{"FittedProfile", true}, Case{"TallProfile", false}})
   {
      SCOPED_TRACE(test.profile);
      GuiTextCtrl* label =
         showLabel(std::string("Profile = ") + test.profile + "; extent = \"77 9\"; variable = \"$fitted\";");
      GFont* font = label->getProfile()->getFont();
      ASSERT_NE(nullptr, font);
      label->setText("Korval fits");
      const S32 width = test.fitsWidth ? S32(font->textWidth("Korval fits")) : 77;
      EXPECT_EQ(Point2I(width, S32(font->getHeight()) + 4), label->getExtent());
      EXPECT_EQ("Korval fits", eval("$fitted"));
   }
}

namespace
{
class FallbackProfileTest : public WindowlessCanvasTest
{
};
} // namespace

TEST_F(FallbackProfileTest, LabelsAndButtonsOnTheFallbackProfileKeepTheirTextWithoutAFont)
{
   run("new GuiControl(Form) { extent = \"320 320\";"
       "  new GuiTextCtrl(Label) { text = \"start\"; extent = \"50 20\"; };"
       "  new GuiButtonCtrl(Ok) { text = \"OK\"; command = \"$clicked = 1;\"; }; };"
       "Canvas.setContent(Form);");
   GuiTextCtrl* label = find<GuiTextCtrl>("Label");
   ASSERT_TRUE(label->isAwake());
   ASSERT_TRUE(label->getProfile()->isFallback());
   EXPECT_EQ(nullptr, label->getProfile()->getFont());
   label->setText("changed");
   EXPECT_STREQ("changed", label->getText());
   EXPECT_EQ(Point2I(50, 20), label->getExtent());
   run("Ok.performClick();");
   EXPECT_EQ("1 OK", eval("$clicked SPC Ok.getText()"));
}
