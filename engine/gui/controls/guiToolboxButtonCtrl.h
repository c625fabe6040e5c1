// GuiToolboxButtonCtrl: a radio tool button: its picture centred over a
// "lowered" background while on or pressed and a "hover" one while the mouse
// is over it, or its caption when it has no picture. Pictures are held while
// awake.
#pragma once

#include "dgl/textureManager.h"
#include "gui/controls/guiButtonCtrl.h"

class GuiToolboxButtonCtrl : public GuiButtonCtrl
{
   DECLARE_SCRIPT_CLASS(GuiToolboxButtonCtrl, GuiButtonCtrl);

public:
   GuiToolboxButtonCtrl();
   static void declareFields();

   bool onWake() override;
   void onSleep() override;
   void onInspectPostApply() override;
   void renderControl(const Point2I& offset, const RectI& updateRect) override;

   // Each stores the name; while awake it takes the picture (or drops it for "").
   void setNormalBitmap(const char* name);
   void setLoweredBitmap(const char* name);
   void setHoverBitmap(const char* name);

private:
   void setPicture(StringEntry& name, TextureRef& texture, const char* newName);

   StringEntry mNormalBitmapName = nullptr;
   StringEntry mLoweredBitmapName = nullptr;
   StringEntry mHoverBitmapName = nullptr;
   TextureRef mNormalTexture;
   TextureRef mLoweredTexture;
   TextureRef mHoverTexture;
};
