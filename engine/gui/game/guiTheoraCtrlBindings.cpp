// The script methods of GuiTheoraCtrl.
#include "gui/game/guiTheoraCtrl.h"
#include "gui/core/guiScriptMethod.h"

// Forwards script calls straight to the control, which holds the playback state; an empty name
// given to setFile clears done but loads nothing.
GUI_SCRIPT_METHOD(GuiTheoraCtrl, setFile, void, 3, 3, "(string filename) Loads the clip and plays it.")
{
   object->setFile(args.text(0));
}

GUI_SCRIPT_METHOD(GuiTheoraCtrl, stop, void, 2, 2, "() Stops the clip; done becomes true.")
{
   object->stop();
}

GUI_SCRIPT_METHOD(GuiTheoraCtrl, getCurrentTime, F32, 2, 2, "() Seconds of the clip played.")
{
   return object->getCurrentTime();
}
