// The active-editor record.
#include "gui/core/guiActiveEditor.h"

#include "gui/core/guiControl.h"

// Keeps one process-wide record of the awake editor; a lookup returns it only while the flag is
// set and the safe pointer still finds its control.
GuiActiveEditor* GuiActiveEditor::sActive = nullptr;
bool GuiActiveEditor::sAwake = false;

SafeObjectPtr& GuiActiveEditor::activeControl()
{
   // Built on first use, never destroyed: no order among static destructors.
   static SafeObjectPtr* control = new SafeObjectPtr;
   return *control;
}

GuiActiveEditor* GuiActiveEditor::active()
{
   if (!sAwake || !activeControl().get())
      return nullptr;
   return sActive;
}

void GuiActiveEditor::becomeActive(GuiControl* editorControl)
{
   activeControl() = editorControl;
   sActive = this;
   sAwake = true;
}

void GuiActiveEditor::leaveActive()
{
   // A late sleep must not wipe the record of another editor that woke since.
   if (sActive != this)
      return;
   activeControl() = nullptr;
   sActive = nullptr;
   sAwake = false;
}
