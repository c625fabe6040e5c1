// Textures across device changes in a real context: a flush and a restart of
// the OpenGL device give every texture the same texels under a name of the
// new context (from its file, its kept bitmap or its owner), with the lines
// and listener calls in order and the texel count unchanged; textures asked
// for before the window opens go up when it does, without a GL call before.
#include "openGLWindowFixture.h"
#include "patternImages.h"

#include "console/console.h"
#include "core/resManager.h"
#include "dgl/bitmapResources.h"
#include "dgl/chunkedTexture.h"
#include "dgl/dgl.h"
#include "dgl/textureManager.h"
#include "platform/glBinding.h"
#include "platform/platformPaths.h"
#include "support/consoleCapture.h"
#include "support/scratchFolder.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<U8>;

// Reads level 0 as RGBA, four bytes a texel. The size is asked of OpenGL, not taken from the
// bitmap, so the comparison covers the whole texture as it was uploaded. Name 0 gives an empty
// result, and the texture read stays bound afterwards.
Bytes readTexture(U32 name)
{
   if (!name)
      return {};
   glBindTexture(GL_TEXTURE_2D, name);
   GLint width = 0, height = 0;
   glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
   glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
   Bytes bytes(size_t(std::max(width, 0)) * std::max(height, 0) * 4);
   glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
   return bytes;
}

// A game folder with a few images, found through the resource manager.
class TexturesAcrossDeviceChanges : public OpenGLWindowFixture
{
protected:
   void beforeWindowOpens() override
   {
      writePatternPng(mFolder, "art", "plain.png", 30, 20, 1);
      writePatternPng(mFolder, "art", "kept.png", 17, 9, 50);
      writePatternPng(mFolder, "art", "big.png", 300, 20, 90);
      // Kept before the directory changes; TearDown takes a non-empty value as the sign that there
      // is something to undo.
      mPreviousDirectory = Platform::getWorkingDirectory();
      Platform::setWorkingDirectory(mFolder.path().c_str());
      ResManager::startUp();
      registerBitmapResourceTypes();
      ResManager::addSearchPath(mFolder.path().c_str(), false);
   }

   void TearDown() override
   {
      // The window goes first, while the resource manager is still up.
      OpenGLWindowFixture::TearDown();
      if (!mPreviousDirectory.empty())
      {
         ResManager::closeDown();
         Platform::setWorkingDirectory(mPreviousDirectory.c_str());
      }
   }

   // As a member it outlives TearDown, so the working directory has moved back before the folder
   // object is destroyed.
   ScratchFolder mFolder;
   std::string mPreviousDirectory;
};

TEST_F(TexturesAcrossDeviceChanges, EveryTextureComesBackWithTheSameTexelsUnderANewName)
{
   // Both changes run in the same window, one after the other. The texture handles are locals of
   // the loop body, so each pass starts with fresh ones.
   for (const char* change : {"flush", "restart"})
   {
      SCOPED_TRACE(change);
      std::vector<U32> events;
      const S32 key = TextureManager::addEventListener(
         [](U32 event, void* data) { static_cast<std::vector<U32>*>(data)->push_back(event); }, &events);
      TextureRef plain, kept;
      ASSERT_TRUE(plain.assignNamed("art/plain", PlainTexture, false));
      ASSERT_TRUE(kept.assignNamed("art/kept", KeepBitmapTexture, true));
      TextureRef updatable(TextureManager::installUpdatableBitmap(nullptr, patternBitmap(40, 10, 7), false));
      // This one and the next two are expected to have no GL name after the change. The last is
      // plain, but has no name by which a file could be found again.
      TextureRef unuploaded(TextureManager::installBitmap("never up", patternBitmap(4, 4, 3), UnuploadedTexture, false));
      TextureRef ownerRebuilt(
         TextureManager::installBitmap("owner's page", patternBitmap(8, 8, 5), OwnerRebuiltTexture, false));
      TextureRef generated(TextureManager::installBitmap(nullptr, patternBitmap(8, 8, 9), PlainTexture, false));
      ChunkedTextureRef big(TextureManager::obtainChunkedTexture("art/big"));
      ASSERT_TRUE(big);
      // The image is 300 texels wide and takes two columns, so tile (1, 0) is the right-hand part.
      ASSERT_EQ(2u, big.entry()->columns);
      TextureRef tile;
      big.tileTexture(tile, 1, 0);
      ASSERT_NE(0u, tile.glName());

      // Pointers rather than copies: after the change the same list shows the new names, including
      // that of the tile fetched again into its handle.
      const std::vector<const TextureRef*> returning = {&plain, &kept, &updatable, &tile};
      std::vector<Bytes> before;
      for (const TextureRef* texture : returning)
      {
         ASSERT_NE(0u, texture->glName());
         before.push_back(readTexture(texture->glName()));
      }
      // The kept bitmap is not what comes back: the file is read again.
      std::memset(kept.entry()->bitmap->getBits(), 0, kept.entry()->bitmap->byteSize);
      // Textures that do not come back leave the count, so their texels are taken off beforehand,
      // while their entries still hold the figures.
      const S32 texelsBefore = mTexels - S32(ownerRebuilt.entry()->texelsInGL + generated.entry()->texelsInGL);

      if (std::string(change) == "flush")
         Con::evaluateText("flushTextureCache();");
      else
         ASSERT_STREQ("1", Con::evaluateText("return setDisplayDevice(\"OpenGL\");"));

      // Comparing the whole list also checks that each event came exactly once.
      EXPECT_EQ((std::vector<U32>{TextureZombify, TextureBeginResurrect, TextureEndResurrect}), events);
      // The old tile handle was let go with its tile; a new one is fetched.
      EXPECT_EQ(0u, tile.glName());
      // Has to come before the loop, whose last entry is this tile and would otherwise have name
      // 0.
      big.tileTexture(tile, 1, 0);
      for (size_t i = 0; i < returning.size(); ++i)
      {
         SCOPED_TRACE(i);
         const U32 name = returning[i]->glName();
         ASSERT_NE(0u, name);
         // Asked before readTexture binds the name, since binding an unknown name can itself
         // create a texture. The old number is not compared, as a new context may hand out the
         // same one.
         EXPECT_TRUE(glIsTexture(name));
         EXPECT_EQ(before[i], readTexture(name));
      }
      EXPECT_EQ(0u, unuploaded.glName());
      EXPECT_EQ(0u, ownerRebuilt.glName());
      EXPECT_EQ(0u, generated.glName());
      EXPECT_EQ(texelsBefore, mTexels);
      EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
      // The listener writes into this pass's events, so it must be gone before they are.
      TextureManager::removeEventListener(key);
   }
}

TEST_F(TexturesAcrossDeviceChanges, ARestartKillsThenResurrectsOnceTheExtensionsAreKnown)
{
   TextureRef plain;
   ASSERT_TRUE(plain.assignNamed("art/plain", PlainTexture, true));
   // Prints a marker line, so that the event's place can be compared with the lines the device
   // writes.
   const S32 key = TextureManager::addEventListener(
      [](U32 event, void*) {
         if (event == TextureBeginResurrect)
            Con::printNormal("(resurrecting)");
      },
      nullptr);
   OutputCapture capture;
   ASSERT_STREQ("1", Con::evaluateText("return setDisplayDevice(\"OpenGL\");"));
   const std::vector<std::string> lines = capture.texts();
   // Gives the index of the first matching line, or the number of lines when there is none, so a
   // missing line sorts after every line found.
   auto at = [&](const std::string& line) {
      return size_t(std::find(lines.begin(), lines.end(), line) - lines.begin());
   };
   // Matches the beginning only, as the version text after it depends on the driver.
   auto startingAt = [&](const std::string& start) {
      return size_t(std::find_if(lines.begin(), lines.end(),
                                 [&](const std::string& line) { return line.rfind(start, 0) == 0; }) -
                    lines.begin());
   };
   const size_t end = lines.size();
   ASSERT_LT(at("Killing the texture manager..."), end);
   EXPECT_LT(at("Killing the texture manager..."), at("Making the rendering context not current..."));
   EXPECT_LT(startingAt("  Version: "), at("Resurrecting the texture manager..."));
   EXPECT_LT(at("Resurrecting the texture manager..."), at("OpenGL Init: Enabled Extensions"));
   EXPECT_LT(at("OpenGL Init: Enabled Extensions"), at("(resurrecting)"));
   // Closes the chain: version, resurrecting, extensions and marker each lie before the next, and
   // the marker before the end, so all four were found.
   EXPECT_LT(at("(resurrecting)"), end);
   EXPECT_EQ(1, std::count(lines.begin(), lines.end(), "Resurrecting the texture manager..."));

   glBindTexture(GL_TEXTURE_2D, plain.glName());
   GLint wrap = 0;
   glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
   // Wrapping belongs to the texture object and is GL_REPEAT by default, so the clamp asked for
   // above must have been set again on the new one.
   EXPECT_EQ(GL_CLAMP_TO_EDGE, wrap);
   TextureManager::removeEventListener(key);
}

// Textures asked for before the window opens: entries without GL names, and
// no GL call, until the device's first context brings them up.
class TexturesBeforeTheWindow : public TexturesAcrossDeviceChanges
{
protected:
   void beforeWindowOpens() override
   {
      // The early textures come from the folder and search path set up here.
      TexturesAcrossDeviceChanges::beforeWindowOpens();
      OutputCapture capture;
      ASSERT_TRUE(mEarly.assignNamed("art/plain", PlainTexture, false));
      mEarlySheet = TextureManager::installUpdatableBitmap(nullptr, patternBitmap(16, 16, 4), false);
      mEarlySheet.useNearestFiltering();
      mEarlySheet.reupload();
      mEarlyChunks = TextureManager::obtainChunkedTexture("art/big");
      // Neither command may print anything while no window is open; the test checks the captured
      // lines.
      Con::evaluateText("flushTextureCache(); setOpenGLAnisotropy(100);");
      mEarlyLines = capture.texts();
      // Summed now, because the names are filled in by the time the test body runs. The sum is 0
      // when neither texture has a name.
      mEarlyNames = mEarly.glName() + mEarlySheet.glName();
   }

   void TearDown() override
   {
      // Released by hand, since as members they would otherwise last until after the window and
      // the resource manager are gone.
      mEarly.release();
      mEarlySheet.release();
      mEarlyChunks.release();
      TexturesAcrossDeviceChanges::TearDown();
   }

   TextureRef mEarly;
   TextureRef mEarlySheet;
   ChunkedTextureRef mEarlyChunks;
   std::vector<std::string> mEarlyLines;
   // Starts at 1 so that the test's check for 0 fails if the setup stopped before storing the sum.
   U32 mEarlyNames = 1;
};

TEST_F(TexturesBeforeTheWindow, GoUpWhenTheWindowOpensAndDraw)
{
   EXPECT_EQ(0u, mEarlyNames);
   // The streamed part is evaluated only on failure, so front() is not called on an empty list.
   EXPECT_TRUE(mEarlyLines.empty()) << mEarlyLines.front();
   ASSERT_NE(0u, mEarly.glName());
   ASSERT_NE(0u, mEarlySheet.glName());
   TextureRef tile;
   mEarlyChunks.tileTexture(tile, 0, 0);
   EXPECT_NE(0u, tile.glName());
   glBindTexture(GL_TEXTURE_2D, mEarlySheet.glName());
   GLint magnification = 0;
   glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magnification);
   // OpenGL's default is GL_LINEAR, so this shows that the filter chosen before there was a
   // context was kept.
   EXPECT_EQ(GL_NEAREST, magnification);

   DGL::setDrawClipRect(RectI(0, 0, 320, 320));
   glClearColor(0, 0, 0, 1);
   glClear(GL_COLOR_BUFFER_BIT);
   // Drawn at the window's origin in its own size, so window pixel (5, 2) shows texel (5, 2).
   DGL::blitTextureAt(mEarly.entry(), Point2I(0, 0), 0);
   glFinish();
   // Texel (5, 2) of the pattern with seed 1.
   EXPECT_EQ((std::vector<U8>{6, 7, 7, 255}), windowPixel(5, 2));
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}
} // namespace
