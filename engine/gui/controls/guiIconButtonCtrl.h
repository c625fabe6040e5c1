// GuiIconButtonCtrl: a button drawn from the profile's skin (or bevelled
// boxes) with an icon placed left or right, or sized to the button, and its
// caption right of the icon or centred. The icon is held while awake.
#pragma once

#include "dgl/textureManager.h"
#include "gui/controls/guiButtonCtrl.h"

class GuiIconButtonCtrl : public GuiButtonCtrl
{
   DECLARE_SCRIPT_CLASS(GuiIconButtonCtrl, GuiButtonCtrl);

public:
   enum IconLocation : S32
   {
      IconLeft = 0,
      IconRight = 1,
      IconNone = 2
   };
   enum TextLocation : S32
   {
      TextNone = 0,
      TextBottom = 1,
      TextRight = 2,
      TextTop = 3,
      TextLeft = 4,
      TextCenter = 5
   };

   GuiIconButtonCtrl();
   static void declareFields();

   bool onWake() override;
   void onSleep() override;
   void onInspectPostApply() override;
   void renderControl(const Point2I& offset, const RectI& updateRect) override;

   // Stores the name; while awake, takes the icon (or drops it for "").
   void setIconBitmap(const char* name);
   const char* getIconBitmap() const { return mIconBitmapName; }
   const TextureEntry* getIconTexture() const { return mIconTexture.entry(); }

private:
   void renderBackground(const RectI& bounds, const GuiControlProfile& profile);

   StringEntry mIconBitmapName = nullptr;
   TextureRef mIconTexture;
   S32 mIconLocation = IconLeft;
   S32 mTextLocation = TextLeft;
   S32 mTextMargin = 4;
   Point2I mButtonMargin = Point2I(4, 4);
   bool mSizeIconToButton = false;
};
