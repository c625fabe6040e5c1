// GuiAviBitmapCtrl: the placeholder of a movie control; it holds "done"
// (true) and draws as a plain control.
#pragma once

#include "gui/core/guiControl.h"

class GuiAviBitmapCtrl : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiAviBitmapCtrl, GuiControl);

public:
   static void declareFields();

private:
   bool mDone = true;
};
