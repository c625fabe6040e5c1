// The script methods of classes "UndoManager" and "UndoAction" (which
// "UndoScriptAction" inherits).
#include "console/scriptBinding.h"
#include "util/undo.h"

namespace
{
// Turns the null that the manager's name getters return outside a stack into an empty string for
// scripts. An action whose name was never set has a single space, so it still differs from "no
// action".
const char* nameText(StringEntry name)
{
   return name ? name : "";
}
} // namespace

SCRIPT_METHOD(UndoManager, undo, void, 2, 2,
              "() Undoes the newest action on the undo stack; it moves to the redo stack.")
{
   // The "onUndo" callback or the action's own script may delete the manager, so object is not
   // used after this call.
   object->undo();
}

SCRIPT_METHOD(UndoManager, redo, void, 2, 2,
              "() Redoes the newest action on the redo stack; it moves to the undo stack.")
{
   object->redo();
}

SCRIPT_METHOD(UndoManager, clearAll, void, 2, 2, "() Deletes every action on the undo and redo stacks.")
{
   // If deleting an action also deletes the manager, clearing stops there and "onClear" is not
   // raised.
   object->clearAll();
}

SCRIPT_METHOD(UndoManager, getUndoCount, S32, 2, 2, "() The number of actions on the undo stack.")
{
   return S32(object->getUndoCount());
}

SCRIPT_METHOD(UndoManager, getRedoCount, S32, 2, 2, "() The number of actions on the redo stack.")
{
   return S32(object->getRedoCount());
}

SCRIPT_METHOD(UndoManager, getUndoName, const char*, 3, 3,
              "(index) The name of the undo-stack action at index, counted from the oldest (0); \"\" outside the "
              "stack.")
{
   return nameText(object->getUndoName(args.getInt(0)));
}

SCRIPT_METHOD(UndoManager, getRedoName, const char*, 3, 3,
              "(index) The name of the redo-stack action at index, counted from the newest (0, the next to redo); "
              "\"\" outside the stack.")
{
   // With A, B and C added, undoing twice leaves C, B on the redo stack: index 0 gives B, index 1
   // gives C.
   return nameText(object->getRedoName(args.getInt(0)));
}

SCRIPT_METHOD(UndoManager, getNextUndoName, const char*, 2, 2,
              "() The name of the next action to undo; \"\" when there is none.")
{
   // An empty stack asks for index -1, which yields null and so "".
   return nameText(object->getNextUndoName());
}

SCRIPT_METHOD(UndoManager, getNextRedoName, const char*, 2, 2,
              "() The name of the next action to redo; \"\" when there is none.")
{
   return nameText(object->getNextRedoName());
}

SCRIPT_METHOD(UndoAction, addToManager, void, 2, 3,
              "([UndoManager undoManager]) Adds the action to the manager, or to DefaultUndoManager when none is "
              "given or it is no UndoManager.")
{
   // A null manager selects the default one, which is created on first use; adding also deletes
   // that manager's redo actions.
   object->addToManager(args.findObject<UndoManager>(0));
}
