// Shapes as resources: start-up's shape type makes ".qsf" files load, from a
// loose file or a zip entry, shared until purged.
#include "shapeTestSupport.h"

#include "core/resManager.h"
#include "core/resourceRef.h"
#include "game/demoGame.h"
#include "platform/platformPaths.h"
#include "platform/resourceTypes.h"
#include "support/consoleCapture.h"
#include "support/scratchFolder.h"
#include "support/shapeFixtures.h"
#include "support/zipWriter.h"

#include <gtest/gtest.h>

class ShapeResources : public testing::Test
{
protected:
   // Order matters: the files must exist before the search path is added, the manager must be
   // started before that, and the shape type must be registered before a test loads anything.
   void SetUp() override
   {
      mPreviousDirectory = Platform::getWorkingDirectory();
      Platform::setWorkingDirectory(mGame.path().c_str());
      mGame.writeFile("game/shapes/cube.qsf", writeShapeFile(ShapeFixtures::texturedCube(24), 24));
      mGame.writeFile("game/shapes/new.qsf", shapeVersionWord(25) + std::string(64, '\0'));
      // The archive's name stands for a folder, so this entry is found as "game/shapes/bar.qsf",
      // next to the loose cube.
      mGame.writeFile("game.zip", makeStoredZip({{"shapes/bar.qsf", writeShapeFile(ShapeFixtures::skinnedBar(23), 23)}}));
      ResManager::startUp();
      ResManager::addSearchPath(mGame.path().c_str(), false);
      // The game object lives only until the end of this function; the registration has to outlast
      // it for the tests to load shapes.
      DemoGame game;
      game.services().resourceTypes().registerShapeType();
   }
   void TearDown() override
   {
      // The manager closes while the scratch folder still exists, as mGame is destroyed after this
      // function.
      ResManager::closeDown();
      Platform::setWorkingDirectory(mPreviousDirectory.c_str());
   }

   ScratchFolder mGame;
   std::string mPreviousDirectory;
};

TEST_F(ShapeResources, LooseAndZippedShapesLoadSharedUntilPurged)
{
   for (const char* path : {"game/shapes/cube.qsf", "game/shapes/bar.qsf"})
   {
      SCOPED_TRACE(path);
      ResourceRef first(ResManager::loadResource(path));
      ResourceRef second(ResManager::loadResource(path));
      const QSShape* shape = first.as<QSShape>();
      ASSERT_NE(nullptr, shape);
      EXPECT_EQ(shape, second.as<QSShape>());
      EXPECT_LT(0, shape->mNumNodes);
      // Both references must go, since a resource still held is locked and the purge would pass
      // over it.
      first.release();
      second.release();
      ResManager::purgeUnlocked();
      ASSERT_NE(nullptr, ResManager::lookupResource(path));
      // Purging drops the loaded shape but keeps the manager's entry, so the path can still be
      // looked up.
      EXPECT_EQ(nullptr, ResManager::lookupResource(path)->instance);
   }
}

TEST_F(ShapeResources, ANewerVersionGivesNoResource)
{
   OutputCapture capture;
   // The file is found and its type is known, so the null result comes from the reader refusing
   // version 25.
   EXPECT_EQ(nullptr, ResManager::loadResource("game/shapes/new.qsf"));
   ASSERT_EQ(1u, capture.lines().size());
   EXPECT_EQ("Error: attempt to load a version 25 qsf-shape, can currently only load version 24 and before.",
             capture.lines()[0].text);
}
