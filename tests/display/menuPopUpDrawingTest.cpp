// A script menu drawn on the canvas in a 640 x 480 window while its loop
// runs: item titles and right-aligned accelerators, the check mark, a greyed
// item in the greyed colour, the hovered item's submenu beside it, and a
// click on the submenu reaching "onSelectItem". The pointer and buttons are
// posted into the application's event queue by scripted frame steps.
#include "guiWindowFixture.h"
#include "pixelColours.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "dgl/gFont.h"
#include "game/demoGame.h"
#include "gui/controls/guiMenuPopUpCtrl.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiControlProfile.h"
#include "gui/support/scriptedFrames.h"
#include "gui/support/windowlessCanvas.h"
#include "platform/displayConnection.h"
#include "platform/glBinding.h"
#include "platform/keyCodes.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
const Pixel Greyed{90, 90, 255, 255};
const Pixel Highlit = Yellow;

class MenuPopUpDrawing : public GuiWindowFixture
{
protected:
   MenuPopUpDrawing() : GuiWindowFixture(GuiWindowSize) {}

   void SetUp() override
   {
      GuiWindowFixture::SetUp();
      if (IsSkipped() || HasFatalFailure())
         return;
      // The application object of the menu's loop; the window stays the
      // fixture's, so its display only reports the window's size.
      mApplication = std::make_unique<DemoGame>(ScriptedFrames::services());
      mApplication->setRunning(true);
      mApplication->services().display().setWindowSize(GuiWindowSize.x, GuiWindowSize.y);
      GuiCanvas* canvas = new GuiCanvas;
      ASSERT_TRUE(canvas->addToSimulationWithName("Canvas"));
      mApplication->services().setCanvas(canvas);
      mCanvas = canvas;
      Con::evaluateText(
         "new GuiControlProfile(GuiDefaultProfile) { fontType = \"DejaVu Sans\"; fontSize = 14; opaque = 1;"
         "  fillColor = \"0 0 0\"; fontColor = \"255 255 255\"; fontColorHL = \"255 255 0\";"
         "  fontColorNA = \"90 90 255\"; borderColor = \"0 0 0\"; textOffset = \"4 0\"; };"
         "new GuiControl(Content);"
         "Canvas.setContent(Content); Canvas.hideCursor();"
         "new PopupMenu(Main) { isPopup = 1; };"
         "new PopupMenu(Sub) { isPopup = 1; };"
         "Main.insertItem(0, \"Open\", \"Ctrl+O\");"
         "Main.insertItem(1, \"Greyed\");"
         "Main.enableItem(1, 0);"
         "Main.insertItem(2, \"Checked\");"
         "Main.checkItem(2, 1);"
         "Sub.insertItem(0, \"Inner\");"
         "Sub.insertItem(1, \"Other\");"
         "Main.insertSubMenu(3, \"More\", Sub);"
         "function PopupMenu::onSelectItem(%this, %position, %text)"
         "{ $chosen = %this.getName() SPC %position SPC %text; return 1; }"
         "$chosen = \"\";");
   }

   void TearDown() override
   {
      if (!IsSkipped())
      {
         EXPECT_TRUE(ScriptedFrames::finish()) << "scripted steps were left";
         if (SimObject* canvas = mCanvas.get())
            canvas->deleteSelf();
         mApplication.reset();
      }
      GuiWindowFixture::TearDown();
   }

   GuiCanvas* canvas() const { return mCanvas.getAs<GuiCanvas>(); }

   GuiMenuListCtrl* level(U32 index) const
   {
      for (U32 i = 0; i < canvas()->count(); ++i)
         if (GuiMenuPopUpCtrl* menu = dynamic_cast<GuiMenuPopUpCtrl*>(canvas()->at(i)))
            return menu->levelList(index);
      return nullptr;
   }

   static RectI rowRect(GuiMenuListCtrl* list, S32 row)
   {
      const Point2I cell = list->getCellSize();
      return RectI(list->toGlobalCoords(Point2I(0, row * cell.y)), cell);
   }

   // Where a row's title starts.
   static S32 titleLeft(GuiMenuListCtrl* list, S32 row)
   {
      return rowRect(list, row).point.x + list->getProfile()->mTextOffset.x + GuiMenuListCtrl::MarkWidth;
   }

   static GFont* font(GuiMenuListCtrl* list) { return list->getProfile()->getFont(); }

   // One frame of the canvas into the back buffer, read back whole.
   void frame()
   {
      glDrawBuffer(GL_BACK);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      canvas()->renderFrame(false, false);
      glFinish();
      mFrame.assign(size_t(GuiWindowSize.x) * size_t(GuiWindowSize.y) * 4, 0);
      glReadBuffer(GL_BACK);
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(0, 0, GuiWindowSize.x, GuiWindowSize.y, GL_RGBA, GL_UNSIGNED_BYTE, mFrame.data());
   }

   Pixel pixel(S32 x, S32 y) const
   {
      const size_t at = (size_t(GuiWindowSize.y - 1 - y) * size_t(GuiWindowSize.x) + size_t(x)) * 4;
      return Pixel(mFrame.begin() + std::ptrdiff_t(at), mFrame.begin() + std::ptrdiff_t(at + 4));
   }

   // Whether any pixel of the span of a row (x from left to right, the
   // row's height) has the colour.
   bool spanHas(const RectI& row, S32 left, S32 right, const Pixel& colour) const
   {
      for (S32 y = row.point.y; y < row.point.y + row.extent.y; ++y)
         for (S32 x = left; x < right; ++x)
            if (pixel(x, y) == colour)
               return true;
      return false;
   }

   void post(const InputEvent& event) { mApplication->postInputEvent(event); }
   void postMove(const Point2I& at) { mApplication->postMouseMotion(MouseMotionEvent{at.x, at.y, 0}); }

   std::unique_ptr<DemoGame> mApplication;
   SafeObjectPtr mCanvas;
   std::vector<U8> mFrame;
};
} // namespace

TEST_F(MenuPopUpDrawing, TheMenuIsDrawnWithMarksGreyedTextAndASubmenuAndAClickChooses)
{
   // Step 1: the pointer goes over More; the next frame's events open its
   // submenu.
   ScriptedFrames::addAction([this] {
      ASSERT_NE(nullptr, level(0));
      const RectI more = rowRect(level(0), 3);
      postMove(Point2I(more.point.x + more.extent.x / 2, more.point.y + more.extent.y / 2));
   });
   // Step 2: what the frame shows.
   ScriptedFrames::addAction([this] {
      GuiMenuListCtrl* main = level(0);
      GuiMenuListCtrl* sub = level(1);
      ASSERT_NE(nullptr, main);
      ASSERT_NE(nullptr, sub);
      frame();
      GFont* text = font(main);

      SCOPED_TRACE("title and accelerator");
      const RectI open = rowRect(main, 0);
      const S32 openLeft = titleLeft(main, 0);
      const S32 right = open.point.x + open.extent.x - main->getProfile()->mTextOffset.x - GuiMenuListCtrl::ArrowWidth;
      const S32 acceleratorLeft = right - S32(text->textWidth("Ctrl+O"));
      EXPECT_TRUE(spanHas(open, openLeft, openLeft + S32(text->textWidth("Open")), White));
      EXPECT_FALSE(spanHas(open, openLeft + S32(text->textWidth("Open")) + 2, acceleratorLeft - 1, White));
      EXPECT_TRUE(spanHas(open, acceleratorLeft, right, White));

      SCOPED_TRACE("greyed");
      const RectI greyed = rowRect(main, 1);
      const S32 greyedLeft = titleLeft(main, 1);
      const S32 greyedRight = greyedLeft + S32(text->textWidth("Greyed"));
      EXPECT_TRUE(spanHas(greyed, greyedLeft, greyedRight, Greyed));
      EXPECT_FALSE(spanHas(greyed, greyedLeft, greyedRight, White));

      SCOPED_TRACE("check mark");
      const S32 markLeft = open.point.x + main->getProfile()->mTextOffset.x;
      const RectI checked = rowRect(main, 2);
      // Two points of the tick: where its arms meet, and the short arm's
      // start, left of where a radio mark would begin.
      const S32 checkedMiddle = checked.point.y + checked.extent.y / 2;
      EXPECT_EQ(White, pixel(markLeft + 3, checkedMiddle + 1));
      EXPECT_EQ(White, pixel(markLeft + 1, checkedMiddle - 1));
      EXPECT_EQ(Black, pixel(markLeft + 3, open.point.y + open.extent.y / 2 + 1));

      SCOPED_TRACE("the hovered item and its submenu");
      const RectI more = rowRect(main, 3);
      EXPECT_EQ(Grey, pixel(more.point.x + 1, more.point.y + 1));
      EXPECT_TRUE(spanHas(more, titleLeft(main, 3), titleLeft(main, 3) + S32(text->textWidth("More")), Highlit));
      const RectI inner = rowRect(sub, 0);
      EXPECT_GE(inner.point.x, more.point.x + more.extent.x);
      EXPECT_EQ(more.point.y, inner.point.y);
      const S32 innerLeft = titleLeft(sub, 0);
      EXPECT_TRUE(spanHas(inner, innerLeft, innerLeft + S32(text->textWidth("Inner")), White));
      const RectI other = rowRect(sub, 1);
      const S32 otherLeft = titleLeft(sub, 1);
      EXPECT_TRUE(spanHas(other, otherLeft, otherLeft + S32(text->textWidth("Other")), White));

      // Step 3 goes on from here: a click on Other.
      postMove(Point2I(other.point.x + other.extent.x / 2, other.point.y + other.extent.y / 2));
      post(mouseButtonEvent(InputAction::Make));
      post(mouseButtonEvent(InputAction::Break));
   });
   Con::evaluateText("Main.showPopup(100, 80);");
   EXPECT_EQ(nullptr, level(0));
   EXPECT_EQ("Sub 1 Other\t", std::string(Con::readVariable("chosen")));
}
