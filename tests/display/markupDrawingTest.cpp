// The markup control drawn into a real frame: link underlines (none for
// "gamelink" targets), the selection in the profile's highlight colours over
// text hidden by alpha 0, alpha above 1 drawing as 1, and colour codes that
// pick from the profile's table only with "allowColorChars".
#include "guiWindowFixture.h"
#include "pixelColours.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "gui/controls/guiMLTextCtrl.h"
#include "platform/glBinding.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Gives the test the selection a drag would make.
class SelectionProbe : public GuiMLTextCtrl
{
public:
   // Both ends are inclusive: first 1 and last 3 cover three characters, the second to the fourth.
   // The members are set directly, so no mouse events are needed.
   void select(U32 first, U32 last)
   {
      mSelectionActive = true;
      mSelectionStart = first;
      mSelectionEnd = last;
   }
};

// Each test builds its control with show(), draws it into a cleared frame with draw(), and then
// reads pixels back through count() or frame().
class MarkupDrawing : public GuiWindowFixture
{
protected:
   void SetUp() override
   {
      GuiWindowFixture::SetUp();
      // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
      // checked here before the script runs.
      if (IsSkipped() || HasFatalFailure())
         return;
      // The colours all differ, so a pixel's colour alone tells whether link, highlight, fill or
      // table entry 2 drew it.
      Con::evaluateText("new GuiControlProfile(GuiDefaultProfile) { fontType = \"DejaVu Sans\"; fontSize = 20;"
                        "  fontColor = \"255 255 255\"; fontColorLink = \"0 0 255\"; fontColorHL = \"250 250 0\";"
                        "  fillColorHL = \"0 90 0\"; fontColors[2] = \"0 255 0\"; };");
   }

   // The control comes back with its lines laid out, so a test can read lines() before the first
   // draw. The caller ends it with deleteSelf().
   SelectionProbe* show(const std::string& markup)
   {
      auto* control = new SelectionProbe;
      control->addToSimulation();
      control->setExtent(Point2I(300, 10));
      control->awaken();
      control->setText(markup.c_str(), U32(markup.size()));
      control->onPreRender();
      return control;
   }

   static void draw(GuiControl* control)
   {
      // The previous draw left the clip at its control's rectangle, so it is widened to the whole
      // frame before the clear.
      DGL::setDrawClipRect(RectI(0, 0, 320, 320));
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      const RectI rect(Point2I(0, 0), control->getExtent());
      DGL::setDrawClipRect(rect);
      control->renderControl(rect.point, rect);
      glFinish();
   }

   // Counts the pixels of a colour in the columns [from, to) of a row band.
   static int count(const Pixel& colour, S32 from, S32 to, S32 top, S32 bottom)
   {
      int found = 0;
      for (S32 y = top; y < bottom; ++y)
         for (S32 x = from; x < to; ++x)
            found += windowPixel(x, y) == colour;
      return found;
   }

   // Pixels go row by row from the top left, so two frames of the same size compare with ==.
   static std::vector<Pixel> frame(S32 width, S32 height)
   {
      std::vector<Pixel> pixels;
      for (S32 y = 0; y < height; ++y)
         for (S32 x = 0; x < width; ++x)
            pixels.push_back(windowPixel(x, y));
      return pixels;
   }

};

} // namespace

TEST_F(MarkupDrawing, LinksAreUnderlinedExceptGameLinks)
{
   const std::string markup = "<a:gamelink_1>no</a> <a:x>other</a>";
   SelectionProbe* text = show(markup);
   draw(text);
   const auto& atoms = text->lines().at(0).atoms;
   // The space between the links is an atom of its own, which makes the second link atom 2.
   ASSERT_EQ(3u, atoms.size());
   const S32 row = atoms[0].y + S32(atoms[0].baseline) + 2;
   // One pixel is left out at each end, so an unbroken underline counts the atom's width less 2.
   const auto under = [&](const GuiMLTextCtrl::MarkupAtom& atom) {
      return count(Blue, atom.x + 1, atom.x + S32(atom.width) - 1, row, row + 1);
   };
   EXPECT_EQ(0, under(atoms[0]));
   EXPECT_EQ(S32(atoms[2].width) - 2, under(atoms[2]));
   EXPECT_GT(count(Blue, atoms[0].x, atoms[0].x + S32(atoms[0].width), 0, row), 0) << "drawn in the link colour";
   text->deleteSelf();
}

TEST_F(MarkupDrawing, AlphaZeroHidesAllButTheSelection)
{
   SelectionProbe* text = show("<shadow:1:1><shadowcolor:ff0000>abcde");
   text->setAlpha(0.0f);
   const auto& atom = text->lines().at(0).atoms.at(0);
   // Selects "bcd" of "abcde".
   text->select(atom.textStart + 1, atom.textStart + 3);
   draw(text);
   GFont* font = atom.style->font->get();
   const UTF16* units = text->textBuffer().utf16Text();
   // The selection spans from the width of "a" to the width of "abcd".
   const S32 selectedFrom = atom.x + S32(font->textWidthWideN(units + atom.textStart, 1));
   const S32 selectedTo = atom.x + S32(font->textWidthWideN(units + atom.textStart, 4));
   const S32 bottom = text->getExtent().y;
   // The count must equal the area, so a single pixel of text or red shadow here fails the test.
   EXPECT_EQ((selectedFrom - 0) * bottom, count(Black, 0, selectedFrom, 0, bottom)) << "unselected a";
   EXPECT_EQ(0, count(Black, selectedFrom + 1, selectedTo, 0, bottom)) << "the selection is filled";
   EXPECT_GT(count(Pixel{250, 250, 0, 255}, selectedFrom, selectedTo, 0, bottom), 0);
   EXPECT_EQ((300 - selectedTo - 2) * bottom, count(Black, selectedTo + 2, 300, 0, bottom)) << "unselected e";
   text->deleteSelf();
}

TEST_F(MarkupDrawing, AlphaAboveOneDrawsAsOne)
{
   SelectionProbe* text = show("Alpha");
   draw(text);
   // Copied now because the next draw clears the frame.
   const std::vector<Pixel> atOne = frame(120, text->getExtent().y);
   text->setAlpha(5.0f);
   draw(text);
   EXPECT_EQ(atOne, frame(120, text->getExtent().y));
   text->deleteSelf();
}

TEST_F(MarkupDrawing, ColourCodesPickFromTheTableOnlyWhenAllowed)
{
   // The hex escape ends at the first H, which is no hex digit; a letter from A to F there would
   // be read as part of the code.
   SelectionProbe* text = show("xx\x03HHHH");
   draw(text);
   EXPECT_EQ(0, count(Green, 0, 300, 0, text->getExtent().y));
   EXPECT_GT(count(White, 0, 300, 0, text->getExtent().y), 0);
   Con::evaluateText((std::string(text->idText()) + ".allowColorChars = 1;").c_str());
   // No onPreRender() comes between, so the flag has to take effect in the drawing itself.
   draw(text);
   EXPECT_GT(count(Green, 0, 300, 0, text->getExtent().y), 0);
   text->deleteSelf();
}
