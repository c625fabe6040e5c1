// GuiInspector: the object inspector, a stack of collapsible groups that
// show an object's fields, one row per field element: a "General" group for
// the fields outside every field group of the object's class, one group per
// field group, and "Dynamic Fields". GuiInspectorGroup is one such group: a
// rollout whose content stack holds its rows.
//
// The inspected object, the groups' targets and the first responder kept
// across a rebuild are safe pointers. The inspector watches the object it
// shows: when that object is deleted the inspector empties, so no rows of an
// object that is gone stay on the screen.
#pragma once

#include "console/objects/consoleObject.h"
#include "gui/containers/guiRolloutCtrl.h"
#include "gui/containers/guiStackCtrl.h"

#include <vector>

class GuiInspector;
class GuiInspectorField;

class GuiInspectorGroup : public GuiRolloutCtrl
{
   DECLARE_SCRIPT_CLASS(GuiInspectorGroup, GuiRolloutCtrl);

public:
   GuiInspectorGroup();
   GuiInspectorGroup(SimObject* target, const char* groupName, GuiInspector* inspector);
   static void declareFields();

   bool onAdd() override;

   // The row made for a console type, or null for a plain text row.
   virtual GuiInspectorField* constructField(S32 typeId);
   // The row of that field name (with its index), ignoring case; null when none.
   virtual GuiInspectorField* findField(const char* fieldName);
   // Makes the rows of fields new since the last pass and refreshes the
   // others' texts; false without an object.
   virtual bool inspectGroup();
   virtual void animateToContents();
   virtual bool createContent();

   SimObject* getTarget() const { return mTarget.get(); }
   GuiInspector* getInspector() const;
   GuiStackControl* getContentStack() const { return mStack.getAs<GuiStackControl>(); }
   StringEntry getGroupName() const { return mCaption; }
   // The live rows, in creation order.
   Vector<GuiInspectorField*> rows() const;

protected:
   // Registers the row, appends it and adds it to the content stack; false
   // (the row deleted) when it cannot be registered.
   bool adoptRow(GuiInspectorField* row);

   SafeObjectPtr mTarget;
   SafeObjectPtr mInspector;
   SafeObjectPtr mStack;
   std::vector<SafeObjectPtr> mRows;
};

class GuiInspector : public GuiStackControl
{
   DECLARE_SCRIPT_CLASS(GuiInspector, GuiStackControl);

public:
   GuiInspector();

   void onParentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent) override;
   void onWatchedDeleted(SimObject* object) override;

   // Builds the groups for a new object, or refreshes them for the one shown.
   void inspect(SimObject* object);
   void clearGroups();
   bool findGroup(const char* groupName) const;
   SimObject* getInspectObject() const { return mTarget.get(); }
   // The live groups, in creation order.
   Vector<GuiInspectorGroup*> groups() const;

private:
   // Registers and adds a new group; false when it refused registration.
   bool adoptGroup(GuiInspectorGroup* group);

   std::vector<SafeObjectPtr> mGroups;
   SafeObjectPtr mTarget;
};
