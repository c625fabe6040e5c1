// GuiControlListPopUp: a pop-up menu listing, by name, every control class a
// user of the GUI editor can create (neither canvases nor input controls).
#pragma once

#include "gui/controls/guiPopUpMenuCtrl.h"

class GuiControlListPopUp : public GuiPopUpMenuCtrl
{
   DECLARE_SCRIPT_CLASS(GuiControlListPopUp, GuiPopUpMenuCtrl);

public:
   bool onAdd() override;
};
