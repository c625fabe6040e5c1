// The effect canvas's script bindings: "createEffectCanvas", which makes it the
// program's canvas, and "startEffect".
#include "gui/editor/guiEffectCanvas.h"

#include "console/console.h"
#include "console/scriptBinding.h"
#include "gui/core/guiScriptMethod.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platform/platformVideo.h"

// Creates the effect canvas in steps that each end the call with false on failure: no canvas may
// exist yet, the single-instance claim must succeed, and the display must open before the canvas
// is built.
SCRIPT_FUNCTION(createEffectCanvas, bool, 2, 2,
                "( WindowTitle ) Use the createEffectCanvas function to initialize the effects canvas.\n"
                "@return Returns true on success, false on failure.\n@sa createCanvas")
{
   ApplicationServices& services = Game->services();
   if (services.canvas())
   {
      Con::printError("createEffectCanvas: canvas has already been instantiated");
      return false;
   }
   if (!Platform::claimSingleInstance("KorvalTest"))
      return false;
   if (!Platform::initDisplay(Point2I(320, 320), args.text(0)))
      return false;
   GuiEffectCanvas* canvas = new GuiEffectCanvas;
   if (!canvas->addToSimulationWithName("Canvas"))
      return false;
   // Done last, so the program is handed only a canvas that was registered under its name.
   services.setCanvas(canvas);
   return true;
}

GUI_SCRIPT_METHOD(GuiEffectCanvas, startEffect, void, 2, 2, "() Plays the drift from the next frame's picture.")
{
   object->startEffect();
}
