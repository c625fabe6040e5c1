// GuiProgressCtrl: a horizontal progress bar, 0..1 of its width filled in the
// profile's fill colour, with its text on top; set by "setValue" or followed
// from its bound variable each frame.
#pragma once

#include "gui/controls/guiTextCtrl.h"

class GuiProgressCtrl : public GuiTextCtrl
{
   DECLARE_SCRIPT_CLASS(GuiProgressCtrl, GuiTextCtrl);

public:
   void renderControl(const Point2I& offset, const RectI& updateRect) override;
   void onPreRender() override;
   const char* getValue() override;
   void setValue(const char* value) override;

   F32 getProgress() const { return mProgress; }

private:
   F32 mProgress = 0.0f;
   char mValueText[64] = "0";
};
