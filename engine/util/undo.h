// Undo: UndoAction and UndoScriptAction, the actions scripts write, and
// UndoManager, which keeps them on an undo and a redo stack of limited length
// and deletes those it clears; plus the program's default manager.
#pragma once

#include "console/objects/simObject.h"
#include "core/tVector.h"
#include "platform/types.h"

class UndoManager;

// An action is on at most one stack of one manager at a time. It leaves that
// stack when it is unregistered or destroyed, however that happens, so a
// stack never holds an action that is gone.
class UndoAction : public SimObject
{
   DECLARE_SCRIPT_CLASS(UndoAction, SimObject);

public:
   UndoAction();
   ~UndoAction() override;
   static void declareFields();

   virtual void undo() {}
   virtual void redo() {}

   // Adds the action to the manager, or with none to the default manager.
   void addToManager(UndoManager* manager);
   // The manager the action was last added to; null before that and once that
   // manager has left the simulation or is destroyed. An action the level
   // limit dropped keeps it, though it is on none of its stacks.
   UndoManager* getManager() const { return mManager.getAs<UndoManager>(); }
   StringEntry getActionName() const { return mActionName; }

   void onUnregister() override;

protected:
   // Off the stack that holds it, raising the manager's "onRemoveUndo".
   void leaveStack();

private:
   friend class UndoManager;

   SafeObjectPtr mManager;
   StringEntry mActionName;
   // The manager whose stack holds the action, kept by that manager alone; it
   // empties its stacks before it is destroyed, so this never dangles.
   UndoManager* mStackHolder = nullptr;
};

// Undoes and redoes through the script methods "undo" and "redo" of the
// object, and raises "onAdd" and "onRemove" on itself.
class UndoScriptAction : public UndoAction
{
   DECLARE_SCRIPT_CLASS(UndoScriptAction, UndoAction);

public:
   void undo() override;
   void redo() override;
   bool onAdd() override;
   void onUnregister() override;
};

// Callbacks raised on the manager, with no argument: "onAddUndo", "onUndo",
// "onRedo", "onRemoveUndo" and "onClear". Any of them may delete the actions,
// clear the stacks or delete the manager: what runs after one checks first.
class UndoManager : public SimObject
{
   DECLARE_SCRIPT_CLASS(UndoManager, SimObject);

public:
   explicit UndoManager(S32 levels = 100);
   // Deletes the actions on both stacks, raising nothing.
   ~UndoManager() override;
   // Only "numLevels": the SimObject fields are not declared for managers.
   static void declareFields();

   // Pushes the action (taking it off any stack it is on first, silently),
   // drops the oldest entry beyond the level limit, raises "onAddUndo" and
   // deletes everything on the redo stack.
   void addAction(UndoAction* action);
   // Takes the action off the stack it is on here and raises "onRemoveUndo";
   // nothing when it is on neither. The action is not deleted.
   void removeAction(UndoAction* action);
   // Moves the newest action to the other stack, raises "onUndo" ("onRedo"),
   // then runs its undo (redo) unless the callback deleted it.
   void undo();
   void redo();
   // Deletes the undo stack's actions, then the redo stack's, oldest first,
   // then raises "onClear".
   void clearAll();

   U32 getUndoCount() const { return mUndoStack.count(); }
   U32 getRedoCount() const { return mRedoStack.count(); }
   // Counted from the oldest action; null outside the stack.
   StringEntry getUndoName(S32 index) const;
   // Counted from the newest action, the next to redo; null outside the stack.
   StringEntry getRedoName(S32 index) const;
   StringEntry getNextUndoName() const { return getUndoName(S32(mUndoStack.count()) - 1); }
   StringEntry getNextRedoName() const { return getRedoName(0); }

private:
   typedef Vector<UndoAction*> Stack;

   // Takes the action off the stack that holds it here, raising nothing;
   // false when neither holds it.
   bool detach(UndoAction* action);
   // The entry at index leaves the stack; the action is only forgotten.
   static void takeOff(Stack& stack, U32 index);
   // Pushes the action and forgets the oldest entry beyond the level limit.
   void push(Stack& stack, UndoAction* action);
   // Takes each action off, oldest first, and deletes it. False when the
   // deletions deleted the manager too (and the rest was left alone).
   bool clearStack(Stack& stack);
   // The newest action of one stack moves to the other and its callback
   // runs; the action, or null when the callback deleted it.
   UndoAction* moveNewest(Stack& from, Stack& to, const char* callback);
   // The callback when the manager's namespace defines it.
   void raise(const char* callback);

   Stack mUndoStack;
   Stack mRedoStack;
   S32 mNumLevels;
};

// The manager of actions added without one, "DefaultUndoManager" with 100
// levels, made and registered when there is none; null only when the
// simulation does not run.
UndoManager* getDefaultUndoManager();
