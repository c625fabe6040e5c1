// The GUI editor's drawing in real frames over black, read back from the
// buffer just drawn: the knobs of one and of several selected controls and
// with another control holding the keyboard focus, the guide lines and the
// rings around the add set blended at their alphas, the grid dots of a
// posted drag on three grids, the rubber band; the ruler's ticks, scrolled
// and upright; and an inspector row's caption and check box.
#include "guiWindowFixture.h"
#include "pixelColours.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiControlProfile.h"
#include "gui/editor/guiEditCtrl.h"
#include "gui/editor/guiInspector.h"
#include "gui/editor/guiInspectorField.h"
#include "dgl/textureManager.h"
#include "gui/support/bitmapArrayPicture.h"
#include "gui/support/windowlessCanvas.h"
#include "platform/glBinding.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// The colour at that alpha over black, as the frame blends it.
Pixel overBlack(U8 red, U8 green, U8 blue, U8 alpha)
{
   const auto blend = [alpha](U8 channel) { return U8(channel * alpha / 255.0f + 0.5f); };
   return Pixel{blend(red), blend(green), blend(blue), 255};
}

::testing::AssertionResult near(const Pixel& expected, const Pixel& actual)
{
   for (size_t i = 0; i < 3; ++i)
      if (std::abs(S32(expected[i]) - S32(actual[i])) > 1)
         return ::testing::AssertionFailure() << "expected " << S32(expected[0]) << " " << S32(expected[1]) << " "
                                              << S32(expected[2]) << ", got " << S32(actual[0]) << " "
                                              << S32(actual[1]) << " " << S32(actual[2]);
   return ::testing::AssertionSuccess();
}

class EditorDrawing : public GuiWindowFixture
{
protected:
   EditorDrawing() : GuiWindowFixture(GuiWindowSize) {}

   void SetUp() override
   {
      GuiWindowFixture::SetUp();
      if (IsSkipped() || HasFatalFailure())
         return;
      mCanvas = new GuiCanvas;
      ASSERT_TRUE(mCanvas->addToSimulationWithName("Canvas"));
      mGame.services().setCanvas(canvas());
      canvas()->resize(Point2I(0, 0), Point2I(640, 480));
      run("new GuiControlProfile(GuiDefaultProfile) { modal = 1; canKeyFocus = 1;"
          "  fontType = \"DejaVu Sans\"; fontSize = 14; fontColor = \"255 255 255\"; };"
          "new GuiControl(Desk) { extent = \"640 480\";"
          "  new GuiControl(Screen) { extent = \"640 480\";"
          "    new GuiControl(A) { position = \"100 100\"; extent = \"50 30\"; };"
          "    new GuiControl(B) { position = \"200 100\"; extent = \"50 30\"; };"
          "    new GuiControl(Box) { position = \"300 200\"; extent = \"100 100\"; isContainer = 1;"
          "      new GuiControl(Inner) { position = \"10 10\"; extent = \"20 20\"; }; };"
          "    new GuiControl(Other) { position = \"500 20\"; extent = \"40 20\"; };"
          "  };"
          "  new GuiEditCtrl(Ed) { extent = \"640 480\"; };"
          "};"
          "Canvas.setContent(Desk); Ed.setRoot(Screen); Ed.setSnapToGrid(0);");
      editor()->setFirstResponder();
   }

   void TearDown() override
   {
      if (!IsSkipped() && mCanvas.get())
         mCanvas->deleteSelf();
      GuiWindowFixture::TearDown();
   }

   GuiCanvas* canvas() const { return mCanvas.getAs<GuiCanvas>(); }
   static GuiEditCtrl* editor() { return dynamic_cast<GuiEditCtrl*>(Sim::lookupObject("Ed")); }
   static GuiControl* find(const char* name) { return dynamic_cast<GuiControl*>(Sim::lookupObject(name)); }
   static void run(const std::string& script) { Con::evaluateText(script.c_str()); }

   void frame()
   {
      glDrawBuffer(GL_BACK);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      canvas()->renderFrame(false, false);
      glFinish();
   }

   void moveMouse(S32 x, S32 y) { canvas()->handleAbsoluteMouseMove(MouseMotionEvent{x, y, 0}); }
   void press(S32 x, S32 y)
   {
      moveMouse(x, y);
      canvas()->handleInputEvent(mouseButtonEvent(InputAction::Make));
   }
   void release() { canvas()->handleInputEvent(mouseButtonEvent(InputAction::Break)); }

   SafeObjectPtr mCanvas;
};

// A's knob at its top-left corner is centred on (96, 96): a 6 x 6 fill inside
// an 8 x 8 ring.
TEST_F(EditorDrawing, KnobColoursFollowTheSelectionAndTheFocus)
{
   struct Case
   {
      const char* script;
      bool otherHasFocus;
      Pixel fill;
      Pixel ring;
   };
   const Case cases[] = {
      {"Ed.select(A);", false, Black, White},
      {"Ed.select(A); Ed.addSelection(B.getId());", false, White, Black},
      {"Ed.select(A);", true, Grey, White},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.script);
      run(c.script);
      if (c.otherHasFocus)
         find("Other")->setFirstResponder();
      else
         editor()->setFirstResponder();
      frame();
      EXPECT_EQ(c.fill, windowPixel(96, 96));
      EXPECT_EQ(c.ring, windowPixel(92, 96));
      EXPECT_EQ(c.ring, windowPixel(96, 99));
      // The knob below the middle of the bottom edge: (124, 133).
      EXPECT_EQ(c.fill, windowPixel(124, 133));
   }
}

TEST_F(EditorDrawing, GuideLinesAndRingsAreBlendedAtTheirAlphas)
{
   run("Ed.select(A);");
   frame();
   // Toward the window's top-left at 0.6, toward its far sides at 0.3.
   EXPECT_TRUE(near(overBlack(0, 255, 0, 153), windowPixel(50, 100)));
   EXPECT_TRUE(near(overBlack(0, 255, 0, 153), windowPixel(100, 50)));
   EXPECT_TRUE(near(overBlack(0, 255, 0, 77), windowPixel(100, 300)));
   EXPECT_TRUE(near(overBlack(0, 255, 0, 77), windowPixel(400, 129)));

   // Inner lies in Box, the add set then: five rings 5 to 1 pixels outside it.
   run("Ed.select(Inner);");
   frame();
   for (S32 ring = 0; ring < 5; ++ring)
   {
      SCOPED_TRACE(ring);
      EXPECT_TRUE(near(overBlack(50, 101, 152, U8(160 + 10 * ring)), windowPixel(295 + ring, 280)));
   }
   EXPECT_EQ(Black, windowPixel(300, 280));
}

TEST_F(EditorDrawing, GridDotsShowOnlyWhileDragging)
{
   // The dots double their spacing until it is at least 6 pixels.
   struct Case
   {
      S32 grid;
      bool dotAt404;
   };
   for (const Case c : {Case{4, false}, Case{2, false}, Case{1, true}})
   {
      SCOPED_TRACE(c.grid);
      run("Ed.setSnapToGrid(" + std::to_string(c.grid) + ");");
      frame();
      EXPECT_EQ(Black, windowPixel(400, 400));

      run("Ed.select(A);");
      const RectI a = find("A")->getBounds();
      const Point2I centre = a.point + Point2I(a.extent.x / 2, a.extent.y / 2);
      press(centre.x, centre.y);
      moveMouse(centre.x + 10, centre.y + 12);
      ASSERT_EQ(GuiEditCtrl::MovingSelection, editor()->getMouseMode());
      frame();
      EXPECT_TRUE(near(overBlack(50, 50, 254, 200), windowPixel(400, 400)));
      EXPECT_TRUE(near(overBlack(50, 50, 254, 200), windowPixel(408, 400)));
      EXPECT_EQ(c.dotAt404, !near(Black, windowPixel(404, 400)));
      EXPECT_EQ(Black, windowPixel(402, 400));
      release();
      frame();
      EXPECT_EQ(Black, windowPixel(400, 400));
   }
}

TEST_F(EditorDrawing, TheRubberBandIsAWhiteOutline)
{
   press(420, 320);
   moveMouse(520, 400);
   ASSERT_EQ(GuiEditCtrl::DragSelecting, editor()->getMouseMode());
   frame();
   EXPECT_EQ(White, windowPixel(470, 320));
   EXPECT_EQ(White, windowPixel(420, 360));
   EXPECT_EQ(White, windowPixel(520, 360));
   EXPECT_EQ(White, windowPixel(470, 400));
   EXPECT_EQ(Black, windowPixel(470, 360));
   release();
}

class RulerDrawing : public EditorDrawing
{
protected:
   void SetUp() override
   {
      EditorDrawing::SetUp();
      if (IsSkipped() || HasFatalFailure())
         return;
      run("new GuiControl(Rulers) { extent = \"640 480\";"
          "  new GuiEditorRuler(Across) { position = \"0 0\"; extent = \"300 20\"; };"
          "  new GuiEditorRuler(Upright) { position = \"0 100\"; extent = \"20 20\"; };"
          "  new GuiScrollCtrl(Scroller) { position = \"300 300\"; extent = \"200 100\";"
          "    new GuiControl(Page) { position = \"0 0\"; extent = \"1000 1000\"; }; };"
          "  new GuiEditorRuler(Follower) { position = \"0 40\"; extent = \"300 20\"; refCtrl = \"Scroller\"; };"
          "};"
          "Canvas.setContent(Rulers);");
   }

   // The black run of a tick's column in the ruler's first 12 rows.
   static S32 tickLength(S32 x, S32 top)
   {
      S32 length = 0;
      for (S32 y = top; y < top + 12; ++y)
         length += windowPixel(x, y) == Black;
      return length;
   }
};

// Ticks rise from the ruler's tenth row: 9 long at each 100 (the rasteriser
// may leave off the pixel the line starts on, a vertex of its diamond), 6 at
// each 20, 4 at each 10.
TEST_F(RulerDrawing, TickLengthsFollowTheValueAndTheScrolling)
{
   frame();
   EXPECT_GE(tickLength(100, 0), 8);
   EXPECT_LE(tickLength(100, 0), 9);
   EXPECT_EQ(6, tickLength(120, 0));
   EXPECT_EQ(4, tickLength(110, 0));
   EXPECT_EQ(0, tickLength(105, 0));
   EXPECT_EQ(Black, windowPixel(100, 9));
   EXPECT_EQ(White, windowPixel(105, 9));
   // The square ruler ticks across, at each 10 pixels down.
   EXPECT_EQ(Black, windowPixel(7, 110));
   EXPECT_EQ(White, windowPixel(7, 105));

   run("Page.position = \"-35 0\";");
   frame();
   EXPECT_GE(tickLength(65, 40), 8);
   EXPECT_EQ(6, tickLength(85, 40));
   EXPECT_EQ(4, tickLength(75, 40));
   EXPECT_EQ(0, tickLength(100, 40));
}

class InspectorDrawing : public EditorDrawing
{
protected:
   void SetUp() override
   {
      EditorDrawing::SetUp();
      if (IsSkipped() || HasFatalFailure())
         return;
      // Four check pictures (off, on, and both pressed), each its own colour.
      BitmapArrayPicture picture =
         makeBitmapArrayPicture({std::vector<Point2I>(4, Point2I(12, 12))}, ColorI(255, 0, 255));
      TextureManager::installBitmap("gui/check4", picture.bitmap.release(), KeepBitmapTexture, false);
      run("new GuiControlProfile(InspectorTypeCheckboxProfile) { bitmap = \"gui/check4\";"
          "  fontType = \"DejaVu Sans\"; fontSize = 14; };"
          "new GuiControl(Panel) { extent = \"640 480\";"
          "  new GuiInspector(Insp) { position = \"0 0\"; extent = \"400 20\"; }; };"
          "Canvas.setContent(Panel);"
          "new ScriptObject(Thing) { zz = 1; };"
          "Insp.inspect(Thing);");
   }

   static void drawAlone(GuiControl* control)
   {
      const RectI whole(Point2I(0, 0), GuiWindowSize);
      glDrawBuffer(GL_BACK);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      DGL::setDrawClipRect(whole);
      control->renderControl(Point2I(0, 0), whole);
      glFinish();
   }

   static GuiInspectorField* row(const char* fieldName)
   {
      GuiInspector* inspector = dynamic_cast<GuiInspector*>(Sim::lookupObject("Insp"));
      for (GuiInspectorGroup* group : inspector->groups())
         if (GuiInspectorField* field = group->findField(fieldName))
            return field;
      return nullptr;
   }
};

TEST_F(InspectorDrawing, ACaptionEndsSixPixelsLeftOfItsColumnAndABooleanShowsItsCheckBox)
{
   // Rows drawn alone at the window's corner: the groups around them want
   // a frame picture of their own.
   GuiInspectorField* internal = row("internalName");
   ASSERT_NE(internal, nullptr);
   drawAlone(internal);
   const Point2I at(0, 0);
   const S32 cw = internal->captionWidth();
   GFont* font = internal->getProfile()->getFont();
   ASSERT_NE(font, nullptr);
   S32 lastInk = -1;
   for (S32 x = at.x; x < at.x + cw; ++x)
      for (S32 y = at.y; y < at.y + internal->getExtent().y; ++y)
         if (windowPixel(x, y) != Black)
            lastInk = x;
   const S32 textStart = at.x + cw - S32(font->textWidth("internalName")) - 6;
   EXPECT_NEAR(textStart + S32(font->inkWidth("internalName")) - 1, lastInk, 1);
   EXPECT_LE(lastInk, at.x + cw - 7 + 1);

   GuiInspectorField* box = row("canSaveDynamicFields");
   ASSERT_NE(box, nullptr);
   ASSERT_NE(box->getEditControl(), nullptr);
   GuiControl* check = box->getEditControl();
   EXPECT_STREQ(check->getClassName(), "GuiCheckBoxCtrl");
   // The field is 1: the "on" picture, centred on the row's height.
   drawAlone(box);
   const Point2I checkAt = check->getPosition();
   const ColorI on = pieceFill(1);
   EXPECT_EQ((Pixel{on.red, on.green, on.blue, 255}), windowPixel(checkAt.x + 6, checkAt.y + check->getExtent().y / 2));
}
} // namespace
