// The current canvas of the application.
#include "platform/applicationCanvas.h"

ApplicationCanvas* ApplicationCanvas::smCurrent = nullptr;

ApplicationCanvas::~ApplicationCanvas()
{
   if (smCurrent == this)
      smCurrent = nullptr;
}
