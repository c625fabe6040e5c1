// Tree view rows drawn into a real frame, with a generated 13-piece bitmap
// array whose pieces each have their own colour: the connector piece of a
// collapsed parent and of an expanded one, the selected row's text box in
// fillColorHL, nothing for a row whose object was deleted before the next
// build, and the grey drop marker on a row boundary while dragging.
#include "guiWindowFixture.h"
#include "pixelColours.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "dgl/dgl.h"
#include "dgl/textureManager.h"
#include "gui/controls/guiTreeViewCtrl.h"
#include "gui/core/guiEventInfo.h"
#include "gui/support/bitmapArrayPicture.h"
#include "platform/glBinding.h"

#include <string>
#include <vector>

namespace
{
const S32 pieceWidth = 16;
const S32 rowHeight = 20;

class TreeViewDrawing : public GuiWindowFixture
{
protected:
   void SetUp() override
   {
      GuiWindowFixture::SetUp();
      if (IsSkipped() || HasFatalFailure())
         return;
      BitmapArrayPicture picture =
         makeBitmapArrayPicture({std::vector<Point2I>(13, Point2I(pieceWidth, rowHeight))}, ColorI(255, 0, 255));
      TextureManager::installBitmap("gui/tree13", picture.bitmap.release(), KeepBitmapTexture, false);
      Con::evaluateText("new GuiControlProfile(GuiDefaultProfile) {};"
                        "new GuiControlProfile(GuiTreeViewProfile) { bitmap = \"gui/tree13\";"
                        "  fontType = \"DejaVu Sans\"; fontSize = 14; fillColorHL = \"0 90 0\";"
                        "  fontColor = \"255 255 255\"; fontColorSEL = \"255 255 255\"; };"
                        "function GuiTreeViewCtrl::onDefineIcons(%this) { return true; }"
                        "new GuiControl(Holder) { extent = \"320 320\";"
                        "  new GuiTreeViewCtrl(T) { profile = GuiTreeViewProfile; itemHeight = 20; }; };");
      holder()->awaken();
   }

   static GuiControl* holder() { return dynamic_cast<GuiControl*>(Sim::lookupObject("Holder")); }
   static GuiTreeViewCtrl* tree() { return dynamic_cast<GuiTreeViewCtrl*>(Sim::lookupObject("T")); }

   static void draw()
   {
      const RectI whole(0, 0, 320, 320);
      DGL::setDrawClipRect(whole);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      tree()->renderControl(Point2I(0, 0), whole);
      glFinish();
   }

   // The middle of the connector piece of a row.
   static Pixel connector(S32 row, S32 level = 0)
   {
      return windowPixel(level * 16 + pieceWidth / 2, row * rowHeight + rowHeight / 2);
   }

};
} // namespace

TEST_F(TreeViewDrawing, ParentsShowTheirStateAndSelectedTextSitsOnTheHighlight)
{
   Con::evaluateText("$p = T.insertItem(0, \"parent\"); T.insertItem($p, \"kid\"); T.insertItem(0, \"after\");");
   draw();
   // A top-level parent with a next sibling: piece 3 + 1, and 4 more when collapsed.
   EXPECT_EQ(pixelOf(pieceFill(8)), connector(0));
   EXPECT_EQ(pixelOf(pieceFill(1)), connector(1));

   Con::evaluateText("T.expandItem(1); T.buildVisibleTree(0); T.selectItem(2);");
   draw();
   EXPECT_EQ(pixelOf(pieceFill(4)), connector(0));
   // The kid, a last child one level down.
   EXPECT_EQ(pixelOf(pieceFill(1)), connector(1, 1));
   // Its text box starts textOffset after the connector, one pixel before the text.
   EXPECT_EQ(pixelOf(ColorI(0, 90, 0)), windowPixel(16 + pieceWidth + 2 + 1, rowHeight + 1));
   EXPECT_EQ(Black, windowPixel(16 + pieceWidth + 2 + 1, 1));
}

TEST_F(TreeViewDrawing, ARowWhoseObjectWasDeletedDrawsNothingBeforeTheNextBuild)
{
   Con::evaluateText("new SimGroup(G) { new ScriptObject(Gone); new ScriptObject(Kept); };"
                     "T.open(G); T.expandItem(1); T.buildVisibleTree(0);");
   ASSERT_EQ(3, tree()->visibleRowCount());
   draw();
   EXPECT_NE(Black, connector(1, 1));
   Con::evaluateText("Gone.delete();");
   draw();
   EXPECT_EQ(Black, connector(1, 1));
   EXPECT_EQ(Black, windowPixel(16 + pieceWidth + 8, rowHeight + 10));
   EXPECT_NE(Black, connector(2, 1));
}

TEST_F(TreeViewDrawing, TheDropMarkerLiesOnTheRowBoundaryWhileDragging)
{
   Con::evaluateText("for ($i = 0; $i < 4; $i++) T.insertItem(0, \"row\" @ $i); T.selectItem(4);");
   GuiEventInfo event;
   event.mousePoint = Point2I(60, 3 * rowHeight + 10);
   tree()->onMouseDown(event);
   // Low in row 1: below it.
   event.mousePoint = Point2I(60, rowHeight + rowHeight - 3);
   tree()->onMouseDragged(event);
   ASSERT_EQ(2, tree()->dropMode());
   draw();
   const S32 boundary = 2 * rowHeight;
   const bool onBoundary = windowPixel(200, boundary) == Grey || windowPixel(200, boundary - 1) == Grey;
   EXPECT_TRUE(onBoundary);
   EXPECT_NE(Grey, windowPixel(200, boundary + 3));
   EXPECT_NE(Grey, windowPixel(200, boundary - 4));
}
