// The video player's frames as texture entries without a drawing context: a
// clip decodes and converts into the kept bitmaps of its updatable entries,
// and the uploads are skipped (no GL name is ever made).
#include "core/resManager.h"
#include "core/video/theoraTexture.h"
#include "dgl/textureManager.h"
#include "dgl/videoFrameTexture.h"
#include "platform/platformPaths.h"
#include "support/consoleCapture.h"
#include "support/scratchFolder.h"
#include "support/theoraFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(VideoFrameTexture, AClipPlaysHeadlessIntoItsKeptBitmaps)
{
   ScratchFolder game;
   TheoraClipSpec fast = clipB();
   // A higher frame rate shortens the time the test has to wait for the clip to end.
   fast.fpsNumerator = 100;
   game.writeFile("fast.ogv", makeTheoraClip(fast));
   // The working directory belongs to the whole process, so it is kept here and put back at the
   // end for the tests that follow.
   const std::string previous = Platform::getWorkingDirectory();
   Platform::setWorkingDirectory(game.path().c_str());
   ResManager::startUp();
   ResManager::addSearchPath(game.path().c_str(), true);
   TextureManager::resetForTests();
   TextureManager::create();
   {
      // Declared before the player, which is built on it, and so destroyed after it.
      VideoFrameTextures frames;
      EXPECT_EQ(4096U, frames.maxFrameSize());
      TheoraTexture player(frames);
      OutputCapture quiet;
      ASSERT_TRUE(player.setFile("fast.ogv", true, false));
      // At most 300 rounds of 10 ms, about three seconds of sleep, so a clip that never ends fails
      // at the assertion below instead of hanging.
      for (int i = 0; i < 300 && player.isPlaying(); ++i)
      {
         player.uploadPendingFrame();
         std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      ASSERT_FALSE(player.isPlaying());
      // The last frame may become ready after the final upload in the loop and before isPlaying()
      // turns false, so one more call picks it up.
      player.uploadPendingFrame();
      auto* front = static_cast<VideoFrameTexture*>(player.frontFrame());
      const TextureEntry* entry = front->texture().entry();
      ASSERT_NE(nullptr, entry);
      EXPECT_EQ(UpdatableTexture, entry->kind);
      EXPECT_EQ(0U, entry->glName);
      EXPECT_EQ(GBitmap::RGB, entry->bitmap->format);
      // The kept bitmap has the size of the picture: its height stays 48 and is not raised to a
      // power of two.
      EXPECT_EQ(64U, entry->bitmap->getWidth());
      EXPECT_EQ(48U, entry->bitmap->getHeight());
      EXPECT_EQ(29U, frameOfGrey(entry->bitmap->getBits()[0]));
      // The last byte of the 64x48 RGB image. Together with the first it shows that the whole
      // picture belongs to frame 29.
      EXPECT_EQ(29U, frameOfGrey(entry->bitmap->getBits()[64 * 48 * 3 - 1]));
      EXPECT_EQ(2U, TextureManager::entryCount());
      // Closing the player must free both of its entries while the manager still exists; the
      // shutdown below comes only after this scope has ended.
      player.close(false);
      EXPECT_EQ(0U, TextureManager::entryCount());
   }
   TextureManager::destroy();
   TextureManager::resetForTests();
   ResManager::closeDown();
   Platform::setWorkingDirectory(previous.c_str());
}
