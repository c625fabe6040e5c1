// A game folder's resources started and stopped for a test.
#include "support/folderResources.h"

#include "core/resManager.h"
#include "dgl/bitmapResources.h"
#include "dgl/textureManager.h"
#include "platform/platformPaths.h"

// Brings up a game folder's resources in dependency order and takes them down again. start() saves
// the working directory before changing it, and keeps the Use so that stop() knows whether there
// is a texture manager to destroy.
void FolderResources::start(const std::string& folder, Use use)
{
   mUse = use;
   mPreviousDirectory = Platform::getWorkingDirectory();
   Platform::setWorkingDirectory(folder.c_str());
   ResManager::startUp();
   if (use != Files)
      registerBitmapResourceTypes();
   if (use == Textures)
   {
      TextureManager::resetForTests();
      TextureManager::create();
   }
}

void FolderResources::stop()
{
   // Textures go first, while the resource manager is still up, the reverse of start().
   if (mUse == Textures)
   {
      TextureManager::destroy();
      TextureManager::resetForTests();
   }
   ResManager::closeDown();
   Platform::setWorkingDirectory(mPreviousDirectory.c_str());
}
