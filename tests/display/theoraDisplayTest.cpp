// The video player's frames in a real context on Xvfb: after
// uploadPendingFrame the texture read back is the front frame's bitmap, the
// clip's last grey within 3 of what it encodes, and the frame size limit is
// the context's.
#include "openGLWindowFixture.h"

#include "core/resManager.h"
#include "core/video/theoraTexture.h"
#include "dgl/videoFrameTexture.h"
#include "platform/glBinding.h"
#include "platform/platformPaths.h"
#include "support/consoleCapture.h"
#include "support/scratchFolder.h"
#include "support/theoraFixtures.h"

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace
{
// Plays a short clip through TheoraTexture, whose frames come from VideoFrameTextures, and
// compares the front frame's GL texture with its bitmap. SetUp writes the clip into a scratch
// folder and opens that folder to ResManager; TearDown undoes this in reverse. Playback moves on
// by itself while the test thread, which has the GL context, keeps calling uploadPendingFrame.
class TheoraOnDesktop : public OpenGLWindowFixture
{
protected:
   void SetUp() override
   {
      OpenGLWindowFixture::SetUp();
      if (IsSkipped())
         return;
      mPreviousDirectory = Platform::getWorkingDirectory();
      Platform::setWorkingDirectory(mFolder.path().c_str());
      ResManager::startUp();
      TheoraClipSpec fast = clipB();
      // At 100 frames a second the 30 frames last 0.3 s.
      fast.fpsNumerator = 100;
      mFolder.writeFile("fast.ogv", makeTheoraClip(fast));
      ResManager::addSearchPath(mFolder.path().c_str(), true);
   }
   void TearDown() override
   {
      // Empty when SetUp stopped early for a skipped test, and then there is nothing to undo.
      if (!mPreviousDirectory.empty())
      {
         ResManager::closeDown();
         Platform::setWorkingDirectory(mPreviousDirectory.c_str());
      }
      OpenGLWindowFixture::TearDown();
   }

   ScratchFolder mFolder;
   std::string mPreviousDirectory;
};
} // namespace

TEST_F(TheoraOnDesktop, TheUploadedTextureIsTheFrontFrame)
{
   VideoFrameTextures frames;
   GLint limit = 0;
   glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
   EXPECT_EQ(std::min<U32>(4096, U32(limit)), frames.maxFrameSize());

   TheoraTexture player(frames);
   OutputCapture quiet;
   ASSERT_TRUE(player.setFile("fast.ogv", true, false));
   // The clip takes 0.3 s; a busy machine may hold the thread up far longer.
   const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
   while (player.isPlaying() && std::chrono::steady_clock::now() < deadline)
   {
      player.uploadPendingFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
   }
   ASSERT_FALSE(player.isPlaying());
   // A last frame may have arrived between the loop's final upload and the end of playback.
   player.uploadPendingFrame();

   auto* front = static_cast<VideoFrameTexture*>(player.frontFrame());
   ASSERT_NE(0U, front->texture().glName());
   glBindTexture(GL_TEXTURE_2D, front->texture().glName());
   GLint width = 0, height = 0;
   glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
   glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
   ASSERT_GE(width, 64);
   ASSERT_GE(height, 48);
   std::vector<U8> texels(size_t(width) * height * 3);
   // Rows of 3-byte texels needn't be multiples of 4 bytes, and the buffer has no room for
   // padding.
   glPixelStorei(GL_PACK_ALIGNMENT, 1);
   glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());

   const U8* bitmap = front->pixels();
   // Compared row by row, as the texture may be wider than the bitmap's 64 pixels.
   for (U32 y = 0; y < 48; ++y)
      ASSERT_EQ(0, std::memcmp(&texels[size_t(y) * width * 3], &bitmap[size_t(y) * 64 * 3], 64 * 3)) << y;
   // Video luma to full-range grey: 4768 is 298 * 16, so black at 16 gives 0 and white at 235
   // gives 65262 >> 8 = 254.
   const int expectedGrey = (298 * greyLevelOfFrame(29) - 4768) >> 8;
   for (size_t i = 0; i < 64 * 3; ++i)
      EXPECT_LE(std::abs(int(texels[i]) - expectedGrey), 3) << i;
   player.close(false);
}
