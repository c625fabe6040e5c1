// The menu bar stand-in's class registration.
#include "gui/containers/guiMenuBarStandIn.h"

DEFINE_SCRIPT_CLASS(GuiMenuBar);
