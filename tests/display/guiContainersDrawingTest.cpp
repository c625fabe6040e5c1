// Windows, tab books and forms drawn into a real frame from generated
// pictures: the selected title pieces, the interior fill, the bottom edge
// and a child; plain tabs filled by state, and the form's "[none]" only
// while it has no content child, and its caption shortened with "...".
#include "guiWindowFixture.h"
#include "pixelColours.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "dgl/textureManager.h"
#include "gui/containers/guiPaneCtrl.h"
#include "gui/containers/guiTabBookCtrl.h"
#include "gui/containers/guiWindowCtrl.h"
#include "gui/support/bitmapArrayPicture.h"
#include "gui/support/containerPieces.h"
#include "platform/glBinding.h"

#include <string>
#include <vector>

namespace
{
class GuiContainersDrawing : public GuiWindowFixture
{
protected:
   void SetUp() override
   {
      GuiWindowFixture::SetUp();
      if (IsSkipped() || HasFatalFailure())
         return;
      BitmapArrayPicture window = makeBitmapArrayPicture(windowPieceBands(23), ColorI(255, 0, 255));
      TextureManager::installBitmap("gui/window23", window.bitmap.release(), KeepBitmapTexture, false);
      Con::evaluateText(
         "new GuiControlProfile(GuiDefaultProfile) { fillColor = \"10 20 30\"; opaque = 1; };"
         "new GuiControlProfile(WindowProfile) { fontType = \"DejaVu Sans\"; fontSize = 12;"
         "  fillColor = \"0 0 200\"; bitmap = \"gui/window23\"; };"
         "new GuiControlProfile(TabProfile) { fillColor = \"200 0 0\"; fillColorHL = \"0 200 0\";"
         "  fillColorNA = \"0 0 200\"; };"
         "new GuiControlProfile(FormProfile) { fontType = \"DejaVu Sans\"; fontSize = 12; opaque = 1;"
         "  fillColor = \"255 255 255\"; justify = \"center\"; };");
   }

   // Builds the tree from script text, wakes it and draws it at the corner.
   static GuiControl* drawTree(const std::string& script, const char* root)
   {
      Con::evaluateText(script.c_str());
      GuiControl* control = dynamic_cast<GuiControl*>(Sim::lookupObject(root));
      control->awaken();
      DGL::setDrawClipRect(RectI(0, 0, 320, 320));
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      const RectI rect(Point2I(0, 0), control->getExtent());
      control->renderControl(rect.point, rect);
      glFinish();
      return control;
   }

};
} // namespace

TEST_F(GuiContainersDrawing, AWindowDrawsItsTitleItsInteriorItsEdgesAndItsChildren)
{
   GuiControl* root =
      drawTree("new GuiControl(Root) { extent = \"320 320\"; new GuiWindowCtrl(W) { profile = WindowProfile;"
               "  extent = \"200 150\"; new GuiControl(Inside) { position = \"40 60\"; extent = \"20 20\"; }; }; };",
               "Root");
   GuiWindowCtrl* window = dynamic_cast<GuiWindowCtrl*>(Sim::lookupObject("W"));
   ASSERT_NE(nullptr, window);
   // No canvas and so no first responder: the window counts as selected. The
   // title's middle is stretched from inside its one-pixel ring.
   EXPECT_EQ(pixelOf(pieceFill(12)), windowPixel(3, 10));
   EXPECT_EQ(pixelOf(pieceFill(14)), windowPixel(60, 10));
   EXPECT_EQ(pixelOf(ColorI(0, 0, 200)), windowPixel(20, 40));
   EXPECT_EQ(pixelOf(ColorI(10, 20, 30)), windowPixel(45, 65));
   EXPECT_EQ(pixelOf(pieceFill(21)), windowPixel(100, 148));
   root->deleteSelf();
}

TEST_F(GuiContainersDrawing, PlainTabsFillByStateAndTheFormShowsNoneOnlyWithoutContent)
{
   drawTree("new GuiTabBookCtrl(B) { profile = TabProfile; extent = \"300 200\"; MinTabWidth = 100;"
            "  new GuiTabPageCtrl(P1) { profile = GuiDefaultProfile; text = \"One\"; };"
            "  new GuiTabPageCtrl(P2) { profile = GuiDefaultProfile; text = \"Two\"; }; };",
            "B");
   // The page added last is active; the other tab is plain.
   EXPECT_EQ(pixelOf(ColorI(0, 0, 200)), windowPixel(50, 12));
   EXPECT_EQ(pixelOf(ColorI(200, 0, 0)), windowPixel(150, 12));
   EXPECT_EQ(pixelOf(ColorI(10, 20, 30)), windowPixel(150, 100));

   drawTree("new GuiFormCtrl(F) { profile = FormProfile; extent = \"200 100\"; };", "F");
   bool inked = false;
   for (S32 x = 60; x < 140 && !inked; ++x)
      for (S32 y = 20; y < 100 && !inked; ++y)
         inked = windowPixel(x, y) != White;
   EXPECT_TRUE(inked);

   drawTree("new GuiFormCtrl(G) { profile = FormProfile; extent = \"200 100\";"
            "  new GuiControl() { position = \"0 0\"; extent = \"1 1\"; }; };",
            "G");
   bool clean = true;
   for (S32 x = 60; x < 140 && clean; ++x)
      for (S32 y = 20; y < 100 && clean; ++y)
         clean = windowPixel(x, y) == White;
   EXPECT_TRUE(clean);
}

TEST_F(GuiContainersDrawing, AFormShortensACaptionTooWideForItsHeader)
{
   BitmapArrayPicture bar = makeBitmapArrayPicture({{Point2I(6, 18), Point2I(6, 18), Point2I(6, 18)},
                                                    {Point2I(6, 18), Point2I(6, 18)}},
                                                   ColorI(255, 0, 255));
   TextureManager::installBitmap("gui/formBar", bar.bitmap.release(), KeepBitmapTexture, false);
   Con::evaluateText("new GuiControlProfile(BarFormProfile) { fontType = \"DejaVu Sans\"; fontSize = 12;"
                     "  bitmap = \"gui/formBar\"; };");
   GuiFormCtrl* form = dynamic_cast<GuiFormCtrl*>(drawTree(
      "new GuiFormCtrl(F) { profile = BarFormProfile; extent = \"300 100\"; Caption = \"A rather long caption\"; };",
      "F"));
   ASSERT_NE(nullptr, form);
   EXPECT_FALSE(form->usesShortCaption());
   GFont* font = form->getProfile()->getFont();
   ASSERT_NE(nullptr, font);
   // The header is 6 wide (pieces 0 and 1 are 6 x 18; the font raises only
   // its height): the room is the width - piece 4's 6 - the header width.
   const S32 headerWidth = 6;
   const S32 width = S32(font->textWidth("A rather long caption")) + 6 + headerWidth - 10;
   form->resize(Point2I(0, 0), Point2I(width, 100));
   ASSERT_TRUE(form->usesShortCaption());
   const std::string shortened = form->getShortCaption();
   const S32 room = width - 6 - headerWidth;
   ASSERT_GE(shortened.size(), 3u);
   EXPECT_EQ("...", shortened.substr(shortened.size() - 3));
   EXPECT_LT(S32(font->textWidth(shortened.c_str())), room);
   const std::string longer = std::string("A rather long caption").substr(0, shortened.size() - 3 + 1) + "...";
   EXPECT_GE(S32(font->textWidth(longer.c_str())), room);
}
