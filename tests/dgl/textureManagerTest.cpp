// The texture cache without a display: look-ups by name over a small game
// folder, the alpha merge, the bookkeeping of each kind, held entries and the
// listener list. No context exists, so no GL call is made.
#include "core/resManager.h"
#include "dgl/bitmapResources.h"
#include "dgl/imageFixtures.h"
#include "dgl/textureManager.h"
#include "platform/platformPaths.h"
#include "support/consoleCapture.h"
#include "support/folderResources.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Built from the iterator range, so zero bytes inside an image survive; a string made from a bare
// char pointer would end at the first one.
std::string bytesText(const Bytes& bytes)
{
   return std::string(bytes.begin(), bytes.end());
}

// Every sample is 0x80, so two such images differ only in size. The tests tell which file was
// loaded by its width.
Bytes rgbPngBytes(U32 width, U32 height)
{
   PngFixture fixture;
   fixture.width = width;
   fixture.height = height;
   fixture.rows.assign(size_t(width) * height * 3, 0x80);
   return writePngFixture(fixture);
}

// A test writes its image files, calls scan() and then asks the manager for names. Tests that only
// install bitmaps made in memory need neither the files nor the scan.
class TextureManagerTest : public testing::Test
{
protected:
   void SetUp() override
   {
      mResources.start(mGame.path(), FolderResources::Textures);
   }
   void TearDown() override
   {
      mResources.stop();
   }
   // Called after the last writeFile of a test, so the search path is added when the folder
   // already holds all its files.
   void scan() { ResManager::addSearchPath(mGame.path().c_str(), false); }

   // Declared before mResources and so destroyed after it: the folder outlasts the object that was
   // started on its path.
   ScratchFolder mGame;
   FolderResources mResources;
};

// The three images asked for here are told apart by width and by entry pointer. Nothing wraps the
// entries in a TextureRef, so none is released on the way and entryCount() can be followed as it
// grows.
TEST_F(TextureManagerTest, NamesAreFoundWithTheirSuffixOrOneFolderUp)
{
   mGame.writeFile("ui/icons/ok.png", bytesText(rgbPngBytes(3, 2)));
   mGame.writeFile("ui/back.png", bytesText(rgbPngBytes(4, 4)));
   scan();

   TextureEntry* ok = TextureManager::obtainTexture("ui/icons/ok", PlainTexture, false, false);
   ASSERT_NE(nullptr, ok);
   EXPECT_EQ(3u, ok->bitmapWidth);
   // The image keeps its own width of 3, while the texture is as wide as the next power of two, 4.
   EXPECT_EQ(4u, ok->texWidth);
   // A name that differs only in case leads to the same entry, not to a second one.
   EXPECT_EQ(ok, TextureManager::obtainTexture("UI/Icons/OK", PlainTexture, false, false));
   EXPECT_STREQ("ui/icons/ok", ok->name);

   // The same name with the third argument set is a separate entry, so a look-up has to match that
   // flag as well as the name; the count goes from 1 to 2.
   TextureEntry* clamped = TextureManager::obtainTexture("ui/icons/ok", PlainTexture, true, false);
   ASSERT_NE(nullptr, clamped);
   EXPECT_NE(ok, clamped);
   EXPECT_EQ(2u, TextureManager::entryCount());

   // Only ui/back.png exists: found one folder up, known by the name asked for.
   TextureEntry* back = TextureManager::obtainTexture("ui/icons/back", PlainTexture, false, false);
   ASSERT_NE(nullptr, back);
   EXPECT_STREQ("ui/icons/back", back->name);
   // A width of 4 identifies ui/back.png, since ok.png is 3 wide.
   EXPECT_EQ(4u, back->bitmapWidth);
   EXPECT_EQ(3u, TextureManager::entryCount());
}

// The last argument of obtainTexture silences the report of a miss. The result is null either way.
TEST_F(TextureManagerTest, AMissingNameIsReportedOnceUnlessQuiet)
{
   scan();
   OutputCapture capture;
   EXPECT_EQ(nullptr, TextureManager::obtainTexture("ui/icons/none", PlainTexture, false, true));
   EXPECT_TRUE(capture.lines().empty());
   EXPECT_EQ(nullptr, TextureManager::obtainTexture("ui/icons/none", PlainTexture, false, false));
   // Comparing with a whole one-element list checks the wording and also that the message comes a
   // single time, however many places were tried.
   EXPECT_EQ(std::vector<std::string>{"Could not locate texture: ui/icons/none"}, capture.texts());
   // Emptied so that the last check sees only what the null and the empty name print. Both are
   // plain misses without a message, even though quiet is false.
   capture.clear();
   EXPECT_EQ(nullptr, TextureManager::obtainTexture(nullptr, PlainTexture, false, false));
   EXPECT_EQ(nullptr, TextureManager::obtainTexture("", PlainTexture, false, false));
   EXPECT_TRUE(capture.lines().empty());
}

// A file that is found but cannot be decoded is not treated as missing: the result is null, the
// search stops there, and the error carries the name of the file with its suffix.
TEST_F(TextureManagerTest, AnImageThatDoesNotDecodeEndsTheSearchWithOneErrorNamingIt)
{
   // Each has a good image one folder up, which the search must not reach.
   const std::string good = bytesText(rgbPngBytes(4, 4));
   // The last 20 bytes take in the 12-byte IEND chunk and the end of what stands before it. The
   // signature and header are intact, so the file is still recognised as a PNG and fails only
   // while it is being read.
   mGame.writeFile("ui/icons/cut.png", good.substr(0, good.size() - 20));
   mGame.writeFile("ui/cut.png", good);
   mGame.writeFile("ui/icons/text.jpg", "not a JPEG file");
   mGame.writeFile("ui/text.png", good);
   scan();
   // The first two rows differ only in quiet and expect the same error: quiet hides a miss, not a
   // broken image. The third row gives the suffix itself and must end the same way.
   const struct
   {
      const char* name;
      bool quiet;
      const char* errorStart;
   } cases[] = {
      {"ui/icons/cut", false, "Error reading PNG file:\n ui/icons/cut.png: "},
      {"ui/icons/cut", true, "Error reading PNG file:\n ui/icons/cut.png: "},
      {"ui/icons/cut.png", false, "Error reading PNG file:\n ui/icons/cut.png: "},
      {"ui/icons/text", false, "GBitmap::readJpeg - ui/icons/text.jpg: "},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(std::string(c.name) + (c.quiet ? ", quiet" : ""));
      OutputCapture capture;
      EXPECT_EQ(nullptr, TextureManager::obtainTexture(c.name, PlainTexture, false, c.quiet));
      ASSERT_EQ(1u, capture.lines().size());
      // A position of 0 means the message starts with the expected text. What follows that prefix
      // is not compared.
      EXPECT_EQ(0u, capture.texts()[0].find(c.errorStart)) << capture.texts()[0];
      // Without this the count of one below would include the error from obtainTexture as well.
      capture.clear();
      EXPECT_EQ(nullptr, TextureManager::searchBitmap(c.name, true));
      ASSERT_EQ(1u, capture.lines().size());
      EXPECT_EQ(0u, capture.texts()[0].find(c.errorStart)) << capture.texts()[0];
   }
   // No failed load may leave an entry behind, or a later look-up could return it.
   EXPECT_EQ(0u, TextureManager::entryCount());
}

TEST_F(TextureManagerTest, AVeryLongNameIsAMiss)
{
   mGame.writeFile("ui/ok.png", bytesText(rgbPngBytes(1, 1)));
   scan();
   // 5003 characters, more than the 4096 that Linux allows for a path, so a fixed buffer of that
   // size could not hold it.
   const std::string longName = "ui/" + std::string(5000, 'a');
   OutputCapture capture;
   EXPECT_EQ(nullptr, TextureManager::obtainTexture(longName.c_str(), PlainTexture, false, false));
   // The message has to repeat the name in full, not cut to some buffer's length.
   EXPECT_EQ(std::vector<std::string>{"Could not locate texture: " + longName}, capture.texts());
   // Going one folder up removes only "ui" and leaves the long folder in front, so ui/ok.png is
   // not reached from this name.
   EXPECT_EQ(nullptr, TextureManager::searchBitmap((std::string(5000, 'b') + "/ui/ok").c_str(), false));
   // A long folder is only a folder: the retry one folder up finds ui/ok.
   TextureRef found(TextureManager::obtainTexture(("ui/" + std::string(5000, 'c') + "/ok").c_str(), PlainTexture,
                                                  false, true));
   EXPECT_TRUE(found);
   // The handle is let go before the count is read, since it would otherwise keep its entry in the
   // list.
   found.release();
   EXPECT_EQ(0u, TextureManager::entryCount());
}

// The alpha comes from a second file with ".alpha" before the suffix. It is merged only when both
// images have the same size; otherwise the colour image is still returned, without alpha.
TEST_F(TextureManagerTest, AJpegTakesItsAlphaFromAGreyJpegOfTheSameSize)
{
   Bytes colour;
   for (int i = 0; i < 4 * 2; ++i)
      colour.insert(colour.end(), {200, 100, 50});
   // One byte per pixel: 8 for the 4x2 picture that matches the colour image, and 4 below for the
   // 2x2 one that does not.
   const Bytes sameSizeGrey(4 * 2, 0x40);
   const Bytes otherSizeGrey(2 * 2, 0x40);
   mGame.writeFile("art/merged.jpg", bytesText(writeJpegFixture(4, 2, 3, JCS_RGB, colour)));
   mGame.writeFile("art/merged.alpha.jpg", bytesText(writeJpegFixture(4, 2, 1, JCS_GRAYSCALE, sameSizeGrey)));
   mGame.writeFile("art/apart.jpg", bytesText(writeJpegFixture(4, 2, 3, JCS_RGB, colour)));
   mGame.writeFile("art/apart.alpha.jpg", bytesText(writeJpegFixture(2, 2, 1, JCS_GRAYSCALE, otherSizeGrey)));
   scan();

   // searchBitmap hands over a bitmap that the caller must delete, and it makes no entry for it.
   std::unique_ptr<GBitmap> merged(TextureManager::searchBitmap("art/merged", false));
   ASSERT_TRUE(merged);
   EXPECT_EQ(GBitmap::RGBA, merged->format);
   ColorI pixel;
   // The last pixel of the 4x2 image shows that the merge ran to the end of the last row. The
   // tolerances are there because JPEG does not give back exact values.
   ASSERT_TRUE(merged->readPixel(3, 1, pixel));
   EXPECT_NEAR(200, pixel.red, 3);
   EXPECT_NEAR(100, pixel.green, 3);
   EXPECT_NEAR(0x40, pixel.alpha, 2);

   std::unique_ptr<GBitmap> apart(TextureManager::searchBitmap("art/apart", false));
   ASSERT_TRUE(apart);
   EXPECT_EQ(GBitmap::RGB, apart->format);
}

// One row of the table: a square bitmap of the given side is installed with the given kind while
// the sky reduction is set to sky. The other two fields are what the entry must show afterwards.
struct KindCase
{
   TextureKind kind;
   U32 side;
   S32 sky;
   U32 uploadWidth;
   // Whether the entry still owns its bitmap once it has been installed.
   bool kept;
};

TEST_F(TextureManagerTest, EachKindPreparesAndKeepsAsItSays)
{
   // The reduction halves the side of SkyMipTexture once per step: 256 with 2 gives 64, and 300
   // gives 75. 16 with 5 would reach 0 and is held at 1. The other kinds with a reduction of 2
   // keep their full side, which shows that the setting does not touch them.
   const KindCase cases[] = {
      {PlainTexture, 256, 2, 256, false},        {KeepBitmapTexture, 300, 0, 300, true},
      {UnuploadedTexture, 8, 0, 8, true},        {SkyMipTexture, 256, 2, 64, false},
      {SkyMipTexture, 16, 5, 1, false},          {SkyMipTexture, 300, 2, 75, false},
      {HalvedTexture, 64, 2, 64, false},         {OwnerRebuiltTexture, 32, 2, 32, false},
   };
   for (const KindCase& c : cases)
   {
      SCOPED_TRACE(testing::Message() << "kind " << c.kind << " side " << c.side << " sky " << c.sky);
      // The setting belongs to the manager and carries over between rows, so each row sets its own
      // before installing.
      TextureManager::setSkyMipReduction(c.sky);
      TextureEntry* entry = TextureManager::installBitmap(nullptr, new GBitmap(c.side, c.side, false, GBitmap::RGB),
                                                          c.kind, false);
      EXPECT_EQ(c.uploadWidth, entry->uploadWidth);
      EXPECT_EQ(c.side, entry->bitmapWidth);
      EXPECT_EQ(c.kept, entry->bitmap != nullptr);
      EXPECT_EQ(0u, entry->glName);
      EXPECT_EQ(0, entry->held);
      // This handle takes the only count on the entry and drops it at the end of the round, which
      // frees the entry. The count of 0 after the loop depends on it.
      TextureRef release(entry);
   }
   EXPECT_EQ(0u, TextureManager::entryCount());

   // Kind 5 leaves the bitmap to its caller.
   std::unique_ptr<GBitmap> borrowed(new GBitmap(4, 4, false, GBitmap::Alpha));
   // The bitmap is declared before the handle, so it outlives the entry that borrows it. The entry
   // stores no pointer to it as its own.
   TextureRef borrowedRef(TextureManager::installBitmap(nullptr, borrowed.get(), BorrowedBitmapTexture, false));
   EXPECT_EQ(nullptr, borrowedRef.entry()->bitmap);
   EXPECT_EQ(4u, borrowed->getWidth());

   GBitmap* sheet = new GBitmap(100, 20, false, GBitmap::Alpha);
   TextureRef updatable(TextureManager::installUpdatableBitmap("font sheet", sheet, true));
   // The entry takes over the very bitmap it was given, not a copy, so the raw pointer must not be
   // deleted here.
   EXPECT_EQ(sheet, updatable.entry()->bitmap.get());
   // Both sides go up to the next power of two: 100 to 128 and 20 to 32.
   EXPECT_EQ(128u, updatable.entry()->uploadWidth);
   EXPECT_EQ(32u, updatable.entry()->uploadHeight);
   EXPECT_EQ(UpdatableTexture, updatable.entry()->kind);
}

// A hold is kept apart from the handle count. An entry goes away only when it has neither a hold
// nor a handle.
TEST_F(TextureManagerTest, HeldTexturesStayUntilTheHoldsAreCleared)
{
   TextureEntry* held = TextureManager::installBitmap("held", new GBitmap(4, 4, false, GBitmap::RGB), HeldTexture, false);
   EXPECT_EQ(1, held->held);
   {
      // The handle takes the count to 1 and back to 0 here. For another kind that would free the
      // entry; the hold prevents it.
      TextureRef ref(held);
   }
   EXPECT_EQ(1u, TextureManager::entryCount());
   // The result is the number of entries freed, not of holds cleared: below, a hold is cleared on
   // an entry still in use and the result is 0.
   EXPECT_EQ(1, TextureManager::clearHolds());
   EXPECT_EQ(0u, TextureManager::entryCount());

   TextureRef inUse(TextureManager::installBitmap("in use", new GBitmap(4, 4, false, GBitmap::RGB), HeldTexture, false));
   EXPECT_EQ(0, TextureManager::clearHolds());
   EXPECT_EQ(0, inUse.entry()->held);
   // With its hold gone the entry behaves like any other, and the last handle frees it.
   inUse.release();
   EXPECT_EQ(0u, TextureManager::entryCount());
}

TEST_F(TextureManagerTest, HandlesCountAndTheLastOneFreesTheEntry)
{
   TextureRef first(TextureManager::installBitmap("counted", new GBitmap(2, 2, false, GBitmap::RGB), PlainTexture, false));
   TextureRef second;
   // No file of this name was written, so the assignment can succeed only by finding the entry
   // installed above.
   EXPECT_TRUE(second.assignNamed("counted", PlainTexture, false));
   EXPECT_EQ(first.entry(), second.entry());
   EXPECT_EQ(2, first.entry()->refCount);
   // Both handles already share the entry. The assignment must take one count and give one back,
   // leaving 2.
   first = second;
   EXPECT_EQ(2, second.entry()->refCount);
   first.release();
   EXPECT_FALSE(first);
   EXPECT_EQ(1u, TextureManager::entryCount());
   second.release();
   EXPECT_EQ(0u, TextureManager::entryCount());
}

TEST_F(TextureManagerTest, ListenersAreToldInListOrder)
{
   std::vector<std::string> heard;
   // The manager calls a plain function with a data pointer, so the object travels as data and the
   // static function casts it back.
   struct Listener
   {
      std::vector<std::string>* heard;
      const char* name;
      static void hear(U32 event, void* data)
      {
         const Listener* self = static_cast<const Listener*>(data);
         self->heard->push_back(std::string(self->name) + std::to_string(event));
      }
   };
   Listener a{&heard, "a"}, b{&heard, "b"}, c{&heard, "c"};
   EXPECT_EQ(0, TextureManager::addEventListener(&Listener::hear, &a));
   const S32 keyB = TextureManager::addEventListener(&Listener::hear, &b);
   EXPECT_EQ(2, TextureManager::addEventListener(&Listener::hear, &c));
   TextureManager::notifyListeners(TextureBeginResurrect);
   // Removing the middle listener must neither disturb the order of the others nor stop c from
   // being told.
   TextureManager::removeEventListener(keyB);
   TextureManager::notifyListeners(TextureEndResurrect);
   // The digit is the value of the event: 1 for the begin event and 2 for the end event.
   EXPECT_EQ((std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}), heard);
}
} // namespace

namespace
{
// Calls that would need a context must return quietly and change nothing that depends on GL, while
// settings on the entry are still recorded.
TEST_F(TextureManagerTest, WithoutAContextTheManagerStaysZombified)
{
   // Any value other than 0 would do: it shows whether something wrote to the counter, even by
   // resetting it.
   S32 texels = 7;
   TextureManager::setTexelCounter(&texels);
   std::vector<U32> events;
   const S32 key = TextureManager::addEventListener(
      [](U32 event, void* data) { static_cast<std::vector<U32>*>(data)->push_back(event); }, &events);
   TextureRef plain(TextureManager::installBitmap("plain", new GBitmap(4, 4, false, GBitmap::RGB), PlainTexture, false));
   TextureRef sheet(TextureManager::installUpdatableBitmap(nullptr, new GBitmap(4, 4, false, GBitmap::Alpha), false));

   // Started after the installs, so it judges only the calls that follow.
   OutputCapture capture;
   EXPECT_TRUE(TextureManager::isZombie());
   TextureManager::resurrect();
   TextureManager::flush();
   sheet.useNearestFiltering();
   sheet.reupload();
   EXPECT_TRUE(TextureManager::isZombie());
   EXPECT_TRUE(events.empty());
   EXPECT_EQ(0u, plain.glName());
   EXPECT_EQ(0u, sheet.glName());
   // The filter choice is stored on the entry although no texture exists to apply it to.
   EXPECT_EQ(1, sheet.entry()->nearest);
   EXPECT_TRUE(capture.lines().empty());
   EXPECT_EQ(7, texels);
   // The event list and the counter are locals of this test, so the manager must let go of both
   // before they go out of scope.
   TextureManager::removeEventListener(key);
   TextureManager::setTexelCounter(nullptr);
}
} // namespace
