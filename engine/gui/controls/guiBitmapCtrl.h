// GuiBitmapCtrl: a picture stretched over the control, or tiled with an
// offset scripts scroll ("setValue(x, y)"); an outline in the profile's
// border colour without a picture or with a border.
#pragma once

#include "dgl/textureManager.h"
#include "gui/core/guiControl.h"

class GuiBitmapCtrl : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiBitmapCtrl, GuiControl);

public:
   GuiBitmapCtrl() = default;
   static void declareFields();

   bool onWake() override;
   void onSleep() override;
   void onInspectPostApply() override;
   void renderControl(const Point2I& offset, const RectI& updateRect) override;

   // Takes the picture of the path ("" drops it).
   void setBitmap(const char* path);
   const char* getBitmap() const { return mBitmapName; }
   // The tiling offset: moved by half the picture's size, each part kept in 0..255.
   void setOffset(S32 x, S32 y);
   Point2I getOffset() const { return mOffset; }

private:
   static bool setBitmapField(ConsoleObject* object, const char* data);

   StringEntry mBitmapName = nullptr;
   TextureRef mTexture;
   Point2I mOffset = Point2I(0, 0);
   bool mWrap = false;
};
