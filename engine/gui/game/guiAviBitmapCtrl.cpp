// The movie placeholder's one field.
#include "gui/game/guiAviBitmapCtrl.h"

#include "console/consoleTypes.h"

// Registers a script class whose single field, "done", starts as true; drawing stays with the
// parent class.
DEFINE_SCRIPT_CLASS(GuiAviBitmapCtrl);

void GuiAviBitmapCtrl::declareFields()
{
   Parent::declareFields();
   openFieldGroup("GuiAviBitmapCtrl");
   registerField("done", TypeBool, fieldOffset(&GuiAviBitmapCtrl::mDone));
   closeFieldGroup("GuiAviBitmapCtrl");
}
