// The choice controls drawn into a real frame: text-list rows with hidden
// and clipped columns and the selected row's highlight, the pop-up's colour
// box in the closed control and on a row of its list, and the list box's
// colour swatch.
#include "guiWindowFixture.h"
#include "pixelColours.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "dgl/dgl.h"
#include "gui/controls/guiListBoxCtrl.h"
#include "gui/controls/guiPopUpMenuCtrl.h"
#include "gui/controls/guiTextListCtrl.h"
#include "platform/glBinding.h"

#include <string>
#include <vector>

namespace
{
class ListControlsDrawing : public GuiWindowFixture
{
protected:
   void SetUp() override
   {
      GuiWindowFixture::SetUp();
      if (IsSkipped() || HasFatalFailure())
         return;
      Con::evaluateText("new GuiControlProfile(GuiDefaultProfile) { fontType = \"DejaVu Sans\"; fontSize = 14;"
                        "  fontColor = \"255 255 255\"; fontColorHL = \"255 255 0\"; fontColorNA = \"255 255 255\";"
                        "  fillColorHL = \"0 0 200\"; borderColorHL = \"0 200 0\"; fillColorNA = \"0 0 0\";"
                        "  borderColorNA = \"0 0 0\"; textOffset = \"4 0\"; };"
                        "new GuiControl(Holder) { extent = \"320 320\"; };");
      mHolder = dynamic_cast<GuiControl*>(Sim::lookupObject("Holder"));
      mHolder->awaken();
      clearFrame();
   }

   static void clearFrame()
   {
      DGL::setDrawClipRect(RectI(0, 0, 320, 320));
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
   }

   // A control built from script in the awake holder.
   template <class T>
   T* make(const std::string& script, const char* name)
   {
      Con::evaluateText(script.c_str());
      T* control = dynamic_cast<T*>(Sim::lookupObject(name));
      mHolder->addObject(control);
      return control;
   }

   // Draws the control at its own position (the holder sits at the corner).
   static void draw(GuiControl* control)
   {
      clearFrame();
      const RectI rect(control->getPosition(), control->getExtent());
      DGL::setDrawClipRect(rect);
      control->renderControl(rect.point, rect);
      glFinish();
   }

   // Whether any pixel of the area differs from black.
   static bool hasInk(const RectI& area)
   {
      for (S32 y = area.point.y; y < area.point.y + area.extent.y; ++y)
         for (S32 x = area.point.x; x < area.point.x + area.extent.x; ++x)
            if (windowPixel(x, y) != Black)
               return true;
      return false;
   }

   GuiControl* mHolder = nullptr;
};
} // namespace

TEST_F(ListControlsDrawing, HiddenAndTooNarrowColumnsDrawNothing)
{
   auto* list = make<GuiTextListCtrl>("new GuiTextListCtrl(TL) { position = \"20 20\"; fitParentWidth = 0; };", "TL");
   const S32 row = list->getCellSize().y;
   struct Case
   {
      const char* name;
      const char* columns;
      bool clip;
      const char* text;
      S32 inkFrom; // first column that may hold ink, -1 for a row with none
   };
   const Case cases[] = {
      {"a hidden column", "0 -1", false, "\tWWWW", -1},
      {"a 3-pixel column, clipped", "0 3", true, "WWWW\t", -1},
      {"the last column is never clipped", "0 3", true, "\tW", 3 + 4},
      {"unclipped, the narrow column's text runs on", "0 3", false, "WWWW\t", 4},
   };
   for (const Case& test : cases)
   {
      SCOPED_TRACE(test.name);
      Con::evaluateText((std::string("TL.clear(); TL.columns = \"") + test.columns + "\"; TL.clipColumnText = " +
                         (test.clip ? "1" : "0") + "; TL.addRow(1, \"" + test.text + "\");")
                           .c_str());
      draw(list);
      const RectI cell(20, 20, list->getCellSize().x, row);
      if (test.inkFrom < 0)
         EXPECT_FALSE(hasInk(cell));
      else
      {
         EXPECT_TRUE(hasInk(RectI(20 + test.inkFrom, 20, list->getCellSize().x - test.inkFrom, row)));
         EXPECT_FALSE(hasInk(RectI(20, 20, test.inkFrom, row)));
      }
   }
}

TEST_F(ListControlsDrawing, TheSelectedRowIsFramedAndFilled)
{
   auto* list = make<GuiTextListCtrl>("new GuiTextListCtrl(TL) { position = \"20 20\"; fitParentWidth = 0; };", "TL");
   Con::evaluateText("TL.addRow(1, \"a\"); TL.addRow(2, \"b\"); TL.setSelectedRow(1);");
   draw(list);
   const S32 row = list->getCellSize().y;
   const S32 right = 20 + list->getCellSize().x - 1;
   // The frame reaches one pixel above and below the cell; the clip keeps the cell.
   EXPECT_EQ(pixelOf(ColorI(0, 200, 0)), windowPixel(right, 20 + row + row / 2));
   EXPECT_EQ(pixelOf(ColorI(0, 0, 200)), windowPixel(right - 2, 20 + row + row / 2));
   EXPECT_EQ(Black, windowPixel(right - 2, 20 + row / 2));
}

TEST_F(ListControlsDrawing, ColourBoxesShowInTheClosedControlAndOnTheirRow)
{
   auto* popup = make<GuiPopUpMenuCtrl>("new GuiPopUpMenuCtrl(Pop) { position = \"20 20\"; extent = \"120 20\"; };"
                                        "Pop.add(\"Red|255|0|0\", 7); Pop.add(\"Blue|0|0\", 8);"
                                        "Pop.setSelected(7, false);",
                                        "Pop");
   draw(popup);
   // The 15 x 10 box at (l + 4, t + 5), outlined in black.
   EXPECT_EQ(Red, windowPixel(20 + 4 + 7, 20 + 5 + 5));
   EXPECT_EQ(Black, windowPixel(20 + 4, 20 + 5 + 5));

   GuiPopupTextListCtrl* rows = new GuiPopupTextListCtrl(popup);
   rows->addToSimulation();
   rows->setPositionDirect(Point2I(20, 60));
   mHolder->addObject(rows);
   rows->assignCellSize(Point2I(120, rows->getCellSize().y));
   rows->appendRow(7, "Red");
   rows->appendRow(8, "Blue");
   draw(rows);
   const S32 row = rows->getCellSize().y;
   // Rows put the box at (x + 4, y + 2); "Blue|0|0" has one too, in black on black.
   EXPECT_EQ(Red, windowPixel(20 + 4 + 7, 60 + 2 + 5));
   EXPECT_EQ(Black, windowPixel(20 + 4 + 7, 60 + row + 2 + 5));
   EXPECT_TRUE(hasInk(RectI(20 + 4 + 15 + 4, 60 + row, 40, row)));
}

TEST_F(ListControlsDrawing, ASwatchCentreHasItsItemsColour)
{
   auto* box = make<GuiListBoxCtrl>("new GuiListBoxCtrl(LB) { position = \"20 20\"; };"
                                    "LB.addItem(\"plain\"); LB.addItem(\"green\", \"0 1 0\");",
                                    "LB");
   draw(box);
   const S32 row = box->itemSize().y;
   // Centred at (x + textOffset + 3, row top + 8): 5 x 5 inside a 7 x 7 outline.
   EXPECT_EQ(Green, windowPixel(20 + 4 + 3, 20 + row + 8));
   EXPECT_EQ(Black, windowPixel(20 + 4 + 3 - 3, 20 + row + 8));
   EXPECT_EQ(Black, windowPixel(20 + 4, 20 + 8)) << "no swatch on a plain item";
}
