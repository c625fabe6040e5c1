// The GUI editor as the control base sees it: the calls that controls make
// into the editor awake over them, and the process-wide record of that editor
// (one at a time), which the editor sets as it wakes and clears as it sleeps.
// The editor itself lives in the GUI tools' layer above the controls.
#pragma once

#include "console/objects/simObject.h"

class GuiControl;

class GuiActiveEditor
{
public:
   // The editor awake now, or null; one deleted meanwhile reads as none.
   static GuiActiveEditor* active();

   // The inspector is about to change, or has changed, the control's fields.
   virtual void notifyInspectPreApply(GuiControl* control) = 0;
   virtual void notifyInspectPostApply(GuiControl* control) = 0;
   // Empties the selection and selects the control alone (the edited content
   // itself becomes the container new controls go to instead).
   virtual void selectOnly(GuiControl* control) = 0;
   // The control new controls are added to.
   virtual GuiControl* currentContainer() = 0;

protected:
   virtual ~GuiActiveEditor() = default;
   // The editor control's wake and sleep.
   void becomeActive(GuiControl* editorControl);
   void leaveActive();

private:
   static SafeObjectPtr& activeControl();
   static GuiActiveEditor* sActive;
   static bool sAwake;
};
