// WindowlessCanvasTest: the fixture of control tests that need the canvas's
// input routing without a window: the application object, a canvas
// registered as "Canvas" in its services, trees built from script text, and
// input posted into the platform queue and dispatched as in a run. The
// resource manager runs, and font cache files go to a scratch folder.
#pragma once

#include "game/demoGame.h"
#include "gui/core/guiCanvas.h"
#include "platform/keyCodes.h"
#include "support/scratchFolder.h"
#include "support/simTest.h"

#include <memory>
#include <string>

// A press (InputAction::Make) or release (Break) of a mouse button, as the
// platform posts it.
InputEvent mouseButtonEvent(U8 action, U8 modifier = 0, U16 button = KeyCode::MouseLeft);

class WindowlessCanvasTest : public SimTest
{
protected:
   void SetUp() override;
   void TearDown() override;

   GuiCanvas* canvas() const { return mCanvas.getAs<GuiCanvas>(); }
   static void run(const std::string& script);
   static std::string eval(const std::string& expression);
   // What scripts wrote into "$log" so far; "$log" is emptied.
   static std::string takeLog();
   template <class T = GuiControl>
   static T* find(const char* name)
   {
      return dynamic_cast<T*>(Sim::lookupObject(name));
   }

   // Posted and dispatched by the next event processing.
   void post(const InputEvent& event);
   void moveTo(S32 x, S32 y);
   void press(U16 button = KeyCode::MouseLeft);
   void release(U16 button = KeyCode::MouseLeft);
   void keyDown(U16 code, U8 modifier = 0);
   void keyUp(U16 code, U8 modifier = 0);
   void keyRepeat(U16 code, U8 modifier = 0);

   ScratchFolder mWritable;
   std::unique_ptr<DemoGame> mGame;
   SafeObjectPtr mCanvas;
};
