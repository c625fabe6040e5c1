// The subsystems the application object puts behind its services: start-up's
// resource-type step registers the bitmap file types, the input layer is
// installed, and the window's focus and a finished CD track reach the game's
// script callbacks.
#include "core/fileStream.h"
#include "core/resManager.h"
#include "dgl/gBitmap.h"
#include "console/console.h"
#include "game/demoGame.h"
#include "input/inputLayer.h"
#include "platform/audioServices.h"
#include "platform/platformPaths.h"
#include "platform/resourceTypes.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <memory>

TEST(EngineSubsystems, StartUpsResourceTypesLoadBitmaps)
{
   ScratchFolder folder;
   {
      FileStream file;
      ASSERT_TRUE(file.openFile((folder / "picture.png").c_str(), File::Write));
      ASSERT_TRUE(GBitmap(2, 2, false, GBitmap::RGB).encodePng(file));
   }
   const std::string previous = Platform::getWorkingDirectory();
   Platform::setWorkingDirectory(folder.path().c_str());
   ResManager::startUp();
   ResManager::addSearchPath(folder.path().c_str(), false);

   DemoGame game;
   game.services().resourceTypes().registerBitmapTypes();
   const std::unique_ptr<ResourceInstance> picture(ResManager::createInstance("picture.png"));
   const GBitmap* bitmap = dynamic_cast<const GBitmap*>(picture.get());
   ASSERT_NE(nullptr, bitmap);
   EXPECT_EQ(2u, bitmap->getWidth());

   ResManager::closeDown();
   Platform::setWorkingDirectory(previous.c_str());
}

// The window's focus reaches the game's "onWindowFocusChange" while it runs,
// and a game without the callback is left alone.
TEST(EngineSubsystems, FocusChangesCallTheScriptCallback)
{
   DemoGame game;
   game.onWindowFocusChange(true);
   Con::evaluateText("$focusChanges = \"\"; function onWindowFocusChange(%active) "
                     "{ $focusChanges = $focusChanges @ %active; }");
   game.onWindowFocusChange(false);
   game.onWindowFocusChange(true);
   EXPECT_STREQ("01", Con::readVariable("$focusChanges"));
   game.setRunning(false);
   game.onWindowFocusChange(false);
   EXPECT_STREQ("01", Con::readVariable("$focusChanges"));
}

TEST(EngineSubsystems, TheInputLayerIsInstalled)
{
   DemoGame game;
   EXPECT_NE(nullptr, dynamic_cast<InputLayer*>(&game.services().input()));
}

// A finished CD track reaches the script's "RedBookCallback" once.
TEST(EngineSubsystems, AFinishedCdTrackCallsTheScriptCallback)
{
   DemoGame game;
   Con::evaluateText("$cdCalls = \"\"; function RedBookCallback(%type) { $cdCalls = $cdCalls @ %type @ \";\"; }");
   game.services().audio().redBook().handleCallback(0);
   game.services().audio().redBook().handleCallback(1);
   EXPECT_STREQ("PlayFinished;", Con::readVariable("$cdCalls"));
}
