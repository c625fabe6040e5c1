// The scrolling controls in a real frame: scroll bars from their 37 generated
// pieces (normal, pressed and disabled), the plain bars of arrays one piece
// short or missing, the cell grid's default colours cut at the content edge,
// and the rollout's frame, bar and nothing at all without its 12 pieces.
#include "openGLWindowFixture.h"
#include "pixelColours.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/resManager.h"
#include "dgl/dgl.h"
#include "dgl/textureManager.h"
#include "gui/containers/guiRolloutCtrl.h"
#include "gui/containers/guiScrollCtrl.h"
#include "gui/core/guiArrayCtrl.h"
#include "gui/support/bitmapArrayPicture.h"
#include "gui/support/controlPieces.h"
#include "platform/glBinding.h"
#include "support/scratchFolder.h"

#include <string>
#include <vector>

namespace
{
// Draws scroll bars, a cell grid and a rollout into a real window and compares single pixels with
// the expected colours. SetUp installs generated piece bitmaps under texture names and then
// creates script profiles that refer to them. A test builds its controls from script, looks them
// up by name, awakens them, calls draw and samples the window. Objects stay registered under fixed
// names such as S, so a test that needs a second S deletes the first.
class ScrollingDrawing : public OpenGLWindowFixture
{
protected:
   ScrollingDrawing() : OpenGLWindowFixture(GuiWindowSize) {}

   void SetUp() override
   {
      OpenGLWindowFixture::SetUp();
      // A skip or fatal failure in the base SetUp only returns from that call, so it has to be
      // tested here before anything else is set up.
      if (IsSkipped() || HasFatalFailure())
         return;
      Sim::startUp();
      // The 36 and 11 piece arrays are each one short of a full set. All four are installed before
      // the profiles that name them.
      install("gui/bars37", scrollBarPieceBands(37));
      install("gui/bars36", scrollBarPieceBands(36));
      install("gui/rollout12", rolloutPieceBands(12));
      install("gui/rollout11", rolloutPieceBands(11));
      Con::evaluateText("new GuiControlProfile(GuiDefaultProfile) {};"
                        "new GuiControlProfile(BarsProfile) { bitmap = \"gui/bars37\"; };"
                        "new GuiControlProfile(PlainProfile) { fillColor = \"10 20 30\"; borderColor = \"200 0 0\";"
                        "   fillColorHL = \"0 200 0\"; };"
                        "new GuiControlProfile(Plain36Profile : PlainProfile) { bitmap = \"gui/bars36\"; };"
                        "new GuiControlProfile(BlueProfile) { opaque = 1; fillColor = \"0 0 255\"; };");
      clearFrame();
   }
   void TearDown() override
   {
      // A skip in the base SetUp returns before Sim::startUp, so there is no simulation to close.
      if (!IsSkipped())
         Sim::closeDown();
      OpenGLWindowFixture::TearDown();
   }

   static void install(const char* name, const std::vector<std::vector<Point2I>>& bands)
   {
      BitmapArrayPicture picture = makeBitmapArrayPicture(bands, ColorI(255, 0, 255));
      // release() gives up the picture's ownership of the bitmap, so the local's destructor
      // doesn't free what the texture manager was handed.
      TextureManager::installBitmap(name, picture.bitmap.release(), KeepBitmapTexture, false);
   }

   static void clearFrame()
   {
      // glClear is limited by the scissor box, so the clip is set to the whole window before
      // clearing.
      DGL::setDrawClipRect(RectI(Point2I(0, 0), GuiWindowSize));
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
   }

   template <class T = GuiControl>
   static T* find(const char* name)
   {
      // Null when the named object isn't a T; the callers use the result unchecked.
      return dynamic_cast<T*>(Sim::lookupObject(name));
   }

   static void draw(GuiControl* control)
   {
      clearFrame();
      control->renderControl(control->getPosition(), RectI(Point2I(0, 0), GuiWindowSize));
      // Waits for the drawing to complete before a test reads pixels.
      glFinish();
   }

   // A 100 x 200 control at the corner with the vertical bar only.
   static GuiScrollCtrl* verticalScroll(const char* profile, S32 childHeight)
   {
      Con::evaluateText((std::string("new GuiScrollCtrl(S) { profile = ") + profile +
                         "; extent = \"100 200\"; hScrollBar = \"alwaysOff\"; vScrollBar = \"alwaysOn\";"
                         "   new GuiControl() { position = \"1 1\"; extent = \"50 " +
                         std::to_string(childHeight) + "\"; }; };")
                           .c_str());
      GuiScrollCtrl* scroll = find<GuiScrollCtrl>("S");
      scroll->awaken();
      return scroll;
   }
};

TEST_F(ScrollingDrawing, TheBarShowsItsPiecesPressedAndDisabled)
{
   // Track 17..182, thumb 83 long at 58 when scrolled half way.
   GuiScrollCtrl* scroll = verticalScroll("BarsProfile", 396);
   // The content is 198 high, so the thumb is 166 * 198 / 396 = 83 long. Scrolling 99 of the
   // possible 198 moves it half of its 83 pixel travel, 41 rounded down, to 17 + 41 = 58.
   scroll->moveContentTo(0, 99);
   ASSERT_EQ(58, scroll->getVerticalThumbPos());
   draw(scroll);
   struct Sample
   {
      S32 y;
      U32 piece;
   };
   // From top to bottom: up arrow, track, the thumb's top, middle and bottom (58..140), track
   // again, down arrow. Pieces come in threes, normal, pressed, disabled, so these are multiples
   // of 3.
   for (const Sample& sample : {Sample{9, 0}, Sample{37, 15}, Sample{59, 6}, Sample{100, 9}, Sample{139, 12},
                                Sample{160, 15}, Sample{190, 3}})
      EXPECT_EQ(pixelOf(pieceFill(sample.piece)), windowPixel(90, sample.y)) << "y " << sample.y;

   // Pressed on the down arrow.
   GuiEventInfo event;
   event.mousePoint = Point2I(90, 190);
   scroll->onMouseDown(event);
   draw(scroll);
   // Normal piece 3 plus 1 for pressed.
   EXPECT_EQ(pixelOf(pieceFill(4)), windowPixel(90, 190));
   scroll->onMouseUp(event);

   // A child that fits: the bar is drawn disabled.
   Con::evaluateText("S.delete();");
   // 50 is less than the 198 high content. The samples below use normal piece plus 2, and y 100
   // shows the track's 15 + 2 = 17, not a thumb.
   scroll = verticalScroll("BarsProfile", 50);
   draw(scroll);
   for (const Sample& sample : {Sample{9, 2}, Sample{100, 17}, Sample{190, 5}})
      EXPECT_EQ(pixelOf(pieceFill(sample.piece)), windowPixel(90, sample.y)) << "disabled, y " << sample.y;
}

TEST_F(ScrollingDrawing, ArraysShortOfThePiecesDrawPlainBars)
{
   // The first profile has no bitmap, the second inherits its colours and adds the 36 piece array;
   // both must give the same picture.
   for (const char* profile : {"PlainProfile", "Plain36Profile"})
   {
      SCOPED_TRACE(profile);
      // Thumb 17..99, track below it to 182.
      GuiScrollCtrl* scroll = verticalScroll(profile, 396);
      draw(scroll);
      // Thumb and arrows take borderColor, the track fillColor.
      EXPECT_EQ(pixelOf(ColorI(200, 0, 0)), windowPixel(90, 60)) << "thumb";
      EXPECT_EQ(pixelOf(ColorI(10, 20, 30)), windowPixel(90, 150)) << "track";
      EXPECT_EQ(pixelOf(ColorI(200, 0, 0)), windowPixel(90, 9)) << "arrow";
      // Frees the name S for the next pass.
      Con::evaluateText("S.delete();");
   }
}

TEST_F(ScrollingDrawing, GridCellsShowTheDefaultColoursCutAtTheContentEdge)
{
   // Content 198 x 98 from (1, 1); cells 80 x 30 from (1, 1).
   Con::evaluateText("new GuiScrollCtrl(S) { extent = \"200 100\"; hScrollBar = \"alwaysOff\"; vScrollBar = \"alwaysOff\";"
                     "   new GuiArrayCtrl(G) { position = \"1 1\"; extent = \"400 900\"; }; };");
   GuiScrollCtrl* scroll = find<GuiScrollCtrl>("S");
   scroll->awaken();
   // Column 0, row 2, which covers y 61..90.
   find<GuiArrayCtrl>("G")->selectCell(0, 2);
   draw(scroll);
   EXPECT_EQ(Magenta, windowPixel(120, 15)) << "(1, 0): odd column, odd sum";
   EXPECT_EQ(Cyan, windowPixel(40, 45)) << "(0, 1): odd row, odd sum";
   EXPECT_EQ(Yellow, windowPixel(120, 45)) << "(1, 1): odd column and row";
   EXPECT_EQ(Red, windowPixel(40, 75)) << "(0, 2): selected";
   // Column 2 spans x 161..240, but the content ends at 198, so 195 is drawn and 199 keeps the
   // clear colour.
   EXPECT_EQ(Cyan, windowPixel(195, 45)) << "(2, 1) inside the content";
   EXPECT_EQ(Black, windowPixel(199, 45)) << "(2, 1) past the content's right edge";
   // Row 3 spans y 91..120 and is cut after 98. The grid itself is 400 x 900, so its own extent
   // isn't what cuts it.
   EXPECT_EQ(Yellow, windowPixel(120, 95)) << "(1, 3) inside the content";
   EXPECT_EQ(Black, windowPixel(120, 99)) << "(1, 3) past the content's bottom edge";
}

TEST_F(ScrollingDrawing, TheRolloutDrawsItsFrameOrItsBarAndNothingWithoutTwelvePieces)
{
   ScratchFolder folder;
   ResManager::startUp();
   ResManager::setWritableDirectories(folder.path().c_str());
   // Set before the profile with a font is created, to direct the font cache to the scratch
   // folder.
   Con::writeVariable("$GUI::fontCacheDirectory", folder.path().c_str());
   Con::evaluateText("new GuiControlProfile(RolloutProfile) { fontType = \"DejaVu Sans\"; fontSize = 12;"
                     "   bitmap = \"gui/rollout12\"; };"
                     "new GuiControlProfile(Rollout11Profile : RolloutProfile) { bitmap = \"gui/rollout11\"; };"
                     "new GuiRolloutCtrl(R) { profile = RolloutProfile;"
                     "   new GuiControl(Content) { profile = BlueProfile; extent = \"100 30\"; }; };");
   GuiRolloutCtrl* rollout = find<GuiRolloutCtrl>("R");
   rollout->awaken();
   // Header 18 (the bar pieces), frame 18 + 5, content 30 + 2 x 2.
   ASSERT_EQ(Point2I(200, 57), rollout->getExtent());
   draw(rollout);
   EXPECT_EQ(pixelOf(pieceFill(3)), windowPixel(2, 2)) << "top-left corner";
   EXPECT_EQ(pixelOf(pieceFill(6)), windowPixel(1, 35)) << "left edge";
   // The bottom band is 5 high, y 52..56.
   EXPECT_EQ(pixelOf(pieceFill(10)), windowPixel(100, 54)) << "bottom edge";
   EXPECT_EQ(Blue, windowPixel(100, 35)) << "the content";

   rollout->instantCollapse();
   draw(rollout);
   // Collapsed, only the 18 high bar is left, so y 9 is its middle row.
   EXPECT_EQ(pixelOf(pieceFill(0)), windowPixel(3, 9)) << "bar's left end";
   EXPECT_EQ(pixelOf(pieceFill(1)), windowPixel(100, 9)) << "bar's middle";
   EXPECT_EQ(pixelOf(pieceFill(2)), windowPixel(197, 9)) << "bar's right end";
   EXPECT_FALSE(find("Content")->isVisible());

   // Expanded again so that the content is visible; otherwise its absence below would prove
   // nothing about the missing piece.
   rollout->instantExpand();
   // The profile is swapped while the control sleeps, and awaken then starts it with the 11 piece
   // array.
   rollout->sleep();
   rollout->setProfile(find<GuiControlProfile>("Rollout11Profile"));
   rollout->awaken();
   draw(rollout);
   EXPECT_EQ(Black, windowPixel(2, 2));
   EXPECT_EQ(Black, windowPixel(100, 35)) << "not even the content";
}
} // namespace
