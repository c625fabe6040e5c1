// TexturedSimTest: SimTest with a fresh texture manager for each test, which
// controls need for their profiles' bitmaps and fonts.
#pragma once

#include "dgl/textureManager.h"
#include "support/simTest.h"

class TexturedSimTest : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      TextureManager::resetForTests();
      TextureManager::create();
   }
   // The simulation goes first: its objects let their textures go.
   void TearDown() override
   {
      SimTest::TearDown();
      TextureManager::destroy();
      TextureManager::resetForTests();
   }
};
