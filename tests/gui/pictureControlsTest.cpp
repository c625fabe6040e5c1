// Controls that take their look from pictures, awake on a canvas without a
// window, with pictures installed in the texture manager: the bitmap
// button's suffix fall-backs per state and names of any length, the tiling
// offset of the bitmap control, and the bitmap border that wakes only with
// eight pieces.
#include "console/console.h"
#include "dgl/textureManager.h"
#include "gui/controls/guiBitmapButtonCtrl.h"
#include "gui/controls/guiBitmapCtrl.h"
#include "gui/controls/guiIconButtonCtrl.h"
#include "gui/support/bitmapArrayPicture.h"
#include "gui/support/windowlessCanvas.h"
#include "support/consoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
class PictureControlsTest : public WindowlessCanvasTest
{
protected:
   void SetUp() override
   {
      WindowlessCanvasTest::SetUp();
      run("new GuiControlProfile(GuiDefaultProfile) { modal = 1; };");
   }

   // A plain picture known to the texture manager by name, as the
   // controls ask for it (clamped).
   static TextureEntry* installPicture(const std::string& name, U32 width = 8, U32 height = 8)
   {
      return TextureManager::installBitmap(name.c_str(), new GBitmap(width, height, false, GBitmap::RGBA),
                                           PlainTexture, true);
   }

   void show(const std::string& controls)
   {
      run("if (isObject(Form)) Form.delete();"
          "new GuiControl(Form) { extent = \"320 320\"; " +
          controls + " }; Canvas.setContent(Form);");
   }
};

// The name of an installed entry, "" for none.
std::string nameOf(const TextureEntry* entry)
{
   return entry ? entry->name : "";
}
} // namespace

TEST_F(PictureControlsTest, BitmapButtonPicturesFallBackByState)
{
   // The states: normal, hover, pressed (or on), inactive.
   struct Case
   {
      std::vector<const char*> present;
      std::vector<const char*> shown;
   };
   const std::vector<Case> cases = {
      {{"_n"}, {"_n", "_n", "_n", "_n"}},
      {{""}, {"", "", "", ""}},
      {{"", "_n"}, {"", "", "", ""}},
      {{"_n", "_h"}, {"_n", "_h", "_h", "_n"}},
      {{"_n", "_d"}, {"_n", "_n", "_d", "_n"}},
      {{"_n", "_i"}, {"_n", "_n", "_n", "_i"}},
      {{"_n", "_h", "_d", "_i"}, {"_n", "_h", "_d", "_i"}},
      {{}, {"-", "-", "-", "-"}},
   };
   S32 caseNumber = 0;
   for (const Case& test : cases)
   {
      // A fresh base name per case keeps the cases' pictures apart.
      const std::string base = "ui/img" + std::to_string(caseNumber++);
      SCOPED_TRACE(base);
      for (const char* suffix : test.present)
         installPicture(base + suffix);
      show("new GuiBitmapButtonCtrl(Pic) { extent = \"100 100\"; buttonType = ToggleButton; bitmap = \"" + base +
           "\"; };");
      GuiBitmapButtonCtrl* button = find<GuiBitmapButtonCtrl>("Pic");
      std::vector<std::string> shown;
      auto note = [&]() {
         const TextureEntry* texture = button->stateTexture();
         shown.push_back(texture ? nameOf(texture).substr(base.size()) : "-");
      };
      note();
      moveTo(50, 50);
      note();
      moveTo(300, 300);
      button->setStateOn(true);
      note();
      button->setStateOn(false);
      button->setActive(false);
      note();
      std::vector<std::string> expected(test.shown.begin(), test.shown.end());
      EXPECT_EQ(expected, shown);
   }
}

TEST_F(PictureControlsTest, ABitmapButtonNameOfAnyLengthFindsNothingAndHarmsNothing)
{
   // Held here, so that the picture outlives the button's letting go of it.
   const TextureRef held(installPicture("ui/ok"));
   show("new GuiBitmapButtonCtrl(Pic) { bitmap = \"ui/ok\"; };");
   GuiBitmapButtonCtrl* button = find<GuiBitmapButtonCtrl>("Pic");
   ASSERT_NE(nullptr, button->stateTexture());
   for (size_t length : {1021, 1022, 1023, 1024, 5000})
   {
      const std::string name(length, 'n');
      button->setBitmap(name.c_str());
      EXPECT_EQ(name, button->getBitmap());
      EXPECT_EQ(nullptr, button->stateTexture()) << length;
   }
   button->setBitmap("ui/ok");
   EXPECT_NE(nullptr, button->stateTexture());
}

TEST_F(PictureControlsTest, AnIconPathThatCannotBeMadeWholeLeavesTheIconAsItWas)
{
   const TextureRef held(installPicture("ui/icon"));
   show("new GuiIconButtonCtrl(Icon);");
   GuiIconButtonCtrl* icon = find<GuiIconButtonCtrl>("Icon");
   run("Icon.setBitmap(\"ui/icon\");");
   ASSERT_EQ(held.entry(), icon->getIconTexture());
   EXPECT_STREQ("ui/icon", icon->getIconBitmap());
   // A full path past the 512-byte buffer is refused whole, never cut.
   run("Icon.setBitmap(\"" + std::string(600, 'p') + "\");");
   EXPECT_EQ(held.entry(), icon->getIconTexture());
   EXPECT_STREQ("ui/icon", icon->getIconBitmap());
   run("Icon.setBitmap(\"\");");
   EXPECT_EQ(nullptr, icon->getIconTexture());
}

TEST_F(PictureControlsTest, TheTilingOffsetMovesByHalfThePictureAndWrapsIntoAByte)
{
   show("new GuiBitmapCtrl(Plain) { wrap = 1; };");
   GuiBitmapCtrl* plain = find<GuiBitmapCtrl>("Plain");
   run("Plain.setValue(-1, 0);");
   EXPECT_EQ(Point2I(255, 0), plain->getOffset());
   run("Plain.setValue(300, -257);");
   EXPECT_EQ(Point2I(44, 255), plain->getOffset());

   installPicture("ui/tiles", 64, 64);
   show("new GuiBitmapCtrl(Tiled) { wrap = 1; bitmap = \"ui/tiles\"; };");
   run("Tiled.setValue(-1, 0);");
   EXPECT_EQ(Point2I(31, 32), find<GuiBitmapCtrl>("Tiled")->getOffset());
   EXPECT_EQ("ui/tiles", eval("Tiled.bitmap"));
}

TEST_F(PictureControlsTest, ABitmapBorderWakesOnlyWithEightPieces)
{
   for (U32 pieceCount : {7U, 8U})
   {
      SCOPED_TRACE(pieceCount);
      const std::string name = "ui/frame" + std::to_string(pieceCount);
      BitmapArrayPicture picture =
         makeBitmapArrayPicture({std::vector<Point2I>(pieceCount, Point2I(6, 6))}, ColorI(255, 0, 255));
      TextureManager::installBitmap(name.c_str(), picture.bitmap.release(), KeepBitmapTexture, false);
      run("new GuiControlProfile(Frame" + std::to_string(pieceCount) + "Profile) { bitmap = \"" + name + "\"; };");
      OutputCapture capture;
      show("new GuiControl(Before); new GuiBitmapBorderCtrl(BorderFrame) { Profile = Frame" + std::to_string(pieceCount) +
           "Profile; }; new GuiControl(After);");
      const std::vector<std::string> printed = capture.texts();
      const bool failed = std::count(printed.begin(), printed.end(),
                                     "GuiControl::awaken: failed onWake for obj: BorderFrame") == 1;
      EXPECT_EQ(pieceCount < 8, failed);
      EXPECT_EQ(pieceCount == 8, eval("isObject(BorderFrame)") == "1");
      EXPECT_EQ("1 1", eval("Before.isAwake() SPC After.isAwake()"));
   }
}
