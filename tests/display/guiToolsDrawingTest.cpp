// The GUI tool controls drawn into a real 640 x 480 frame: the filter's
// fill, outline, diagonal, curve and knots; a graph's bars and line in their
// plots' colours; the separator's lowered lines around a caption; the
// vector-field control's green tint; the menu bar's fill, hovered and
// pressed menus with bitmaps from a generated array, its drop-down with a
// check mark, a separator row and a submenu arrow; and the source view's
// margin signs, text and highlights.
#include "guiWindowFixture.h"
#include "pixelColours.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "dgl/textureManager.h"
#include "gui/core/guiCanvas.h"
#include "gui/editor/dbgFileView.h"
#include "gui/editor/guiMenuBar.h"
#include "gui/support/bitmapArrayPicture.h"
#include "platform/glBinding.h"

#include <string>
#include <vector>

namespace
{
class GuiToolsDrawing : public GuiWindowFixture
{
protected:
   GuiToolsDrawing() : GuiWindowFixture(GuiWindowSize) {}

   void SetUp() override
   {
      GuiWindowFixture::SetUp();
      if (IsSkipped() || HasFatalFailure())
         return;
      Con::evaluateText("new GuiControlProfile(GuiDefaultProfile) { fontType = \"DejaVu Sans\"; fontSize = 14;"
                        "  fontColor = \"255 255 255\"; modal = 1; };");
   }

   // Builds the tree from script text, wakes it and draws it at the corner
   // over black.
   static GuiControl* drawTree(const std::string& script, const char* root, F32 clearBlue = 0.0f)
   {
      Con::evaluateText(script.c_str());
      GuiControl* control = dynamic_cast<GuiControl*>(Sim::lookupObject(root));
      control->awaken();
      control->preRenderWalk();
      drawControl(control, clearBlue);
      return control;
   }

   static void drawControl(GuiControl* control, F32 clearBlue = 0.0f)
   {
      DGL::setDrawClipRect(RectI(Point2I(0, 0), GuiWindowSize));
      glClearColor(0, 0, clearBlue, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      const RectI rect(Point2I(0, 0), control->getExtent());
      control->renderControl(rect.point, rect);
      glFinish();
   }

   // Whether any pixel of the column x in rows from..to has the colour.
   static bool columnHas(S32 x, S32 from, S32 to, const Pixel& colour)
   {
      for (S32 y = from; y <= to; ++y)
         if (windowPixel(x, y) == colour)
            return true;
      return false;
   }
};
} // namespace

TEST_F(GuiToolsDrawing, FilterDrawsItsFrameDiagonalCurveAndKnots)
{
   // 124 x 104: an inner area of 120 x 100, seven knots 20 pixels apart.
   GuiControl* root = drawTree("new GuiFilterCtrl(Filter) { extent = \"124 104\"; };"
                               "Filter.setValue(\"0 0 0 0.5 0 0 0\");",
                               "Filter", 1.0f);
   // Over a blue background.
   EXPECT_EQ(windowPixel(0, 0), Black);
   EXPECT_EQ(windowPixel(123, 50), Black);
   EXPECT_EQ(windowPixel(124, 50), Blue);
   EXPECT_EQ(windowPixel(10, 20), White);
   // The diagonal from (2, 102) to (122, 2) in 0.9 grey where the curve isn't.
   EXPECT_TRUE(columnHas(100, 19, 23, Pixel{230, 230, 230, 255}));
   // The curve in 0.4 grey: flat along the bottom between the zero knots.
   EXPECT_TRUE(columnHas(110, 100, 103, Pixel{102, 102, 102, 255}));
   // Knot j at (20 j, 100 - 100 value), 5 x 5.
   EXPECT_EQ(windowPixel(62, 52), Red);
   EXPECT_EQ(windowPixel(22, 102), Red);
   EXPECT_EQ(windowPixel(122, 102), Red);
   root->deleteSelf();

   // A lone knot stands at the left edge; nothing divides by zero.
   root = drawTree("new GuiFilterCtrl(Lone) { extent = \"124 104\"; controlPoints = 1; };", "Lone");
   EXPECT_EQ(windowPixel(2, 102), Red);
   root->deleteSelf();
}

TEST_F(GuiToolsDrawing, GraphDrawsBarsAndALineInThePlotsColours)
{
   GuiControl* root = drawTree("new GuiGraphCtrl(Graph) { extent = \"200 100\"; };"
                               "for ($i = 0; $i < 10; $i++) Graph.addDatum(1, 5);"
                               "Graph.setGraphType(1, \"Bar\");"
                               "for ($i = 0; $i < 200; $i++) Graph.addDatum(2, 0.5);",
                               "Graph");
   drawControl(root);
   // Bars of samples 1 to 9 (the newest at the left) up to 100 - 95 = 5.
   EXPECT_EQ(windowPixel(5, 50), Red);
   EXPECT_EQ(windowPixel(5, 8), Red);
   EXPECT_NE(windowPixel(5, 2), Red);
   EXPECT_NE(windowPixel(50, 80), Red);
   // The line of 0.5 at a scale of 1: 100 - 47 = 53.
   EXPECT_TRUE(columnHas(120, 52, 54, Green));
   root->deleteSelf();
}

TEST_F(GuiToolsDrawing, SeparatorsDrawLoweredLinesAroundTheirCaption)
{
   Con::evaluateText("new GuiControlProfile(SeparatorProfile : GuiDefaultProfile) { fillColor = \"0 0 200\";"
                     "  bevelColorHL = \"0 200 0\"; borderColor = \"200 0 0\"; };");
   const Pixel border{200, 0, 0, 255}, bevel{0, 200, 0, 255}, fill{0, 0, 200, 255};
   GuiControl* root = drawTree("new GuiSeparatorCtrl(Vertical) { profile = SeparatorProfile; extent = \"20 100\";"
                               "  caption = \"Ignored\"; };",
                               "Vertical");
   // From (10, 2), two wide: the left edge's colour, then the right edge's.
   EXPECT_EQ(windowPixel(10, 50), border);
   EXPECT_EQ(windowPixel(11, 50), bevel);
   EXPECT_EQ(windowPixel(10, 1), Black);
   EXPECT_EQ(windowPixel(12, 50), Black);
   root->deleteSelf();

   root = drawTree("new GuiSeparatorCtrl(Horizontal) { profile = SeparatorProfile; type = \"Horizontal\";"
                   "  extent = \"200 20\"; borderMargin = 4; };",
                   "Horizontal");
   // The top edge's colour over the bottom edge's; the fill shows at the right end.
   EXPECT_EQ(windowPixel(100, 10), border);
   EXPECT_EQ(windowPixel(100, 11), bevel);
   EXPECT_EQ(windowPixel(195, 11), fill);
   EXPECT_EQ(windowPixel(3, 10), Black);
   EXPECT_EQ(windowPixel(4, 11), bevel);
   root->deleteSelf();

   // A caption at "BorderMargin", its line at (font height - 2) / 2, and the
   // second piece from the caption's end to the right edge.
   GuiControl* captioned = drawTree("new GuiSeparatorCtrl(Captioned) { profile = SeparatorProfile; type = \"Horizontal\";"
                                    "  extent = \"200 20\"; caption = \"Tools\"; };",
                                    "Captioned");
   GFont* font = captioned->getProfile()->getFont();
   const S32 lineY = (S32(font->getHeight()) - 2) / 2;
   const S32 captionEnd = 2 + S32(font->textWidth("Tools"));
   EXPECT_EQ(windowPixel(captionEnd + 1, lineY), border);
   EXPECT_EQ(windowPixel(150, lineY + 1), bevel);
   EXPECT_NE(windowPixel(2, lineY), border);
   captioned->deleteSelf();

   root = drawTree("new GuiSeparatorCtrl(Margined) { profile = SeparatorProfile; type = \"Horizontal\";"
                   "  extent = \"200 20\"; caption = \"Tools\"; leftMargin = 10; };",
                   "Margined");
   EXPECT_EQ(windowPixel(6, lineY), border);
   EXPECT_EQ(windowPixel(2, lineY + 1), bevel);
   EXPECT_NE(windowPixel(12, lineY), border);
   root->deleteSelf();

   root = drawTree("new GuiSeparatorCtrl(Hidden) { profile = SeparatorProfile; extent = \"20 100\"; invisible = 1; };",
                   "Hidden");
   EXPECT_EQ(windowPixel(10, 50), Black);
   EXPECT_EQ(windowPixel(11, 50), Black);
   root->deleteSelf();
}

TEST_F(GuiToolsDrawing, VectorFieldControlAddsATenthOfGreenAndDrawsNoChildren)
{
   Con::evaluateText("new GuiControlProfile(ChildProfile) { opaque = 1; fillColor = \"255 255 255\"; };");
   GuiControl* root = drawTree("new GuiControl(Field) { extent = \"200 200\";"
                               "  new GuiVectorFieldCtrl(Tint) { position = \"20 20\"; extent = \"100 100\";"
                               "    new GuiControl() { profile = ChildProfile; extent = \"50 50\"; }; };"
                               "};",
                               "Field");
   const Pixel tinted = windowPixel(60, 60);
   EXPECT_EQ(tinted[0], 0);
   EXPECT_TRUE(tinted[1] == 12 || tinted[1] == 13) << int(tinted[1]);
   EXPECT_EQ(tinted[2], 0);
   EXPECT_EQ(windowPixel(10, 10), Black);
   EXPECT_EQ(windowPixel(150, 150), Black);
   root->deleteSelf();
}

TEST_F(GuiToolsDrawing, MenuBarDrawsItsMenusBitmapsAndDropDown)
{
   // Two bitmap indices of three 10 x 10 pieces each.
   BitmapArrayPicture picture = makeBitmapArrayPicture(
      {{Point2I(10, 10), Point2I(10, 10), Point2I(10, 10), Point2I(10, 10), Point2I(10, 10), Point2I(10, 10)}},
      ColorI(255, 0, 255));
   TextureManager::installBitmap("gui/menuArray", picture.bitmap.release(), KeepBitmapTexture, false);
   Con::evaluateText(
      "new GuiControlProfile(MenuProfile : GuiDefaultProfile) { opaque = 1; fillColor = \"0 0 100\";"
      "  borderColor = \"200 0 0\"; fillColorHL = \"0 100 0\"; borderColorHL = \"0 200 0\";"
      "  fontColorHL = \"255 255 0\"; bitmap = \"gui/menuArray\"; };"
      "new GuiControl(Screen) { extent = \"640 480\";"
      "  new GuiMenuBar(Bar) { profile = MenuProfile; extent = \"640 24\"; }; };"
      "Bar.addMenu(\"File\", 1); Bar.setMenuBitmapIndex(\"File\", 0, false, true);"
      "Bar.addMenu(\"View\", 2); Bar.setMenuBitmapIndex(\"View\", 5, false, true);"
      "Bar.setCheckmarkBitmapIndex(1);"
      "Bar.addMenuItem(\"File\", \"Open\", 1);"
      "Bar.addMenuItem(\"File\", \"-\", 2);"
      "Bar.addMenuItem(\"File\", \"Recent\", 3);"
      "Bar.setMenuItemSubmenuState(\"File\", \"Recent\", true);"
      "Bar.addSubmenuItem(\"File\", \"Recent\", \"One\", 1);"
      "Bar.setMenuItemChecked(\"File\", \"Open\", true);");
   GuiCanvas* canvas = new GuiCanvas;
   ASSERT_TRUE(canvas->addToSimulation());
   canvas->resize(Point2I(0, 0), GuiWindowSize);
   canvas->setContent(dynamic_cast<GuiControl*>(Sim::lookupObject("Screen")));
   GuiMenuBar* bar = dynamic_cast<GuiMenuBar*>(Sim::lookupObject("Bar"));
   canvas->preRenderWalk();
   const GuiMenuBar::Menu* file = bar->findMenu("File");
   const GuiMenuBar::Menu* view = bar->findMenu("View");
   const RectI fileBox = file->bounds, viewBox = view->bounds;
   // With a bitmap the menu is 2 margins taller than the bar.
   EXPECT_EQ(fileBox.extent.y, 26);
   // Plain: the bar's fill, the normal bitmap, no frame.
   drawControl(canvas);
   EXPECT_EQ(windowPixel(fileBox.point.x + 1, 12), pixelOf(ColorI(0, 0, 100)));
   EXPECT_EQ(windowPixel(fileBox.point.x + 6 + 5, 13), pixelOf(pieceFill(0)));
   // An index past the array: laid out and drawn without a bitmap.
   EXPECT_EQ(viewBox.extent.y, 22);
   EXPECT_EQ(windowPixel(viewBox.point.x + 3, 11), pixelOf(ColorI(0, 0, 100)));

   // Hovered: the frame in borderColor round fillColor, the hover bitmap.
   GuiEventInfo event;
   event.mousePoint = Point2I(fileBox.point.x + 2, 5);
   bar->onMouseMove(event);
   drawControl(canvas);
   EXPECT_EQ(windowPixel(fileBox.point.x + 1, 12), pixelOf(ColorI(200, 0, 0)));
   EXPECT_EQ(windowPixel(fileBox.point.x + 2, 12), pixelOf(ColorI(0, 0, 100)));
   EXPECT_EQ(windowPixel(fileBox.point.x + 6 + 5, 13), pixelOf(pieceFill(2)));

   // Pressed: the HL colours, the pressed bitmap, and the drop-down at the
   // menu's bottom-left.
   bar->onMouseDown(event);
   ASSERT_NE(bar->openList(), nullptr);
   canvas->preRenderWalk();
   drawControl(canvas);
   EXPECT_EQ(windowPixel(fileBox.point.x + 1, 12), pixelOf(ColorI(0, 200, 0)));
   EXPECT_EQ(windowPixel(fileBox.point.x + 2, 12), pixelOf(ColorI(0, 100, 0)));
   EXPECT_EQ(windowPixel(fileBox.point.x + 6 + 5, 13), pixelOf(pieceFill(1)));
   GuiMenuTextListCtrl* list = bar->openList();
   const GuiControl* frame = list->getParent();
   EXPECT_EQ(frame->getPosition(), Point2I(fileBox.point.x, fileBox.extent.y));
   EXPECT_EQ(windowPixel(frame->getPosition().x + 1, frame->getPosition().y + 1), pixelOf(ColorI(0, 0, 100)));
   const Point2I listCorner = list->toGlobalCoords(Point2I(0, 0));
   const Point2I cell = list->getCellSize();
   // Row 0: the check mark (index 1, normal piece 3) centred in the 10 x 10 box.
   EXPECT_EQ(windowPixel(listCorner.x + 5, listCorner.y + 5), pixelOf(pieceFill(3)));
   // Row 1: the separator's grey line at half the cell, the white one below.
   const S32 separatorY = listCorner.y + cell.y + cell.y / 2;
   EXPECT_EQ(windowPixel(listCorner.x + cell.x / 2, separatorY), Grey);
   EXPECT_EQ(windowPixel(listCorner.x + cell.x / 2, separatorY + 1), White);
   // Row 2: the submenu arrow in fontColor.
   const Point2I arrow(listCorner.x + cell.x - 12 + 2, listCorner.y + 2 * cell.y + cell.y / 2);
   EXPECT_EQ(windowPixel(arrow.x, arrow.y), White);
   canvas->deleteSelf();
}

TEST_F(GuiToolsDrawing, SourceViewDrawsSignsTextAndHighlights)
{
   Con::evaluateText("new GuiControlProfile(SourceProfile : GuiDefaultProfile) { fontColor = \"0 200 0\";"
                     "  fontColorHL = \"255 0 0\"; fillColorHL = \"0 0 150\"; };");
   GuiControl* root = drawTree("new GuiControl(Pane) { extent = \"640 480\";"
                               "  new DbgFileView(View) { profile = SourceProfile; }; };",
                               "Pane");
   DbgFileView* view = dynamic_cast<DbgFileView*>(Sim::lookupObject("View"));
   const std::string path = mFontCache.path() + "/view.cs";
   {
      FILE* file = std::fopen(path.c_str(), "w");
      std::fputs("#####\n-----\nline three\n", file);
      std::fclose(file);
   }
   Con::evaluateText(("addResPath(\"" + mFontCache.path() + "\");").c_str());
   ASSERT_TRUE(view->openFile(path.c_str()));
   view->setBreakPosition(2);
   view->setBreak(1);
   view->setCurrentLine(3, true);
   drawControl(root);
   const S32 rowHeight = view->getCellSize().y;
   const auto rowHas = [&](S32 row, S32 from, S32 to, const Pixel& colour) {
      for (S32 x = from; x < to; ++x)
         if (columnHas(x, row * rowHeight, row * rowHeight + rowHeight - 1, colour))
            return true;
      return false;
   };
   // "#" in fontColorHL from x 4, "-" in fontColor, "=>" 8 further, text from 44.
   EXPECT_TRUE(rowHas(0, 4, 12, Red));
   EXPECT_FALSE(rowHas(0, 0, 4, Red));
   EXPECT_TRUE(rowHas(1, 4, 12, Pixel{0, 200, 0, 255}));
   EXPECT_TRUE(rowHas(2, 12, 30, Red));
   EXPECT_FALSE(rowHas(2, 0, 12, Red));
   EXPECT_TRUE(rowHas(1, 44, 60, Pixel{0, 200, 0, 255}));
   EXPECT_FALSE(rowHas(1, 20, 44, Pixel{0, 200, 0, 255}));
   // The current line is selected: its row filled from x 42.
   EXPECT_EQ(windowPixel(43, 2 * rowHeight + 1), Pixel({0, 0, 150, 255}));
   EXPECT_NE(windowPixel(41, 2 * rowHeight + 1), Pixel({0, 0, 150, 255}));
   // A highlight of characters 5 to 9 of the selected row.
   ASSERT_TRUE(view->findString("three"));
   drawControl(root);
   const S32 from = 44 + view->prefixWidth(view->line(2), 5);
   EXPECT_EQ(windowPixel(from + 2, 2 * rowHeight + 1), Pixel({0, 0, 150, 255}));
   EXPECT_NE(windowPixel(from - 3, 2 * rowHeight + 1), Pixel({0, 0, 150, 255}));
   root->deleteSelf();
}
