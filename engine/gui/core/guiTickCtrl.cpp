// The tick-driven control base: registration decides whether the tick step
// reaches the control at all.
#include "gui/core/guiTickCtrl.h"

DEFINE_SCRIPT_CLASS(GuiTickCtrl);

bool GuiTickCtrl::getProcessTicks() const
{
   return isRegistered() && ITickable::getProcessTicks();
}
