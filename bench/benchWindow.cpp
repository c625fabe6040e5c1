// The benchmarks' window on the desktop.
#include "benchWindow.h"

#include "benchConsole.h"

#include "dgl/sdlGlContext.h"
#include "dgl/textureManager.h"
#include "platform/glBinding.h"
#include "platform/gameInterface.h"
#include "platform/platformVideo.h"
#include "platform/platformWindow.h"
#include "video/openGLDevice.h"

#include <SDL.h>

#include <memory>

// Brings up one GL window for the whole run and sets the fixed-function state around each frame
// drawn in it. The start-up sits in the initialiser of a local static, so it runs on the first
// call alone and later callers get the same answer, success or failure. beginSceneFrame issues GL
// calls straight away, so openBenchWindow has to have returned true before it.
bool openBenchWindow()
{
   static const bool opened = [] {
      ensureSimulationStarted();
      if (!SDL_getenv("DISPLAY"))
         return false;
      ApplicationServices& services = Game->services();
      Platform::chooseBackEnds(services);
      if (!services.display().reachesDesktop())
         return false;
      services.installGlContext(std::make_unique<SdlGlContext>());
      Video::installOpenGLProbe(OpenGLDevice::create);
      TextureManager::create();
      Platform::initDisplay(Point2I(320, 320), "Drawing benchmark");
      if (!services.glContext().hasContext())
         return false;
      TextureManager::resurrect();
      if (!Video::setScreenMode(U32(benchWindowSize.x), U32(benchWindowSize.y), 32, false))
         return false;
      // The X server resizes the window when it gets to it.
      for (S32 attempt = 0; attempt < 200; ++attempt)
      {
         // Pumping lets the resize be noticed before the size is read; 200 tries with 10 ms
         // between them give up after about two seconds.
         services.display().pumpEvents();
         S32 width = 0;
         S32 height = 0;
         SDL_GL_GetDrawableSize(services.display().window(), &width, &height);
         if (Point2I(width, height) == benchWindowSize)
            return true;
         SDL_Delay(10);
      }
      return false;
   }();
   return opened;
}

void beginSceneFrame()
{
   glViewport(0, 0, benchWindowSize.x, benchWindowSize.y);
   glClearColor(0, 0, 0, 1);
   glClear(GL_COLOR_BUFFER_BIT);
   glDisable(GL_TEXTURE_2D);
   glMatrixMode(GL_PROJECTION);
   glLoadIdentity();
   glOrtho(0, benchWindowSize.x, benchWindowSize.y, 0, 0, 32);
   glMatrixMode(GL_MODELVIEW);
   glLoadIdentity();
   glEnable(GL_ALPHA_TEST);
   glAlphaFunc(GL_GREATER, 0);
   glDisable(GL_DEPTH_TEST);
}

void endSceneFrame()
{
   glDisable(GL_ALPHA_TEST);
   // Waits until GL has finished, so the drawing counts in the frame that asked for it.
   glFinish();
}
