// Stand-in for the GUI editor until the GUI tools are built: the calls the
// control base makes into it, under their own names, with no editor ever
// active.
#pragma once

class GuiControl;

class GuiEditCtrl
{
public:
   // The active editor; none here.
   static GuiEditCtrl* active() { return nullptr; }

   void notifyInspectPreApply(GuiControl* control) {}
   void notifyInspectPostApply(GuiControl* control) {}
   void selectOnly(GuiControl* control) {}
   // The control new controls are added to.
   GuiControl* currentContainer() { return nullptr; }
};
