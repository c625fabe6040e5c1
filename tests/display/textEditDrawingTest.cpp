// Text edits drawn into a real frame: the selected run over a fill in
// fontColorSEL, a password field drawing the mask's width per character, and
// the slider's arrow column with its held arrow.
#include "guiWindowFixture.h"
#include "pixelColours.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "gui/controls/guiTextEditCtrl.h"
#include "gui/controls/guiTextEditSliderCtrl.h"
#include "platform/glBinding.h"

#include <string>
#include <vector>

namespace
{
// Each test makes one control by script, draws it straight into the window rather than through a
// canvas, and compares pixels read back from that window. SetUp must have made GuiDefaultProfile
// first, because the expected colours come from it.
class TextEditDrawing : public GuiWindowFixture
{
protected:
   TextEditDrawing() : GuiWindowFixture(GuiWindowSize) {}

   void SetUp() override
   {
      GuiWindowFixture::SetUp();
      // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
      // asked about here before the script runs.
      if (IsSkipped() || HasFatalFailure())
         return;
      // Selection, fill and font have different colours, none of them black, so one pixel tells
      // which part drew it.
      Con::evaluateText("new GuiControlProfile(GuiDefaultProfile) { fontType = \"DejaVu Sans\"; fontSize = 14;"
                        "  fontColor = \"255 255 255\"; fontColorHL = \"255 255 0\"; fontColorSEL = \"0 0 200\";"
                        "  fillColor = \"0 90 0\"; canKeyFocus = 1; };");
   }

   // The control is found again by the name Probe, so each test deletes its control at the end to
   // free the name. The fields are script text and need their own semicolons.
   template <class T>
   static T* awake(const std::string& fields)
   {
      Con::evaluateText(("new " + std::string(T::ownClassRep()->className()) + "(Probe) { extent = \"200 24\"; " +
                         fields + " };")
                           .c_str());
      T* control = dynamic_cast<T*>(Sim::lookupObject("Probe"));
      control->awaken();
      return control;
   }

   // Leaves the clip at the whole window, so a test sets its own clip rect after this call, not
   // before.
   static void clearFrame()
   {
      DGL::setDrawClipRect(RectI(Point2I(0, 0), GuiWindowSize));
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
   }

   // The first and last columns in the rows holding a pixel other than black.
   static void inkColumns(const RectI& area, S32& first, S32& last)
   {
      // Both stay -1 when the area holds no ink; the password test asserts on that before it
      // measures.
      first = last = -1;
      for (S32 x = area.point.x; x < area.point.x + area.extent.x; ++x)
         for (S32 y = area.point.y; y < area.point.y + area.extent.y; ++y)
            if (windowPixel(x, y) != Black)
            {
               if (first < 0)
                  first = x;
               last = x;
               // One inked pixel settles a column, so the remaining rows are skipped.
               break;
            }
   }

};
} // namespace

TEST_F(TextEditDrawing, TheSelectedRunIsFilledWithTheSelectionColour)
{
   auto* edit = awake<GuiTextEditCtrl>("text = \"hello world\";");
   GFont* font = edit->getProfile()->getFont();
   edit->setCursorPos(0);
   Con::evaluateText("Probe.selectAllText();");
   clearFrame();
   const RectI rect(20, 20, 200, 24);
   DGL::setDrawClipRect(rect);
   edit->drawText(rect, true);
   glFinish();
   const S32 textX = edit->getTextX();
   const S32 runWidth = S32(font->textWidth("hello world"));
   // The fill's top row lies above the glyphs.
   EXPECT_EQ((Pixel{0, 0, 200, 255}), windowPixel(textX + 2, rect.point.y));
   EXPECT_EQ((Pixel{0, 0, 200, 255}), windowPixel(textX + runWidth - 2, rect.point.y));
   // Just past either end the row must still be black: the fill covers the run, not the whole 200
   // pixel field.
   EXPECT_EQ(Black, windowPixel(textX + runWidth + 4, rect.point.y));
   EXPECT_EQ(Black, windowPixel(textX - 2, rect.point.y));
   edit->deleteSelf();
}

TEST_F(TextEditDrawing, APasswordFieldDrawsTheMaskPerCharacter)
{
   auto* edit = awake<GuiTextEditCtrl>("text = \"abcdef\"; password = 1; passwordMask = \"#\";");
   GFont* font = edit->getProfile()->getFont();
   clearFrame();
   const RectI rect(20, 20, 200, 24);
   DGL::setDrawClipRect(rect);
   edit->drawText(rect, false);
   glFinish();
   S32 first = 0, last = 0;
   inkColumns(rect, first, last);
   // Six letters give six masks. The text width bounds where the ink may end, while the ink width,
   // give or take a pixel, is what it must span.
   const S32 maskWidth = S32(font->textWidth("######"));
   const S32 inkWidth = S32(font->inkWidth("######"));
   ASSERT_GE(first, 0);
   EXPECT_GE(first, edit->getTextX());
   EXPECT_LE(last, edit->getTextX() + maskWidth);
   // Both columns are inclusive, hence the + 1: ink from 25 to 84 is 60 wide.
   EXPECT_GE(last - first + 1, inkWidth - 1);
   EXPECT_LE(last - first + 1, inkWidth + 1);
   edit->deleteSelf();
}

TEST_F(TextEditDrawing, TheSliderDrawsItsArrowColumnBesideTheText)
{
   auto* slider = awake<GuiTextEditSliderCtrl>("range = \"0 10\";");
   slider->setText("5");
   clearFrame();
   const RectI rect(20, 20, 200, 24);
   DGL::setDrawClipRect(rect);
   slider->renderControl(rect.point, rect);
   glFinish();
   // The arrow column takes the right end of the 200 pixel control.
   const S32 left = rect.point.x + 200 - GuiTextEditSliderCtrl::ArrowWidth;
   // The column's fill, its divider lines in fontColor and the black arrows.
   EXPECT_EQ((Pixel{0, 90, 0, 255}), windowPixel(left + 2, rect.point.y + 2));
   EXPECT_EQ(White, windowPixel(left, rect.point.y + 5));
   // Row 12 is the middle of the 24 pixel height, where the line between the two arrows runs; the
   // arrows are sampled four rows above and below it, at 8 and 16.
   EXPECT_EQ(White, windowPixel(left + 5, rect.point.y + 12));
   EXPECT_EQ(Black, windowPixel(left + 7, rect.point.y + 8));
   EXPECT_EQ(Black, windowPixel(left + 7, rect.point.y + 16));
   slider->deleteSelf();
}
