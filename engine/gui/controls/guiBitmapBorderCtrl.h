// GuiBitmapBorderCtrl: a frame of eight pieces from its profile's bitmap
// array, drawn with the inside fill over its children; a profile with fewer
// pieces makes its wake fail. GuiBackgroundCtrl: a container that draws only
// its children.
#pragma once

#include "gui/core/guiControl.h"

class GuiBitmapBorderCtrl : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiBitmapBorderCtrl, GuiControl);

public:
   // 0 top-left, 1 top-right, 2 top, 3 left, 4 right, 5 bottom-left,
   // 6 bottom, 7 bottom-right.
   static const S32 PieceCount = 8;

   bool onWake() override;
   void renderControl(const Point2I& offset, const RectI& updateRect) override;
};

class GuiBackgroundCtrl : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiBackgroundCtrl, GuiControl);

public:
   GuiBackgroundCtrl();
   void renderControl(const Point2I& offset, const RectI& updateRect) override;
};
