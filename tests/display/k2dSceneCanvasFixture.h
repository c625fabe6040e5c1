// K2DSceneCanvasFixture: 2-D drawing cases in real frames of a 640 x 480
// canvas whose one scene window shows 64 x 48 units of a scene about (0, 0):
// ten pixels a unit, the world origin at the pixel (320, 240).
#pragma once

#include "guiWindowFixture.h"

#include "console/console.h"
#include "console/objects/simObject.h"
#include "gui/core/guiCanvas.h"
#include "platform/glBinding.h"

#include <string>

class K2DSceneCanvasFixture : public GuiWindowFixture
{
protected:
   // The scene and its window get these names.
   K2DSceneCanvasFixture(const char* sceneName, const char* windowName)
      : GuiWindowFixture(GuiWindowSize), mSceneName(sceneName), mWindowName(windowName)
   {
   }

   void SetUp() override
   {
      GuiWindowFixture::SetUp();
      if (IsSkipped() || HasFatalFailure())
         return;
      GuiCanvas* canvas = new GuiCanvas;
      ASSERT_TRUE(canvas->addToSimulationWithName("Canvas"));
      mGame.services().setCanvas(canvas);
      mCanvas = canvas;
      run("new GuiControlProfile(GuiDefaultProfile) {};"
          "new k2dSceneGraph(" + mSceneName + ");"
          "new GuiControl(Root) { extent = \"640 480\";"
          "  new k2dSceneWindow(" + mWindowName + ") { extent = \"640 480\"; }; };" +
          mWindowName + ".setSceneGraph(" + mSceneName + "); " + mWindowName +
          ".setCurrentCameraPosition(0, 0, 64, 48);"
          "Canvas.setContent(Root);");
   }

   void TearDown() override
   {
      if (!IsSkipped() && mCanvas.get())
         mCanvas->deleteSelf();
      GuiWindowFixture::TearDown();
   }

   static void run(const std::string& script) { Con::evaluateText(script.c_str()); }
   GuiCanvas* canvas() const { return mCanvas.getAs<GuiCanvas>(); }

   // A frame of the canvas on black (and a cleared depth buffer, for shapes),
   // drawn whole.
   void frame()
   {
      glDrawBuffer(GL_BACK);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      canvas()->renderFrame(false, false);
      glFinish();
   }

   const std::string mSceneName;
   const std::string mWindowName;
   SafeObjectPtr mCanvas;
};
