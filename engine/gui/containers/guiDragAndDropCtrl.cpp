// The drag-and-drop carrier: taking the mouse lock, following the mouse,
// finding the targets that define each callback, and the drop.
#include "gui/containers/guiDragAndDropCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "gui/core/guiCanvas.h"

#include <cstdio>

// A drag starts by taking over the canvas's mouse lock, either from script or from a press on the
// control. Each drag event then moves the control, compares the target under the mouse with
// mLastTarget, and raises the exit, enter and moved-over callbacks in that order. The drop
// releases the lock before its callback runs. Script can delete controls during these calls, so
// targets are held in SafeObjectPtr and isRegistered() is asked again between steps.
DEFINE_SCRIPT_CLASS(GuiDragAndDropControl);

void GuiDragAndDropControl::declareFields()
{
   Parent::declareFields();
   registerField("deleteOnMouseUp", TypeBool, fieldOffset(&GuiDragAndDropControl::mDeleteOnMouseUp));
}

void GuiDragAndDropControl::startDragging(const Point2I& grabOffset)
{
   GuiCanvas* canvas = getCanvas();
   if (!canvas)
      return;
   if (GuiControl* holder = canvas->getMouseLockHolder())
   {
      SafeObjectPtr held(holder);
      holder->onMouseLeave(GuiEventInfo());
      if (!isRegistered())
         return;
      if (held.get())
         canvas->releaseMouseLock(holder);
   }
   canvas->acquireMouseLock(this);
   canvas->setFirstResponderChild(this);
   mLastTarget = nullptr;
   mGrabOffset = grabOffset;
}

void GuiDragAndDropControl::onMouseDown(const GuiEventInfo& event)
{
   startDragging(event.mousePoint - mPosition);
}

GuiControl* GuiDragAndDropControl::findTarget(const Point2I& point, const char* callback)
{
   GuiControl* parent = getParent();
   if (mObjects.isEmpty() || !parent)
      return nullptr;
   // Hidden for the search only: no repaint and nobody told.
   const bool visible = mVisible;
   mVisible = false;
   GuiControl* hit = parent->findHitControl(point);
   mVisible = visible;
   // Each callback gets its own walk up from the hit control, so different ancestors can answer
   // enter, dragged and dropped.
   for (GuiControl* control = hit; control; control = control->getParent())
      if (control->isMethod(callback))
         return control;
   return nullptr;
}

void GuiDragAndDropControl::notify(GuiControl* target, const char* callback)
{
   if (!target || mObjects.isEmpty())
      return;
   char payload[16];
   char centre[32];
   std::snprintf(payload, sizeof(payload), "%d", S32(mObjects[0]->getId()));
   // Halves are whole numbers: at 100 50 with extent 41 20 the centre sent is 120 60.
   std::snprintf(centre, sizeof(centre), "%d %d", mPosition.x + mExtent.x / 2, mPosition.y + mExtent.y / 2);
   Con::callScriptMethod(target, 3, callback, payload, centre);
}

void GuiDragAndDropControl::onMouseDragged(const GuiEventInfo& event)
{
   mPosition = event.mousePoint - mGrabOffset;
   SafeObjectPtr target(findTarget(event.mousePoint, "onControlDragEnter"));
   if (target.get() != mLastTarget.get())
   {
      // The old target hears the exit first. If that callback deletes the new target, notify()
      // gets null and does nothing, and mLastTarget becomes null too.
      if (GuiControl* last = mLastTarget.getAs<GuiControl>())
         notify(last, "onControlDragExit");
      if (!isRegistered())
         return;
      notify(target.getAs<GuiControl>(), "onControlDragEnter");
      if (!isRegistered())
         return;
      mLastTarget = target.get();
   }
   notify(findTarget(event.mousePoint, "onControlDragged"), "onControlDragged");
}

void GuiDragAndDropControl::onMouseUp(const GuiEventInfo& event)
{
   unlockMouse();
   notify(findTarget(event.mousePoint, "onControlDropped"), "onControlDropped");
   if (isRegistered() && mDeleteOnMouseUp)
      deleteSelf();
}
