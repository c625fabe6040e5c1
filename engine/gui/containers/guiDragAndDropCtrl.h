// GuiDragAndDropControl carries its payload (its first child) under the mouse
// and tells the controls under it, through script callbacks, that a payload
// enters, leaves, moves over or is dropped on them; it can delete itself
// after the drop. Meant as a direct child of the canvas.
#pragma once

#include "gui/core/guiControl.h"

class GuiDragAndDropControl : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiDragAndDropControl, GuiControl);

public:
   GuiDragAndDropControl() = default;
   static void declareFields();

   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;

   // Takes the canvas's mouse lock (from whoever held it) and the focus.
   void startDragging(const Point2I& grabOffset);

private:
   // The nearest control under the point (the parent's coordinates), this
   // one aside, whose namespace defines the callback.
   GuiControl* findTarget(const Point2I& point, const char* callback);
   // Raises the callback with the payload's id and the centre.
   void notify(GuiControl* target, const char* callback);

   Point2I mGrabOffset = Point2I(0, 0);
   bool mDeleteOnMouseUp = false;
   SafeObjectPtr mLastTarget;
};
