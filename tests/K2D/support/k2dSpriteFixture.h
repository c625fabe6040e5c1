// K2DSpriteTest: the fixture of the sprite tests: a scene, a game folder with
// a 128 x 32 sheet of four 32 x 32 cells and a 300 x 200 picture, the resource and texture managers
// started over it (no context, so no texture reaches GL), and maps and
// animations declared through script.
#pragma once

#include "K2D/imageMaps/k2dImageMapDatablock.h"
#include "K2D/sprites/k2dAnimationDatablock.h"
#include "K2D/support/k2dSceneTest.h"
#include "console/console.h"
#include "core/resManager.h"
#include "dgl/bitmapResources.h"
#include "dgl/chunkedTexture.h"
#include "dgl/textureManager.h"
#include "platform/platform.h"
#include "platform/platformPaths.h"
#include "support/folderResources.h"
#include "support/imageSheets.h"
#include "support/scratchFolder.h"

#include <string>

class K2DSpriteTest : public K2DSceneTest
{
protected:
   void SetUp() override
   {
      mResources.start(mGame.path(), FolderResources::Textures);
      mGame.makeFolder("img");
      ASSERT_TRUE(ImageSheets::writePng(*ImageSheets::grid(128, 32, 32, 32), mGame / "img/cells.png"));
      ASSERT_TRUE(ImageSheets::writePng(*ImageSheets::grid(300, 200, 100, 100), mGame / "img/wide.png"));
      ResManager::addSearchPath(mGame.path().c_str(), false);
      Con::writeIntVariable("$pref::K2D::imageMapFixedMaxTextureSize", 1024);
      K2DSceneTest::SetUp();
      Con::evaluateText("datablock k2dImageMapDatablock(IM) { imageName = \"img/cells\"; cellWidth = 32; "
                        "cellHeight = 32; };");
      map = dynamic_cast<k2dImageMapDatablock*>(Sim::lookupObject("IM"));
      ASSERT_NE(nullptr, map);
      ASSERT_EQ(4u, map->getFrameCount());
   }
   void TearDown() override
   {
      K2DSceneTest::TearDown();
      Con::writeVariable("$pref::K2D::imageMapFixedMaxTextureSize", "");
      mResources.stop();
   }

   // Declares an animation over IM with the fields given as script.
   k2dAnimationDatablock* makeAnimation(const char* name, const char* fields)
   {
      const std::string script =
         std::string("datablock k2dAnimationDatablock(") + name + ") { imageMap = IM; " + fields + " };";
      Con::evaluateText(script.c_str());
      return dynamic_cast<k2dAnimationDatablock*>(Sim::lookupObject(name));
   }

   ScratchFolder mGame;
   FolderResources mResources;
   k2dImageMapDatablock* map = nullptr;
};
