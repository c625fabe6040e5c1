// ApplicationCanvas: the GUI's root control as the application object and the
// frame loop use it: drawing a frame, redrawing everything, and taking input
// first. There is none until a script creates the canvas ("Canvas"), which the
// application's services then hold (ApplicationServices::canvas), and every
// caller asks for it first.
#pragma once

#include "math/point2.h"
#include "platform/platformEvent.h"

class ApplicationCanvas
{
public:
   // Leaves the application's services if they hold it.
   virtual ~ApplicationCanvas();

   // Draws the dialog layers (only the pre-render pass when preRenderOnly)
   // and presents the frame when swapBuffers.
   virtual void renderFrame(bool preRenderOnly, bool swapBuffers) = 0;
   // Marks the whole canvas for redrawing in every buffer.
   virtual void reset() = 0;
   // True when the GUI took the event; the action maps don't see it then.
   virtual bool handleInputEvent(const InputEvent& event) = 0;
   virtual void handleAbsoluteMouseMove(const MouseMotionEvent& event) = 0;
   // Width and height in pixels.
   virtual Point2I getExtent() const = 0;
};
