// GuiCanvas: the root of the control tree, which puts the tree on the window,
// keeps the frame's dirty rectangles, the mouse lock, the cursor and the
// accelerator table. Declared here with the operations controls call; a
// control reaches it through GuiControl::getCanvas(), which is null while the
// control's tree has no canvas at its root.
#pragma once

#include "gui/core/guiControl.h"

class GuiCursor;

class GuiCanvas : public GuiControl
{
public:
   GuiCanvas* asCanvas() override { return this; }

   // Dirty rectangles of the frame being collected, in canvas pixels.
   virtual void addDirtyRect(S32 x, S32 y, S32 width, S32 height) = 0;

   // The mouse lock: every mouse event goes to its holder.
   virtual void acquireMouseLock(GuiControl* control) = 0;
   virtual void releaseMouseLock(GuiControl* control) = 0;
   virtual GuiControl* getMouseLockHolder() = 0;
   virtual GuiControl* getMouseControl() = 0;
   virtual bool isLeftButtonHeld() = 0;
   virtual bool isRightButtonHeld() = 0;

   virtual Point2I getCursorPos() = 0;

   // Keys that trigger controls; the first matching entry wins.
   virtual void addAccelerator(GuiControl* control, S32 index, U32 keyCode, U32 modifiers) = 0;
};
