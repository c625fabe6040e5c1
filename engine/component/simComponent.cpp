// Components: the child list and its safety rules, attaching and detaching,
// the interfaces of a component tree, registration and unregistration of the
// tree, and its declaration as script text.
#include "component/simComponent.h"

#include "console/console.h"
#include "console/declarationPlace.h"
#include "console/consoleTypes.h"
#include "console/objects/simManager.h"
#include "console/objects/simObjectWriter.h"
#include "platform/platformString.h"
#include "platform/threads/mutexGuard.h"

// Keeps a tree of components linked from both sides: a list of raw child pointers in the parent
// and a safe pointer to the holder in each child. Attaching and detaching check the list under the
// lock, release it while the script callback runs, and then check again. Registration publishes
// the interfaces of the whole tree before it calls attachToOwner on the descendants, so a
// component can find a sibling's interface wherever either stands in the list. Unregistering goes
// the other way: it detaches the descendants first and then empties the list and deletes the
// children.
DEFINE_SCRIPT_CLASS(SimComponent);

namespace
{
const char* const ComponentNote =
   "// Note: This is a list of behaviors, not arbitrary SimObjects as in a SimGroup or SimSet.\r\n";
} // namespace

SimComponent::SimComponent() : SimObject(LinkClassField | LinkSuperClassField)
{
}

SimComponent::~SimComponent()
{
   // Taken once, so a thread still inside an operation is waited for.
   mMutex.lock(true);
   mMutex.unlock();
}

void SimComponent::declareFields()
{
   registerGuardedField("Enabled", TypeBool, fieldOffset(&SimComponent::mEnabled), &setEnabledField, &valueUnchanged,
                        "");
   Parent::declareFields();
}

bool SimComponent::setEnabledField(ConsoleObject* object, const char* data)
{
   // Goes through the virtual setter, so a subclass that overrides setEnabled also sees writes to
   // the field.
   static_cast<SimComponent*>(object)->setEnabled(parseBool(data));
   return false;
}

// ---------------------------------------------------------------------------
// The child list

bool SimComponent::isChild(const SimComponent* component) const
{
   MutexGuard guard(mMutex);
   return mChildren.findIndex(const_cast<SimComponent*>(component)) >= 0;
}

bool SimComponent::attachToOwner(SimComponent* owner)
{
   // attachChildren passes the root of the tree, not the direct parent. With A holding B and B
   // holding C, registering A makes A the owner of C, while C's mHolder still names B.
   mOwner = owner;
   return true;
}

void SimComponent::detachFromOwner()
{
   mOwner = nullptr;
}

StringEntry SimComponent::getComponentTypeName()
{
   return StringTable::intern(getClassName(), false);
}

namespace
{
// The component whose list holds this one; a holder pointer left behind by a
// list that dropped the component without its help names no holder.
SimComponent* holderOf(SimComponent* component, SafeObjectPtr& holder)
{
   // onWatchedDeleted erases a child from the list without touching the child's mHolder, so the
   // pointer alone proves nothing and the list itself is asked.
   SimComponent* list = holder.getAs<SimComponent>();
   return list && list->isChild(component) ? list : nullptr;
}
} // namespace

SimComponent::Attachment SimComponent::attachmentOf(SimComponent* component)
{
   if (mChildren.findIndex(component) >= 0)
      return Attachment::AlreadyChild;
   // A component in its own subtree would make every walk of the tree
   // endless, and one in two lists would be deleted by both.
   for (SimComponent* walk = this; walk; walk = holderOf(walk, walk->mHolder))
   {
      // With A holding B and B holding C, attaching A to C walks C, B, A and is refused at A.
      // Attaching a component to itself is refused at the first step.
      if (walk == component)
         return Attachment::Refused;
   }
   return holderOf(component, component->mHolder) ? Attachment::Refused : Attachment::Allowed;
}

// A component that is already in this list counts as success, and no callback is raised for it.
// False means null, a lock not obtained, a refusal, or a deletion by the callback.
bool SimComponent::attachComponent(SimComponent* component)
{
   if (!component)
      return false;
   {
      MutexGuard guard(mMutex);
      if (!guard.isLocked())
         return false;
      const Attachment attachment = attachmentOf(component);
      if (attachment != Attachment::Allowed)
         return attachment == Attachment::AlreadyChild;
   }
   // "onComponentAdd" is script, which may delete either of the two or
   // attach the component elsewhere; the lock is not held across it, as this
   // component may be gone when it returns.
   SafeObjectPtr self(this);
   SafeObjectPtr added(component);
   // A subclass may refuse here by returning false. self is tested before any member is used
   // again, since even the mutex is gone if script deleted this component.
   if (!component->onComponentAdd(this) || !self || !added)
      return false;

   MutexGuard guard(mMutex);
   if (!guard.isLocked())
      return false;
   // The first answer is out of date once script has run. If the callback itself attached the
   // component here, this finds AlreadyChild and returns true without adding it twice.
   const Attachment attachment = attachmentOf(component);
   if (attachment != Attachment::Allowed)
      return attachment == Attachment::AlreadyChild;
   component->mOwner = this;
   component->mHolder = this;
   mChildren.pushBack(component);
   // From here on the child's deletion reaches onWatchedDeleted, which keeps the raw pointer in
   // the list from dangling; dropChild ends the watch.
   watchDeletion(component);
   return true;
}

bool SimComponent::detachComponent(SimComponent* component)
{
   {
      MutexGuard guard(mMutex);
      if (!guard.isLocked() || !component || mChildren.findIndex(component) < 0)
         return false;
   }
   SafeObjectPtr self(this);
   SafeObjectPtr removed(component);
   // The callback runs while the component is still in the list and still has its owner, so script
   // sees the state before the removal.
   component->onComponentRemove(this);
   if (!self || !removed)
      return true;

   MutexGuard guard(mMutex);
   // The position is looked up again because the callback may have changed the list, or already
   // detached this component, in which case nothing is left to do.
   const S32 index = mChildren.findIndex(component);
   if (index >= 0)
   {
      // dropChild clears only mHolder, so the owner has to be cleared separately.
      component->mOwner = nullptr;
      dropChild(U32(index));
   }
   return true;
}

bool SimComponent::clearComponentList()
{
   MutexGuard guard(mMutex);
   while (!mChildren.isEmpty())
      dropChild(mChildren.count() - 1);
   return true;
}

void SimComponent::dropChild(U32 index)
{
   // The child is read before the erase, since afterwards the index names the next child or lies
   // past the end.
   SimComponent* child = mChildren[index];
   mChildren.eraseAt(index);
   unwatchDeletion(child);
   child->mHolder = nullptr;
}

void SimComponent::onWatchedDeleted(SimObject* object)
{
   // The child may be half destroyed already: only the list is touched.
   MutexGuard guard(mMutex);
   for (U32 i = 0; i < mChildren.count(); ++i)
   {
      // The listed pointer is converted up to SimObject, rather than the object down to
      // SimComponent, because the object's derived part may no longer exist. attachmentOf keeps
      // duplicates out, so the first match is the only one.
      if (static_cast<SimObject*>(mChildren[i]) == object)
      {
         mChildren.eraseAt(i);
         return;
      }
   }
}

namespace
{
// A callback with the owner's id; only a registered component has the
// namespace that scripts answer it in.
void raiseOwnerCallback(SimComponent* component, const char* callback, SimComponent* owner)
{
   if (!component->getNamespace())
      return;
   char ownerId[16];
   // The longest S32 text, "-2147483648", takes 11 characters and a terminator, which fits the 16
   // bytes.
   formatString(ownerId, sizeof(ownerId), "%d", S32(owner->getId()));
   Con::callScriptMethod(component, 2, callback, ownerId);
}
} // namespace

bool SimComponent::onComponentAdd(SimComponent* owner)
{
   raiseOwnerCallback(this, "onComponentAdd", owner);
   return true;
}

void SimComponent::onComponentRemove(SimComponent* owner)
{
   raiseOwnerCallback(this, "onComponentRemove", owner);
}

// ---------------------------------------------------------------------------
// Interfaces

bool SimComponent::publishInterface(SimComponent* holder, const char* type, const char* name, SimComponent* provider,
                                    ComponentInterface* face)
{
   // A null holder publishes nothing and returns true. A refusal part way up leaves the entry in
   // the caches already passed.
   for (SimComponent* walk = holder; walk; walk = walk->getOwner())
   {
      if (!walk->mInterfaces.add(type, name, provider, face))
         return false;
      face->setOwner(provider);
   }
   return true;
}

bool SimComponent::findInterfaces(Vector<ComponentInterface*>* list, const char* type, const char* name,
                                  const SimComponent* requester, bool exclude)
{
   return mInterfaces.enumerate(list, type, name, requester, exclude) > 0;
}

void SimComponent::registerInterfaces(SimComponent* root)
{
   publishInterfaces(root);
   MutexGuard guard(mMutex);
   for (U32 i = 0; i < mChildren.count(); ++i)
   {
      SimComponent* child = mChildren[i];
      // The direct parent stands in as owner during this call, so an override of publishInterfaces
      // can reach it through getOwner(). The lasting owner is set later by attachToOwner.
      child->mOwner = this;
      child->publishInterfaces(root);
      child->mOwner = nullptr;
      child->registerInterfaces(root);
   }
}

bool SimComponent::attachChildren(SimComponent* root)
{
   MutexGuard guard(mMutex);
   for (U32 i = 0; i < mChildren.count(); ++i)
   {
      SimComponent* child = mChildren[i];
      // A child is attached before its own children, and the first refusal stops the walk and
      // becomes the result of onAdd. Those attached before it stay attached.
      if (!child->attachToOwner(root) || !child->attachChildren(root))
         return false;
   }
   return true;
}

void SimComponent::detachChildren()
{
   MutexGuard guard(mMutex);
   for (U32 i = 0; i < mChildren.count(); ++i)
   {
      mChildren[i]->detachFromOwner();
      mChildren[i]->detachChildren();
   }
}

// ---------------------------------------------------------------------------
// Registration

bool SimComponent::processArguments(S32 argc, const char** argv)
{
   // An unknown name or an object of another class is only reported; the remaining arguments are
   // still handled and the result stays true.
   for (S32 i = 0; i < argc; ++i)
   {
      SimComponent* component = dynamic_cast<SimComponent*>(Sim::lookupObject(argv[i]));
      if (component)
         attachComponent(component);
      else
         Con::printNormal("SimComponent::processArguments - Invalid Component Object \"%s\"", argv[i]);
   }
   return true;
}

void SimComponent::adoptDeclaredChild(SimObject* child, const DeclarationPlace& place)
{
   SimComponent* component = dynamic_cast<SimComponent*>(child);
   if (!component)
      return;
   // Attaching runs script, which may delete the child.
   SafeObjectPtr held(child);
   if (!attachComponent(component) && held)
      Con::printError("%s: Unable to add component %s, template not loaded?", place.text(),
                      child->getName() ? child->getName() : child->idText());
}

bool SimComponent::onAdd()
{
   if (!SimObject::onAdd())
      return false;
   registerInterfaces(this);
   return attachChildren(this);
}

void SimComponent::onUnregister()
{
   // Descendants are detached while the whole tree still exists, so a detachFromOwner override can
   // still use its siblings.
   detachChildren();
   {
      MutexGuard guard(mMutex);
      // The list is read afresh each time round instead of by index, because deleting a child may
      // change it.
      while (!mChildren.isEmpty())
      {
         SimComponent* child = mChildren.first();
         // Taking the child off first also ends the watch, so its deletion does not come back to
         // this list.
         dropChild(0);
         // A child with the Added flag goes through deleteSelf, and one that was never added is
         // deleted directly. One already marked Removed or Deleted is left alone, as deleting it
         // here could destroy it twice.
         if (child->getFlags() & Added)
            child->deleteSelf();
         else if (!(child->getFlags() & (Removed | Deleted)))
            delete child;
      }
   }
   SimObject::onUnregister();
}

bool SimComponent::shouldWriteField(StringEntry fieldName, const char* value)
{
   // The nesting of the declarations already expresses ownership, so a field called "owner", in
   // any letter case, is left out.
   return SimObject::shouldWriteField(fieldName, value) && compareStringNoCase(fieldName, "owner") != 0;
}

// ---------------------------------------------------------------------------
// Script text

void SimComponent::writeChildDeclarations(Stream& stream, U32 indent, U32 flags)
{
   for (U32 i = 0; i < mChildren.count(); ++i)
      mChildren[i]->writeDeclaration(stream, indent, flags);
}

void SimComponent::writeDeclaration(Stream& stream, U32 indent, U32 flags)
{
   const bool locked = mMutex.lock(false);
   // An unselected component writes nothing of its own but passes its indentation on, so a
   // selected child appears at the level its parent would have had.
   if ((flags & SelectedOnly) && !(getFlags() & Selected))
      writeChildDeclarations(stream, indent, flags);
   else
   {
      SimWriter::writeHead(stream, indent, this);
      writeFieldAssignments(stream, indent + 1);
      if (!mChildren.isEmpty())
      {
         SimWriter::writeMemberBreak(stream);
         stream.writeIndent(indent + 1);
         SimWriter::writeText(stream, ComponentNote);
         writeChildDeclarations(stream, indent + 1, flags);
      }
      SimWriter::writeEnd(stream, indent);
   }
   // Writing goes on even when the lock was not obtained, so the unlock must depend on it.
   if (locked)
      mMutex.unlock();
}
