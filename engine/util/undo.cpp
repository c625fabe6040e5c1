// Undo actions and the undo manager: the stacks, their level limit, their
// callbacks, the actions' way off the stacks, and the default manager.
#include "util/undo.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"

#include <initializer_list>

DEFINE_SCRIPT_CLASS(UndoAction);
DEFINE_SCRIPT_CLASS(UndoScriptAction);
DEFINE_SCRIPT_CLASS(UndoManager);

namespace
{
SafeObjectPtr gDefaultUndoManager;

// Callbacks pass nothing but the object's id, and run only where the
// object's namespace defines them.
void raiseOn(SimObject* object, const char* callback)
{
   if (object->isMethod(callback))
      Con::callScriptMethod(object, 1, callback);
}
} // namespace

// ---------------------------------------------------------------------------
// Actions

UndoAction::UndoAction() : SimObject(LinkClassField | LinkSuperClassField), mActionName(StringTable::intern(" "))
{
}

UndoAction::~UndoAction()
{
   // An action that was never registered leaves its stack only here.
   leaveStack();
}

void UndoAction::declareFields()
{
   Parent::declareFields();
   registerField("actionName", TypeString, fieldOffset(&UndoAction::mActionName),
                 "A brief description of the action, for UI representation of this undo/redo action.");
}

void UndoAction::addToManager(UndoManager* manager)
{
   if (!manager)
      manager = getDefaultUndoManager();
   if (!manager)
      return;
   mManager = manager;
   manager->addAction(this);
}

void UndoAction::leaveStack()
{
   if (mStackHolder)
      mStackHolder->removeAction(this);
}

void UndoAction::onUnregister()
{
   leaveStack();
   Parent::onUnregister();
}

void UndoScriptAction::undo()
{
   raiseOn(this, "undo");
}

void UndoScriptAction::redo()
{
   raiseOn(this, "redo");
}

bool UndoScriptAction::onAdd()
{
   if (!Parent::onAdd())
      return false;
   raiseOn(this, "onAdd");
   return true;
}

void UndoScriptAction::onUnregister()
{
   // The manager hears of it before the action's own "onRemove" runs.
   leaveStack();
   raiseOn(this, "onRemove");
   Parent::onUnregister();
}

// ---------------------------------------------------------------------------
// The manager

UndoManager::UndoManager(S32 levels) : mNumLevels(levels)
{
}

UndoManager::~UndoManager()
{
   clearStack(mUndoStack);
   clearStack(mRedoStack);
}

void UndoManager::declareFields()
{
   registerField("numLevels", TypeS32, fieldOffset(&UndoManager::mNumLevels), "Number of undo & redo levels.");
}

void UndoManager::takeOff(Stack& stack, U32 index)
{
   stack[index]->mStackHolder = nullptr;
   stack.eraseAt(index);
}

void UndoManager::push(Stack& stack, UndoAction* action)
{
   stack.pushBack(action);
   action->mStackHolder = this;
   // One entry at a time: a lowered limit shortens a stack over later pushes.
   if (S32(stack.count()) > mNumLevels)
      takeOff(stack, 0);
}

bool UndoManager::detach(UndoAction* action)
{
   if (!action || action->mStackHolder != this)
      return false;
   for (Stack* stack : {&mUndoStack, &mRedoStack})
   {
      const S32 index = stack->findIndex(action);
      if (index >= 0)
      {
         takeOff(*stack, U32(index));
         return true;
      }
   }
   return false;
}

bool UndoManager::clearStack(Stack& stack)
{
   // Deleting an action runs its scripts, which may delete this manager.
   SafeObjectPtr self(this);
   while (!stack.isEmpty())
   {
      UndoAction* action = stack[0];
      takeOff(stack, 0);
      if (action->isRegistered())
         action->deleteSelf();
      else
         delete action;
      if (!self)
         return false;
   }
   return true;
}

void UndoManager::raise(const char* callback)
{
   raiseOn(this, callback);
}

void UndoManager::addAction(UndoAction* action)
{
   if (!action)
      return;
   if (action->mStackHolder)
      action->mStackHolder->detach(action);
   push(mUndoStack, action);
   SafeObjectPtr self(this);
   raise("onAddUndo");
   if (self)
      clearStack(mRedoStack);
}

void UndoManager::removeAction(UndoAction* action)
{
   if (detach(action))
      raise("onRemoveUndo");
}

UndoAction* UndoManager::moveNewest(Stack& from, Stack& to, const char* callback)
{
   if (from.isEmpty())
      return nullptr;
   UndoAction* action = from.last();
   takeOff(from, from.count() - 1);
   push(to, action);
   SafeObjectPtr held(action);
   raise(callback);
   // The callback may have deleted the action, or this manager: only the
   // safe pointer is read from here on.
   return held.getAs<UndoAction>();
}

void UndoManager::undo()
{
   if (UndoAction* action = moveNewest(mUndoStack, mRedoStack, "onUndo"))
      action->undo();
}

void UndoManager::redo()
{
   if (UndoAction* action = moveNewest(mRedoStack, mUndoStack, "onRedo"))
      action->redo();
}

void UndoManager::clearAll()
{
   if (clearStack(mUndoStack) && clearStack(mRedoStack))
      raise("onClear");
}

StringEntry UndoManager::getUndoName(S32 index) const
{
   const UndoAction* action = mUndoStack.elementOrNull(index);
   return action ? action->getActionName() : nullptr;
}

StringEntry UndoManager::getRedoName(S32 index) const
{
   if (index < 0)
      return nullptr;
   const UndoAction* action = mRedoStack.elementOrNull(S32(mRedoStack.count()) - 1 - index);
   return action ? action->getActionName() : nullptr;
}

UndoManager* getDefaultUndoManager()
{
   if (UndoManager* manager = gDefaultUndoManager.getAs<UndoManager>())
      return manager;
   UndoManager* manager = new UndoManager(100);
   if (!manager->addToSimulationWithName("DefaultUndoManager"))
   {
      delete manager;
      return nullptr;
   }
   Sim::rootGroup()->addObject(manager);
   gDefaultUndoManager = manager;
   return manager;
}
