// GuiBorderButtonCtrl: a button drawn as outlines only: an inset outline
// while the mouse is over it, two rings while it is on or pressed.
#pragma once

#include "gui/controls/guiButtonBaseCtrl.h"

class GuiBorderButtonCtrl : public GuiButtonBaseCtrl
{
   DECLARE_SCRIPT_CLASS(GuiBorderButtonCtrl, GuiButtonBaseCtrl);

public:
   void renderControl(const Point2I& offset, const RectI& updateRect) override;
};
