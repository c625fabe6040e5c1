// K2DImageFolderFixture: 2-D drawing cases in a 640 x 480 window whose
// pictures lie in a scratch folder: the case writes them before the window
// opens and calls startInFolder, which makes the folder the game's (working
// folder and resource search path) and starts the simulation; tear-down
// undoes both. renderScene draws a scene's view as a scene window would, one
// world unit per pixel, y down.
#pragma once

#include "openGLWindowFixture.h"

#include "K2D/core/k2dSceneGraph.h"
#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/resManager.h"
#include "dgl/bitmapResources.h"
#include "platform/glBinding.h"
#include "platform/platformPaths.h"
#include "support/scratchFolder.h"

#include <string>

class K2DImageFolderFixture : public OpenGLWindowFixture
{
protected:
   K2DImageFolderFixture() : OpenGLWindowFixture(GuiWindowSize) {}

   void startInFolder()
   {
      mPreviousDirectory = Platform::getWorkingDirectory();
      Platform::setWorkingDirectory(mFolder.path().c_str());
      ResManager::startUp();
      registerBitmapResourceTypes();
      ResManager::addSearchPath(mFolder.path().c_str(), false);
      Sim::startUp();
      Con::writeIntVariable("$pref::K2D::imageMapFixedMaxTextureSize", 1024);
   }

   void TearDown() override
   {
      if (!mPreviousDirectory.empty())
         Sim::closeDown();
      OpenGLWindowFixture::TearDown();
      if (!mPreviousDirectory.empty())
      {
         Con::writeVariable("$pref::K2D::imageMapFixedMaxTextureSize", "");
         ResManager::closeDown();
         Platform::setWorkingDirectory(mPreviousDirectory.c_str());
      }
   }

   // A frame of the view (0, 0) to (640, 480) over a backdrop of that grey,
   // with the alpha test the scene window draws with.
   static void renderScene(k2dSceneGraph& scene, F32 backdrop = 0.0f)
   {
      glViewport(0, 0, GuiWindowSize.x, GuiWindowSize.y);
      glDrawBuffer(GL_BACK);
      glClearColor(backdrop, backdrop, backdrop, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      glOrtho(0, GuiWindowSize.x, GuiWindowSize.y, 0, 0, 32);
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      glEnable(GL_ALPHA_TEST);
      glAlphaFunc(GL_GREATER, 0);
      glDisable(GL_DEPTH_TEST);
      k2dDebugStats stats;
      scene.renderView(RectF(0, 0, F32(GuiWindowSize.x), F32(GuiWindowSize.y)), U32(-1), U32(-1), stats);
      glDisable(GL_ALPHA_TEST);
      glFinish();
   }

   ScratchFolder mFolder;
   std::string mPreviousDirectory;
};
