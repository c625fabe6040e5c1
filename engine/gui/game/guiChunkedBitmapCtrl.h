// GuiChunkedBitmapCtrl: a picture of any size, cut into 256 x 256 texture
// tiles, stretched over the control or repeated at its own size ("tile");
// named by "bitmap" or by the bound variable ("useVariable"). The tiles are
// held while the control is awake.
#pragma once

#include "dgl/chunkedTexture.h"
#include "gui/core/guiControl.h"

class GuiChunkedBitmapCtrl : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiChunkedBitmapCtrl, GuiControl);

public:
   static void declareFields();

   bool onWake() override;
   void onSleep() override;
   void renderControl(const Point2I& offset, const RectI& updateRect) override;

   // While awake the control sleeps and wakes again around the change, so
   // the new picture is loaded.
   void setBitmap(const char* name);
   bool hasPicture() const { return bool(mTexture); }

   // Every tile of the picture stretched into its share of the rectangle;
   // the last column and row end at the rectangle's far edges.
   static void drawChunkedPicture(const ChunkedTextureRef& picture, const RectI& rect);

private:
   StringEntry mBitmapName = nullptr;
   bool mUseVariable = false;
   bool mTile = false;
   ChunkedTextureRef mTexture;
};
