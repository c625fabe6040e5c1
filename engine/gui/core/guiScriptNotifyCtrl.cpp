// The notification control: each overridden operation does the control's own
// work first, then raises its callback.
#include "gui/core/guiScriptNotifyCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "gui/core/guiCanvas.h"
#include "platform/numberText.h"

// Lets scripts follow changes to a control and its children. Each override calls the parent
// version first and then goes through notify, which checks the field, the registration and the
// method, so a script sees the state after the change. Gaining focus takes one more step, since
// asking for it does not prove that it was granted.
DEFINE_SCRIPT_CLASS(GuiScriptNotifyCtrl);

void GuiScriptNotifyCtrl::declareFields()
{
   // The "Callbacks" group stands before every inherited field.
   openFieldGroup("Callbacks");
   registerField("onChildAdded", TypeBool, fieldOffset(&GuiScriptNotifyCtrl::mOnChildAdded));
   registerField("onChildRemoved", TypeBool, fieldOffset(&GuiScriptNotifyCtrl::mOnChildRemoved));
   registerField("onChildResized", TypeBool, fieldOffset(&GuiScriptNotifyCtrl::mOnChildResized));
   registerField("onParentResized", TypeBool, fieldOffset(&GuiScriptNotifyCtrl::mOnParentResized));
   registerField("onResize", TypeBool, fieldOffset(&GuiScriptNotifyCtrl::mOnResize));
   registerField("onLoseFirstResponder", TypeBool, fieldOffset(&GuiScriptNotifyCtrl::mOnLoseFirstResponder));
   registerField("onGainFirstResponder", TypeBool, fieldOffset(&GuiScriptNotifyCtrl::mOnGainFirstResponder));
   closeFieldGroup("Callbacks");
   Parent::declareFields();
}

void GuiScriptNotifyCtrl::notify(bool enabled, const char* callback, GuiControl* child)
{
   // Registration is tested here, after the parent's work, so a control that is not registered by
   // then raises nothing.
   if (!enabled || !isRegistered() || !isMethod(callback))
      return;
   if (child)
   {
      char id[16];
      formatIntText(S32(child->getId()), id);
      // The count covers the callback's name as well as its arguments, hence 2 with an id and 1
      // without.
      Con::callScriptMethod(this, 2, callback, id);
   }
   else
      Con::callScriptMethod(this, 1, callback);
}

void GuiScriptNotifyCtrl::onChildAdded(GuiControl* child)
{
   Parent::onChildAdded(child);
   notify(mOnChildAdded, "onChildAdded", child);
}

void GuiScriptNotifyCtrl::onChildRemoved(GuiControl* child)
{
   // The id is read after this call, so the child must still exist when it returns.
   Parent::onChildRemoved(child);
   notify(mOnChildRemoved, "onChildRemoved", child);
}

void GuiScriptNotifyCtrl::onChildResized(GuiControl* child)
{
   Parent::onChildResized(child);
   notify(mOnChildResized, "onChildResized", child);
}

void GuiScriptNotifyCtrl::onParentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent)
{
   Parent::onParentResized(oldParentExtent, newParentExtent);
   // The script gets no extents and has to query them itself.
   notify(mOnParentResized, "onParentResized");
}

void GuiScriptNotifyCtrl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   Parent::resize(newPosition, newExtent);
   notify(mOnResize, "onResize");
}

void GuiScriptNotifyCtrl::onLoseFirstResponder()
{
   Parent::onLoseFirstResponder();
   notify(mOnLoseFirstResponder, "onLoseFirstResponder");
}

void GuiScriptNotifyCtrl::notifyGainedFocus()
{
   // Asks the canvas state rather than assuming success: if the focus ended up on another control,
   // no callback is raised.
   if (isRegistered() && isCanvasFirstResponder())
      notify(mOnGainFirstResponder, "onGainFirstResponder");
}

void GuiScriptNotifyCtrl::setFirstResponder()
{
   Parent::setFirstResponder();
   notifyGainedFocus();
}

void GuiScriptNotifyCtrl::setFirstResponderChild(GuiControl* control)
{
   // This path also ends in the focus check, so naming a child as first responder raises the
   // callback only if this control itself holds the focus.
   Parent::setFirstResponderChild(control);
   notifyGainedFocus();
}
