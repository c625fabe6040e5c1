// GuiScriptNotifyCtrl: an invisible container that turns the control-tree
// notifications it receives into script callbacks, each switched on by a bool
// field of the callback's name and raised only when the method is defined.
#pragma once

#include "gui/core/guiControl.h"

class GuiScriptNotifyCtrl : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiScriptNotifyCtrl, GuiControl);

public:
   GuiScriptNotifyCtrl() = default;
   static void declareFields();

   void onChildAdded(GuiControl* child) override;
   void onChildRemoved(GuiControl* child) override;
   void onChildResized(GuiControl* child) override;
   void onParentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent) override;
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void onLoseFirstResponder() override;
   void setFirstResponder() override;
   void setFirstResponderChild(GuiControl* control) override;

private:
   // Raises the callback when its field is set and the method is defined,
   // with the child's id as the one argument when a child is given.
   void notify(bool enabled, const char* callback, GuiControl* child = nullptr);
   void notifyGainedFocus();

   bool mOnChildAdded = false;
   bool mOnChildRemoved = false;
   bool mOnChildResized = false;
   bool mOnParentResized = false;
   bool mOnResize = false;
   bool mOnLoseFirstResponder = false;
   bool mOnGainFirstResponder = false;
};
