// The control-class list, filled from the class registry as it registers.
#include "gui/editor/guiControlListPopUp.h"

#include "gui/controls/guiInputCtrl.h"
#include "gui/core/guiCanvas.h"

// Walks the linked list of registered classes on each onAdd, so the menu holds the classes
// registered at that moment, in registry order until the final sort.
DEFINE_SCRIPT_CLASS(GuiControlListPopUp);

bool GuiControlListPopUp::onAdd()
{
   if (!Parent::onAdd())
      return false;
   clear();
   for (AbstractClassRep* record = AbstractClassRep::firstClass(); record; record = record->nextClass())
   {
      if (record->isDerivedFrom(GuiControl::ownClassRep()) && !record->isDerivedFrom(GuiCanvas::ownClassRep()) &&
          !record->isDerivedFrom(GuiInputCtrl::ownClassRep()))
         add(record->className(), 0, 0);
   }
   sort();
   return true;
}
