// The script methods of GuiEditCtrl.
#include "console/console.h"
#include "console/objects/simManager.h"
#include "gui/core/guiScriptMethod.h"
#include "gui/editor/guiEditCtrl.h"
#include "util/undo.h"

namespace
{
// Opens the editor to scripts: the bindings turn script arguments into controls, numbers or file
// names and hand them to the editor's own methods, which do the work. Controls come in by two
// routes, a lookup from the given text or one by numeric id. Both routes end in null when no
// control is found, and the editor is then left as it was. Bindings that answer with an object
// return its id, with 0 standing for none.
GuiControl* namedControl(const ScriptArgs& args)
{
   GuiControl* control = nullptr;
   return Sim::findGuiControl(args.text(0), control) ? control : nullptr;
}

// An id that belongs to another kind of object also gives null, because dynamic_cast rejects
// whatever is not a GuiControl.
GuiControl* controlById(const ScriptArgs& args)
{
   return dynamic_cast<GuiControl*>(Sim::findObjectById(SimId(args.getInt(0))));
}
} // namespace

GUI_SCRIPT_METHOD(GuiEditCtrl, setRoot, void, 3, 3, "(control) Edits the controls below that one.")
{
   if (GuiControl* control = namedControl(args))
      object->setRoot(control);
}

GUI_SCRIPT_METHOD(GuiEditCtrl, addNewCtrl, void, 3, 3, "(control) Adds the control to the current add set and selects it.")
{
   if (GuiControl* control = namedControl(args))
      object->addNewCtrl(control);
}

GUI_SCRIPT_METHOD(GuiEditCtrl, addSelection, void, 3, 3, "(id) Adds the control to the selection.")
{
   // Goes around the selection callbacks, so a script that handles "onAddSelected" is not called
   // back for its own edit.
   if (GuiControl* control = controlById(args))
      object->addSelection(control);
}

GUI_SCRIPT_METHOD(GuiEditCtrl, removeSelection, void, 3, 3, "(id) Takes the control out of the selection.")
{
   if (GuiControl* control = controlById(args))
      object->removeSelection(control);
}

GUI_SCRIPT_METHOD(GuiEditCtrl, clearSelection, void, 2, 2, "() Empties the selection.")
{
   object->clearSelection();
}

GUI_SCRIPT_METHOD(GuiEditCtrl, select, void, 3, 3, "(control) Selects the control alone.")
{
   if (GuiControl* control = namedControl(args))
      object->select(control);
}

GUI_SCRIPT_METHOD(GuiEditCtrl, setCurrentAddSet, void, 3, 3, "(control) Sets the container new controls go to.")
{
   // Unlike the other bindings that take a control, this one prints a message when the lookup
   // fails.
   if (GuiControl* control = namedControl(args))
      object->setCurrentAddSet(control);
   else
      Con::printNormal("%s(): Invalid control: %s", "setCurrentAddSet", args.text(0));
}

GUI_SCRIPT_METHOD(GuiEditCtrl, getCurrentAddSet, S32, 2, 2, "() The id of the container new controls go to.")
{
   // With no add set chosen this is the content control's id, and 0 when there is neither.
   GuiControl* addSet = object->currentAddSet();
   return addSet ? S32(addSet->getId()) : 0;
}

GUI_SCRIPT_METHOD(GuiEditCtrl, toggle, void, 2, 2, "() Turns edit mode on or off.")
{
   object->setEditMode(!object->isEditMode());
}

GUI_SCRIPT_METHOD(GuiEditCtrl, justify, void, 3, 3,
                  "(mode) Aligns the selection: 0 left, 1 centre, 2 right, 3 top, 4 bottom, 5 spaced vertically, "
                  "6 spaced horizontally.")
{
   object->justifySelection(args.getInt(0));
}

GUI_SCRIPT_METHOD(GuiEditCtrl, bringToFront, void, 2, 2, "() Draws the selected control last.")
{
   object->bringToFront();
}

GUI_SCRIPT_METHOD(GuiEditCtrl, pushToBack, void, 2, 2, "() Draws the selected control first.")
{
   object->pushToBack();
}

GUI_SCRIPT_METHOD(GuiEditCtrl, deleteSelection, void, 2, 2, "Delete the selected text.")
{
   object->deleteSelection();
}

GUI_SCRIPT_METHOD(GuiEditCtrl, moveSelection, void, 4, 4, "(dx, dy) Nudges the selection.")
{
   // The argument count of 4 includes two leading entries, so dx and dy are arguments 0 and 1.
   object->moveSelection(Point2I(args.getInt(0), args.getInt(1)));
}

GUI_SCRIPT_METHOD(GuiEditCtrl, saveSelection, void, 3, 3, "(fileName) Writes the selection as a script.")
{
   object->saveSelection(args.text(0));
}

GUI_SCRIPT_METHOD(GuiEditCtrl, loadSelection, void, 3, 3, "(fileName) Adds the controls a saved selection makes.")
{
   object->loadSelection(args.text(0));
}

GUI_SCRIPT_METHOD(GuiEditCtrl, selectAll, void, 2, 2, "() Selects every control of the current add set.")
{
   object->selectAll();
}

GUI_SCRIPT_METHOD(GuiEditCtrl, getSelected, S32, 2, 2, "() The id of the set of the selected controls.")
{
   // The set is rebuilt on each call, so a script that keeps the id must call again to bring the
   // set up to date with a changed selection.
   SimSet* set = object->updateSelectedSet();
   return set ? S32(set->getId()) : 0;
}

GUI_SCRIPT_METHOD(GuiEditCtrl, getTrash, S32, 2, 2, "() The id of the group of trashed controls.")
{
   SimGroup* trash = object->getTrash();
   return trash ? S32(trash->getId()) : 0;
}

GUI_SCRIPT_METHOD(GuiEditCtrl, getUndoManager, S32, 2, 2, "() The id of the editor's undo manager.")
{
   // The editor's header only declares UndoManager; getId needs the full type from util/undo.h.
   UndoManager* undo = object->getUndoManager();
   return undo ? S32(undo->getId()) : 0;
}

GUI_SCRIPT_METHOD(GuiEditCtrl, setSnapToGrid, void, 3, 3, "(size) Snaps to a grid of that size; 0 turns it off.")
{
   // One size serves both axes: 8 gives an 8 by 8 grid.
   object->setSnapToGrid(args.getInt(0));
}
