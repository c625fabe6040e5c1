// Controls whose wake fails for want of profile bitmap pieces (windows,
// bitmap borders, trees) say, before "failed onWake", which profile and
// bitmap they used and what it lacked.
#include "dgl/textureManager.h"
#include "gui/support/bitmapArrayPicture.h"
#include "gui/support/containerPieces.h"
#include "gui/support/windowlessCanvas.h"
#include "support/consoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A control added to a desk that is already awake has to wake at once, so its failure is printed
// while the add call runs and can be caught around that one call.
class WakeFailureMessagesTest : public WindowlessCanvasTest
{
protected:
   void SetUp() override
   {
      WindowlessCanvasTest::SetUp();
      // The picture has 22 pieces, one fewer than the 23 a window control asks for, which is what
      // the Short case needs.
      BitmapArrayPicture picture = makeBitmapArrayPicture(windowPieceBands(22), ColorI(255, 0, 255));
      // The bitmap is installed under a name, so gui/window22 is found without a file on disk.
      // release() hands the bitmap over, and picture no longer owns it.
      TextureManager::installBitmap("gui/window22", picture.bitmap.release(), KeepBitmapTexture, false);
      // The three profiles stand for the three ways to fail: no bitmap named, a name that leads to
      // nothing, and a bitmap with too few pieces.
      run("new GuiControlProfile(GuiDefaultProfile) { modal = 1; };"
          "new GuiControlProfile(PlainProfile) { bitmap = \"\"; };"
          "new GuiControlProfile(MissingProfile) { bitmap = \"gui/nowhere\"; };"
          "new GuiControlProfile(ShortProfile) { bitmap = \"gui/window22\"; };"
          "new GuiControl(Desk) { extent = \"800 600\"; };"
          "Canvas.setContent(Desk);");
   }

   // The errors printed when the control declared by the script is added
   // to the awake desk.
   static std::vector<std::string> errorsAdding(const std::string& control)
   {
      OutputCapture capture;
      // The declaration is pasted in as the argument of add, so the texts in the table must be
      // expressions without a closing semicolon.
      run("Desk.add(" + control + ");");
      std::vector<std::string> errors;
      for (const CapturedLine& line : capture.lines())
         if (line.level == ConsoleLogError)
            errors.push_back(line.text);
      return errors;
   }
};

TEST_F(WakeFailureMessagesTest, AControlWithoutTheBitmapPiecesItNeedsSaysWhatItsBitmapLacked)
{
   struct Case
   {
      const char* name;
      const char* control;
      const char* reason;
   };
   // The window control goes through all three failures. The border and tree rows show that the
   // count comes from the control, 8 and 1, and that a single piece is written in the singular.
   const Case cases[] = {
      {"NoBitmap", "new GuiWindowCtrl(NoBitmap) { profile = PlainProfile; }",
       "GuiWindowCtrl NoBitmap: profile PlainProfile names no bitmap; the control needs one cut into 23 pieces."},
      {"Missing", "new GuiWindowCtrl(Missing) { profile = MissingProfile; }",
       "GuiWindowCtrl Missing: bitmap \"gui/nowhere\" of profile MissingProfile could not be loaded; the control "
       "needs it cut into 23 pieces."},
      {"Short", "new GuiWindowCtrl(Short) { profile = ShortProfile; }",
       "GuiWindowCtrl Short: bitmap \"gui/window22\" of profile ShortProfile is cut into 22 pieces; the control "
       "needs 23."},
      {"BorderFrame", "new GuiBitmapBorderCtrl(BorderFrame) { profile = PlainProfile; }",
       "GuiBitmapBorderCtrl BorderFrame: profile PlainProfile names no bitmap; the control needs one cut into 8 pieces."},
      {"Tree", "new GuiTreeViewCtrl(Tree) { profile = PlainProfile; }",
       "GuiTreeViewCtrl Tree: profile PlainProfile names no bitmap; the control needs one cut into 1 piece."},
   };
   for (const Case& c : cases)
   {
      const std::vector<std::string> errors = errorsAdding(c.control);
      // A bitmap that can't be loaded has its own errors first.
      ASSERT_GE(errors.size(), 2u) << c.name;
      // Only the last two errors are compared, the reason and then the general failure, since the
      // loader may have printed others before them. The size check above keeps end() - 2 within
      // the vector.
      EXPECT_EQ((std::vector<std::string>{c.reason, std::string("GuiControl::awaken: failed onWake for obj: ") + c.name}),
                std::vector<std::string>(errors.end() - 2, errors.end()))
         << c.name;
      // A control that failed to wake does not stay behind under its name.
      EXPECT_EQ("0", eval(std::string("isObject(") + c.name + ")"));
   }
}
} // namespace
