// The canvas leaving the application's services when it goes.
#include "platform/applicationCanvas.h"

#include "platform/gameInterface.h"

ApplicationCanvas::~ApplicationCanvas()
{
   if (Game && Game->services().canvas() == this)
      Game->services().setCanvas(nullptr);
}
