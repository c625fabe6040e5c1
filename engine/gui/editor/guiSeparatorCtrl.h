// GuiSeparatorCtrl: a sunken line across a tool screen, horizontal or
// vertical; a horizontal one may be broken by a caption.
#pragma once

#include "gui/core/guiControl.h"

class GuiSeparatorCtrl : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiSeparatorCtrl, GuiControl);

public:
   enum Direction : S32
   {
      Vertical = 0,
      Horizontal = 1
   };

   GuiSeparatorCtrl();
   static void declareFields();

   void renderControl(const Point2I& offset, const RectI& updateRect) override;

private:
   StringEntry mCaption = nullptr;
   S32 mType = Vertical;
   S32 mBorderMargin = 2;
   bool mInvisible = false;
   S32 mLeftMargin = 0;
};
