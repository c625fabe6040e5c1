// SimComponent: an object made of parts. It holds an ordered list of child
// components, each knowing its owner, and a cache of the interfaces that the
// components of its tree publish. Registering a component publishes the
// interfaces of its whole tree and attaches every descendant to it;
// unregistering it deletes its children.
//
// The list never names a dead or doubly held component: a component is
// refused as its own child, as the child of one of its descendants and as
// the child of a second list, and the owner watches its children and drops
// one that leaves the simulation or is destroyed.
#pragma once

#include "component/componentInterface.h"
#include "console/objects/simObject.h"
#include "core/tVector.h"
#include "platform/threads/mutex.h"

class SimComponent : public SimObject
{
   DECLARE_SCRIPT_CLASS(SimComponent, SimObject);

public:
   SimComponent();
   ~SimComponent() override;

   static void declareFields();

   // Virtual operations of components.
   virtual bool attachToOwner(SimComponent* owner);
   virtual void detachFromOwner();
   // Subclasses publish their interfaces into root's cache here
   // (publishInterface).
   virtual void publishInterfaces(SimComponent* root) {}
   virtual StringEntry getComponentTypeName();
   virtual bool attachComponent(SimComponent* component);
   virtual bool detachComponent(SimComponent* component);
   // Empties the list: no callbacks, nothing deleted.
   virtual bool clearComponentList();
   // Raise "onComponentAdd" and "onComponentRemove" on this component with
   // the owner's id; the script's answer does not refuse anything.
   virtual bool onComponentAdd(SimComponent* owner);
   virtual void onComponentRemove(SimComponent* owner);
   virtual void setEnabled(bool enabled) { mEnabled = enabled; }
   virtual bool findInterfaces(Vector<ComponentInterface*>* list, const char* type, const char* name,
                               const SimComponent* requester, bool exclude);

   // Adds the interface to the holder's cache and to every cache up the
   // holder's owner chain; false at the first refusal.
   static bool publishInterface(SimComponent* holder, const char* type, const char* name, SimComponent* provider,
                                ComponentInterface* face);

   bool processArguments(S32 argc, const char** argv) override;
   // A component declared inside this one becomes its child.
   void adoptDeclaredChild(SimObject* child, const DeclarationPlace& place) override;
   bool onAdd() override;
   void onUnregister() override;
   void onWatchedDeleted(SimObject* object) override;
   bool shouldWriteField(StringEntry fieldName, const char* value) override;
   void writeDeclaration(Stream& stream, U32 indent, U32 flags) override;

   SimComponent* getOwner() const { return mOwner.getAs<SimComponent>(); }
   bool isEnabled() const { return mEnabled; }
   U32 getComponentCount() const { return mChildren.count(); }
   SimComponent* getComponent(U32 index) const { return mChildren[index]; }
   bool isChild(const SimComponent* component) const;
   ComponentInterfaceCache& interfaceCache() { return mInterfaces; }
   Mutex& mutex() { return mMutex; }

protected:
   // Publishes this component's interfaces and those of every descendant
   // into root's cache.
   void registerInterfaces(SimComponent* root);
   // Every descendant's attachToOwner (root); false at the first refusal.
   bool attachChildren(SimComponent* root);
   void detachChildren();
   // Writes the child components' declarations at the indentation.
   void writeChildDeclarations(Stream& stream, U32 indent, U32 flags);

   // The live children, in attach order.
   Vector<SimComponent*> mChildren;
   mutable Mutex mMutex;

private:
   static bool setEnabledField(ConsoleObject* object, const char* data);
   enum class Attachment
   {
      AlreadyChild,
      Allowed,
      // The component itself, one that holds this one (however far up), or
      // one that another list holds.
      Refused
   };
   // Taken under the lock.
   Attachment attachmentOf(SimComponent* component);
   // Takes the child off the list without any callback.
   void dropChild(U32 index);

   SafeObjectPtr mOwner;
   // The component whose list holds this one.
   SafeObjectPtr mHolder;
   ComponentInterfaceCache mInterfaces;
   bool mEnabled = true;
};
