// The standard controls drawn into a real frame, with generated pictures: a
// label's justified line in its colour, the push button's frame and skin by
// state and its caption, the check box's picture and text, bitmap buttons by
// state and without pictures, icon and toolbox buttons, the border button's
// outlines, the bitmap control stretched and tiled with its offset, the
// bitmap border over an opaque child and the background that draws only its
// children.
#include "guiWindowFixture.h"
#include "pixelColours.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "dgl/gFont.h"
#include "dgl/dgl.h"
#include "dgl/textureManager.h"
#include "gui/controls/guiBitmapBorderCtrl.h"
#include "gui/controls/guiBitmapButtonCtrl.h"
#include "gui/controls/guiBitmapCtrl.h"
#include "gui/controls/guiBorderButtonCtrl.h"
#include "gui/controls/guiCheckBoxCtrl.h"
#include "gui/controls/guiIconButtonCtrl.h"
#include "gui/controls/guiToolboxButtonCtrl.h"
#include "gui/support/bitmapArrayPicture.h"
#include "platform/glBinding.h"

#include <string>
#include <vector>

namespace
{
// Passed to makeBitmapArrayPicture by pictureProfile, so the generated bitmap arrays here share
// one separator colour.
const ColorI Separator(255, 0, 255);

// Gives tests the states the mouse would set.
template <class Button>
class StateProbe : public Button
{
public:
   // These setters write the button's own members, so a test needs neither a canvas nor mouse
   // events. The this-> is required: Button is a template parameter, and unqualified names are not
   // looked up in a dependent base class.
   void setMouseOver(bool over) { this->mMouseOver = over; }
   void setDepressed(bool depressed) { this->mDepressed = depressed; }
   // Tests that draw the on state of a push or border button set ToggleButton through this before
   // they call setStateOn.
   void setButtonType(S32 type) { this->mButtonType = type; }
};

// The tests share one pattern: SetUp makes the profiles, awake or a script makes the control, draw
// renders it alone into a cleared frame, and windowPixel reads single pixels back. Most controls
// are drawn at (20, 20), so a control 60 wide covers columns 20 to 79, and the expected
// coordinates follow from that.
class GuiControlsDrawing : public GuiWindowFixture
{
protected:
   GuiControlsDrawing() : GuiWindowFixture(GuiWindowSize) {}

   void SetUp() override
   {
      GuiWindowFixture::SetUp();
      // A skip or fatal failure in the base SetUp returns only from that function, so it has to be
      // asked for here before the console and the window are used.
      if (IsSkipped() || HasFatalFailure())
         return;
      // The normal and HL colours differ, so one pixel tells which set was used. GuiDefaultProfile
      // serves the controls that are given no profile. TextProfile has no border and white text,
      // which lets caption tests look for ink on black or on its fillColorNA.
      Con::evaluateText("new GuiControlProfile(GuiDefaultProfile) { fillColor = \"10 20 30\";"
                        "  borderColor = \"200 0 0\"; fillColorHL = \"0 90 0\"; borderColorHL = \"0 0 210\";"
                        "  fontColorHL = \"250 250 0\"; border = 1; opaque = 1; };"
                        "new GuiControlProfile(TextProfile) { fontType = \"DejaVu Sans\"; fontSize = 14;"
                        "  fontColor = \"255 255 255\"; fontColorNA = \"255 255 255\"; fillColorNA = \"0 0 60\";"
                        "  borderColorNA = \"0 60 0\"; border = 0; };");
      clearFrame();
   }

   // The first column in the area holding a pixel other than background,
   // -1 for none.
   static S32 firstInk(const RectI& area, const Pixel& background = Black)
   {
      // Columns form the outer loop, so the first hit is the leftmost one. The result is a window
      // column, not one relative to the area: RectI(20, 20, 100, 30) yields 20 to 119. The
      // comparison is exact, so a faint antialiased pixel counts as ink.
      for (S32 x = area.point.x; x < area.point.x + area.extent.x; ++x)
         for (S32 y = area.point.y; y < area.point.y + area.extent.y; ++y)
            if (windowPixel(x, y) != background)
               return x;
      // Lies below any column the tests expect, so a check such as EXPECT_GE(ink, 20) also fails
      // when nothing was drawn.
      return -1;
   }

   // The width of the text in the default profile's font.
   static S32 textWidth(const char* text)
   {
      // Finds the profile that SetUp created, so this can be called only after SetUp has run its
      // script.
      GuiControlProfile* profile = dynamic_cast<GuiControlProfile*>(Sim::lookupObject("TextProfile"));
      // The use is held just while the font is read. The width is taken as a plain number before
      // removeUser, so nothing of the font is needed afterwards.
      profile->addUser();
      const S32 width = S32(profile->getFont()->textWidth(text));
      profile->removeUser();
      return width;
   }

   static void clearFrame()
   {
      // draw leaves the clip at the last control's rectangle, and glClear obeys a scissor
      // rectangle. Widening the clip first lets the clear reach the whole window, so no pixels of
      // an earlier frame stay behind.
      DGL::setDrawClipRect(RectI(Point2I(0, 0), GuiWindowSize));
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
   }

   // Registered and awake on its own.
   template <class T>
   static T* awake(T* control, const Point2I& extent, const char* profile = nullptr)
   {
      // Registration comes first because the script line below addresses the control by its id.
      control->addToSimulation();
      // For a control with id 1234 and the profile TextProfile this runs: 1234.Profile =
      // "TextProfile";
      if (profile)
         Con::evaluateText((std::string(control->idText()) + ".Profile = \"" + profile + "\";").c_str());
      control->setExtent(extent);
      // Comes last, so that the profile and the extent are already in place when the control
      // wakes. The caller gets its own pointer back in its full type, which keeps the StateProbe
      // setters reachable, and still has to delete the control.
      control->awaken();
      return control;
   }

   // Draws the control at (x, y) and waits for the frame.
   static void draw(GuiControl* control, S32 x, S32 y)
   {
      // Must come before the clip is set below, since clearing sets the clip to the whole window.
      clearFrame();
      const RectI rect(Point2I(x, y), control->getExtent());
      DGL::setDrawClipRect(rect);
      // The control is rendered directly, without a canvas, and its rectangle serves as both
      // position and clip.
      control->renderControl(rect.point, rect);
      glFinish();
   }

   // A picture of one colour. Nothing holds it: it lives until the last
   // control holding it lets it go.
   static TextureEntry* installSolid(const char* name, const ColorI& colour, U32 side = 16)
   {
      GBitmap* bitmap = new GBitmap(side, side, false, GBitmap::RGBA);
      for (U32 y = 0; y < side; ++y)
         for (U32 x = 0; x < side; ++x)
         {
            // Four bytes per pixel in the order red, green, blue, alpha. Full alpha keeps the
            // colour from being mixed with what lies under it, so tests can compare it exactly.
            U8* pixel = bitmap->pixelAddress(x, y);
            pixel[0] = colour.red;
            pixel[1] = colour.green;
            pixel[2] = colour.blue;
            pixel[3] = 255;
         }
      // A caller that needs the picture to outlast one control must keep the returned entry in a
      // TextureRef, as the icon button test does.
      return TextureManager::installBitmap(name, bitmap, PlainTexture, true);
   }

   // A profile named name whose bitmap array is the generated picture.
   static void pictureProfile(const char* name, const std::vector<std::vector<Point2I>>& bands,
                              const std::string& fields = "")
   {
      // The picture's name is derived from the profile's, so SkinProfile gets "gui/SkinProfile"
      // and different profiles do not share a picture.
      const std::string picture = std::string("gui/") + name;
      BitmapArrayPicture made = makeBitmapArrayPicture(bands, Separator);
      // Installed before the profile is made, so the name in its bitmap field already stands for
      // the generated picture. release() hands the bitmap over, and made no longer frees it.
      TextureManager::installBitmap(picture.c_str(), made.bitmap.release(), KeepBitmapTexture, false);
      // The extra fields are pasted in as script after the bitmap field, so each needs its own
      // semicolon. With "border = 1;" the body becomes { bitmap = "gui/SkinProfile"; border = 1;
      // }.
      Con::evaluateText(("new GuiControlProfile(" + std::string(name) + ") { bitmap = \"" + picture + "\"; " +
                         fields + " };")
                           .c_str());
   }
};
} // namespace

TEST_F(GuiControlsDrawing, APushButtonFramesAndFillsByState)
{
   auto* button = awake(new StateProbe<GuiButtonCtrl>, Point2I(60, 30));
   button->setButtonType(GuiButtonBaseCtrl::ToggleButton);
   struct Case
   {
      const char* name;
      bool over, depressed, on, active;
      ColorI frame, fill;
   };
   // Hovering alone keeps the normal colours; pressed and on both switch frame and fill to the HL
   // pair.
   const ColorI frame(200, 0, 0), fill(10, 20, 30), frameHL(0, 0, 210), fillHL(0, 90, 0);
   const Case cases[] = {
      {"normal", false, false, false, true, frame, fill},
      {"hover", true, false, false, true, frame, fill},
      {"pressed", true, true, false, true, frameHL, fillHL},
      {"on", false, false, true, true, frameHL, fillHL},
      {"inactive", false, false, false, false, frame, fill},
   };
   for (const Case& test : cases)
   {
      // The case before may have left the button inactive. It is made active while the other
      // states are set and gets the case's own activity last.
      button->setActive(true);
      button->setStateOn(test.on);
      button->setMouseOver(test.over);
      button->setDepressed(test.depressed);
      button->setActive(test.active);
      draw(button, 20, 20);
      // The button covers (20, 20) to (79, 49): (50, 20) lies on its top frame line and (50, 35)
      // in the middle of its fill.
      EXPECT_EQ(pixelOf(test.frame), windowPixel(50, 20)) << test.name;
      EXPECT_EQ(pixelOf(test.fill), windowPixel(50, 35)) << test.name;
      EXPECT_EQ(Black, windowPixel(19, 19)) << test.name;
   }
   button->deleteSelf();
}

TEST_F(GuiControlsDrawing, AButtonSkinDrawsTheSetOfItsState)
{
   // Four nine-piece sets, three bands of three pieces each.
   pictureProfile("SkinProfile", std::vector<std::vector<Point2I>>(12, {{6, 6}, {6, 6}, {6, 6}}), "border = 1;");
   auto* button = awake(new StateProbe<GuiButtonCtrl>, Point2I(60, 40), "SkinProfile");
   // Stops the test here if the picture was not taken as a skin, since the piece numbers below
   // mean nothing for a plain button.
   ASSERT_TRUE(button->hasSkin());
   struct Case
   {
      const char* name;
      bool over, depressed, active;
      // Counted from 1, and not in the order one might guess: pressed is set 2 and hover set 3.
      U32 set;
   };
   const Case cases[] = {
      {"normal", false, false, true, 1}, {"pressed", false, true, true, 2},
      {"hover", true, false, true, 3},   {"inactive", false, false, false, 4},
   };
   for (const Case& test : cases)
   {
      button->setActive(test.active);
      button->setMouseOver(test.over);
      button->setDepressed(test.depressed);
      draw(button, 20, 20);
      // The centre piece of the set, stretched from its inset source.
      EXPECT_EQ(pixelOf(pieceFill(9 * (test.set - 1) + 4)), windowPixel(50, 40)) << test.name;
      // The set's first piece is its top-left corner, whose ring shows at the button's own corner.
      // For hover, set 3, the pieces are 18 to 26: the corner is 18 and the centre 18 + 4 = 22.
      EXPECT_EQ(pixelOf(pieceRing(9 * (test.set - 1))), windowPixel(20, 20)) << test.name;
   }
   button->deleteSelf();
}

TEST_F(GuiControlsDrawing, ACheckBoxDrawsThePictureOfItsStateCentredVertically)
{
   // One band of four pieces, each 8 wide and 10 high, numbered from 0 in the order off, on, off
   // pressed, on pressed.
   pictureProfile("CheckProfile", {{{8, 10}, {8, 10}, {8, 10}, {8, 10}}});
   auto* box = awake(new StateProbe<GuiCheckBoxCtrl>, Point2I(100, 30), "CheckProfile");
   struct Case
   {
      const char* name;
      bool on, depressed, active;
      U32 piece;
   };
   // The inactive box is switched on and still expects piece 2, the one an active box shows for
   // off pressed.
   const Case cases[] = {
      {"off", false, false, true, 0},         {"on", true, false, true, 1},
      {"off pressed", false, true, true, 2},  {"on pressed", true, true, true, 3},
      {"inactive", true, false, false, 2},
   };
   for (const Case& test : cases)
   {
      box->setActive(true);
      box->setStateOn(test.on);
      box->setDepressed(test.depressed);
      box->setActive(test.active);
      draw(box, 20, 20);
      // (30 - 10) / 2 = 10 pixels down.
      EXPECT_EQ(pixelOf(pieceRing(test.piece)), windowPixel(20, 30)) << test.name;
      // The picture covers columns 20 to 27 and rows 30 to 39, so this point lies inside the
      // piece, past its ring, while row 29 below is the last one above the picture.
      EXPECT_EQ(pixelOf(pieceFill(test.piece)), windowPixel(23, 34)) << test.name;
      EXPECT_EQ(Black, windowPixel(23, 29)) << test.name;
   }
   box->deleteSelf();
}

TEST_F(GuiControlsDrawing, BitmapButtonsStretchThePictureOfTheirStateOrDrawAsPlainButtons)
{
   const ColorI normal(0, 200, 0), hover(0, 0, 200), pressed(200, 200, 0);
   installSolid("ui/btn_n", normal);
   installSolid("ui/btn_h", hover);
   installSolid("ui/btn_d", pressed);
   auto* button = new StateProbe<GuiBitmapButtonCtrl>;
   // The name is given without a suffix; the button finds the pictures installed as ui/btn_n,
   // ui/btn_h and ui/btn_d. None is installed for the inactive state, which is why that case
   // expects the normal one.
   button->setBitmap("ui/btn");
   awake(button, Point2I(60, 30));
   struct Case
   {
      const char* name;
      bool over, depressed, active;
      ColorI colour;
   };
   const Case cases[] = {
      {"normal", false, false, true, normal},
      {"hover", true, false, true, hover},
      {"pressed", true, true, true, pressed},
      {"inactive falls back to normal", false, false, false, normal},
   };
   for (const Case& test : cases)
   {
      button->setActive(test.active);
      button->setMouseOver(test.over);
      button->setDepressed(test.depressed);
      draw(button, 20, 20);
      // The two points lie one pixel inside opposite corners of the 60 x 30 button. An unstretched
      // 16 x 16 picture would end at column 35, so the second point shows the stretching.
      EXPECT_EQ(pixelOf(test.colour), windowPixel(21, 21)) << test.name;
      EXPECT_EQ(pixelOf(test.colour), windowPixel(78, 48)) << test.name;
   }
   // Without any picture: the push button's frame and fill.
   button->setActive(true);
   button->setMouseOver(false);
   button->setDepressed(false);
   // No picture was installed under this name. The states were reset above because the last case
   // left the button inactive.
   button->setBitmap("ui/none");
   draw(button, 20, 20);
   EXPECT_EQ(pixelOf(ColorI(200, 0, 0)), windowPixel(50, 20));
   EXPECT_EQ(pixelOf(ColorI(10, 20, 30)), windowPixel(50, 35));
   button->deleteSelf();
}

TEST_F(GuiControlsDrawing, ABorderButtonDrawsOutlinesOnly)
{
   auto* button = awake(new StateProbe<GuiBorderButtonCtrl>, Point2I(40, 40));
   // The outlines use the fontColorHL of GuiDefaultProfile, not one of its border colours.
   const Pixel lit = pixelOf(ColorI(250, 250, 0));
   struct Case
   {
      const char* name;
      bool over, on, active;
      // The outer outline is two pixels thick, rows 20 and 21 at the top edge; the inset one is
      // row 22, just inside it.
      bool outer, inset;
   };
   // The inactive case sets both over and on, to show that neither outline is drawn then.
   const Case cases[] = {
      {"idle", false, false, true, false, false},
      {"over", true, false, true, false, true},
      {"on", false, true, true, true, false},
      {"inactive", true, true, false, false, false},
   };
   button->setButtonType(GuiButtonBaseCtrl::ToggleButton);
   for (const Case& test : cases)
   {
      button->setActive(true);
      button->setStateOn(test.on);
      button->setMouseOver(test.over);
      button->setActive(test.active);
      draw(button, 20, 20);
      EXPECT_EQ(test.outer ? lit : Black, windowPixel(40, 20)) << test.name;
      EXPECT_EQ(test.outer ? lit : Black, windowPixel(40, 21)) << test.name;
      EXPECT_EQ(test.inset ? lit : Black, windowPixel(40, 22)) << test.name;
      EXPECT_EQ(Black, windowPixel(40, 40)) << test.name << ": no fill";
   }
   button->deleteSelf();
}

TEST_F(GuiControlsDrawing, ABitmapControlTilesItsPictureFromItsOffset)
{
   // Each pixel encodes its own coordinates: red 4x, green 4y.
   GBitmap* bitmap = new GBitmap(64, 64, false, GBitmap::RGBA);
   for (U32 y = 0; y < 64; ++y)
      for (U32 x = 0; x < 64; ++x)
      {
         U8* pixel = bitmap->pixelAddress(x, y);
         // The largest coordinate gives 63 * 4 = 252, which still fits a byte, so each column and
         // row has a value of its own and a pixel read back names its source.
         pixel[0] = U8(x * 4);
         pixel[1] = U8(y * 4);
         pixel[2] = 0;
         pixel[3] = 255;
      }
   TextureManager::installBitmap("ui/coords", bitmap, PlainTexture, true);
   auto* tiled = new GuiBitmapCtrl;
   tiled->setBitmap("ui/coords");
   tiled->assignFieldByName("wrap", "1");
   // Without a border the picture alone is drawn.
   Con::evaluateText("new GuiControlProfile(BorderlessProfile) { border = 0; };");
   awake(tiled, Point2I(100, 100), "BorderlessProfile");
   // Takes picture coordinates, not window ones, and gives the colour stored there.
   auto coords = [](S32 x, S32 y) { return Pixel{U8(x * 4), U8(y * 4), 0, 255}; };
   draw(tiled, 0, 0);
   // Tiles repeat every 64 pixels, so window pixel 70 shows picture pixel 70 - 64 = 6 in both
   // directions.
   EXPECT_EQ(coords(6, 6), windowPixel(70, 70));
   EXPECT_EQ(coords(10, 20), windowPixel(10, 20));
   // The offset counts from the picture's middle: -1 + 32 = 31 and 0 + 32 = 32, so the control's
   // corner shows picture pixel (31, 32).
   tiled->setOffset(-1, 0);
   draw(tiled, 0, 0);
   EXPECT_EQ(coords(31, 32), windowPixel(0, 0));
   // Window pixel (50, 40) runs past the first tile: 31 + 50 - 64 = 17 and 32 + 40 - 64 = 8.
   EXPECT_EQ(coords(31 + 50 - 64, 32 + 40 - 64), windowPixel(50, 40));
   EXPECT_EQ(Black, windowPixel(100, 50)) << "tiles are cut at the control's edge";

   // Stretched: the picture's corners at the control's corners.
   tiled->assignFieldByName("wrap", "0");
   draw(tiled, 0, 0);
   // The offset set above is still there, but the stretched picture starts at its own corner.
   EXPECT_EQ(coords(0, 0), windowPixel(0, 0));
   tiled->deleteSelf();

   // Without a picture: only the outline.
   auto* empty = awake(new GuiBitmapCtrl, Point2I(40, 40));
   // No profile was named, so the outline has the borderColor of GuiDefaultProfile. That profile
   // is opaque, yet the middle is expected to stay black.
   draw(empty, 20, 20);
   EXPECT_EQ(pixelOf(ColorI(200, 0, 0)), windowPixel(40, 20));
   EXPECT_EQ(Black, windowPixel(40, 40));
   empty->deleteSelf();
}

TEST_F(GuiControlsDrawing, ABitmapBorderFramesOverItsChildrenAndABackgroundDrawsOnlyItsChildren)
{
   pictureProfile("FrameProfile", std::vector<std::vector<Point2I>>(1, std::vector<Point2I>(8, Point2I(6, 6))),
                  "opaque = 1; fillColor = \"0 0 90\";");
   // Frame's child covers it completely, so a border or fill colour seen there must have been
   // drawn after the child. Back's child covers only part of it, which leaves room to look for a
   // fill or border of Back's own.
   Con::evaluateText("new GuiControlProfile(ChildProfile) { opaque = 1; fillColor = \"90 0 0\"; border = 0; };"
                     "new GuiControlProfile(BackProfile) { opaque = 1; fillColor = \"0 90 90\"; border = 1; };"
                     "new GuiBitmapBorderCtrl(Frame) { Profile = FrameProfile; Extent = \"60 60\";"
                     "  new GuiControl() { Profile = ChildProfile; Extent = \"60 60\"; }; };"
                     "new GuiBackgroundCtrl(Back) { Profile = BackProfile; Extent = \"60 60\";"
                     "  new GuiControl() { Profile = ChildProfile; Position = \"10 10\"; Extent = \"20 20\"; }; };");
   GuiControl* frame = dynamic_cast<GuiControl*>(Sim::lookupObject("Frame"));
   // The script has already registered the control and set its profile and extent, so only waking
   // it is left to do.
   frame->awaken();
   draw(frame, 20, 20);
   // Corners unscaled with their ring, edges stretched over the child, the
   // inside filled over it too.
   EXPECT_EQ(pixelOf(pieceRing(0)), windowPixel(20, 20));
   // The frame covers 20 to 79 both ways. The pieces run top left, top right, top edge, left edge,
   // right edge, bottom left, bottom edge, bottom right; corners are sampled on their ring, edges
   // in their fill.
   EXPECT_EQ(pixelOf(pieceRing(1)), windowPixel(79, 20));
   EXPECT_EQ(pixelOf(pieceFill(2)), windowPixel(50, 22));
   EXPECT_EQ(pixelOf(pieceFill(3)), windowPixel(22, 50));
   EXPECT_EQ(pixelOf(pieceFill(4)), windowPixel(77, 50));
   EXPECT_EQ(pixelOf(pieceRing(5)), windowPixel(20, 79));
   EXPECT_EQ(pixelOf(pieceFill(6)), windowPixel(50, 77));
   EXPECT_EQ(pixelOf(pieceRing(7)), windowPixel(79, 79));
   // The fillColor of FrameProfile, not the child's (90, 0, 0), which shows that the inside was
   // filled after the child was drawn.
   EXPECT_EQ(pixelOf(ColorI(0, 0, 90)), windowPixel(50, 50));

   GuiControl* back = dynamic_cast<GuiControl*>(Sim::lookupObject("Back"));
   back->awaken();
   draw(back, 20, 20);
   EXPECT_EQ(Black, windowPixel(22, 22)) << "no fill of its own";
   EXPECT_EQ(Black, windowPixel(20, 40)) << "no border of its own";
   // The child sits at 20 + 10 = 30 and is 20 wide, so it covers 30 to 49 and this point is inside
   // it.
   EXPECT_EQ(pixelOf(ColorI(90, 0, 0)), windowPixel(40, 40));
}

TEST_F(GuiControlsDrawing, ABorderlessButtonDrawsItsCaptionAloneMovedByOneWhilePressed)
{
   auto* button = awake(new StateProbe<GuiButtonCtrl>, Point2I(100, 30), "TextProfile");
   button->setText("Go");
   draw(button, 20, 20);
   const S32 atRest = firstInk(RectI(20, 20, 100, 30));
   // Fails on -1 too. Without a caption at rest, the comparison with the pressed column below
   // would say nothing.
   ASSERT_GE(atRest, 20);
   EXPECT_EQ(Black, windowPixel(20, 20)) << "no frame";
   EXPECT_EQ(Black, windowPixel(118, 22)) << "no fill";
   button->setDepressed(true);
   draw(button, 20, 20);
   // Compared with the column measured at rest, so the check does not depend on the font's own
   // measures.
   EXPECT_EQ(atRest + 1, firstInk(RectI(20, 20, 100, 30)));
   button->deleteSelf();
}

TEST_F(GuiControlsDrawing, ACheckBoxsTextStartsTwoPixelsAfterItsPicture)
{
   pictureProfile("TextCheckProfile", {{{8, 10}, {8, 10}, {8, 10}, {8, 10}}},
                  "fontType = \"DejaVu Sans\"; fontSize = 14; fontColor = \"255 255 255\";");
   auto* box = awake(new StateProbe<GuiCheckBoxCtrl>, Point2I(100, 30), "TextCheckProfile");
   box->setText("Il");
   draw(box, 20, 20);
   // The picture covers columns 20 to 27, so the scan starts beyond it at 29, one column before
   // the earliest place the text may begin. Ink in column 29 would fail the lower bound of 30.
   const S32 ink = firstInk(RectI(29, 20, 60, 30));
   // The font's own left bearing lies within the first few pixels.
   EXPECT_GE(ink, 20 + 8 + 2);
   EXPECT_LE(ink, 20 + 8 + 2 + 3);
   box->deleteSelf();
}

TEST_F(GuiControlsDrawing, AnIconButtonPlacesItsIconAndCaption)
{
   const ColorI iconColour(0, 220, 0);
   // Held here, since each case's button lets it go.
   const TextureRef held(installSolid("ui/icon", iconColour));
   const Pixel icon = pixelOf(iconColour);
   // Measured up front, because the centred case below computes its expected column from it.
   const S32 captionWidth = textWidth("Save");
   struct Case
   {
      const char* name;
      const char* fields;
      Point2I iconSample;
      // Where the caption's first column is expected; -1 for no caption,
      // checked on the fill from x = 40 to blankEnd (0: not checked).
      S32 captionX;
      // The scan ends before this column. It is 99 for the icon on the right, whose picture begins
      // at column 100 and would otherwise count as ink.
      S32 blankEnd;
   };
   // The 16-pixel icon sits 4 pixels from the edge, columns 24 to 39, so 32 is its middle. Text on
   // the right starts 4 after it, at 44. Centred text shares the 84 columns right of the first 16:
   // a caption 30 wide would start at 36 + (84 - 30) / 2 = 63. The sized icon is sampled at column
   // 110, far beyond its unscaled width.
   const Case cases[] = {
      {"default", "", Point2I(24 + 8, 24 + 8), -1, 118},
      {"text right", "textLocation = Right;", Point2I(32, 32), 20 + 4 + 16 + 4, 0},
      {"text centred", "textLocation = Center;", Point2I(32, 32), 20 + 16 + (100 - 16 - captionWidth) / 2, 0},
      {"icon right", "iconLocation = Right;", Point2I(20 + 100 - 4 - 8, 20 + 30 - 4 - 8), -1, 99},
      {"sized to the button", "sizeIconToButton = 1;", Point2I(20 + 90, 20 + 22), -1, 0},
   };
   // This button fills with the fillColorNA of TextProfile, so caption ink has to be looked for
   // against that colour instead of black.
   const Pixel fill = pixelOf(ColorI(0, 0, 60));
   for (const Case& test : cases)
   {
      // The previous case's button is deleted first, so that the name Icon finds the new one. The
      // case's fields come last in the block and decide the layout.
      Con::evaluateText((std::string("if (isObject(Icon)) Icon.delete();"
                                     "new GuiIconButtonCtrl(Icon) { Profile = TextProfile; text = Save;"
                                     "  iconBitmap = \"ui/icon\"; Extent = \"100 30\"; ") +
                         test.fields + " };")
                           .c_str());
      GuiControl* button = dynamic_cast<GuiControl*>(Sim::lookupObject("Icon"));
      button->awaken();
      draw(button, 20, 20);
      EXPECT_EQ(icon, windowPixel(test.iconSample.x, test.iconSample.y)) << test.name;
      if (test.captionX >= 0)
      {
         // Starts at column 40, right after an icon on the left, and leaves out the top and bottom
         // two rows.
         const S32 ink = firstInk(RectI(40, 22, 78, 26), fill);
         // The font's own left bearing lies within the first few pixels.
         EXPECT_GE(ink, test.captionX) << test.name;
         EXPECT_LE(ink, test.captionX + 3) << test.name;
      }
      else if (test.blankEnd > 0)
      {
         EXPECT_EQ(-1, firstInk(RectI(40, 22, test.blankEnd - 40, 26), fill)) << test.name << ": no caption";
      }
   }
}

TEST_F(GuiControlsDrawing, AToolboxButtonShowsItsBackgroundsByStateAndItsPictureCentred)
{
   const ColorI lowered(200, 0, 0), hover(0, 0, 200), normal(0, 200, 0);
   installSolid("ui/lowered", lowered);
   installSolid("ui/hover", hover);
   // Only 8 pixels wide, smaller than the 48 x 48 button, so that its place and unscaled size can
   // be checked while the background shows around it.
   installSolid("ui/tool", normal, 8);
   auto* tool = new StateProbe<GuiToolboxButtonCtrl>;
   tool->setLoweredBitmap("ui/lowered");
   tool->setHoverBitmap("ui/hover");
   tool->setNormalBitmap("ui/tool");
   awake(tool, Point2I(48, 48), "TextProfile");
   struct Case
   {
      const char* name;
      bool over, depressed, on;
      Pixel corner;
   };
   // An idle button has no background of its own, so its corner stays black; pressed wins over
   // hover, and on looks like pressed.
   const Case cases[] = {
      {"idle", false, false, false, Black},
      {"over", true, false, false, pixelOf(hover)},
      {"pressed", true, true, false, pixelOf(lowered)},
      {"on", false, false, true, pixelOf(lowered)},
   };
   for (const Case& test : cases)
   {
      tool->setStateOn(test.on);
      tool->setMouseOver(test.over);
      tool->setDepressed(test.depressed);
      draw(tool, 20, 20);
      EXPECT_EQ(test.corner, windowPixel(21, 21)) << test.name;
      // 48 / 2 - 8 / 2 = 20: the picture covers 40..47 from the corner.
      EXPECT_EQ(pixelOf(normal), windowPixel(20 + 20, 20 + 20)) << test.name;
      EXPECT_EQ(pixelOf(normal), windowPixel(20 + 27, 20 + 27)) << test.name;
      // The first pixel past the picture's last column and row, 48 = 20 + 28, which shows that the
      // picture was not stretched.
      EXPECT_NE(pixelOf(normal), windowPixel(20 + 28, 20 + 28)) << test.name;
   }
   // Without a picture: the caption.
   tool->setNormalBitmap("");
   // The last case left the button on, and its lowered background would count as ink. With the
   // states reset the rest is black, so ink can come only from the caption.
   tool->setStateOn(false);
   tool->setMouseOver(false);
   tool->setDepressed(false);
   tool->setText("T");
   draw(tool, 20, 20);
   EXPECT_GE(firstInk(RectI(20, 20, 48, 48)), 20);
   tool->deleteSelf();
}

TEST_F(GuiControlsDrawing, ABitmapTextButtonDrawsItsCaptionOverItsPicture)
{
   const ColorI picture(0, 0, 150);
   // Installed under the plain name without a state suffix, and the script below names it the same
   // way.
   installSolid("ui/plate", picture);
   Con::evaluateText("new GuiBitmapButtonTextCtrl(Plate) { Profile = TextProfile; bitmap = \"ui/plate\";"
                     "  text = \"Hi\"; Extent = \"100 30\"; };");
   GuiControl* button = dynamic_cast<GuiControl*>(Sim::lookupObject("Plate"));
   button->awaken();
   draw(button, 20, 20);
   EXPECT_EQ(pixelOf(picture), windowPixel(21, 21));
   // The scan takes the picture's colour as background, so the picture's own pixels are not
   // mistaken for the caption.
   EXPECT_GE(firstInk(RectI(20, 20, 100, 30), pixelOf(picture)), 20) << "the caption over the picture";
}

TEST_F(GuiControlsDrawing, ALabelDrawsOneLineJustifiedInItsProfilesColour)
{
   Con::evaluateText("new GuiControlProfile(LabelProfile) { fontType = \"DejaVu Sans\"; fontSize = 20;"
                     "  fontColor = \"0 255 0\"; justify = right; };"
                     "new GuiTextCtrl(Label) { Profile = LabelProfile; text = \"IIII\"; Extent = \"200 40\"; };");
   GuiControl* label = dynamic_cast<GuiControl*>(Sim::lookupObject("Label"));
   label->awaken();
   // Read once the label is awake, from the profile the label itself uses, so the expected column
   // follows the font actually drawn with.
   const S32 width = S32(label->getProfile()->getFont()->textWidth("IIII"));
   draw(label, 20, 20);
   const S32 ink = firstInk(RectI(20, 20, 200, 40));
   // The glyph's own left bearing lies within its first few pixels.
   EXPECT_GE(ink, 20 + 200 - width);
   // The label covers columns 20 to 219. With a text width of 24 the line would start at 220 - 24
   // = 196, and its first ink may lie between 196 and 200.
   EXPECT_LE(ink, 20 + 200 - width + 4);
   // The stems of the I's are drawn in the font colour, and nothing else.
   bool green = false;
   // Row 40 is the middle of the label, where it crosses the stems. Antialiased edges differ from
   // the pure colour, so one exactly green pixel is enough and the loop stops there.
   for (S32 x = ink; x < 220 && !green; ++x)
      green = windowPixel(x, 40) == Green;
   EXPECT_TRUE(green);
   // Far to the left of the right-justified line, so neither text nor a background may show here.
   EXPECT_EQ(Black, windowPixel(30, 40)) << "no fill";
}
