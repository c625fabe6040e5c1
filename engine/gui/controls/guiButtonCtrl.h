// GuiButtonCtrl: the standard push button, drawn from its profile as a filled
// frame or from a skin of four nine-piece sets (normal, pressed or on, hover,
// inactive), with its caption over it.
#pragma once

#include "gui/controls/guiButtonBaseCtrl.h"

class GuiButtonCtrl : public GuiButtonBaseCtrl
{
   DECLARE_SCRIPT_CLASS(GuiButtonCtrl, GuiButtonBaseCtrl);

public:
   GuiButtonCtrl();

   bool onWake() override;
   void renderControl(const Point2I& offset, const RectI& updateRect) override;

   bool hasSkin() const { return mHasSkin; }

protected:
   // The skin set of the state: 1 normal, 2 pressed or on, 3 hover, 4 inactive.
   S32 skinSet() const;

private:
   bool mHasSkin = false;
};
