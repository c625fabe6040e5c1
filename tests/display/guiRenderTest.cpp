// The GUI's drawing in a real frame: every border kind of a profile and the
// raised and lowered boxes, bitmap borders and bars cut from generated
// pictures (their edges and centres stretched from sources inset by one
// pixel, so the pieces' rings never show), a rectangle smaller than its
// corners, children clipped to their parents, justified text placed where the
// font measures it, and a cursor's render offset.
#include "openGLWindowFixture.h"
#include "pixelColours.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/resManager.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "dgl/textureManager.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiControl.h"
#include "gui/core/guiDefaultRender.h"
#include "gui/support/bitmapArrayPicture.h"
#include "platform/glBinding.h"
#include "support/scratchFolder.h"

#include <string>
#include <vector>

namespace
{
// The five profile colours differ from one another and from black, so a line drawn in the wrong
// role's colour, or not drawn at all, fails its sample.
const ColorI Fill(10, 20, 30);
const ColorI Border(200, 0, 0);
const ColorI BorderNA(0, 200, 0);
const ColorI Light(250, 250, 100);
const ColorI Dark(60, 0, 120);
const ColorI BandSeparator(255, 0, 255);
// Equal to the colour clearFrame clears to, so a sample of Unlit states that the border left that
// pixel untouched.
const ColorI Unlit(0, 0, 0);

// Opens the window, starts the simulation and hands each test a black frame. The tests draw
// straight into that frame and read single pixels back, without a canvas presenting anything.
class GuiDrawing : public OpenGLWindowFixture
{
protected:
   GuiDrawing() : OpenGLWindowFixture(GuiWindowSize) {}

   void SetUp() override
   {
      OpenGLWindowFixture::SetUp();
      // A skip or a fatal failure in the base SetUp returns only from that function, so it has to
      // be checked here before the simulation starts and the frame is cleared.
      if (IsSkipped() || HasFatalFailure())
         return;
      Sim::startUp();
      clearFrame();
   }
   void TearDown() override
   {
      // A skipped test left SetUp before Sim::startUp, so there is nothing to close. Otherwise the
      // simulation goes down before the window fixture does, the reverse of the order in SetUp.
      if (!IsSkipped())
         Sim::closeDown();
      OpenGLWindowFixture::TearDown();
   }

   RectI window() const { return RectI(Point2I(0, 0), mWindowSize); }

   void clearFrame()
   {
      // The clip rectangle goes back to the whole window as well, so that a clip left by one case
      // can't cut the drawing of the next. The tooltip test relies on this value when it compares
      // the clip afterwards.
      DGL::setDrawClipRect(window());
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
   }

   // An unregistered profile with distinct colours for every role.
   static GuiControlProfile* colouredProfile(S32 border)
   {
      // The caller owns the profile. It is never registered with the simulation, so the tests end
      // it with a plain delete and Sim::closeDown doesn't take care of it.
      GuiControlProfile* profile = new GuiControlProfile;
      profile->mBorder = border;
      profile->mFillColor = Fill;
      profile->mBorderColor = Border;
      profile->mBorderColorNA = BorderNA;
      profile->mBevelColorHL = Light;
      profile->mBevelColorLL = Dark;
      return profile;
   }

   // A profile whose bitmap array is cut from the generated picture.
   static GuiControlProfile* pictureProfile(S32 border, const std::vector<std::vector<Point2I>>& bands,
                                            const char* name, std::vector<RectI>* pieces = nullptr)
   {
      BitmapArrayPicture picture = makeBitmapArrayPicture(bands, BandSeparator);
      if (pieces)
         *pieces = picture.pieces;
      // The picture has to be installed under its name before buildBitmapArray below, because the
      // profile knows it by mBitmapName alone. release() gives the bitmap away, so it must not be
      // used through picture after this. Callers pass a different name for each picture, which
      // keeps one test's pieces from standing in for another's.
      TextureManager::installBitmap(name, picture.bitmap.release(), KeepBitmapTexture, false);
      GuiControlProfile* profile = colouredProfile(border);
      profile->mBitmapName = StringTable::intern(name);
      profile->addUser();
      profile->buildBitmapArray();
      return profile;
   }
};

TEST_F(GuiDrawing, EveryBorderKindDrawsItsLinesInItsColours)
{
   struct Sample
   {
      S32 dx, dy;
      ColorI colour;
   };
   // Offsets from the rectangle's corner (x, y); R = 39 and B = 29 for 40 x 30.
   struct Case
   {
      S32 kind;
      std::vector<Sample> samples;
   };
   // Kind 1 is a bare outline and kind 5 the same outline with a filled inside. Kind 2 is two
   // outlines one pixel apart: BorderNA from (0, 0) to (38, 28) and Light from (1, 1) to (39, 29),
   // which is why column 38 and row 28 are BorderNA while column 39 and row 29 are Light. Kinds 3
   // and 4 have two lines on the right and bottom in different colours, so both the outer line and
   // the one inside it are sampled.
   const std::vector<Case> cases = {
      {1, {{20, 0, Border}, {0, 15, Border}, {39, 15, Border}, {20, 29, Border}, {20, 15, Unlit}}},
      {2, {{1, 15, Light}, {20, 1, Light}, {39, 15, Light}, {20, 29, Light}, {20, 0, BorderNA}, {0, 15, BorderNA},
           {20, 28, BorderNA}, {38, 15, BorderNA}}},
      {3, {{20, 29, Light}, {39, 15, Light}, {20, 28, Fill}, {38, 15, Fill}, {0, 15, BorderNA}, {20, 0, BorderNA},
           {1, 15, Dark}, {20, 1, Dark}}},
      {4, {{0, 2, Light}, {20, 0, Light}, {3, 29, Dark}, {39, 3, Dark}, {3, 28, Border}, {38, 15, Border},
           {20, 15, Unlit}}},
      {5, {{20, 0, Border}, {0, 15, Border}, {20, 15, Fill}, {1, 1, Fill}}},
   };
   for (const Case& test : cases)
   {
      // All kinds are drawn at the same place, so without a clear the lines of the previous kind
      // could satisfy a sample or spoil an Unlit one.
      clearFrame();
      GuiControlProfile* profile = colouredProfile(test.kind);
      drawProfileBorder(RectI(50, 60, 40, 30), *profile);
      glFinish();
      for (const Sample& sample : test.samples)
         EXPECT_EQ(pixelOf(sample.colour), windowPixel(50 + sample.dx, 60 + sample.dy))
            << "kind " << test.kind << " at +" << sample.dx << " +" << sample.dy;
      // The rectangle covers columns 50 to 89 and rows 60 to 89. These two pixels touch its
      // top-left and bottom-right corners from outside, so a border one pixel too large shows up
      // here.
      EXPECT_EQ(Black, windowPixel(49, 59)) << "kind " << test.kind;
      EXPECT_EQ(Black, windowPixel(90, 90)) << "kind " << test.kind;
      delete profile;
   }
}

TEST_F(GuiDrawing, RaisedAndLoweredBoxesSwapTheirLightAndDarkSides)
{
   // Border kind 0, since the boxes are drawn by calling their functions directly and not through
   // drawProfileBorder.
   GuiControlProfile* profile = colouredProfile(0);
   // The raised box covers (10, 10) to (49, 39) and the lowered one (100, 10) to (139, 39). The
   // samples take the outermost pixel of each side, then the border line one row further in: row
   // 38 at the raised box's bottom, row 11 at the lowered box's top.
   drawRaisedBox(RectI(10, 10, 40, 30), *profile);
   drawLoweredBox(RectI(100, 10, 40, 30), *profile);
   glFinish();
   // Raised: light on the left and top, dark on the right and bottom.
   EXPECT_EQ(pixelOf(Light), windowPixel(10, 25));
   EXPECT_EQ(pixelOf(Light), windowPixel(30, 10));
   EXPECT_EQ(pixelOf(Dark), windowPixel(49, 25));
   EXPECT_EQ(pixelOf(Dark), windowPixel(30, 39));
   EXPECT_EQ(pixelOf(Border), windowPixel(30, 38));
   EXPECT_EQ(pixelOf(Fill), windowPixel(30, 25));
   // Lowered: the other way round, the border line inside the top-left.
   EXPECT_EQ(pixelOf(Dark), windowPixel(100, 25));
   EXPECT_EQ(pixelOf(Dark), windowPixel(120, 10));
   EXPECT_EQ(pixelOf(Light), windowPixel(139, 25));
   EXPECT_EQ(pixelOf(Light), windowPixel(120, 39));
   EXPECT_EQ(pixelOf(Border), windowPixel(120, 11));
   EXPECT_EQ(pixelOf(Fill), windowPixel(120, 25));
   delete profile;
}

TEST_F(GuiDrawing, BitmapBordersStretchInsetSourcesAndFillTheCentreOnlyWithNinePieces)
{
   const std::vector<std::vector<Point2I>> nine = {{{6, 6}, {6, 6}, {6, 6}}, {{6, 6}, {6, 6}, {6, 6}},
                                                   {{6, 6}, {6, 6}, {6, 6}}};
   // Pieces are numbered band by band, so leaving out the centre shifts the later ones. With nine
   // pieces 4 is the centre and 5 the right side; with eight, 4 is the right side and 5 to 7 are
   // the bottom row.
   const std::vector<std::vector<Point2I>> eight = {{{6, 6}, {6, 6}, {6, 6}}, {{6, 6}, {6, 6}},
                                                    {{6, 6}, {6, 6}, {6, 6}}};
   GuiControlProfile* filled = pictureProfile(-2, nine, "gui/nine");
   GuiControlProfile* open = pictureProfile(-1, eight, "gui/eight");
   GuiControlProfile* tooFew = pictureProfile(-2, eight, "gui/eightForNine");
   // The samples below name pieces by number, so a picture cut into the wrong number of pieces
   // stops the test here instead of failing at every pixel.
   ASSERT_EQ(9u, filled->bitmapArrayRects().count());
   ASSERT_EQ(8u, open->bitmapArrayRects().count());

   drawProfileBorder(RectI(10, 10, 60, 50), *filled);
   drawProfileBorder(RectI(100, 10, 60, 50), *open);
   drawProfileBorder(RectI(200, 10, 60, 50), *tooFew);
   glFinish();

   // Corners unscaled, ring included. Edges and centres are stretched from
   // sources inset by one pixel along the stretch: six pixels in from each
   // end of a stretch (where linear filtering no longer reaches the next
   // texel) they show their fill alone, which a source holding the ring
   // would not give.
   EXPECT_EQ(pixelOf(pieceRing(0)), windowPixel(10, 10));
   EXPECT_EQ(pixelOf(pieceFill(0)), windowPixel(12, 12));
   // The last pixel of the 60 x 50 rectangle at (10, 10): 10 + 60 - 1 = 69 and 10 + 50 - 1 = 59.
   EXPECT_EQ(pixelOf(pieceRing(8)), windowPixel(69, 59));
   struct Sample
   {
      S32 x, y;
      U32 piece;
   };
   // With corners of 6, the top edge of the first frame stretches over columns 16 to 63, so six
   // pixels in from either end gives 22 and 57. Its left edge runs over rows 16 to 53, giving 22
   // and 47. A source of 6 texels inset to 4 spans those 48 columns at 12 pixels a texel, and
   // linear filtering mixes in the neighbour for half a texel, which is 6 pixels.
   const Sample stretched[] = {
      {22, 12, 1}, {57, 12, 1},  // top
      {12, 22, 3}, {12, 47, 3},  // left
      {67, 22, 5}, {67, 47, 5},  // right
      {22, 57, 7}, {57, 57, 7},  // bottom
      {22, 22, 4}, {57, 47, 4},  // centre
      {157, 22, 4}, {157, 47, 4}, // right of the eight-piece frame
      {112, 57, 6}, {147, 57, 6}, // its bottom
   };
   for (const Sample& sample : stretched)
      EXPECT_EQ(pixelOf(pieceFill(sample.piece)), windowPixel(sample.x, sample.y))
         << "piece " << sample.piece << " at " << sample.x << " " << sample.y;
   // The eight-piece frame has no centre.
   EXPECT_EQ(Black, windowPixel(130, 35));
   // Kind -2 with eight pieces draws nothing.
   for (const Point2I& at : {Point2I(200, 10), Point2I(230, 35), Point2I(259, 59)})
      EXPECT_EQ(Black, windowPixel(at.x, at.y));
   delete filled;
   delete open;
   delete tooFew;
}

TEST_F(GuiDrawing, ABarStretchesItsMiddleAndASmallRectangleStaysInside)
{
   std::vector<RectI> pieces;
   GuiControlProfile* bar = pictureProfile(-3, {{{5, 8}, {5, 8}, {5, 8}}}, "gui/bar", &pieces);
   GuiControlProfile* border = pictureProfile(-2, {{{6, 6}, {6, 6}, {6, 6}}, {{6, 6}, {6, 6}, {6, 6}},
                                                   {{6, 6}, {6, 6}, {6, 6}}},
                                             "gui/smallNine");
   // The ends take 5 pixels each, so the middle covers columns 15 to 84. Its source, inset to 3
   // texels, spreads over 70 pixels at about 23 a texel, so the ring can tint nearly 12 pixels at
   // each end. Columns 27 and 72 are the first ones clear of that.
   drawProfileBorder(RectI(10, 100, 80, 40), *bar);
   // Smaller than its corners: 8 x 8 against corners of 6 x 6.
   drawProfileBorder(RectI(150, 100, 8, 8), *border);
   glFinish();
   EXPECT_EQ(pixelOf(pieceRing(0)), windowPixel(10, 100));
   EXPECT_EQ(pixelOf(pieceRing(1)), windowPixel(50, 100)) << "a bar is not inset across its stretch";
   EXPECT_EQ(pixelOf(pieceFill(1)), windowPixel(27, 104));
   EXPECT_EQ(pixelOf(pieceFill(1)), windowPixel(72, 104));
   EXPECT_EQ(pixelOf(pieceRing(2)), windowPixel(89, 104));
   EXPECT_EQ(Black, windowPixel(50, 108)) << "the rectangle's height is not used";
   // Walks the ring of pixels just outside the 8 x 8 rectangle, its four corners included, hence
   // -1 to 8. The corner pieces leave 8 - 6 - 6 = -4 pixels for the edges between them, and
   // neither that negative length nor the overlapping corners may spill out.
   for (S32 i = -1; i <= 8; ++i)
   {
      EXPECT_EQ(Black, windowPixel(149, 100 + i)) << i;
      EXPECT_EQ(Black, windowPixel(158, 100 + i)) << i;
      EXPECT_EQ(Black, windowPixel(150 + i, 99)) << i;
      EXPECT_EQ(Black, windowPixel(150 + i, 108)) << i;
   }
   delete bar;
   delete border;
}

TEST_F(GuiDrawing, ChildrenAreClippedToTheirOwnRectangles)
{
   // GuiDefaultProfile serves the controls that name no profile, so Root and Box are both blue.
   // Box covers 10 to 59 on both axes; Wide starts at 10 + 20 = 30 and would reach 129 if Box did
   // not cut it.
   Con::evaluateText("new GuiControlProfile(GuiDefaultProfile) { opaque = 1; fillColor = \"0 0 255\"; };"
                     "new GuiControlProfile(RedProfile) { opaque = 1; fillColor = \"255 0 0\"; };"
                     "new GuiControl(Root) { Extent = \"200 200\";"
                     "   new GuiControl(Box) { Position = \"10 10\"; Extent = \"50 50\";"
                     "      new GuiControl(Wide) { Profile = RedProfile; Position = \"20 20\"; Extent = \"100 100\"; };"
                     "   };"
                     "};");
   GuiControl* root = dynamic_cast<GuiControl*>(Sim::lookupObject("Root"));
   ASSERT_NE(nullptr, root);
   root->awaken();
   DGL::setDrawClipRect(window());
   root->renderControl(Point2I(0, 0), window());
   glFinish();
   EXPECT_EQ(Red, windowPixel(40, 40));
   EXPECT_EQ(Red, windowPixel(59, 59));
   // This blue is Root's own fill, just past Box's last pixel, while the one at (25, 25) lies
   // inside Box but before Wide begins.
   EXPECT_EQ(Blue, windowPixel(60, 60)) << "cut at the parent's edge";
   EXPECT_EQ(Blue, windowPixel(25, 25));
}

TEST_F(GuiDrawing, JustifiedTextStartsWhereTheFontMeasuresIt)
{
   // Fonts come through the resource manager; their cache files go to a
   // scratch folder.
   ScratchFolder folder;
   // The manager, its writable folder and the cache variable are set up before the profile exists,
   // so they are in place when the font is first asked for.
   ResManager::startUp();
   ResManager::setWritableDirectories(folder.path().c_str());
   Con::writeVariable("$GUI::fontCacheDirectory", folder.path().c_str());
   Con::evaluateText("new GuiControlProfile(GuiDefaultProfile) { fontType = \"DejaVu Sans\"; fontSize = 20;"
                     "   fontColor = \"255 255 255\"; };"
                     "new GuiControl(Text) { Extent = \"200 40\"; };");
   GuiControl* text = dynamic_cast<GuiControl*>(Sim::lookupObject("Text"));
   text->awaken();
   GuiControlProfile* profile = text->getProfile();
   GFont* font = profile->getFont();
   ASSERT_NE(nullptr, font);
   const char* sample = "IIII";
   // The expected positions are worked out from the font's own measure, not from fixed numbers, so
   // they hold whatever the glyph widths are. At a width of 40, for example, they would be 0, 80
   // and 160 from the control's left.
   const S32 width = S32(font->textWidth(sample));
   struct Case
   {
      S32 justify;
      S32 expectedX;
   };
   const Case cases[] = {{GuiControlProfile::LeftJustify, 0},
                         {GuiControlProfile::CenterJustify, (200 - width) / 2},
                         {GuiControlProfile::RightJustify, 200 - width}};
   for (const Case& test : cases)
   {
      clearFrame();
      // The control uses this same profile object, so changing the field is enough to change how
      // its next text is placed.
      profile->mJustify = test.justify;
      text->renderJustifiedText(Point2I(50, 100), Point2I(200, 40), sample);
      glFinish();
      // The first lit column of the middle row, from the left of the control.
      S32 firstInk = -1;
      // Columns are searched from left to right, each over all 40 rows of the control, and finding
      // a pixel that isn't black ends both loops. firstInk is thus the leftmost ink at any height,
      // counted from the control's left edge at 50; it stays -1 if nothing was drawn.
      for (S32 x = 50; x < 250 && firstInk < 0; ++x)
         for (S32 y = 100; y < 140 && firstInk < 0; ++y)
            if (windowPixel(x, y) != Black)
               firstInk = x - 50;
      ASSERT_GE(firstInk, 0) << test.justify;
      // The glyph's own left bearing lies within its first few pixels.
      EXPECT_GE(firstInk, test.expectedX) << test.justify;
      EXPECT_LE(firstInk, test.expectedX + 4) << test.justify;
   }
   // Undoes the awaken above while the resource manager is still running. The scratch folder is a
   // local of the test, so it also outlives the closeDown that follows.
   text->sleep();
   ResManager::closeDown();
}

// A canvas that answers what controls ask of it, for the tooltip.
class TooltipCanvas : public GuiCanvas
{
public:
   // None of these keeps any state: requests are dropped and questions get a neutral answer, with
   // no control under the mouse, no button held and the cursor at the origin. The test can then
   // call drawTooltip itself with the hover point it wants.
   void addDirtyRect(S32 x, S32 y, S32 width, S32 height) override {}
   void acquireMouseLock(GuiControl* control) override {}
   void releaseMouseLock(GuiControl* control) override {}
   GuiControl* getMouseLockHolder() override { return nullptr; }
   GuiControl* getMouseControl() override { return nullptr; }
   bool isLeftButtonHeld() override { return false; }
   bool isRightButtonHeld() override { return false; }
   Point2I getCursorPos() override { return Point2I(0, 0); }
   void addAccelerator(GuiControl* control, S32 index, U32 keyCode, U32 modifiers) override {}
};

TEST_F(GuiDrawing, ATooltipBoxStandsBelowTheHoverPointOrAboveItNearTheBottom)
{
   Con::evaluateText("new GuiControlProfile(GuiDefaultProfile) { fillColor = \"0 255 0\"; borderColor = \"255 0 0\"; };"
                     "new GuiControl(Tipped) { tooltip = \"tip\"; };");
   TooltipCanvas* canvas = new TooltipCanvas;
   ASSERT_TRUE(canvas->addToSimulation());
   GuiControl* tipped = dynamic_cast<GuiControl*>(Sim::lookupObject("Tipped"));
   // The canvas is awake before the control is added, and adding it to an awake parent is what
   // wakes it, as the assertion below checks.
   canvas->awaken();
   canvas->addObject(tipped);
   ASSERT_TRUE(tipped->isAwake());
   // The profile names no font: the box is 8 x 4 around an empty text.
   struct Case
   {
      Point2I hover;
      Point2I box;
   };
   // The box normally starts 22 pixels below the hover point: 50 + 22 = 72. At 20 pixels from the
   // bottom it would end 6 pixels past the window, so it goes above instead, 5 pixels clear of the
   // point: 20 + 5 + 4 = 29 from the bottom. At 5 pixels from the right its 8 columns would not
   // fit either, so it moves left by its own width, to 13 from the edge.
   const Case cases[] = {
      {Point2I(50, 50), Point2I(50, 72)},
      {Point2I(50, mWindowSize.y - 20), Point2I(50, mWindowSize.y - 29)},
      {Point2I(mWindowSize.x - 5, 50), Point2I(mWindowSize.x - 13, 72)},
   };
   for (const Case& test : cases)
   {
      clearFrame();
      // With a null text the control's own tooltip field is used, here "tip".
      EXPECT_TRUE(tipped->drawTooltip(test.hover, nullptr));
      glFinish();
      // The first and last pixels of the box are border, one inside is fill, and the two just
      // beyond its corners are still black, which pins both its place and its 8 x 4 size.
      EXPECT_EQ(Red, windowPixel(test.box.x, test.box.y)) << test.hover.x << " " << test.hover.y;
      EXPECT_EQ(Green, windowPixel(test.box.x + 3, test.box.y + 1));
      EXPECT_EQ(Red, windowPixel(test.box.x + 7, test.box.y + 3));
      EXPECT_EQ(Black, windowPixel(test.box.x - 1, test.box.y - 1));
      EXPECT_EQ(Black, windowPixel(test.box.x + 8, test.box.y + 4));
   }
   EXPECT_EQ(window(), DGL::getDrawClipRect()) << "the clip rectangle comes back";
   Con::evaluateText("new GuiControl(Untipped);");
   GuiControl* untipped = dynamic_cast<GuiControl*>(Sim::lookupObject("Untipped"));
   canvas->addObject(untipped);
   // Neither the control nor the caller has a text here, and drawTooltip reports that it drew
   // nothing. A text passed in is enough by itself, as the third call shows.
   EXPECT_FALSE(untipped->drawTooltip(Point2I(0, 0), ""));
   EXPECT_FALSE(untipped->drawTooltip(Point2I(0, 0), nullptr));
   EXPECT_TRUE(untipped->drawTooltip(Point2I(0, 0), "given"));
   // The canvas was added to the simulation, so it leaves through deleteSelf and not through
   // delete like the unregistered profiles.
   canvas->deleteSelf();
}

TEST_F(GuiDrawing, ACursorDrawsAtItsPointLessItsRenderOffset)
{
   GBitmap* image = new GBitmap(8, 4, false, GBitmap::RGBA);
   for (U32 y = 0; y < 4; ++y)
      for (U32 x = 0; x < 8; ++x)
      {
         U8* pixel = image->pixelAddress(x, y);
         pixel[0] = 0;
         pixel[1] = 255;
         pixel[2] = 0;
         pixel[3] = 255;
      }
   // Installed under the name the script below gives as bitmapName, so the cursor finds its
   // picture without any file.
   TextureManager::installBitmap("gui/cursor", image, PlainTexture, false);
   Con::evaluateText("new GuiCursor(Pointer) { bitmapName = \"gui/cursor\"; renderOffset = \"0.5 0.5\"; };");
   GuiCursor* cursor = dynamic_cast<GuiCursor*>(Sim::lookupObject("Pointer"));
   ASSERT_NE(nullptr, cursor);
   cursor->render(Point2I(100, 100));
   glFinish();
   // The offset is a fraction of the picture's size: 0.5 of 8 x 4 is (4, 2), so the cursor drawn
   // at (100, 100) covers (96, 98) to (103, 101). The samples are two opposite corners and then
   // pixels just outside on the left, right and bottom.
   EXPECT_EQ(Green, windowPixel(96, 98));
   EXPECT_EQ(Green, windowPixel(103, 101));
   EXPECT_EQ(Black, windowPixel(95, 98));
   EXPECT_EQ(Black, windowPixel(104, 101));
   EXPECT_EQ(Black, windowPixel(100, 102));
   // The script sets no extent; the cursor takes it from its picture.
   EXPECT_EQ(Point2I(8, 4), cursor->getExtent());
}
} // namespace
