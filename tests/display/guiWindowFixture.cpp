// The GUI drawing cases' object model and font cache.
#include "guiWindowFixture.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/resManager.h"

// Brings up the object model, then the resource manager with the scratch folder as both writable
// directory and font cache, once the window stands; tear-down closes both before the window goes.
void GuiWindowFixture::SetUp()
{
   OpenGLWindowFixture::SetUp();
   if (IsSkipped() || HasFatalFailure())
      return;
   Sim::startUp();
   ResManager::startUp();
   ResManager::setWritableDirectories(mFontCache.path().c_str());
   Con::writeVariable("$GUI::fontCacheDirectory", mFontCache.path().c_str());
}

void GuiWindowFixture::TearDown()
{
   if (!IsSkipped())
   {
      Sim::closeDown();
      ResManager::closeDown();
   }
   OpenGLWindowFixture::TearDown();
}
