// Bitmaps through the resource manager: the six file types by path, the
// search by base name and up the folders, and the PNG to JPEG conversion.
#include "core/fileStream.h"
#include "core/memStream.h"
#include "core/resManager.h"
#include "dgl/bitmapResources.h"
#include "dgl/gBitmap.h"
#include "dgl/imageFixtures.h"
#include "dgl/png2jpg.h"
#include "platform/platformPaths.h"
#include "support/consoleCapture.h"
#include "support/folderResources.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>
#include <jpeglib.h>

#include <fstream>
#include <iterator>
#include <memory>

namespace
{
std::string text(const Bytes& bytes)
{
   return std::string(bytes.begin(), bytes.end());
}

// Pixels are numbered row by row, and both red and alpha follow the number i. In a 4 x 2 image,
// pixel (1, 1) is i = 5, with red 200 and alpha 255 - 150 = 105.
Bytes rgbaPng(U32 width, U32 height)
{
   PngFixture fixture;
   fixture.width = width;
   fixture.height = height;
   fixture.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
   for (U32 i = 0; i < width * height; ++i)
      fixture.rows.insert(fixture.rows.end(), {U8(40 * i), 100, 200, U8(255 - 30 * i)});
   return writePngFixture(fixture);
}

// Two pixels of one byte each, a colour type the JPEG conversion turns down.
Bytes greyPng()
{
   PngFixture fixture;
   fixture.width = 2;
   fixture.colorType = PNG_COLOR_TYPE_GRAY;
   fixture.rows = {1, 2};
   return writePngFixture(fixture);
}

class BitmapResourcesTest : public testing::Test
{
protected:
   void SetUp() override
   {
      mResources.start(mGame.path(), FolderResources::Bitmaps);
   }
   void TearDown() override
   {
      mResources.stop();
   }
   // Tests that look files up write them first and call this afterwards, so that the files are in
   // the folder when it becomes a search path.
   void scan() { ResManager::addSearchPath(mGame.path().c_str(), false); }
   std::string nameOf(ResourceObject* object) const { return object ? std::string(object->diskName) : "<none>"; }

   ScratchFolder mGame;
   FolderResources mResources;
};

TEST_F(BitmapResourcesTest, EverySixFileTypesLoadsByPathAndABadFileLoadsNothing)
{
   const GBitmap rgb(2, 2, false, GBitmap::RGB);
   std::vector<U8> jpeg(4096);
   // The stream writes straight into the vector's storage, so the vector must keep its size until
   // writing is done. It is then cut to the bytes written.
   MemStream jpegOut(U32(jpeg.size()), jpeg.data());
   ASSERT_TRUE(rgb.writeJpeg(jpegOut));
   jpeg.resize(jpegOut.tell());

   GifFixture gif;
   gif.globalColors = {{1, 2, 3}, {4, 5, 6}};
   gif.images.resize(1);
   gif.images[0].indices = {1};
   BmpFixture bmp;
   bmp.rows = {1, 2, 3};

   // Each path is paired with the pixel format its reader should produce. GIF and BMP files come
   // out as RGB, while the .bm8 file stays paletted.
   const struct
   {
      const char* path;
      Bytes file;
      GBitmap::BitmapFormat format;
   } files[] = {
      {"img/a.png", rgbaPng(2, 1), GBitmap::RGBA},
      {"img/b.jpg", jpeg, GBitmap::RGB},
      {"img/c.gif", writeGifFixture(gif), GBitmap::RGB},
      {"img/d.bmp", writeBmpFixture(bmp), GBitmap::RGB},
      {"img/e.bm8", writeBm8Fixture(2, 2, 2, Bytes(5, 1)), GBitmap::Paletted},
      {"img/f.dbm", writeDbmFixture(GBitmap::Alpha, 2, 1, 1, {9, 9}), GBitmap::Alpha},
   };
   for (const auto& file : files)
      mGame.writeFile(file.path, text(file.file));
   mGame.writeFile("img/bad.png", "not a png at all");
   scan();

   for (const auto& file : files)
   {
      SCOPED_TRACE(file.path);
      ResourceObject* object = ResManager::loadResource(file.path);
      ASSERT_NE(nullptr, object);
      GBitmap* loaded = dynamic_cast<GBitmap*>(object->instance);
      ASSERT_NE(nullptr, loaded);
      EXPECT_EQ(file.format, loaded->format);
      // createInstance makes a separate bitmap that the caller owns. The one from loadResource
      // stays with the resource object and is given back by unlocking, not deleted.
      std::unique_ptr<ResourceInstance> fresh(ResManager::createInstance(file.path));
      EXPECT_NE(nullptr, dynamic_cast<GBitmap*>(fresh.get()));
      EXPECT_NE(object->instance, fresh.get());
      ResManager::unlockResource(object);
   }

   OutputCapture capture;
   EXPECT_EQ(nullptr, ResManager::loadResource("img/bad.png"));
   EXPECT_EQ(nullptr, ResManager::createInstance("img/bad.png"));
   // One console line for each of the two failed attempts. The good file loaded afterwards shows
   // that a failure doesn't upset the manager.
   EXPECT_EQ(2u, capture.lines().size());
   EXPECT_NE(nullptr, ResManager::loadResource("img/a.png"));
}

TEST_F(BitmapResourcesTest, BaseNamesPreferJpegThenPngGifAndBmp)
{
   mGame.writeFile("ui/ok.png", text(rgbaPng(1, 1)));
   // The contents of this file and of the next three aren't images. They are found all the same,
   // so the search goes by name and doesn't depend on decoding.
   mGame.writeFile("ui/ok.jpg", "jpeg");
   mGame.writeFile("ui/back.gif", "gif");
   mGame.writeFile("ui/back.bmp", "bmp");
   mGame.writeFile("ui/plain", "plain");
   scan();
   // The JPEG wins although the PNG beside it is the one that could be decoded. A name that exists
   // as it stands, such as "ui/plain" or "ui/ok.png", is returned itself.
   EXPECT_EQ("ok.jpg", nameOf(findBitmapResource("ui/ok")));
   EXPECT_EQ("back.gif", nameOf(findBitmapResource("ui/back")));
   EXPECT_EQ("plain", nameOf(findBitmapResource("ui/plain")));
   EXPECT_EQ("ok.png", nameOf(findBitmapResource("ui/ok.png")));
   EXPECT_EQ("<none>", nameOf(findBitmapResource("ui/missing")));
   // Names longer than any fixed buffer are simply not found.
   EXPECT_EQ("<none>", nameOf(findBitmapResource(("ui/" + std::string(600, 'o')).c_str())));
   // With "ui/" this name has 1023 characters, and a four-character extension makes it 1027, so
   // the extended name crosses 1024 while the bare one doesn't.
   EXPECT_EQ("<none>", nameOf(findBitmapResource(("ui/" + std::string(1020, 'o')).c_str())));
}

TEST_F(BitmapResourcesTest, SearchingUpMovesTheFileNameOneFolderAtATime)
{
   // The search for "a/b/c/x" has to pass a/b/c and a/b before it finds this file in a. Its width
   // of 3 identifies it.
   mGame.writeFile("a/x.png", text(rgbaPng(3, 1)));
   mGame.writeFile("a/b/y.png", "broken");
   mGame.makeFolder("a/b/c");
   scan();
   std::unique_ptr<GBitmap> found(loadBitmapSearchingUp("a/b/c/x"));
   ASSERT_NE(nullptr, found);
   EXPECT_EQ(3u, found->width);
   // Every search makes a fresh bitmap.
   std::unique_ptr<GBitmap> again(loadBitmapSearchingUp("a/b/c/x"));
   EXPECT_NE(found.get(), again.get());
   // Reaching the top without a match gives null, as does the broken file below, which is found
   // one folder up but can't be decoded.
   EXPECT_EQ(nullptr, loadBitmapSearchingUp("a/b/c/nothing"));
   OutputCapture capture;
   EXPECT_EQ(nullptr, loadBitmapSearchingUp("a/b/c/y"));
   EXPECT_EQ(1u, capture.lines().size());
}

TEST_F(BitmapResourcesTest, JpegNamesReplaceTheFirstPngAndWhatFollows)
{
   // The name is cut at ".png", so "art/x.png.bak" becomes "art/x" before the new ending is added.
   // A name without ".png" keeps its own extension and gets the ending behind it.
   EXPECT_EQ("art/x.jpg", jpegNameFor("art/x.png.bak", ".jpg"));
   EXPECT_EQ("art/x.alpha.jpg", jpegNameFor("art/x.png.bak", ".alpha.jpg"));
   EXPECT_EQ("art/x.jpg", jpegNameFor("art/x.png", ".jpg"));
   EXPECT_EQ("art/x.bmp.jpg", jpegNameFor("art/x.bmp", ".jpg"));
}

// Returns null when the file can't be opened or decoded. Otherwise the caller owns the bitmap. The
// unique_ptr frees it when decoding fails.
GBitmap* readJpegFile(const std::string& path)
{
   FileStream stream;
   if (!stream.openFile(path.c_str(), File::Read))
      return nullptr;
   std::unique_ptr<GBitmap> bitmap(new GBitmap);
   return bitmap->readJpeg(stream) ? bitmap.release() : nullptr;
}

TEST_F(BitmapResourcesTest, Png2JpgWritesTheColourAndTheAlphaAsJpegs)
{
   mGame.writeFile("art/a.png", text(rgbaPng(4, 2)));
   PngFixture rgbFixture;
   // Three bytes make one pixel at the fixture's default size and colour type.
   rgbFixture.rows = {1, 2, 3};
   mGame.writeFile("art/rgb.png", text(writePngFixture(rgbFixture)));
   mGame.writeFile("art/grey.png", text(greyPng()));
   scan();

   // The JPEGs are named like the PNG: a "./" name's lie beside it in the
   // game, a bare name's in the per-user folder.
   OutputCapture capture;
   EXPECT_EQ(0, convertPngToJpeg("./art/rgb.png", 75));
   // jpegQuality is static and keeps its value after the call. Here it holds the quality asked
   // for, but after the RGBA file below it is 60, not 90.
   EXPECT_EQ(75, GBitmap::jpegQuality);
   EXPECT_EQ(0, convertPngToJpeg("art/a.png", 90));
   EXPECT_EQ(60, GBitmap::jpegQuality);
   // The size line appears for the RGBA file but not for the RGB one.
   const std::vector<std::string> expected = {"Converting file: ./art/rgb.png", "Converting file: art/a.png",
                                              "texture: width=4, height=2"};
   EXPECT_EQ(expected, capture.texts());

   const std::string userFolder = getPrefsPath(nullptr);
   // The bare name must leave nothing beside the PNG in the game folder. Its two JPEGs are looked
   // for in the per-user folder instead.
   EXPECT_FALSE(Platform::isRegularFile((mGame / "art/a.jpg").c_str()));
   std::ifstream colourFile(userFolder + "/art/a.jpg", std::ios::binary);
   const std::string colour((std::istreambuf_iterator<char>(colourFile)), std::istreambuf_iterator<char>());
   // A JPEG file begins with the start-of-image marker FF D8, followed by the FF of the next
   // marker.
   EXPECT_EQ(std::string("\xFF\xD8\xFF", 3), colour.substr(0, 3));
   std::unique_ptr<GBitmap> alpha(readJpegFile(userFolder + "/art/a.alpha.jpg"));
   ASSERT_NE(nullptr, alpha);
   EXPECT_EQ(GBitmap::Alpha, alpha->format);
   EXPECT_EQ(4u, alpha->width);
   EXPECT_EQ(2u, alpha->height);
   // Pixel (1, 1) is number 5 in the 4-wide image, so its alpha was 105. JPEG is lossy, hence the
   // tolerance of 8.
   EXPECT_NEAR(255 - 30 * 5, alpha->pixelAddress(1, 1)[0], 8);
   std::unique_ptr<GBitmap> rgb(readJpegFile(mGame / "art/rgb.jpg"));
   ASSERT_NE(nullptr, rgb);
   EXPECT_EQ(GBitmap::RGB, rgb->format);

   capture.clear();
   // The grey file gets an error line but still returns 0. The missing file returns -1.
   EXPECT_EQ(0, convertPngToJpeg("art/grey.png", 90));
   EXPECT_EQ(-1, convertPngToJpeg("art/none.png", 90));
   // The ".." name can be read, as its size line shows, and is turned down when the JPEG is to be
   // written.
   EXPECT_EQ(-1, convertPngToJpeg("art/../art/a.png", 90));
   const std::vector<std::string> refusals = {
      "Converting file: art/grey.png",
      "Error: art/grey.png is not a 24 or 32-bit .PNG",
      "Converting file: art/none.png",
      "Error: unable to open file: art/none.png for reading",
      "Converting file: art/../art/a.png",
      "texture: width=4, height=2",
      "png2jpg - can't write 'art/../art/a.jpg': a '..' segment is not allowed.",
   };
   EXPECT_EQ(refusals, capture.texts());
}
} // namespace
