// The screenshot writer over a fake GL library whose back buffer holds a
// known pattern: upright rows at a width whose rows are not a multiple of 4
// bytes, PNG or JPEG by the exact format name, and where a script's name
// lands.
#include "core/fileStream.h"
#include "core/resManager.h"
#include "dgl/gBitmap.h"
#include "dgl/screenShot.h"
#include "platform/platformPaths.h"
#include "support/consoleCapture.h"
#include "support/scopedEnvironment.h"
#include "support/scratchFolder.h"
#include "video/fakeGLLibrary.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{
using Lines = std::vector<std::string>;

// Red is the column, green the row, and blue mixes both with different weights, so swapped axes or
// channels show up. Values wrap at 256: column 321 gives red 65.
U8 pattern(S32 x, S32 y, S32 channel)
{
   return U8(channel == 0 ? x : channel == 1 ? y : (x * 7 + y * 3));
}

class ScreenShotTest : public ::testing::Test
{
protected:
   // The scratch folder is made the writable directory, so the path check in ScreenShot::write
   // lets files there through. The GL log is emptied after loading, because tests compare it
   // whole.
   ScreenShotTest()
   {
      loader.libraries["libGL.so.1"] = recordingCoreSymbols();
      loader.libraries["libGLU.so.1"] = {};
      GLBinding::load("libGL.so.1", "libGLU.so.1");
      gFakeGL.framebufferPixel = pattern;
      gFakeGL.calls.clear();
      ResManager::startUp();
      ResManager::setWritableDirectories(folder.path().c_str());
   }
   ~ScreenShotTest() override { ResManager::closeDown(); }

   // Returns fewer characters when the file is shorter, and an empty string when it can't be
   // opened, so a missing file fails the comparison instead of matching leftover zeros.
   std::string head(const std::string& name, size_t bytes) const
   {
      std::ifstream file(folder / name, std::ios::binary);
      std::string data(bytes, '\0');
      file.read(&data[0], std::streamsize(bytes));
      return data.substr(0, size_t(file.gcount()));
   }

   FakeGLLoader loader;
   ScratchFolder folder;
};

TEST_F(ScreenShotTest, ThePngHoldsTheBackBufferUprightAtAnyWidth)
{
   // A row of 322 RGB pixels takes 966 bytes, two short of a multiple of 4. With GL's default pack
   // alignment of 4 each row would be padded and the image would slant.
   ScreenShot::write((folder / "a.png").c_str(), "PNG", Point2I(322, 320));
   // The buffer choice and the alignment only affect reads made after them, so glReadPixels must
   // come last.
   EXPECT_EQ(gFakeGL.calls, (Lines{"glReadBuffer(" + std::to_string(GL_BACK) + ")",
                                   "glPixelStorei(" + std::to_string(GL_PACK_ALIGNMENT) + ",1)", "glReadPixels"}));
   FileStream stream;
   ASSERT_TRUE(stream.openFile((folder / "a.png").c_str(), File::Read));
   GBitmap bitmap;
   ASSERT_TRUE(bitmap.readPng(stream));
   ASSERT_EQ(bitmap.getWidth(), 322u);
   ASSERT_EQ(bitmap.getHeight(), 320u);
   ASSERT_EQ(bitmap.format, GBitmap::RGB);
   // The samples take in the edges, the middle row and column 255, the last before red wraps to 0.
   for (S32 y : {0, 1, 160, 319})
      for (S32 x : {0, 1, 255, 321})
      {
         const U8* pixel = bitmap.pixelAddress(U32(x), U32(y));
         // The bitmap's top row is GL's last.
         const S32 glRow = 319 - y;
         EXPECT_EQ(pixel[0], pattern(x, glRow, 0)) << x << "," << y;
         EXPECT_EQ(pixel[1], pattern(x, glRow, 1)) << x << "," << y;
         EXPECT_EQ(pixel[2], pattern(x, glRow, 2)) << x << "," << y;
      }
}

TEST_F(ScreenShotTest, OnlyTheExactNameJpegWritesJpeg)
{
   ScreenShot::write((folder / "shot.jpg").c_str(), "JPEG", Point2I(322, 320));
   EXPECT_EQ(head("shot.jpg", 3), std::string("\xFF\xD8\xFF", 3));
   // Case matters: "jpeg" is not "JPEG" and falls back to PNG. The file's .jpg ending plays no
   // part, as the PNG signature shows.
   ScreenShot::write((folder / "lower.jpg").c_str(), "jpeg", Point2I(322, 320));
   EXPECT_EQ(head("lower.jpg", 8), std::string("\x89PNG\r\n\x1A\n", 8));
}

TEST_F(ScreenShotTest, APathOutsideTheWritableFoldersMakesNoFileAndSaysSo)
{
   ScratchFolder elsewhere;
   const std::string refused = elsewhere / "a.png";
   OutputCapture capture;
   ScreenShot::write(refused.c_str(), "PNG", Point2I(322, 320));
   EXPECT_EQ(capture.texts(), (Lines{"screenShot - can't write '" + refused +
                                     "': it lies outside the writable folders and the per-user folder."}));
   EXPECT_FALSE(std::ifstream(refused).good());
   // The path is refused before any GL call, so a rejected name costs no read of the back buffer.
   EXPECT_EQ(gFakeGL.calls, Lines{});
}

// With no script running, "./" and "~/" name the game's folder (the working
// folder); a bare name is the player's file in the per-user folder.
TEST_F(ScreenShotTest, TheNameLandsWhereScriptsWriteFiles)
{
   ScopedEnvironment environment;
   // Moves the per-user folder into the scratch folder, so the bare name can be checked there and
   // the real user's files stay untouched.
   environment.set("XDG_DATA_HOME", folder / "user");
   const std::string previous = Platform::getWorkingDirectory();
   ASSERT_TRUE(Platform::setWorkingDirectory(folder.path().c_str()));
   const struct
   {
      std::string name;
      // Relative to the scratch folder; empty when no file is expected.
      std::string landed;
      std::string refusal;
   } cases[] = {
      {"shots/bare.png", "user/Vantorel/Korval Studio/shots/bare.png", ""},
      {"./dot.png", "dot.png", ""},
      {"~/tilde.png", "tilde.png", ""},
      {folder / "absolute.png", "absolute.png", ""},
      {"shots/../up.png", "", "screenShot - can't write 'shots/../up.png': a '..' segment is not allowed."},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.name);
      // A new capture for each case keeps one case's refusal out of the next comparison.
      OutputCapture capture;
      ScreenShot::write(c.name.c_str(), "PNG", Point2I(4, 4));
      EXPECT_EQ(capture.texts(), c.refusal.empty() ? Lines{} : Lines{c.refusal});
      if (!c.landed.empty())
      {
         EXPECT_EQ(head(c.landed, 4), "\x89PNG");
      }
   }
   EXPECT_FALSE(std::ifstream(folder / "up.png").good());
   // The working directory belongs to the whole process. The loop uses only EXPECT checks, which
   // don't leave the function, so a failed case still gets here.
   Platform::setWorkingDirectory(previous.c_str());
}
} // namespace
