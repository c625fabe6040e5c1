// The shared resize cursor of the containers: pushes and pops through the
// window layer and records the shape in the control base's anchor.
#include "gui/containers/guiResizeCursor.h"

#include "gui/core/guiControl.h"
#include "platform/platformWindow.h"

namespace GuiResizeCursor
{
void show(S32 shape)
{
   if (GuiControl::sPushedCursorShape == shape)
      return;
   if (GuiControl::sPushedCursorShape != -1)
      Input::popCursorShape();
   Input::pushCursorShape(shape);
   GuiControl::sPushedCursorShape = shape;
}

void clear()
{
   if (GuiControl::sPushedCursorShape == -1)
      return;
   Input::popCursorShape();
   GuiControl::sPushedCursorShape = -1;
}
} // namespace GuiResizeCursor
